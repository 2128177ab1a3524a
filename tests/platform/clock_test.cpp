// The stepped test clock: program time moves only where the program waits,
// straight to what is due next, and program timers tick by it.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "platform/Clock.h"
#include "platform/ProgramTimer.h"

namespace {

class TestClock : public ::testing::Test {
 protected:
  void SetUp() override { Clock::useTestClock(true); }
  void TearDown() override { Clock::useTestClock(false); }
};

// Something outside the program's thread, busy for a while, then due later.
class Scripted : public Clock::Activity {
 public:
  bool busy() const override {
    if (busyRounds <= 0) return false;
    --busyRounds;
    return true;
  }
  qint64 nextDueMs() const override { return dueMs; }
  void timeMoved() override { ++moves; }
  mutable int busyRounds = 0;
  qint64 dueMs = kNever;
  int moves = 0;
};

}  // namespace

TEST_F(TestClock, ALongWaitTakesNoRealTimeAndTimersTickByProgramTime) {
  ProgramTimer poll;
  poll.setInterval(1000);
  int ticks = 0;
  QObject::connect(&poll, &ProgramTimer::timeout, [&] { ++ticks; });
  poll.start();
  QElapsedTimer real;
  real.start();
  const qint64 start = Clock::nowMs();
  Clock::waitMs(35000);
  EXPECT_EQ(Clock::nowMs() - start, 35000);
  EXPECT_EQ(ticks, 35);
  EXPECT_LT(real.elapsed(), 5000);  // generous: a loaded machine
  poll.stop();
  Clock::waitMs(5000);
  EXPECT_EQ(ticks, 35);
}

TEST_F(TestClock, TimeStandsStillWhileTheProgramWorks) {
  const qint64 start = Clock::nowMs();
  volatile unsigned sum = 0;  // unsigned: the sum wraps rather than overflows
  for (unsigned i = 0; i < 1000000; ++i) sum = sum + i;
  EXPECT_EQ(Clock::nowMs(), start);
}

TEST_F(TestClock, AWaitEndsWhenItsConditionHoldsAtTheMomentItIsDue) {
  bool fired = false;
  ProgramTimer::singleShot(250, [&] { fired = true; });
  const qint64 start = Clock::nowMs();
  EXPECT_TRUE(Clock::waitFor(1000, [&] { return fired; }));
  EXPECT_EQ(Clock::nowMs() - start, 250);
  EXPECT_FALSE(Clock::waitFor(100, [] { return false; }));
  EXPECT_EQ(Clock::nowMs() - start, 350);
}

TEST_F(TestClock, AnActivityInFlightHoldsTimeAndItsDueMomentIsVisited) {
  Scripted device;
  device.busyRounds = 3;
  device.dueMs = Clock::nowMs() + 40;
  Clock::addActivity(&device);
  const qint64 start = Clock::nowMs();
  qint64 seen = -1;
  Clock::waitFor(100, [&] {
    if (device.busyRounds <= 0 && seen < 0) seen = Clock::nowMs();
    return false;
  });
  Clock::removeActivity(&device);
  EXPECT_EQ(seen, start);  // no time passed while it was busy
  EXPECT_GE(device.moves, 2);  // to its due moment, then to the wait's end
  EXPECT_EQ(Clock::nowMs() - start, 100);
}

TEST_F(TestClock, AStoppedWaitLeavesAtOnce) {
  const bool abort = true;
  const qint64 start = Clock::nowMs();
  Clock::waitMs(10000, &abort);
  EXPECT_EQ(Clock::nowMs(), start);
}
