// The gateway's answers to the diagnostic requests: its network table (the
// gateway's own values and every slot's registers) and its event log.
#include <QStringList>

#include "app/Settings.h"
#include "dongle/AnswerLines.h"
#include "diagnostics/NetworkTable.h"
#include "dongle/DongleText.h"
#include "diagnostics/frmHelperDiagDecoders.h"
#include "diagnostics/frmHelperGatewayEvents.h"
#include "app/frmHelperTime.h"
#include "platform/TextFile.h"

namespace {

// Network-table and packet lines: a prefix of the dongle's, then hex text.
constexpr int kHexColumn = 15;

// The gateway's line: kind 1Fh and register 14h answered (94h).
constexpr int kGatewayLineMin = 89;
constexpr int kGatewayValuesFrom = 5;

// A slot's line: 55 bytes of kind 1Fh from the gateway.
constexpr int kSlotLineLength = 125;
constexpr int kSlotLineBytes = 55;
constexpr int kSlotByte = 24;
constexpr int kRegs1to19From = 5;
constexpr int kRegs30to35From = 26;
constexpr int kReg36From = 32;
constexpr int kReg64From = 38;

// Packet lines carry register 46h (C6h) of kind 17h.
constexpr int kPacketKind = 0x17;
constexpr int kEventLogRegister = 0xC6;
constexpr int kEndLineLength = 27;
constexpr int kEndLineBytes = 6;
constexpr int kLogLineMin = 53;
constexpr int kRecordsFrom = 5;
constexpr int kRecordsPerLine = 3;
constexpr int kRecordHeader = 14;  // length, base time (6), elapsed time (6), kind
constexpr int kMinHexLeft = 28;    // hex characters a record needs at the least
constexpr int kSetDateTime = 1;

// Every byte of a hex text; false when a pair is not hex.
bool hexBytes(const QByteArray& hex, QList<int>& bytes) {
  bytes.clear();
  for (int k = 0; k < hex.size() / 2; ++k) {
    const int value = HexTextByte(hex, k);
    if (value < 0) return false;
    bytes.append(value);
  }
  return true;
}

void copyBytes(const QList<int>& bytes, int from, int* to, int count) {
  for (int i = 0; i < count; ++i) to[i] = bytes.at(from + i);
}

// The decoded lines of one log record: the time and the event text, wrapped
// at LENLEV under the event text.
QStringList recordLines(const QList<int>& r) {
  const int base[6] = {r.at(1), r.at(2), r.at(3), r.at(4), r.at(5), r.at(6)};
  const QString time = GatewayLogTimeText(base, r.at(7) * 256 + r.at(8), r.at(9),
                                                      r.at(10), r.at(11) * 256 + r.at(12));
  QByteArray data;
  for (int i = kRecordHeader; i < r.size(); ++i) data.append(char(r.at(i)));
  QString text = DecodeGatewayEvent(r.at(13), 0, int(data.size()), true, true, data);
  // A width below 1 would never end the wrapping: such a text stays whole.
  const int width = cfgLENLEV > 0 ? cfgLENLEV : int(text.size()) + 1;
  QString rest;
  if (text.size() > width) {
    rest = text.mid(width);
    text.truncate(width);
  }
  QString first = time + u' ' + text.trimmed();
  if (r.at(13) == kSetDateTime) first += kBlankLine;
  QStringList out{first};
  const QString indent(time.size() + 1, u' ');
  for (; !rest.isEmpty(); rest.remove(0, width)) out << indent + rest.left(width).trimmed();
  return out;
}

}  // namespace

bool DecodeNetworkTable(const QByteArray& answer, int gatewayAddress,
                                    NetworkTable& table) {
  const QByteArray slotMark = "371F" + Hex2(gatewayAddress);
  for (const QByteArray& line : DiagnosticAnswerLines(answer)) {
    const QByteArray hex = line.mid(kHexColumn);
    QList<int> bytes;
    if (line.size() >= kGatewayLineMin && line.contains("OK") && line.mid(17, 2) == "1F" &&
        line.mid(21, 4) == "0094") {
      if (HexTextByte(hex, 0) != hex.size() / 2) continue;
      if (!hexBytes(hex, bytes)) return false;
      for (int v = 0; v < kGatewayBlockSize && kGatewayValuesFrom + v < bytes.size(); ++v)
        table.gatewayBlock[v] = bytes.at(kGatewayValuesFrom + v);
      table.received[0] = true;
    } else if (line.size() == kSlotLineLength && line.contains("OK") &&
               line.mid(kHexColumn, 6) == slotMark) {
      if (!hexBytes(hex, bytes) || bytes.size() != kSlotLineBytes) return false;
      const int slot = bytes.at(kSlotByte);
      if (slot < 0 || slot >= kMaxDevices) continue;
      DeviceRegisterSet& set = table.slots[slot];
      copyBytes(bytes, kRegs1to19From, set.registers1to19, 19);
      copyBytes(bytes, kRegs30to35From, set.registers30to35, 6);
      copyBytes(bytes, kReg36From, set.register36, 4);
      copyBytes(bytes, kReg64From, set.register64, 17);
      table.received[slot] = true;
    }
  }
  return true;
}

bool DecodePacketReply(const QByteArray& answer, QStringList& lines,
                                   bool& incomplete) {
  incomplete = true;
  lines.clear();
  const QByteArray text = TrimDongleText(answer.toUpper());
  const int at = int(text.indexOf("PACKET"));
  if (at < 0 || text.size() - (at + 6) < 2) return false;
  int logLines = 0;
  for (const QByteArray& line : DiagnosticAnswerLines(text.mid(at + 6))) {
    if (!line.contains("OK")) continue;
    const QByteArray hex = line.mid(kHexColumn);
    const bool endLine = line.size() == kEndLineLength;
    if (!endLine && line.size() < kLogLineMin) continue;
    QList<int> bytes;
    if (!hexBytes(hex, bytes) || bytes.size() < kEndLineBytes || bytes.at(0) != hex.size() / 2 ||
        bytes.at(1) != kPacketKind || bytes.at(4) != kEventLogRegister)
      return false;
    ++logLines;
    if (endLine) {
      if (bytes.at(0) != kEndLineBytes) return false;
      if (bytes.at(5) + 1 == logLines) incomplete = false;
      return true;
    }
    int from = kRecordsFrom;
    for (int r = 0; r < kRecordsPerLine; ++r) {
      const int left = int(hex.size()) - 2 * from;
      const int length = from < bytes.size() ? bytes.at(from) : 0;
      // A record shorter than its own header cannot be read (nor skipped).
      if (left < kMinHexLeft || length < kRecordHeader || 2 * length > left) break;
      for (const QString& out : recordLines(bytes.mid(from, length))) {
        // The run keeps no more lines than this: the rest counts as missing.
        if (lines.size() >= kMaxPacketLines) return true;
        lines << out;
      }
      from += length;
    }
  }
  return logLines > 0;
}
