// Single-device operations: un-commission and restart through dongle
// commands, and hand-built register requests.
#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "dongle/DongleGlobals.h"
#include "dongle/DongleText.h"
#include "dongle/RadioFrames.h"
#include "dongle/RadioRequest.h"
#include "dongle/frmHelperFrames.h"
#include "dongle/frmHelperNodeOps.h"
#include "platform/TextFile.h"

namespace {

// Flags travel inside the address argument by addition, so 1005 means address 5 with the quiet
// flag. Real addresses must stay below 1000 for the two to be separated again.
constexpr int kQuietFlag = 1000;
constexpr int kPauseFlag = 10000;
constexpr int kRestartWaitSeconds = 8;
constexpr int kPlainWait = 0x20;

// "s1 s2 s3 ch k addr" of the dongle's node commands.
QByteArray nodeFields(const NodeAddress& a, int kind) {
  return Hex2(a.sync[0]) + ' ' + Hex2(a.sync[1]) + ' ' + Hex2(a.sync[2]) + ' ' + Hex2(a.channel) +
         ' ' + Hex2(kind) + ' ' + Hex2(a.radio);
}

// A raw request: "$3" (three attempts, whatever the time-out) and the frame.
QByteArray rawRequest(const QList<int>& frame) {
  // SendFrameText gets the byte count taken from the list itself, so callers only build the frame.
  return "$3" + SendFrameText(static_cast<int>(frame.size()), frame.constData());
}

QString wrongData() { return Translate(QStringLiteral("Wrong data received")); }

}  // namespace

// The kind and address come from the NodeAddress as it stands, so flags must be taken off the
// address before AddressNode is called.
QByteArray NodeRestartLine(const NodeAddress& a, int waitSeconds) {
  return "NODE-WCFG-RESTART " + nodeFields(a, a.kind) + ' ' + Hex2(waitSeconds);
}

// Sends one wake, pause and un-commission sequence, and with type -1 a second command if the first
// fails. The error box appears only after the last attempt, so a device that answers to the second
// kind causes no message.
bool UncommissionNode(int type, int s1, int s2, int s3, int channel, int address,
                                  const QString& caption, ProgressView* view, QString& errorText) {
  const bool quiet = address >= kQuietFlag;
  if (quiet) address -= kQuietFlag;
  const NodeAddress a = AddressNode(type, s1, s2, s3, channel, address);
  RadioRequest request;
  request.wake();
  request.pause(cfgDBCRM);
  // Without a type both kinds are tried: sensors first, then the others.
  request.add("NODE-UNCOMM " + nodeFields(a, type == -1 ? 0 : a.kind));
  bool ok = request.run(caption, view, errorText);
  // The retry runs as a request of its own, without another wake or pause. It writes to the same
  // errorText, so the final message comes from the kind 1 attempt.
  if (!ok && type == -1) {
    RadioRequest second;
    second.add("NODE-UNCOMM " + nodeFields(a, 1));
    ok = second.run(caption, view, errorText);
  }
  if (!ok && !quiet) ShowOperationFailed(errorText);
  return ok;
}

bool RestartNodeConfig(int type, int s1, int s2, int s3, int channel, int address,
                                   const QString& caption, ProgressView* view, QString& errorText) {
  // The larger flag must come off first: 10005 is also above 1000, so testing quiet first would
  // turn it into address 9005. In this order 11005 gives pause, then quiet, then address 5.
  const bool pause = address >= kPauseFlag;
  if (pause) address -= kPauseFlag;
  const bool quiet = address >= kQuietFlag;
  if (quiet) address -= kQuietFlag;
  const NodeAddress a = AddressNode(type, s1, s2, s3, channel, address);
  RadioRequest request;
  if (pause) request.pause(1000);
  request.wake();
  // The time-out is divided by 1000 to give the whole seconds the command expects, so 12500
  // becomes 12. Zero or a negative setting falls back to 8 seconds.
  request.add(NodeRestartLine(a, gCmdTimeout > 0 ? gCmdTimeout / 1000 : kRestartWaitSeconds));
  const bool ok = request.run(caption, view, errorText);
  if (!ok && !quiet) ShowOperationFailed(errorText);
  return ok;
}

