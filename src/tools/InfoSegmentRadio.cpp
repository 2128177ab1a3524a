#include "tools/InfoSegmentRadio.h"

#include "app/MainWindowGlobals.h"
#include "app/frmHelperU.h"
#include "dongle/DongleGlobals.h"
#include "dongle/Qmx2COM.h"
#include "dongle/RadioRequest.h"

namespace {

constexpr int kPartOffsets[3] = {0, 48, 96};
constexpr int kPartCounts[3] = {48, 48, 32};
constexpr int kReplyLengths[3] = {54, 54, 38};  // 6 header bytes and the registers
constexpr int kReplyHeader = 6;
constexpr int kRestartWaitSeconds = 8;

int deviceType(int typeIndex) {
  switch (typeIndex) {
    case 0:
      return 0;
    case 1:
      return 1;
    case 2:
      return 8;
    default:
      return -1;
  }
}

bool byteOf(const QString& text, int base, int* value) {
  const QString t = text.trimmed();
  int v = 0;
  if (base == 16) {
    if (!TfrmHelper::TryHexToInt(t.toLatin1(), &v)) return false;
  } else if (!InfoSegment::DecimalValue(t, &v)) {
    return false;
  }
  if (v < 0 || v > 255) return false;
  *value = v;
  return true;
}

NodeAddress addressOf(const InfoSegmentTarget& t) {
  return AddressNode(t.type, t.sync[0], t.sync[1], t.sync[2], t.channel, t.loopAddress);
}

char letterOf(int segment) { return static_cast<char>('A' + segment); }

}  // namespace

bool InfoSegmentTargetFromTab(const QString& sync1, const QString& sync2, const QString& sync3,
                              const QString& channel, const QString& loopAddress, int typeIndex,
                              InfoSegmentTarget* target) {
  InfoSegmentTarget t;
  t.type = deviceType(typeIndex);
  if (t.type < 0) return false;
  if (!byteOf(sync1, 16, &t.sync[0]) || !byteOf(sync2, 16, &t.sync[1]) ||
      !byteOf(sync3, 16, &t.sync[2]) || !byteOf(channel, 10, &t.channel) ||
      !byteOf(loopAddress, 10, &t.loopAddress))
    return false;
  *target = t;
  return true;
}

QByteArray InfoSegmentRestartLine(const InfoSegmentTarget& target) {
  NodeAddress a = addressOf(target);
  // The restart names the device by the tab's sync bytes, also on channel 0.
  for (int i = 0; i < 3; ++i) a.sync[i] = target.sync[i];
  return NodeRestartLine(a, kRestartWaitSeconds);
}

bool ReadInfoSegment(const InfoSegmentTarget& target, int segment, ProgressView* view,
                     int values[InfoSegment::kSegmentBytes], QString& errorText) {
  const NodeAddress a = addressOf(target);
  RadioRequest request;
  const QList<QByteArray> parts = TfrmHelper::BuildBankReadRequests(
      letterOf(segment), a.radio, a.kind, a.channel, a.channel, a.syncText);
  const int first = request.add(parts.at(0));
  request.add(parts.at(1));
  request.add(parts.at(2));
  if (!request.run(Translate(QStringLiteral("Reading...")), view, errorText)) return false;
  // The segment is taken whole or not at all.
  int read[InfoSegment::kSegmentBytes];
  for (int part = 0; part < 3; ++part) {
    QList<int> data;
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
      read[kPartOffsets[part] + i] = value;
    }
  }
  for (int i = 0; i < InfoSegment::kSegmentBytes; ++i) values[i] = read[i];
  return true;
}

bool WriteInfoSegment(const InfoSegmentTarget& target, int segment,
                      const int values[InfoSegment::kSegmentBytes], ProgressView* view,
                      QString& errorText) {
  const NodeAddress a = addressOf(target);
  RadioRequest request;
  for (int part = 0; part < 3; ++part)
    request.add(TfrmHelper::BuildBankWriteRequest(letterOf(segment), kPartOffsets[part], a.radio,
                                                  a.kind, a.channel, a.channel, a.syncText,
                                                  kPartCounts[part], values + kPartOffsets[part]));
  return request.run(Translate(QStringLiteral("Writing...")), view, errorText);
}

bool RestartInfoSegmentDevice(const InfoSegmentTarget& target, ProgressView* view,
                              QString& errorText) {
  RadioRequest request;
  request.wake();
  request.add(InfoSegmentRestartLine(target));
  return request.run(Translate(QStringLiteral("Restart...")), view, errorText);
}

bool DongleLinkBusy() {
  return (gDongle && gDongle->IsRunning()) || gCapturing || gDiagRunning || gRemoteBusy;
}
