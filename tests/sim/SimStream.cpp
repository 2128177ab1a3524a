/*
 * Builds evenly paced line streams and plays them by the clock: start() copies a stream, and
 * take() hands out the lines that have fallen due since the last call.
 */
#include "sim/SimStream.h"

namespace sim {

LineStream pacedLines(const QList<QByteArray>& texts, int intervalMs, bool repeat) {
  LineStream stream;
  stream.repeat = repeat;
  for (int i = 0; i < texts.size(); ++i) stream.lines.append({texts.at(i), i == 0 ? 0 : intervalMs});
  // A repeating stream keeps its pace across the turn as well.
  if (repeat && !stream.lines.isEmpty()) stream.lines.first().delayMs = intervalMs;
  return stream;
}

void StreamPlayer::start(const LineStream& stream, qint64 atMs) {
  m_stream = stream;
  m_next = 0;
  m_running = !stream.lines.isEmpty();
  if (m_running) m_dueMs = atMs + m_stream.lines.first().delayMs;
  m_turnMs = m_dueMs;
}

QByteArray StreamPlayer::take(qint64 nowMs) {
  QByteArray bytes;
  int taken = 0;
  while (m_running && m_dueMs <= nowMs && taken < kBurst) {
    const QByteArray& text = m_stream.lines.at(m_next).text;
    if (!text.isEmpty()) bytes += text + "\r\n";
    ++taken;
    if (++m_next == m_stream.lines.size()) {
      if (!m_stream.repeat) {
        m_running = false;
        break;
      }
      m_next = qBound(0, m_stream.repeatFrom, int(m_stream.lines.size()) - 1);
      // A turn that took no time is pushed on by 1 ms: undelayed lines begun at 100 come again at
      // 101.
      if (m_dueMs == m_turnMs) ++m_dueMs;
      m_turnMs = m_dueMs;
    }
    // Counting from the last due time, not from nowMs, keeps late calls from slowing the pace.
    m_dueMs += m_stream.lines.at(m_next).delayMs;
  }
  return bytes;
}

}  // namespace sim
