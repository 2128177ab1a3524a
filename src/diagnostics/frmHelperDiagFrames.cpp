// The diagnostic request frames to the gateway and the reading of their
// replies, which the network-status reads of the dongle link use too.
#include "app/frmHelperU.h"
#include "dongle/DongleText.h"

namespace {

constexpr int kPayloadFlags = 0x01;
constexpr int kGatewayKind = 0x11;
constexpr int kMaxReplyValues = 32;

}  // namespace

QByteArray TfrmHelper::PayloadFrameText(const int* payload, int count, int address, int channel,
                                        int sync1, int sync2, int sync3, int wait) {
  QList<int> frame{kPayloadFlags,        channel,   channel,      sync1,  sync2, sync3,
                   qBound(0, wait, 255), count + 3, kGatewayKind, address};
  for (int i = 0; i < count; ++i) frame << payload[i];
  return SendFrameText(static_cast<int>(frame.size()), frame.constData());
}

bool TfrmHelper::ParseHexReplyBytes(const QByteArray& answer, int values[32]) {
  const QList<QByteArray> lines = TrimDongleText(answer.toUpper()).split('\r');
  for (const QByteArray& raw : lines) {
    const QByteArray line = TrimDongleText(raw);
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