// Queues two raw frames in one run, a longer one and then the register read, with a pause between
// them. Both replies must arrive, but the value comes from the second alone.
bool SendRawFrame(int type, int s1, int s2, int s3, int channel, int address,
                              const QString& caption, ProgressView* view, QString& errorText,
                              QString& valueText, int reg) {
  valueText.clear();
  const int kind = 0x10 + KindOf(type);
  // The part shared by both frames: channel twice, sync bytes and wait byte. The byte that follows
  // it (0x07 or 0x05) equals the number of bytes from itself to the end, so it must change when
  // fields are added.
  const QList<int> head{0x00, channel, channel, s1, s2, s3, kPlainWait};
  RadioRequest request;
  request.wake();
  const int first =
      request.add(rawRequest(head + QList<int>{0x07, kind, address, address, 0x00, kind, reg}));
  request.pause(1000);
  const int second = request.add(rawRequest(head + QList<int>{0x05, kind, address, address, reg}));
  if (!request.run(caption, view, errorText)) return false;
  // Set before the replies are checked, so a failed check can return at once. It stays set on
  // success too, so errorText has meaning only when the result is false.
  errorText = wrongData();
  QList<int> a;
  QList<int> b;
  if (!request.reply(first, 6, 0, a) || !request.reply(second, 6, 0, b)) return false;
  // A valid answer repeats the register number plus 0x80, so register 0x20 is answered by 0xA0.
  // With a different number the value becomes -1, which valueText still shows although the
  // function returns false.
  const int value = b.at(4) == reg + 0x80 ? b.at(5) : -1;
  valueText = Translate(QStringLiteral("Value:")) + u' ' + QString::number(value);
  // Only a value that was read counts; the first answer alone reads nothing.
  return value != -1;
}

// Sends the caller's payload behind the usual seven-byte head and returns the reply as hexadecimal
// text. The type and address arguments take no part, so the payload must already hold its own
// length, kind and address bytes.
bool SendRawFrameReply(int, int s1, int s2, int s3, int channel, int,
                                   const QString& caption, ProgressView* view, QString& errorText,
                                   QString& replyText, const int* payload, int payloadCount) {
  replyText.clear();
  QList<int> frame{0x00, channel, channel, s1, s2, s3, kPlainWait};
  for (int i = 0; i < payloadCount; ++i) frame << payload[i];
  RadioRequest request;
  request.wake();
  const int index = request.add(rawRequest(frame));
  if (!request.run(caption, view, errorText)) return false;
  errorText = wrongData();
  QList<int> bytes;
  if (!request.reply(index, -1, 0, bytes)) return false;
  for (int i = 0; i < bytes.size(); ++i) {
    replyText += QString::fromLatin1(Hex2(bytes.at(i)));
    // Breaks the text after every tenth byte: 25 bytes give rows of 10, 10 and 5. A reply of
    // exactly 10 bytes ends with a line break.
    if (i % 10 == 9) replyText += kCrLf;
  }
  return true;
}

// Builds one of two frame layouts depending on the type, then accepts the reply only if its
// length, address and register numbers fit that layout. A value of -1 covers both a failed run and
// a reply that does not fit.
int SendRawSequence(int type, int s1, int s2, int s3, int channel, int address,
                                const QString& caption, ProgressView* view, QString& errorText,
                                bool quiet, bool& flag) {
  flag = false;
  // The wait byte counts steps of 100 ms, less one: 3300 gives 32, the same as the default 0x20.
  // The bounds keep it within one byte, so 50 gives 0 and 30000 gives 255.
  const int wait = gCmdTimeout > 0 ? qBound(0, gCmdTimeout / 100 - 1, 255) : kPlainWait;
  const int kind = 0x10 + KindOf(type);
  QList<int> frame{0x00, channel, channel, s1, s2, s3, wait};
  // Type 8 is asked for register 0x20 alone. The others are asked for 0x01 and 0x20 in one frame
  // with the address repeated before the second register, which is why their reply has 9 bytes
  // instead of 6.
  if (type == 8)
    frame << 0x05 << kind << address << address << 0x20;
  else
    frame << 0x07 << kind << address << address << 0x01 << address << 0x20;
  RadioRequest request;
  request.wake();
  const int index = request.add(rawRequest(frame));
  request.pause(1000);
  int value = -1;
  if (request.run(caption, view, errorText)) {
    errorText = wrongData();
    QList<int> r;
    if (type == 8) {
      if (request.reply(index, 6, 0, r) && r.at(3) == address && r.at(4) == 0xA0) value = r.at(5);
    } else if (request.reply(index, 9, 0, r) && r.at(3) == address && r.at(6) == address &&
               r.at(4) == 0x81 && r.at(7) == 0xA0) {
      value = r.at(8);
      // Set only once both halves of the reply have passed the checks, so the flag stays false
      // whenever -1 is returned.
      flag = (r.at(5) & 0x80) != 0;
    }
  }
  if (value == -1 && !quiet) ShowOperationFailed(errorText);
  return value;
}
