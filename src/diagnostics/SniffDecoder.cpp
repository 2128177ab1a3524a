// One captured sniffer line: its raw and decoded texts, the marker lines the
// sniffer adds around them, and the filter of the diagnostic listening.
#include "diagnostics/SniffDecoder.h"

#include <QDateTime>

#include "app/DateTimeText.h"
#include "diagnostics/SniffTextWriter.h"
#include "dongle/DongleText.h"
#include "app/frmHelperFormat.h"
#include "diagnostics/frmHelperSniffLine.h"

const char kSniffRawHeader[] = "ms     |step|ch|data        ";
const char kSniffDecodedHeader[] =
    "YYYY/MM/DD HH:MI:SS|ML|NetStat|SFCN|Phase|RID|SID|PB|CB       1         2         3  "
    "|Application content";
const char kSniffStopMarker[] = "STOP       ||";
const char kSniffRestartMarker[] = "STP-RESTART||";

namespace {

constexpr int kMaxStep = 9999;
// The raw text besides its frame: prefix, counter digits, step, channel.
constexpr qsizetype kRawRoom = 32;

// The channel character: "0".."F", and "G", "H" for 16, 17; -1 = none.
int channelOf(char c) {
  if (c == 'G') return 16;
  if (c == 'H') return 17;
  int channel = -1;
  return SniffHexField(QByteArrayView(&c, 1), 0xF, &channel) ? channel : -1;
}

// Milliseconds between two readings of the dongle's 32-bit counter, which
// wraps around.
qint64 distance(int counter, int previous) {
  const auto difference =
      static_cast<qint32>(static_cast<quint32>(counter) - static_cast<quint32>(previous));
  return qAbs(static_cast<qint64>(difference));
}

QByteArray timeText(const QDateTime& now) { return DateTimeText(now).toLatin1(); }

}  // namespace

QByteArray SniffStartMarker(int channel, int sync1, int sync2, int sync3) {
  return "S#" + Pad2(channel) + '#' + Hex2(sync1) + Hex2(sync2) + Hex2(sync3) + "||";
}

QByteArray SniffMarkerDecoded(const QDateTime& now) {
  return timeText(now) + '|' + kSniffBlankColumns;
}

bool SniffLineDecoder::Process(QByteArrayView captured, const QDateTime& now, const int* extLengths,
                               SniffLineText* out) {
  SniffLine line;
  if (!ReadSniffLine(captured, kSniffShortestLine, &line)) return false;
  const int channel = channelOf(line.at(kSniffChannelColumn));
  const QByteArrayView payload = line.payload();

  int counter = 0;
  if (!SniffHexNumber(line.text.sliced(kSniffCounterColumn - 1, kSniffCounterDigits), &counter))
    counter = PreviousCounter == -1 ? 0 : PreviousCounter;
  // The first line, and a line after a jump, start the steps afresh.
  if (PreviousCounter == -1 || distance(counter, PreviousCounter) > kMaxStep)
    PreviousCounter = counter;
  const int step = static_cast<int>(distance(counter, PreviousCounter));
  PreviousCounter = counter;

  out->raw.truncate(0);
  {
    SniffTextWriter w(out->raw, kRawRoom + payload.size());
    if (prefixChannel >= 0) {
      w.padded(prefixChannel, 2);
      w.put('-');
    }
    // The seven low digits of the counter, as received.
    w.put(line.text.sliced(kSniffCounterColumn, kSniffCounterDigits - 1));
    w.put('|');
    w.padded(step, 4);
    w.put('|');
    if (channel >= 0) w.padded(channel, 2);
    w.put('|');
    w.put(payload);
  }
  // Read from the date and time as they stand: no time-zone look-up per line.
  const qint64 secs = now.date().toJulianDay() * 86400 + now.time().msecsSinceStartOfDay() / 1000;
  if (secs != m_timeSecs) {
    m_timeSecs = secs;
    m_timeText = timeText(now);
  }
  out->decoded.truncate(0);
  out->decoded.append(m_timeText).append(line.crcError ? "|crc*" : "|");
  AppendSniffPayload(payload, extLengths, out->decoded);
  return true;
}

bool CheckCapturedCrc(const QByteArray& captured, int& kind) {
  SniffLine line;
  if (!ReadSniffLine(captured, kSniffShortestCheckedLine, &line) || line.crcError) return false;
  const QByteArrayView payload = line.payload();
  int length = 0;
  int netStat = 0;
  int flags = 0;
  if (!SniffHexField(payload.first(2), 0xFF, &length) ||
      !SniffHexField(payload.sliced(2, 1), 0xF, &netStat) ||
      !SniffHexField(payload.sliced(3, 1), 0xF, &flags))
    return false;
  constexpr int kResp3 = 3;
  if (length != payload.size() / 2 || ((flags >> 2) & 3) != kResp3) return false;
  kind = netStat;
  return true;
}
