/*
 * Turns captured survey lines into the values a link survey shows, one timer tick at a time. Each
 * tick first settles the silence limit, then drains the line source and passes every parsed
 * reading on to be filtered, averaged over two windows and rated. The silence and restart counters
 * carry over between ticks, and a parsed line clears both.
 */
#include "survey/LinkSurveyRun.h"

#include "app/MainWindowGlobals.h"
#include "app/frmHelperRadioValues.h"

// The restart count is left alone here, because captureTick must see it grow across restarts to
// reach its time-out.
void LinkSurveyRun::start() {
  m_resultRssi = -1;
  m_resultQuality = -1;
  m_errorClass = 0;
  m_rssiText.clear();
  m_attText.clear();
  m_vds.show(-2);
  m_filter.reset();
  m_firstLine = true;
  m_graph.clear();
  m_windows.index = 0;
  m_silentTicks = 0;
}

LinkSurveyRun::Tick LinkSurveyRun::captureTick(const LineSource& take, int intervalMs,
                                               const Options& options, const Consumed& consumed) {
  ++m_silentTicks;
  // The limit is tested before any line is taken, so the tick that passes it leaves its lines in
  // the source.
  if (m_silentTicks * intervalMs > kSurveySilenceMs) {
    ++m_restarts;
    m_silentTicks = 0;
    return m_restarts <= kSurveyMaxRestarts ? Tick::Restart : Tick::TimedOut;
  }
  bool data = false;
  QByteArray line;
  while (take(&line)) {
    SurveyReading reading;
    if (ParseSurveyLine(line, options.ex0A, &reading)) {
      data = true;
      m_silentTicks = 0;
      m_restarts = 0;
      consume(reading, options);
    }
    if (consumed) consumed(line);
  }
  if (!data) {
    m_vds.show(-1);
    m_graph.add(-1, -1);
  }
  return data ? Tick::Data : Tick::Silent;
}

void LinkSurveyRun::consume(const SurveyReading& reading, const Options& options) {
  if (m_firstLine) {
    m_windows.clear();
    m_firstLine = false;
  }
  int levelA = reading.levelA;
  int levelB = reading.levelB;
  const bool unheard = reading.unheard();
  if (unheard) {
    levelA = gRssiRangeHigh;
    levelB = gRssiRangeHigh;
  }
  // The first line after a start fills both windows with copies of itself;
  // each copy passes the filter and the status panel.
  int c = 0;
  do {
    c = unheard ? 0 : reading.errorRateClass();
    c = m_filter.add(c, m_errorClass, options.filterLength, options.hysteresis);
    m_vds.show(c);
    // The panel has already been given the -1; the stored class and the rating below use 0
    // instead.
    if (c == -1) c = 0;
    m_errorClass = c;
    m_windows.put(levelA, levelB);
  } while (!m_windows.full());
  const WeakerDirection weaker = SurveyWeakerDirection(m_windows.averageA(), m_windows.averageB(),
                                                       options.inverted);
  const double power = weaker.direction == 0 ? options.power1 : options.power2;
  m_attText = QString::fromLatin1(RssiDbmText(weaker.average, power));
  m_rssiText = QString::fromLatin1(RssiText(weaker.average));
  m_resultRssi = weaker.average;
  // ClassifyRssi never rates above the class it is given.
  m_resultQuality = ClassifyRssi(weaker.average, c);
  m_graph.add(levelA, levelB);
}
