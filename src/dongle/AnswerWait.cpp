/*
 * Works out the caption and bar position for a command that is still waiting, purely from the
 * caller's numbers, and fills the caller's struct only when it returns true.
 */
#include "dongle/AnswerWait.h"

#include <QtGlobal>

#include "app/frmHelperU.h"

namespace {

constexpr int kSecondMs = 1000;

// The run's bar position at the start of command `index` (as the run sets it).
int commandStart(int index, int count) { return qBound(0, index * 100 / qMax(1, count) + 1, 100); }

}  // namespace

bool AnswerWaitProgress(const QString& caption, int index, int count, int waitedMs,
                        int timeoutMs, AnswerWaitShown* shown) {
  if (waitedMs < kSecondMs || timeoutMs <= 0) return false;
  const int waited = qMin(waitedMs, timeoutMs);
  const int from = commandStart(index, count);
  // Ends one short of the next command's start. Command 1 of 4 runs from 26 to 50, so 2500 of 5000
  // ms gives 26 + 24 / 2 = 38.
  const int to = qMax(from, commandStart(index + 1, count) - 1);
  shown->position = from + int(qint64(to - from) * waited / timeoutMs);
  // Waited seconds round down and the time-out rounds up: 2500 of 2500 ms shows "2 / 3 s".
  const QString seconds = QString::number(waited / kSecondMs) + QStringLiteral(" / ") +
                          QString::number((timeoutMs + kSecondMs - 1) / kSecondMs) +
                          QStringLiteral(" s");
  const QString waiting = Translate(QStringLiteral("Waiting for the dongle:")) + u' ' + seconds;
  const QString shownCaption = Translate(caption);
  shown->caption = shownCaption.isEmpty() ? waiting : shownCaption + QStringLiteral(" - ") + waiting;
  return true;
}
