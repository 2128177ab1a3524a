#pragma once
#include <QtGlobal>

#include <functional>

// The one clock behind every wait and time-out of the program.
//
// Everything runs on the GUI thread, so a wait runs the event loop: it sleeps
// until an event comes (bytes from the dongle, a timer, a click), handles it
// and looks again, so what it waits for is seen as soon as it happens. Tests
// speed the clock up (setSpeed) so that a 35-second command time-out passes
// in a fraction of a second without changing what the code under test does or
// counts.
namespace Clock {

// Milliseconds since the clock started, in program time.
qint64 nowMs();

// Program time runs `factor` times faster than real time (1 = real time).
void setSpeed(int factor);
int speed();

// Waits `ms` milliseconds of program time, processing events; returns early
// as soon as *abort becomes true (when given).
void waitMs(int ms, const bool* abort = nullptr);

// Waits like waitMs until `done` holds (looked at after every event), at most
// `ms` of program time; true when it held.
bool waitFor(int ms, const std::function<bool()>& done, const bool* abort = nullptr);

// The real interval of a timer that ticks every `programMs` of program time
// (at least 1 ms), so that timers keep pace with a sped-up clock.
int realIntervalMs(int programMs);

// Waits without processing events (for pacing single bytes on the serial line).
void sleepMs(int ms);

}  // namespace Clock
