// The request frames the diagnostics send to a gateway, and the reading of
// the plain hex reply that the network-status reads of the dongle link use.
#include "dongle/AnswerLines.h"
#include "dongle/DongleText.h"
#include "dongle/frmHelperDiagFrames.h"
#include "dongle/frmHelperFrames.h"

namespace {

constexpr int kFlags = 0x01;
constexpr int kPayloadKind = 0x11;
constexpr int kLogRequestKind = 0x13;
constexpr int kDiagnosticKind = 0x1B;
constexpr int kMaxReplyValues = 32;
constexpr int kHeaderBytes = 8;

// Asking for register r is the pair (01, r).
constexpr int kAsk = 0x01;
constexpr int kRegLinkQuality = 0x14;  // nodes: registers 1..19; gateway: its 32 quality bytes
constexpr int kRegLogSummary = 0x45;
constexpr int kRegIdentity = 0x25;  // registers 30..35 and register 36
constexpr int kRegMesh = 0x40;
constexpr int kRegEventLog = 0x46;

// The eight header bytes every diagnostic frame starts with; byte 7 counts
// the bytes from itself to the end and is set by frameText().
QList<int> header(int channel, int sync1, int sync2, int sync3, int cycles) {
  return {kFlags, channel, channel, sync1, sync2, sync3, qBound(0, cycles, 255), 0};
}

QByteArray frameText(QList<int>& frame) {
  frame[kHeaderBytes - 1] = int(frame.size()) - (kHeaderBytes - 1);
  return SendFrameText(int(frame.size()), frame.constData());
}

}  // namespace

QList<QByteArray> DiagnosticAnswerLines(const QByteArray& answer) {
  QList<QByteArray> lines = TrimDongleText(answer.toUpper()).split('\r');
  for (QByteArray& line : lines) line = TrimDongleText(line);
  return lines;
}

int HexTextByte(const QByteArray& hex, int k) {
  int value = -1;
  return ParseHexByte(hex.mid(2 * k, 2), &value) ? value : -1;
}

QByteArray PayloadFrameText(const int* payload, int count, int address, int channel,
                                        int sync1, int sync2, int sync3, int wait) {
  QList<int> frame = header(channel, sync1, sync2, sync3, wait);
  frame << kPayloadKind << address;
  for (int i = 0; i < count; ++i) frame << payload[i];
  return frameText(frame);
}

QByteArray DiagnosticRequestText(int gatewayAddress, int channel, int sync1,
                                             int sync2, int sync3, int cycles,
                                             bool withoutLogSummary) {
  QList<int> frame = header(channel, sync1, sync2, sync3, cycles);
  frame << kDiagnosticKind << gatewayAddress << kAsk << kRegLinkQuality;
  if (!withoutLogSummary) frame << kAsk << kRegLogSummary;
  frame << kAsk << kRegIdentity << kAsk << kRegMesh;
  return frameText(frame);
}

QByteArray GatewayLogRequestText(int gatewayAddress, int channel, int sync1,
                                             int sync2, int sync3, int cycles) {
  QList<int> frame = header(channel, sync1, sync2, sync3, cycles);
  frame << kLogRequestKind << gatewayAddress << gatewayAddress << kRegEventLog;
  return frameText(frame);
}

bool ParseHexReplyBytes(const QByteArray& answer, int values[32]) {
  for (const QByteArray& line : DiagnosticAnswerLines(answer)) {
    if (line.size() <= 9 || !line.contains("0X00")) continue;
    // From the ninth character: the count c of the groups (itself the
    // first), then the others, two hex digits each, one blank apart.
    const QByteArray groups = line.mid(8);
    int count = 0;
    if (!ParseHexByte(groups.left(2), &count) || groups.size() != 3 * count - 1) return false;
    for (int i = 0; i < count && i < kMaxReplyValues; ++i) {
      int value = 0;
      if (!ParseHexByte(groups.mid(3 * i, 2), &value)) return false;
      values[i] = value;
    }
  }
  return true;
}
