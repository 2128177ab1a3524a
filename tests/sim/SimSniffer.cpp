/*
 * Scripts what a dongle hears while sensing. The NET-SENSING handler picks the script for this
 * start and stores it as the current one; the stream callback, run after the "[OK]", turns it into
 * timed lines. Both hold the state by shared pointer, so it outlives the SimSniffer if need be,
 * and its mutex guards scripts and start count.
 */
#include "sim/SimSniffer.h"

#include <mutex>

#include "sim/SimDongle.h"

namespace sim {

namespace {

constexpr int kHeadWidth = 25;
constexpr int kGapWidth = 13;  // columns 34-46
constexpr int kTailWidth = 6;  // columns 48-53
constexpr int kAnswerFirstMs = 10;

QByteArray hex2(int value) { return QByteArray::number(value & 0xFF, 16).toUpper().rightJustified(2, '0'); }

}  // namespace

// Channels outside 0..17 are clamped: 10 gives 'A', 20 gives 'H' and -1 gives '0'.
char sniffChannelChar(int channel) { return "0123456789ABCDEFGH"[qBound(0, channel, 17)]; }

QByteArray sniffLine(quint32 counter, int channel, const QByteArray& frame, bool crcError,
                     bool lowerCaseCrc) {
  QByteArray head = crcError ? QByteArray("RX -071dBm CRC ERROR") : QByteArray("RX -071dBm LQI 045");
  if (lowerCaseCrc) head = head.toLower();
  return head.leftJustified(kHeadWidth, ' ', true) +
         QByteArray::number(counter, 16).toUpper().rightJustified(8, '0') +
         QByteArray(" len/chan:").leftJustified(kGapWidth, ' ') + sniffChannelChar(channel) +
         QByteArray(" data:").leftJustified(kTailWidth, ' ') + frame;
}

QList<QByteArray> SimSniffer::frames(int count, int channel, quint32 first, quint32 step) {
  QList<QByteArray> lines;
  // Index 300 gives node 62 and a frame ending in 2C01, the index with its low byte first.
  for (int i = 0; i < count; ++i) {
    // ML 6, NetStat 5 Resp3, to the gateway from node i % 239 + 1, SFCN i.
    const QByteArray frame = "065C00" + hex2(i % 239 + 1) + hex2(i) + hex2(i >> 8);
    lines << sniffLine(first + quint32(i) * step, channel, frame);
  }
  return lines;
}

struct SimSniffer::State {
  mutable std::mutex mutex;
  QList<Listening> listenings{Listening{}};
  int starts = 0;
  Listening current;  // the start being played
};

SimSniffer::SimSniffer() : m_state(std::make_shared<State>()) {}

SimSniffer::~SimSniffer() = default;

void SimSniffer::setListenings(const QList<Listening>& listenings) {
  std::lock_guard<std::mutex> lock(m_state->mutex);
  // The list must not be empty, because the handler indexes its last entry. The start count is
  // kept, so a list set after two starts is entered at its third script, or at its last if it is
  // shorter.
  m_state->listenings = listenings.isEmpty() ? QList<Listening>{Listening{}} : listenings;
}

int SimSniffer::starts() const {
  std::lock_guard<std::mutex> lock(m_state->mutex);
  return m_state->starts;
}

void SimSniffer::install(SimDongle& dongle) {
  const std::shared_ptr<State> state = m_state;
  dongle.setHandler("NET-SENSING", [state](const WireLine& line, SimDongle&) {
    if (line.text.split(' ').size() != 5) return SimDongle::error("SYNTAX");
    std::lock_guard<std::mutex> lock(state->mutex);
    const Listening script = state->listenings.at(qMin(state->starts, int(state->listenings.size()) - 1));
    // Counting before the error check makes a scripted error use up its script.
    ++state->starts;
    if (!script.error.isEmpty()) return SimDongle::error(script.error);
    state->current = script;
    return SimDongle::ok();
  });
  // The dongle plays the start's lines after its "[OK]", until the wake-up
  // "." or a new start.
  dongle.streamAfter("NET-SENSING", [state](const WireLine&) {
    std::lock_guard<std::mutex> lock(state->mutex);
    const Listening& script = state->current;
    LineStream stream;
    // With the default timing the marker is due 10 ms after the answer and the lines at 10, 12 and
    // 14 ms.
    stream.lines.append({"[START SENSING]", kAnswerFirstMs});
    for (int i = 0; i < script.lines.size(); ++i)
      stream.lines.append({script.lines.at(i), i == 0 ? script.silenceMs : script.intervalMs});
    return stream;
  });
}

}  // namespace sim
