#pragma once
#include <QByteArray>
#include <QList>
#include <functional>

#include "sim/SimWire.h"

namespace sim {

// One line the dongle sends on its own, `delayMs` milliseconds after the
// line before it (the first: after the answer of the command that started
// the stream), ended by CR LF. An empty text sends nothing: a scripted
// silence of `delayMs`.
struct StreamLine {
  QByteArray text;
  int delayMs = 0;
};

// What a sensing mode of the dongle sends after answering the command that
// started it (an energy scan, a link survey, the sniffer): the lines at their
// pace, once, or for ever when `repeat` is set (turning back to the line
// `repeatFrom`, so a lead-in such as the "[START SENSING]" marker is sent
// once). The wake-up "." ends it, as it ends the dongle's sensing.
struct LineStream {
  QList<StreamLine> lines;
  bool repeat = false;
  int repeatFrom = 0;
};

// The lines `texts`, one every `intervalMs`: the first right after the
// answer, or, in a repeating stream, which keeps its pace across the turn,
// `intervalMs` after it.
LineStream pacedLines(const QList<QByteArray>& texts, int intervalMs, bool repeat = false);

// Chooses the stream that follows the "[OK]" answer of one command, from the
// command as received; an empty stream starts nothing. Runs on the
// simulator's thread under the dongle's lock: it must not call the dongle.
using StreamScript = std::function<LineStream(const WireLine& line)>;

// Plays one stream by the clock (program milliseconds): which bytes are due
// when. A repeating stream hands out at most kBurst lines per call, and a
// turn takes at least a millisecond, so a stream without pauses cannot hold
// the simulator or program time.
class StreamPlayer {
 public:
  static constexpr int kBurst = 256;

  void start(const LineStream& stream, qint64 atMs);
  void stop() { m_running = false; }
  bool running() const { return m_running; }
  // When the next line is due (while running).
  qint64 dueMs() const { return m_dueMs; }
  // The bytes of the lines due by `nowMs` (each text + CR LF), in order.
  QByteArray take(qint64 nowMs);

 private:
  LineStream m_stream;
  int m_next = 0;
  qint64 m_dueMs = 0;
  qint64 m_turnMs = 0;  // when the current turn of a repeating stream began
  bool m_running = false;
};

}  // namespace sim
