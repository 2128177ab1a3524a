#include "firmware/BslProtocol.h"

#include <algorithm>

namespace Bsl {

namespace {

constexpr int kHeaderBytes = 2;

QByteArray lengthBytes(quint16 length) {
  QByteArray bytes;
  bytes += char(length & 0xFF);
  bytes += char(length >> 8);
  return bytes;
}

const char* commandName(quint8 command) {
  switch (command) {
    case kRxDataBlock:
      return "RX data block";
    case kRxPassword:
      return "RX password";
    case kEraseSegment:
      return "erase segment";
    case kToggleInfo:
      return "unlock/lock info";
    case kMassErase:
      return "mass erase";
    case kCrcCheck:
      return "CRC check";
    case kLoadPc:
      return "load PC";
    case kTxDataBlock:
      return "TX data block";
    case kTxVersion:
      return "TX BSL version";
    case kRxDataBlockFast:
      return "RX data block fast";
    default:
      return nullptr;
  }
}

bool hasAddress(quint8 command) {
  return command == kRxDataBlock || command == kRxDataBlockFast || command == kEraseSegment ||
         command == kCrcCheck || command == kLoadPc || command == kTxDataBlock;
}

}  // namespace

bool IsFlashAddress(quint32 address) {
  return (address >= kBslFlashStart && address < kRamStart) || address >= kMainFlashStart;
}

quint32 NextMemoryBoundary(quint32 address) {
  for (const quint32 boundary : {kBslFlashStart, kRamStart, kMainFlashStart})
    if (address < boundary) return boundary;
  return kAddressLimit;
}

QByteArray Report(const QByteArray& core) {
  QByteArray report(kReportBytes, '\0');
  report[0] = char(kReportId);
  report[1] = char(core.size());
  std::copy(core.cbegin(), core.cend(), report.begin() + kHeaderBytes);
  return report;
}

QByteArray AddressCommand(Command command, quint32 address, const QByteArray& tail) {
  QByteArray core;
  core += char(command);
  core += char(address & 0xFF);
  core += char((address >> 8) & 0xFF);
  core += char((address >> 16) & 0xFF);
  return core + tail;
}

QList<QByteArray> RxDataReports(quint32 address, const QByteArray& data, bool fast) {
  QList<QByteArray> reports;
  const Command command = fast ? kRxDataBlockFast : kRxDataBlock;
  for (qsizetype at = 0; at < data.size(); at += kMaxRxDataBytes)
    reports.append(Report(AddressCommand(command, address + quint32(at),
                                         data.mid(at, kMaxRxDataBytes))));
  return reports;
}

QByteArray PasswordReport(const QByteArray& password) {
  return Report(char(kRxPassword) + password);
}

QByteArray EraseSegmentReport(quint32 address) {
  return Report(AddressCommand(kEraseSegment, address));
}

QByteArray CrcCheckReport(quint32 address, quint16 length) {
  return Report(AddressCommand(kCrcCheck, address, lengthBytes(length)));
}

QByteArray LoadPcReport(quint32 address) { return Report(AddressCommand(kLoadPc, address)); }

QByteArray TxDataReport(quint32 address, quint16 length) {
  return Report(AddressCommand(kTxDataBlock, address, lengthBytes(length)));
}

QByteArray PlainReport(Command command) { return Report(QByteArray(1, char(command))); }

Answer ParseAnswer(const QByteArray& report) {
  Answer answer;
  answer.kind = Answer::Malformed;
  if (report.size() < kHeaderBytes + 1 || report.size() > kReportBytes) return answer;
  if (quint8(report[0]) != kReportId) return answer;
  const int length = quint8(report[1]);
  if (length < 1 || length > kMaxCoreBytes || kHeaderBytes + length > report.size()) return answer;
  const quint8 code = quint8(report[kHeaderBytes]);
  if (code == kMessageAnswer) {
    if (length != 2) return answer;
    answer.kind = Answer::Message;
    answer.message = quint8(report[kHeaderBytes + 1]);
  } else if (code == kDataAnswer) {
    answer.kind = Answer::Data;
    answer.data = report.mid(kHeaderBytes + 1, length - 1);
  }
  return answer;
}

QByteArray VersionText(const QByteArray& versionBytes) {
  if (versionBytes.size() != 4) return {};
  auto part = [&](int i) { return versionBytes.mid(i, 1).toHex().toUpper(); };
  return "Vendor: " + part(0) + ", CI: " + part(1) + ", API: " + part(2) + ", PI: " + part(3);
}

BslRxBuffer RxBufferOf(const QByteArray& report) {
  BslRxBuffer buffer;
  const int size = int(std::min<qsizetype>(report.size(), BslRxBuffer::kSize - 2));
  buffer.bytes[0] = quint8(size & 0xFF);
  buffer.bytes[1] = quint8(size >> 8);
  std::copy(report.cbegin(), report.cbegin() + size, buffer.bytes.begin() + 2);
  return buffer;
}

QByteArray ReportSummary(const QByteArray& report) {
  if (report.size() < kHeaderBytes + 1) return "(empty report)";
  const int length = std::min<int>(quint8(report[1]), int(report.size()) - kHeaderBytes);
  const quint8 command = quint8(report[kHeaderBytes]);
  const char* name = commandName(command);
  QByteArray text = name ? QByteArray(name) : "command 0x" + QByteArray::number(command, 16);
  int dataBytes = length - 1;
  if (hasAddress(command) && length >= 4) {
    const quint32 address = quint8(report[3]) | quint32(quint8(report[4])) << 8 |
                            quint32(quint8(report[5])) << 16;
    text += " at 0x" + QByteArray::number(address, 16).toUpper();
    dataBytes -= 3;
  }
  if (dataBytes > 0) text += ", " + QByteArray::number(dataBytes) + " bytes";
  return text;
}

}  // namespace Bsl
