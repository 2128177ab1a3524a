/*
 * Prepares the firmware upgrade engine and holds its shared tools: progress reporting, error
 * causes, image reading and CRC comparison. The constructor loads the three loader images and
 * starts the backend, and the object is ready only if all of that worked; otherwise m_error keeps
 * the first failure. Progress goes through ReportStep to log, memo and bar. BlockCrc computes a
 * sum on the program's side and DeviceCrc fetches the loader's own, so that the two can be
 * compared.
 */
#include "firmware/FUDO.h"

#include <QCoreApplication>

#include "app/AppGlobals.h"
#include "app/ProgressView.h"
#include "app/frmHelperU.h"
#include "dongle/DongleLog.h"
#include "firmware/Crc16.h"
#include "firmware/FirmwareGlobals.h"
#include "platform/FileNames.h"
#include "platform/TextFile.h"

namespace {

const QString kRamImageName = QStringLiteral("RAM.udu");
const QString kPasswordImageName = QStringLiteral("PWD.udu");
const QString kResetImageName = QStringLiteral("BOR.udu");

}  // namespace

FUDO::FUDO() {
  m_backend = gBslBackendFactory ? gBslBackendFactory() : nullptr;
  // The first image that cannot be read decides the error.
  if (!ReadImage(FileNames::find(gResDir, kRamImageName), &m_ramImage)) {
    m_error = kNoRamImage;
    return;
  }
  // A password image in the user folder takes the place of the shipped one.
  if (!ReadImage(FileNames::find(gUserDir, kPasswordImageName), &m_passwordImage) &&
      !ReadImage(FileNames::find(gResDir, kPasswordImageName), &m_passwordImage)) {
    m_error = kNoPasswordImage;
    return;
  }
  if (!ReadImage(FileNames::find(gResDir, kResetImageName), &m_resetImage)) {
    m_error = kNoResetImage;
    return;
  }
  // The backend is started last, so a missing image is reported without the loader access having
  // been started.
  if (!m_backend || !m_backend->start()) {
    m_error = kBackendFailed;
    return;
  }
  m_ready = true;
}

FUDO::~FUDO() { m_ready = false; }

QString FUDO::ErrorCause() const {
  switch (m_error) {
    case kBackendFailed:
      return Translate(QStringLiteral("the program could not start its access to the USB loader"));
    case kNoDevice:
      return Translate(QStringLiteral("the USB loader of the dongle is not present"));
    case kNoRamImage:
      return Translate(QStringLiteral("the loader image %1 is not in the res folder %2"))
          .arg(kRamImageName, gResDir);
    case kNoPasswordImage:
      return Translate(QStringLiteral("the loader image %1 is neither in the user folder nor in "
                                      "the res folder"))
          .arg(kPasswordImageName);
    case kNoResetImage:
      return Translate(QStringLiteral("the loader image %1 is not in the res folder %2"))
          .arg(kResetImageName, gResDir);
    case kPasswordRefused:
      return Translate(
          QStringLiteral("the USB loader refused the default password after its mass erase"));
    case kVerifyFailed:
      return Translate(QStringLiteral("the programmed memory differs from the firmware file"));
    default:
      // No code of its own, or a refused file: the step that ended the upgrade.
      return m_failure;
  }
}

void FUDO::ReportStep(int percent, const QString& text) {
  // The log gets each step, even one without text ("40|"), while the memo skips empty texts.
  // Characters outside Latin-1 are lost in the log.
  if (!m_logFileName.isEmpty())
    AppendLog(m_logFileName, QByteArray::number(percent) + '|' + text.toLatin1());
  if (!m_memo && !m_progressBar) return;
  if (m_memo && !text.isEmpty()) m_memo(text);
  if (m_progressBar) {
    m_progressBar->setPosition(percent);
    m_progressBar->repaintNow();
  }
  // Events run inside this call, so user actions can be handled in the middle of an upgrade; that
  // is why callers disable their controls. With neither memo nor bar this point is not reached.
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

bool FUDO::AppendLog(const QString& fileName, const QByteArray& line) {
  if (fileName.isEmpty()) return false;
  return AppendLogFile(line + kCrLfBytes, fileName);
}

// A failed read leaves the buffer as it was, which lets the constructor try a second folder for
// the password image.
bool FUDO::ReadImage(const QString& fileName, QByteArray* text) {
  return ReadBoundedFile(fileName, kMaxImageBytes, text);
}

void FUDO::CrcAddByte(quint8 byte) { m_crc = Crc16AddByte(m_crc, byte); }

quint16 FUDO::BlockCrc(const BslDataBlock& block) {
  // Restarts the engine's single running value, so a sum being built with CrcAddByte is lost when
  // this is called in between.
  CrcSet(kCrc16Start);
  for (const char byte : block.data) CrcAddByte(static_cast<quint8>(byte));
  return CrcGet();
}

int FUDO::DeviceCrc(quint32 startAddress, quint32 length, quint32 expected) {
  // Only the low eight bits of the status count, and zero means success. The receive buffer is
  // read after that, since it holds the answer to this command.
  if (!m_backend || (m_backend->BSL_CRC_Check(startAddress, length) & 0xFF) != 0) return -1;
  const BslRxBuffer buffer = m_backend->BSL_get_RX_Buffer();
  // Low byte 0x34 and high byte 0x12 give 52 + 256 * 18 = 4660, which is 0x1234.
  const int crc = buffer.bytes[BslRxBuffer::kCrcLow] + 256 * buffer.bytes[BslRxBuffer::kCrcHigh];
  if (expected == 0) return crc;
  return quint32(crc) == expected ? 0 : -1;
}
