/*
 * Each start picks one of two engines: an owned QTimer, or, under the test clock, a due moment
 * registered with Clock, where fire() emits the same signal. Starting stops the earlier run first,
 * so the two never run together.
 */
#include "platform/ProgramTimer.h"

#include <QPointer>
#include <QTimer>

#include "platform/Clock.h"

ProgramTimer::ProgramTimer(QObject* parent) : QObject(parent) {}

ProgramTimer::~ProgramTimer() { Clock::timerStopped(this); }

void ProgramTimer::setInterval(int ms) {
  m_interval = qMax(0, ms);
  if (m_real) m_real->setInterval(m_interval);
  if (m_testActive) m_dueMs = Clock::nowMs() + m_interval;
}

void ProgramTimer::setSingleShot(bool singleShot) {
  m_singleShot = singleShot;
  if (m_real) m_real->setSingleShot(singleShot);
}

bool ProgramTimer::isActive() const { return m_testActive || (m_real && m_real->isActive()); }

void ProgramTimer::start(int ms) {
  setInterval(ms);
  start();
}

void ProgramTimer::start() {
  stop();
  if (Clock::testClock()) {
    m_testActive = true;
    m_dueMs = Clock::nowMs() + m_interval;
    Clock::timerStarted(this);
    return;
  }
  if (!m_real) {
    m_real = new QTimer(this);
    connect(m_real, &QTimer::timeout, this, &ProgramTimer::timeout);
  }
  m_real->setSingleShot(m_singleShot);
  m_real->start(m_interval);
}

void ProgramTimer::stop() {
  if (m_real) m_real->stop();
  if (!m_testActive) return;
  m_testActive = false;
  Clock::timerStopped(this);
}

void ProgramTimer::singleShot(int ms, const QObject* context, std::function<void()> fn) {
  auto* timer = new ProgramTimer();
  timer->setSingleShot(true);
  // The timer has no parent, so it is deleted after firing or when the context goes.
  if (context) connect(context, &QObject::destroyed, timer, &QObject::deleteLater);
  connect(timer, &ProgramTimer::timeout, context ? context : timer, [fn = std::move(fn)] { fn(); });
  connect(timer, &ProgramTimer::timeout, timer, &QObject::deleteLater);
  timer->start(ms);
}

void ProgramTimer::fire() {
  const qint64 now = Clock::nowMs();
  if (m_singleShot) {
    // Stopped before the signal, so that a slot may start it again.
    stop();
  } else {
    // Missed ticks are skipped: due at 100 with interval 50 and now 270, the next is 320. The
    // minimum of 1 moves the moment on even for interval 0.
    m_dueMs += qMax(1, m_interval);
    if (m_dueMs <= now) m_dueMs = now + qMax(1, m_interval);
  }
  // A slot may delete this timer, and m_firing must not be written then.
  const QPointer<ProgramTimer> alive(this);
  m_firing = true;
  Q_EMIT timeout();
  if (alive) m_firing = false;
}
