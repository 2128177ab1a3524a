/*
 * Turns a target and a segment number into dongle commands, queues them in a fresh RadioRequest
 * and runs that queue once per call. Reading and writing share the part tables, so both split a
 * segment at the same places. Success is the return value, and errorText is handed on to the queue
 * run. DongleLinkBusy() is not called by the transfers here, so asking it first is up to the
 * caller.
 */
#include "tools/InfoSegmentRadio.h"

#include "app/MainWindowGlobals.h"
#include "app/frmHelperU.h"
#include "dongle/DongleGlobals.h"
#include "dongle/Qmx2COM.h"
#include "dongle/RadioRequest.h"
#include "dongle/frmHelperFrames.h"

namespace {

// The three tables are indexed by part and must agree: each offset is the sum of the counts before
// it, and 48 + 48 + 32 fills the 128 bytes of a segment.
constexpr int kPartOffsets[3] = {0, 48, 96};
constexpr int kPartCounts[3] = {48, 48, 32};
constexpr int kReplyLengths[3] = {54, 54, 38};  // 6 header bytes and the registers
constexpr int kReplyHeader = 6;
constexpr int kRestartWaitSeconds = 8;

NodeAddress addressOf(const DirectTarget& t) {
  return AddressNode(t.deviceType, t.s1, t.s2, t.s3, t.channel, t.address);
}

// Segment 0 gives 'A' and segment 3 gives 'D'.
char letterOf(int segment) { return static_cast<char>('A' + segment); }

}  // namespace

QByteArray InfoSegmentRestartLine(const DirectTarget& target) {
  NodeAddress a = addressOf(target);
  // The restart names the device by the tab's sync bytes, also on channel 0.
  a.sync[0] = target.s1;
  a.sync[1] = target.s2;
  a.sync[2] = target.s3;
  return NodeRestartLine(a, kRestartWaitSeconds);
}

bool ReadInfoSegment(const DirectTarget& target, int segment, ProgressView* view,
                     int values[InfoSegment::kSegmentBytes], QString& errorText) {
  const NodeAddress a = addressOf(target);
  RadioRequest request;
  const QList<QByteArray> parts = BuildBankReadRequests(
      letterOf(segment), a.radio, a.kind, a.channel, a.channel, a.syncText);
  // The index of the first request is kept, because the replies are fetched later as first + part.
  const int first = request.add(parts.at(0));
  request.add(parts.at(1));
  request.add(parts.at(2));
  if (!request.run(Translate(QStringLiteral("Reading...")), view, errorText)) return false;
  // The segment is taken whole or not at all.
  int read[InfoSegment::kSegmentBytes];
  for (int part = 0; part < 3; ++part) {
    QList<int> data;
    // A reply that decodes but holds fewer registers than its part is refused too, so data.at(i)
    // below stays in range.
    if (!request.reply(first + part, kReplyLengths[part], kReplyHeader, data) ||
        data.size() < kPartCounts[part]) {
      errorText = Translate(QStringLiteral("Wrong data"));
      return false;
    }
    for (int i = 0; i < kPartCounts[part]; ++i) {
      const int value = data.at(i);
      if (value < 0 || value > 255) {
        errorText = Translate(QStringLiteral("Wrong data"));
        return false;
      }
      // Register 5 of part 1 lands at 48 + 5 = 53.
      read[kPartOffsets[part] + i] = value;
    }
  }
  // The caller's array is touched only here, after all parts have passed, so a failure leaves its
  // old contents.
  for (int i = 0; i < InfoSegment::kSegmentBytes; ++i) values[i] = read[i];
  return true;
}

bool WriteInfoSegment(const DirectTarget& target, int segment,
                      const int values[InfoSegment::kSegmentBytes], ProgressView* view,
                      QString& errorText) {
  const NodeAddress a = addressOf(target);
  RadioRequest request;
  // Each request gets a pointer to its own slice of the values: part 2 takes 32 values from index
  // 96.
  for (int part = 0; part < 3; ++part)
    request.add(BuildBankWriteRequest(letterOf(segment), kPartOffsets[part], a.radio,
                                                  a.kind, a.channel, a.channel, a.syncText,
                                                  kPartCounts[part], values + kPartOffsets[part]));
  return request.run(Translate(QStringLiteral("Writing...")), view, errorText);
}

bool RestartInfoSegmentDevice(const DirectTarget& target, ProgressView* view,
                              QString& errorText) {
  RadioRequest request;
  request.wake();
  request.add(InfoSegmentRestartLine(target));
  return request.run(Translate(QStringLiteral("Restart...")), view, errorText);
}

bool DongleLinkBusy() {
  // gDongle may be null, so it is tested before IsRunning() is called; the other flags count even
  // without a dongle object.
  return (gDongle && gDongle->IsRunning()) || gCapturing || gDiagRunning || gRemoteBusy;
}
