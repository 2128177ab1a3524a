#include "firmware/UsbBslBackend.h"

#include <algorithm>

#include "app/frmHelperU.h"
#include "dongle/DongleLog.h"
#include "firmware/BslDevice.h"
#include "platform/Clock.h"

namespace {

// Each wait for an answer polls in slices this long (real time).
constexpr int kReadSliceMs = 20;

void logLine(const QString& text) { LogDongleLine(text.toLatin1()); }

}  // namespace

UsbBslBackend::UsbBslBackend() = default;

UsbBslBackend::UsbBslBackend(std::unique_ptr<BslTransport> transport)
    : m_transport(std::move(transport)) {}

UsbBslBackend::~UsbBslBackend() { BSL_close_BSL(); }

bool UsbBslBackend::start() {
  if (!m_transport) {
    const QString seam = BslSocketSeam();
    m_transport = seam.isEmpty() ? CreateHidapiTransport() : CreateSocketTransport(seam);
  }
  return m_transport->start();
}

int UsbBslBackend::BSL_initialize_BSL(const QByteArray& device) {
  BSL_close_BSL();
  m_rx = BslRxBuffer{};
  BslDeviceId id;
  // Only the loader's own identifiers, and only the loader this backend speaks.
  if (!m_transport || m_family != kFamily5xx || m_com != kComUsb || !ParseBslDevice(device, &id) ||
      !IsLoaderDevice(id))
    return kNoDevice;
  QString where;
  switch (m_transport->open(id.vendor, id.product, id.index, &where)) {
    case BslTransport::OpenResult::Opened:
      verbose("connected to " + where.toLocal8Bit());
      return 0;
    case BslTransport::OpenResult::NoAccess:
      // The usual cause on a fresh machine: the udev rule is not installed.
      logLine(Translate(QStringLiteral("[ERROR: no permission to open the USB loader device]")) +
              QLatin1Char(' ') + where);
      logLine(Translate(QStringLiteral("Install the udev rule %1 (scripts/install-deps.sh "
                                       "installs it) and plug the dongle in again."))
                  .arg(QLatin1String(kBslUdevRuleName)));
      return kNoDevice;
    case BslTransport::OpenResult::Failed:
      logLine(Translate(QStringLiteral("[ERROR: the USB loader device cannot be opened]")) +
              QLatin1Char(' ') + where);
      return kNoDevice;
    case BslTransport::OpenResult::NotFound:
      break;
  }
  return kNoDevice;
}

void UsbBslBackend::BSL_close_BSL() {
  if (m_transport) m_transport->close();
}

int UsbBslBackend::BSL_RX_Password(const BslDataBlock& password) {
  if (password.data.size() != Bsl::kPasswordBytes) return kBadArgument;
  return messageCommand(Bsl::PasswordReport(password.data));
}

int UsbBslBackend::BSL_RX_TXT(const QByteArray& text, int mode) {
  if (mode != kProgramMode) return kBadArgument;
  if (!connected()) return kNotConnected;
  TiTxtImage image;
  if (!ParseTiTxt(text, &image, nullptr)) return kBadArgument;
  for (const BslDataBlock& run : image.runs)
    if (const int result = WriteMemory(run.startAddress, run.data)) return result;
  return 0;
}

int UsbBslBackend::WriteMemory(quint32 address, const QByteArray& data) {
  if (quint64(address) + quint64(data.size()) > Bsl::kAddressLimit) return kBadArgument;
  qsizetype at = 0;
  while (at < data.size()) {
    const quint32 start = address + quint32(at);
    const qsizetype size = std::min<qsizetype>(data.size() - at, Bsl::NextMemoryBoundary(start) - start);
    const bool fast = !Bsl::IsFlashAddress(start);
    for (const QByteArray& report : Bsl::RxDataReports(start, data.mid(at, size), fast)) {
      const int result = fast ? (send(report) ? 0 : kSendFailed) : messageCommand(report);
      if (result) return result;
    }
    at += size;
  }
  return 0;
}

void UsbBslBackend::BSL_LoadPC(quint32 address) {
  if (address < Bsl::kAddressLimit) send(Bsl::LoadPcReport(address));
}

QByteArray UsbBslBackend::BSL_TX_BSL_Version_String() {
  QByteArray bytes;
  if (dataCommand(Bsl::PlainReport(Bsl::kTxVersion), 4, &bytes) != 0) return "ERROR";
  return Bsl::VersionText(bytes);
}

int UsbBslBackend::BSL_toggleInfo() { return messageCommand(Bsl::PlainReport(Bsl::kToggleInfo)); }

