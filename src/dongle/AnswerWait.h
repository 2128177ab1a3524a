#pragma once
#include <QString>

// What the progress display of a queue run shows while one command waits
// for the dongle's answer, so that a silent dongle is seen to be waited for,
// and for how long: from the first whole second on, the run's caption with
// the seconds waited and the time-out, and the bar moving through the
// command's share of the run as the time-out runs out.
struct AnswerWaitShown {
  QString caption;
  int position = 0;  // 0..100
};

// The display after `waitedMs` of the time-out `timeoutMs` for command
// `index` of `count`; false while nothing is to show yet (the first second).
bool AnswerWaitProgress(const QString& caption, int index, int count, int waitedMs,
                        int timeoutMs, AnswerWaitShown* shown);
