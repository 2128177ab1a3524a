#include <cerrno>

#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "dongle/DongleLog.h"
#include "dongle/Qmx2COM.h"
#include "platform/Clock.h"
#include "platform/TextFile.h"

namespace {

constexpr char kEscapeWord[] = "//ESCAPE";
constexpr unsigned char kEsc = 0x1B;
constexpr int kFirstBytesWaits = 4;

// Bytes that survive on the wire: printable ones and ESC.
bool onWire(unsigned char byte) { return byte >= 0x20 || byte == kEsc; }

}  // namespace

QByteArray Qmx2COM::Checksum(const QByteArray& text) {
  unsigned sum = 0;
  // Only what goes on the wire can be summed by the dongle.
  for (const char c : text)
    if (onWire(static_cast<unsigned char>(c))) sum += static_cast<unsigned char>(c);
  const QByteArray prefix = cfgDCPREF.toLatin1();
  if (!prefix.isEmpty()) sum += static_cast<unsigned char>(prefix.at(0));
  return QByteArray::number(sum & 0xFF, 16).toUpper().rightJustified(2, '0');
}

QByteArray Qmx2COM::PrepareCommandLine(QByteArray text, bool cr, QByteArray* echo) {
  text = TrimDongleText(text);
  bool forceChecksum = false;
  if (text.size() > 1 && text.endsWith('|')) {
    text.chop(1);
    forceChecksum = true;
  }
  if (text.size() == 1) cr = false;
  if (echo) *echo = cr ? text + kCrLfBytes : text;
  bool noChecksum = false;
  if (text.size() > 1 && text.startsWith('^')) {
    text.remove(0, 1);
    noChecksum = true;
  }
  if (cr && !noChecksum && (cfgCOMCHK || forceChecksum)) text += '|' + Checksum(text);
  if (cr) text += ' ';  // the CR mark; never goes on the wire
  return text;
}

bool Qmx2COM::BuildWireBytes(const QByteArray& text, bool cr, QByteArray* out) {
  out->clear();
  const bool isDot = text == ".";
  const bool isEscape = text == kEscapeWord;
  QByteArray line = text;
  const QByteArray prefix = cfgDCPREF.toLatin1();
  if (!prefix.isEmpty() && !isDot && !isEscape) line = prefix + text;
  if (isEscape) {
    out->append(static_cast<char>(kEsc));
    cr = false;
  } else {
    out->reserve(line.size() + 2);
    for (const char c : line)
      if (onWire(static_cast<unsigned char>(c))) out->append(c);
  }
  if (cr) out->append('\r');
  if (!isDot && cfgUSBSC) out->append('@');
  return out->size() <= kWireLineMax;
}

bool Qmx2COM::SendCommand(const QByteArray& text, bool cr) {
  SetReceivePump(false);
  if (cfgCOMSTXP != 0) Wait(cfgCOMSTXP);
  // Everything received before belongs to the previous command.
  gRxCount = 0;
  ClearResponse();
  AccumulateLine(0xFF);
  QByteArray echo;
  const QByteArray line = PrepareCommandLine(text, cr, &echo);
  LogLine(echo);
  QByteArray wire;
  const QByteArray trimmed = TrimDongleText(line);
  if (!BuildWireBytes(trimmed, trimmed != line, &wire)) {
    LogLine(Translate(QStringLiteral("[ERROR: COM Command line too long]")).toLatin1());
    failSystem("Command line too long", EMSGSIZE);
    return false;
  }
  gPendingCommand = line;
  SetReceivePump(true);
  // The pump sends the line at once; the first answer bytes are awaited for
  // up to four of its intervals, and the wait ends when they come.
  Clock::waitFor(kFirstBytesWaits * kPumpIntervalMs, [] { return gRxCount != 0; }, &gUserAbort);
  return true;
}

bool Qmx2COM::SendRaw(unsigned char* rxBuffer, int* outCount, const QByteArray& text, bool cr) {
  QByteArray wire;
  if (!BuildWireBytes(text, cr, &wire)) {
    LogLine(Translate(QStringLiteral("[ERROR: COM Command line too long]")).toLatin1());
    return failSystem("Command line too long", EMSGSIZE);
  }
  if (wire.isEmpty()) {
    if (outCount) *outCount = 0;
    return true;
  }
  return MoveBytes(reinterpret_cast<const unsigned char*>(wire.constData()),
                   static_cast<int>(wire.size()), rxBuffer, outCount);
}
