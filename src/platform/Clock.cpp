#include "platform/Clock.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <mutex>

#include "platform/ProgramTimer.h"

namespace {

QElapsedTimer& realTimer() {
  static QElapsedTimer timer = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return timer;
}

// The test clock: program time in milliseconds, moved on by the program's
// thread only, read by the simulated devices' threads as well.
std::atomic<bool> gTestClock{false};
std::atomic<qint64> gTestNowMs{0};

// Real time after the test clock was switched off: keeps program time
// monotonic.
qint64 gOffsetMs = 0;

std::mutex gActivitiesMutex;
QList<Clock::Activity*> gActivities;
QList<ProgramTimer*> gTimers;  // started under the test clock, program's thread only

// Rounds of events that keep coming before the clock moves on regardless
// (something that posts without end must not hold program time).
constexpr int kRestlessRounds = 100;

QAbstractEventDispatcher* eventThreadDispatcher() {
  const QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() != app->thread()) return nullptr;
  return QAbstractEventDispatcher::instance();
}

QList<Clock::Activity*> activities() {
  std::lock_guard<std::mutex> lock(gActivitiesMutex);
  return gActivities;
}

bool anyBusy() {
  for (const Clock::Activity* a : activities())
    if (a->busy()) return true;
  return false;
}

// The next moment an activity is due, after now (a moment already past
// cannot hold the clock).
qint64 nextActivityDueMs() {
  const qint64 now = gTestNowMs.load();
  qint64 next = Clock::Activity::kNever;
  for (const Clock::Activity* a : activities()) {
    const qint64 due = a->nextDueMs();
    if (due > now) next = qMin(next, due);
  }
  return next;
}

qint64 nextTimerDueMs() {
  qint64 next = Clock::Activity::kNever;
  for (const ProgramTimer* t : std::as_const(gTimers))
    if (!t->firing()) next = qMin(next, t->dueMs());
  return next;
}

void moveTo(qint64 ms) {
  if (ms <= gTestNowMs.load()) return;
  gTestNowMs = ms;
  for (Clock::Activity* a : activities()) a->timeMoved();
}

// The program timer whose moment has come first, if any.
ProgramTimer* dueTimer() {
  ProgramTimer* due = nullptr;
  const qint64 now = gTestNowMs.load();
  for (ProgramTimer* t : std::as_const(gTimers))
    if (!t->firing() && t->dueMs() <= now && (!due || t->dueMs() < due->dueMs())) due = t;
  return due;
}

// Waits under the test clock; see the header.
bool testWait(qint64 end, const std::function<bool()>& done, const bool* abort) {
  const auto finished = [&] { return done && done(); };
  QAbstractEventDispatcher* events = eventThreadDispatcher();
  QTimer nap;
  nap.setSingleShot(true);
  int restless = 0;
  for (;;) {
    if (events) events->processEvents(QEventLoop::AllEvents);
    if (finished()) return true;
    if (abort && *abort) return false;
    if (ProgramTimer* timer = dueTimer()) {
      timer->fire();
      continue;
    }
    if (gTestNowMs.load() >= end) break;
    if (anyBusy()) {
      // Something is in flight: give it real time, waking for any event.
      if (events) {
        nap.start(1);
        events->processEvents(QEventLoop::WaitForMoreEvents);
      } else {
        QThread::usleep(200);
      }
      continue;
    }
    // Bytes that arrived while we looked, or anything else that happened,
    // is handled before program time moves.
    if (events && events->processEvents(QEventLoop::AllEvents) && ++restless < kRestlessRounds)
      continue;
    restless = 0;
    moveTo(qMin(end, qMin(nextTimerDueMs(), nextActivityDueMs())));
  }
  if (events) events->processEvents(QEventLoop::AllEvents);
  return finished();
}

}  // namespace

namespace Clock {

qint64 nowMs() {
  return gTestClock ? gTestNowMs.load() : gOffsetMs + realTimer().elapsed();
}

bool waitFor(int ms, const std::function<bool()>& done, const bool* abort) {
  const qint64 end = nowMs() + ms;
  if (gTestClock) return testWait(end, done, abort);
  const auto finished = [&] { return done && done(); };
  const auto aborted = [&] { return abort && *abort; };
  QAbstractEventDispatcher* events = eventThreadDispatcher();
  if (!events) {
    while (!finished() && !aborted() && nowMs() < end) QThread::msleep(1);
    return finished();
  }
  // Sleeps in the event loop: it wakes for whatever event comes (received
  // bytes, a timer, a click) and at the end, never later.
  QTimer wake;
  wake.setSingleShot(true);
  wake.setTimerType(Qt::PreciseTimer);
  for (;;) {
    events->processEvents(QEventLoop::AllEvents);
    if (finished()) return true;
    if (aborted()) return false;
    const qint64 left = end - nowMs();
    if (left <= 0) break;
    wake.start(int(qMin<qint64>(left, 24 * 3600 * 1000)));
    events->processEvents(QEventLoop::WaitForMoreEvents);
  }
  events->processEvents(QEventLoop::AllEvents);
  return finished();
}

void waitMs(int ms, const bool* abort) { waitFor(ms, nullptr, abort); }

void sleepMs(int ms) {
  if (ms <= 0) return;
  if (gTestClock)
    moveTo(gTestNowMs.load() + ms);
  else
    QThread::msleep(ms);
}

bool blockOn(int ms, const std::function<bool(int realMs)>& ready) {
  if (!gTestClock) return ready(qMax(0, ms));
  const qint64 end = gTestNowMs.load() + qMax(0, ms);
  for (;;) {
    if (anyBusy()) {
      if (ready(1)) return true;
      continue;
    }
    if (ready(0)) return true;
    if (gTestNowMs.load() >= end) return false;
    moveTo(qMin(end, nextActivityDueMs()));
  }
}

bool waitForOtherProgram(int realMs, const std::function<bool()>& got) {
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    if (got()) return true;
    if (waited.elapsed() >= realMs) return false;
    QThread::msleep(1);
  }
}

void useTestClock(bool on) {
  if (on == gTestClock) return;
  if (on) {
    gTestNowMs = nowMs();
  } else {
    gOffsetMs = gTestNowMs.load() - realTimer().elapsed();
  }
  gTestClock = on;
}

bool testClock() { return gTestClock; }

void addActivity(Activity* activity) {
  std::lock_guard<std::mutex> lock(gActivitiesMutex);
  gActivities.append(activity);
}

void removeActivity(Activity* activity) {
  std::lock_guard<std::mutex> lock(gActivitiesMutex);
  gActivities.removeAll(activity);
}

void timerStarted(ProgramTimer* timer) {
  if (!gTimers.contains(timer)) gTimers.append(timer);
}

void timerStopped(ProgramTimer* timer) { gTimers.removeAll(timer); }

}  // namespace Clock
