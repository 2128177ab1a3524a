#include "platform/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

namespace {

QElapsedTimer& realTimer() {
  static QElapsedTimer timer = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return timer;
}

int gSpeed = 1;
qint64 gOffsetMs = 0;  // keeps program time monotonic when the speed changes

// Real milliseconds until `programMs` of program time have passed (rounded up).
int realMsFor(qint64 programMs) {
  if (programMs <= 0) return 0;
  return int(qMin<qint64>((programMs + gSpeed - 1) / gSpeed, 24 * 3600 * 1000));
}

bool onEventThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

}  // namespace

namespace Clock {

qint64 nowMs() { return gOffsetMs + realTimer().elapsed() * gSpeed; }

void setSpeed(int factor) {
  if (factor < 1) factor = 1;
  const qint64 now = nowMs();
  gSpeed = factor;
  gOffsetMs = now - realTimer().elapsed() * gSpeed;
}

int speed() { return gSpeed; }

bool waitFor(int ms, const std::function<bool()>& done, const bool* abort) {
  const qint64 end = nowMs() + ms;
  const auto finished = [&] { return done && done(); };
  const auto aborted = [&] { return abort && *abort; };
  if (!onEventThread()) {
    while (!finished() && !aborted() && nowMs() < end) QThread::msleep(1);
    return finished();
  }
  // Sleeps in the event loop: it wakes for whatever event comes (received
  // bytes, a timer, a click) and at the end, never later.
  QTimer wake;
  wake.setSingleShot(true);
  wake.setTimerType(Qt::PreciseTimer);
  for (;;) {
    QCoreApplication::processEvents();
    if (finished()) return true;
    if (aborted()) return false;
    const qint64 left = end - nowMs();
    if (left <= 0) break;
    // A sped-up clock still sleeps at least 5 real milliseconds before the
    // end of a wait, as waits always have, so what the simulated dongle does
    // in real time keeps its pace against the program's.
    wake.start(qMax(realMsFor(left), gSpeed > 1 ? 5 : 0));
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  QCoreApplication::processEvents();
  return finished();
}

void waitMs(int ms, const bool* abort) { waitFor(ms, nullptr, abort); }

int realIntervalMs(int programMs) { return qMax(1, programMs / gSpeed); }

void sleepMs(int ms) {
  if (ms <= 0) return;
  const int real = ms / gSpeed;
  QThread::msleep(real > 0 ? real : (ms > 0 ? 1 : 0));
}

}  // namespace Clock
