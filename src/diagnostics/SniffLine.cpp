// One captured sniffer line: its raw and decoded texts, the marker lines the
// sniffer adds around them, and the filter of the diagnostic listening.
#include <QDateTime>

#include "app/DateTimeText.h"
#include "app/frmHelperU.h"
#include "diagnostics/SniffDecoder.h"
#include "dongle/DongleText.h"

const char kSniffRawHeader[] = "ms     |step|ch|data        ";
const char kSniffDecodedHeader[] =
    "YYYY/MM/DD HH:MI:SS|ML|NetStat|SFCN|Phase|RID|SID|PB|CB       1         2         3  "
    "|Application content";
const char kSniffStopMarker[] = "STOP       ||";
const char kSniffRestartMarker[] = "STP-RESTART||";

namespace {

// Columns of a captured line (0-based here).
constexpr int kShortestLine = 54;  // a frame of at least one character
constexpr int kCounterColumn = 25;
constexpr int kCounterDigits = 8;
constexpr int kChannelColumn = 46;
constexpr int kPayloadColumn = 53;
constexpr int kShortestCheckedLine = 65;
constexpr int kMaxStep = 9999;

// The channel character: "0".."F", and "G", "H" for 16, 17; -1 = none.
int channelOf(char c) {
  if (c == 'G') return 16;
  if (c == 'H') return 17;
  int channel = -1;
  return SniffHexField(QByteArray(1, c), 0xF, &channel) ? channel : -1;
}

// Milliseconds between two readings of the dongle's 32-bit counter, which
// wraps around.
qint64 distance(int counter, int previous) {
  const auto difference = static_cast<qint32>(static_cast<quint32>(counter) -
                                              static_cast<quint32>(previous));
  return qAbs(static_cast<qint64>(difference));
}

QByteArray timeText(const QDateTime& now) { return DateTimeText(now).toLatin1(); }

}  // namespace

QByteArray SniffStartMarker(int channel, int sync1, int sync2, int sync3) {
  return "S#" + TfrmHelper::Pad2(channel) + '#' + Hex2(sync1) + Hex2(sync2) + Hex2(sync3) + "||";
}

QByteArray SniffMarkerDecoded(const QDateTime& now) {
  return timeText(now) + '|' + kSniffBlankColumns;
}

bool SniffLineDecoder::Process(const QByteArray& line, const QDateTime& now,
                               const int* extLengths, SniffLineText* out) {
  const QByteArray text = line.trimmed();
  if (text.size() < kShortestLine) return false;
  const int channel = channelOf(text.at(kChannelColumn));
  const bool crcFailed = text.toUpper().contains("CRC");
  const QByteArray payload = text.mid(kPayloadColumn);

  int counter = 0;
  if (!TfrmHelper::TryHexToInt(text.mid(kCounterColumn, kCounterDigits), &counter))
    counter = PreviousCounter == -1 ? 0 : PreviousCounter;
  // The first line, and a line after a jump, start the steps afresh.
  if (PreviousCounter == -1 || distance(counter, PreviousCounter) > kMaxStep)
    PreviousCounter = counter;
  const int step = static_cast<int>(distance(counter, PreviousCounter));
  PreviousCounter = counter;

  out->raw = text.mid(kCounterColumn + 1, kCounterDigits - 1) + '|' + TfrmHelper::Pad4(step) +
             '|' + (channel >= 0 ? TfrmHelper::Pad2(channel) : QByteArray()) + '|' + payload;
  if (prefixChannel >= 0) out->raw.prepend(TfrmHelper::Pad2(prefixChannel) + '-');
  // Read from the date and time as they stand: no time-zone look-up per line.
  const qint64 secs = now.date().toJulianDay() * 86400 + now.time().msecsSinceStartOfDay() / 1000;
  if (secs != m_timeSecs) {
    m_timeSecs = secs;
    m_timeText = timeText(now);
  }
  out->decoded = m_timeText + (crcFailed ? "|crc*" : "|") +
                 DecodeSniffPayload(payload, extLengths);
  return true;
}

bool TfrmHelper::CheckCapturedCrc(const QByteArray& line, int& kind) {
  const QByteArray text = line.trimmed();
  if (text.size() < kShortestCheckedLine || text.toUpper().contains("CRC")) return false;
  const QByteArray payload = text.mid(kPayloadColumn);
  int length = 0;
  int netStat = 0;
  int flags = 0;
  if (!SniffHexField(payload.left(2), 0xFF, &length) ||
      !SniffHexField(payload.mid(2, 1), 0xF, &netStat) ||
      !SniffHexField(payload.mid(3, 1), 0xF, &flags))
    return false;
  constexpr int kResp3 = 3;
  if (length != payload.size() / 2 || ((flags >> 2) & 3) != kResp3) return false;
  kind = netStat;
  return true;
}
