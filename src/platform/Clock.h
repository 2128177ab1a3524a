#pragma once
#include <QtGlobal>

// The one clock behind every wait and time-out of the program.
//
// Everything runs on the GUI thread, so a wait sleeps in 5 ms steps and lets
// pending events run in between. Tests speed the clock up (setSpeed) so that a
// 35-second command time-out passes in a fraction of a second without changing
// what the code under test does or counts.
namespace Clock {

// Milliseconds since the clock started, in program time.
qint64 nowMs();

// Program time runs `factor` times faster than real time (1 = real time).
void setSpeed(int factor);
int speed();

// Waits `ms` milliseconds of program time in 5 ms steps, processing pending
// events; returns early as soon as *abort becomes true (when given).
void waitMs(int ms, const bool* abort = nullptr);

// The real interval of a timer that ticks every `programMs` of program time
// (at least 1 ms), so that timers keep pace with a sped-up clock.
int realIntervalMs(int programMs);

// Waits without processing events (for pacing single bytes on the serial line).
void sleepMs(int ms);

}  // namespace Clock
