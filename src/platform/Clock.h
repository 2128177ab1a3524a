#pragma once
#include <QtGlobal>

#include <functional>
#include <limits>

class ProgramTimer;

// The one clock behind every wait, time-out and timer of the program.
//
// Everything runs on the GUI thread, so a wait runs the event loop: it sleeps
// until an event comes (bytes from the dongle, a timer, a click), handles it
// and looks again, so what it waits for is seen as soon as it happens. Timers
// that count program time are ProgramTimers.
//
// Tests run a test clock instead of real time: program time stands still
// while the program works and moves on only where it waits (or pauses), and
// then only once nothing is in flight: every activity outside the program's
// thread (the simulated dongle and its devices) is at rest and no event is
// pending. It then goes straight to the next moment something is due (the
// wait's end, a program timer, a simulated reply), so a 35-second time-out
// costs no real time, and what a test sees never depends on the machine's
// load. A test steps the clock by waiting (waitMs, waitFor).
namespace Clock {

// Milliseconds since the clock started, in program time.
qint64 nowMs();

// Waits `ms` milliseconds of program time, processing events; returns early
// as soon as *abort becomes true (when given).
void waitMs(int ms, const bool* abort = nullptr);

// Waits like waitMs until `done` holds (looked at after every event), at most
// `ms` of program time; true when it held.
bool waitFor(int ms, const std::function<bool()>& done, const bool* abort = nullptr);

// A pause without processing events (the pacing of single bytes on the
// serial line).
void sleepMs(int ms);

// A wait outside the event loop for a device (a read with a time-out):
// `ready(realMs)` looks for what is awaited, blocking up to realMs real
// milliseconds, and says whether it came. At most `ms` of program time; true
// when it came.
bool blockOn(int ms, const std::function<bool(int realMs)>& ready);

// A wait for another running program (a second copy sharing a file): what
// `got` looks for is looked at every real millisecond, at most `realMs`. No
// clock of this program, the test clock included, sees into another process,
// so this wait is in real time under either clock; true when it came.
bool waitForOtherProgram(int realMs, const std::function<bool()>& got);

// --- the test clock ---

// Switches the test clock on (tests) or back to real time.
void useTestClock(bool on);
bool testClock();

// Something outside the program's thread that program time waits for: a
// simulated device. Called on the program's thread.
class Activity {
 public:
  static constexpr qint64 kNever = std::numeric_limits<qint64>::max();
  virtual ~Activity() = default;
  // True while it is doing something program time must not pass over
  // (bytes on their way, a reply being made).
  virtual bool busy() const = 0;
  // The program time of the next thing it does of itself; kNever for none.
  virtual qint64 nextDueMs() const = 0;
  // Program time has moved on (wake up and look).
  virtual void timeMoved() {}
};
void addActivity(Activity* activity);
void removeActivity(Activity* activity);

// The program timers under the test clock (ProgramTimer's own use).
void timerStarted(ProgramTimer* timer);
void timerStopped(ProgramTimer* timer);

}  // namespace Clock
