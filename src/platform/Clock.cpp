#include "platform/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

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

void waitMs(int ms, const bool* abort) {
  const qint64 end = nowMs() + ms;
  while (nowMs() < end) {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    if (abort && *abort) return;
    QThread::msleep(5);
  }
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

int realIntervalMs(int programMs) { return qMax(1, programMs / gSpeed); }

void sleepMs(int ms) {
  if (ms <= 0) return;
  const int real = ms / gSpeed;
  QThread::msleep(real > 0 ? real : (ms > 0 ? 1 : 0));
}

}  // namespace Clock