int UsbBslBackend::BSL_eraseSegment(quint32 address) {
  if (address >= Bsl::kAddressLimit) return kBadArgument;
  return messageCommand(Bsl::EraseSegmentReport(address));
}

int UsbBslBackend::BSL_CRC_Check(quint32 startAddress, quint32 length) {
  // The loader's length field has 16 bits.
  if (length == 0 || length > 0xFFFF || quint64(startAddress) + length > Bsl::kAddressLimit)
    return kBadArgument;
  QByteArray crc;
  return dataCommand(Bsl::CrcCheckReport(startAddress, quint16(length)), 2, &crc);
}

int UsbBslBackend::BSL_massErase() { return messageCommand(Bsl::PlainReport(Bsl::kMassErase)); }

int UsbBslBackend::BSL_TX_DataBlock(quint32 address, quint32 length, QByteArray* data) {
  if (quint64(address) + length > Bsl::kAddressLimit) return kBadArgument;
  QByteArray read;
  for (quint32 at = 0; at < length; at += Bsl::kMaxTxDataBytes) {
    const int size = int(std::min<quint32>(length - at, Bsl::kMaxTxDataBytes));
    QByteArray part;
    if (const int result = dataCommand(Bsl::TxDataReport(address + at, quint16(size)), size, &part))
      return result;
    read += part;
  }
  *data = read;
  return 0;
}

bool UsbBslBackend::send(const QByteArray& report) {
  if (!connected()) return false;
  verbose("> " + Bsl::ReportSummary(report));
  if (m_transport->write(report)) return true;
  lost();
  return false;
}

int UsbBslBackend::exchange(const QByteArray& report, Bsl::Answer* answer) {
  if (!connected()) return kNotConnected;
  // A late answer to an earlier command must not pass for this one's.
  drain();
  if (!connected()) return kNotConnected;
  if (!send(report)) return kSendFailed;
  const QByteArray raw = readAnswer();
  m_rx = Bsl::RxBufferOf(raw);
  *answer = raw.isNull() ? Bsl::Answer{} : Bsl::ParseAnswer(raw);
  switch (answer->kind) {
    case Bsl::Answer::Missing:
      verbose("< no answer");
      return connected() ? kNoAnswer : kNotConnected;
    case Bsl::Answer::Malformed:
      verbose("< malformed answer of " + QByteArray::number(raw.size()) + " bytes");
      return kBadAnswer;
    case Bsl::Answer::Message:
      verbose("< message 0x" + QByteArray::number(answer->message, 16));
      return 0;
    case Bsl::Answer::Data:
      verbose("< data, " + QByteArray::number(answer->data.size()) + " bytes");
      return 0;
  }
  return kBadAnswer;
}

int UsbBslBackend::messageCommand(const QByteArray& report) {
  Bsl::Answer answer;
  if (const int failed = exchange(report, &answer)) return failed;
  // Data where a status belongs answers another question.
  if (answer.kind != Bsl::Answer::Message) return kBadAnswer;
  return answer.message;
}

int UsbBslBackend::dataCommand(const QByteArray& report, int expectedBytes, QByteArray* data) {
  Bsl::Answer answer;
  if (const int failed = exchange(report, &answer)) return failed;
  if (answer.kind == Bsl::Answer::Message)
    return answer.message != Bsl::kDone ? answer.message : kBadAnswer;
  if (answer.data.size() != expectedBytes) return kBadAnswer;
  *data = answer.data;
  return 0;
}

QByteArray UsbBslBackend::readAnswer() {
  const qint64 deadline = Clock::nowMs() + kAnswerTimeoutMs;
  while (connected()) {
    QByteArray report;
    switch (m_transport->read(&report, kReadSliceMs)) {
      case BslTransport::ReadResult::Report:
        return report;
      case BslTransport::ReadResult::Failed:
        lost();
        return {};
      case BslTransport::ReadResult::TimedOut:
        break;
    }
    if (Clock::nowMs() >= deadline) break;
  }
  return {};
}

void UsbBslBackend::drain() {
  QByteArray stale;
  for (;;) {
    const BslTransport::ReadResult result = m_transport->read(&stale, 0);
    if (result == BslTransport::ReadResult::TimedOut) return;
    if (result == BslTransport::ReadResult::Failed) {
      lost();
      return;
    }
    verbose("< stale answer dropped");
  }
}

void UsbBslBackend::lost() {
  verbose("device gone");
  m_transport->close();
}

void UsbBslBackend::verbose(const QByteArray& text) const {
  if (m_verbose) LogDongleLine("BSL " + text);
}
