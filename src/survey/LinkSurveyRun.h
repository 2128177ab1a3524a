#pragma once
#include <QByteArray>
#include <QString>

#include <functional>

#include "survey/LinkSurvey.h"

// The measurement of a link survey without a window: the dialog's capture
// timer hands each tick to captureTick() with the source of captured lines,
// and acts on the answer (restart the survey, stop it with a time-out, or
// just show the values). The run keeps what the dialog shows: the texts of
// the RSSI and attenuation fields, the error-rate class on display, the
// quality, the result RSSI, the VdS panel and the graph.
class LinkSurveyRun {
 public:
  enum class Tick {
    Silent,    // no survey line in this tick
    Data,      // at least one survey line
    Restart,   // silent for too long: start the survey again
    TimedOut,  // the sixth silent period: stop the survey
  };
  struct Options {
    bool ex0A = true;        // 20-character "0A" lines are no survey lines
    bool inverted = false;   // "inv": the devices exchanged their places
    int filterLength = 20;   // the error-rate filter's N
    int hysteresis = 0;      // and its H'
    double power1 = -1;      // transmit powers in dBm, -1 = the default level
    double power2 = -1;
  };
  using LineSource = std::function<bool(QByteArray* line)>;
  // Called for every line the tick consumes, survey line or not, once the
  // values are updated (the survey log).
  using Consumed = std::function<void(const QByteArray& line)>;

  LinkSurveyRun() { start(); }
  // A (re)start of the survey: results gone, windows refilled by the next
  // line, graph, filter and VdS panel reset, silence 0. The restart count stays.
  void start();
  void clearRestarts() { m_restarts = 0; }
  void setResult(int rssi, int quality) {
    m_resultRssi = rssi;
    m_resultQuality = quality;
  }
  void showVds(int c) { m_vds.show(c); }

  Tick captureTick(const LineSource& take, int intervalMs, const Options& options,
                   const Consumed& consumed = nullptr);
  // One survey line as the tick consumes it.
  void consume(const SurveyReading& reading, const Options& options);

  int resultRssi() const { return m_resultRssi; }
  int resultQuality() const { return m_resultQuality; }
  int errorRateClass() const { return m_errorClass; }  // the class on display
  QString rssiText() const { return m_rssiText; }
  QString attenuationText() const { return m_attText; }
  int silentTicks() const { return m_silentTicks; }
  int restarts() const { return m_restarts; }
  const SurveyWindows& windows() const { return m_windows; }
  const SurveyGraph& graph() const { return m_graph; }
  const VdsStatus& vds() const { return m_vds; }
  const ErrorRateFilter& filter() const { return m_filter; }

 private:
  SurveyWindows m_windows;
  SurveyGraph m_graph;
  ErrorRateFilter m_filter;
  VdsStatus m_vds;
  bool m_firstLine = true;
  int m_silentTicks = 0;
  int m_restarts = 0;
  int m_resultRssi = -1;
  int m_resultQuality = -1;
  int m_errorClass = 0;
  QString m_rssiText;
  QString m_attText;
};
