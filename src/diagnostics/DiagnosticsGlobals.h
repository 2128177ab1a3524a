#pragma once

// Program-wide state of the diagnostics. The result arrays of the last
// diagnostic (gDiagLinkRssi, gDiagLinkQuality, gDiagStatusWord ...) live with
// the floor-plan map that draws them (editor/map/MapGlobals.h).

// Outcome of a diagnostic run started from code (the gateway pre-commissioning
// wizard sets it to 0, starts the run and reads it afterwards): 0 idle or
// still running, -1 stopped or aborted (every Stop button that ends such a run
// sets it too), -2 the gateway's firmware failed the run's version check, 2
// some device or link information was missing, 3 ended otherwise, and
// 10000 + the diagnostic record's id when the run completed.
extern int gDiagRunState;
constexpr int kDiagRunIdle = 0;
constexpr int kDiagRunStopped = -1;
constexpr int kDiagRunOldGateway = -2;
constexpr int kDiagRunPartial = 2;
constexpr int kDiagRunEnded = 3;
constexpr int kDiagRunDoneBase = 10000;

// Set by the sniffer's Stop button; ends the sniffer's automatic restart of
// its listening after a long silence.
extern bool gSensingStopRequested;

// The network state a diagnostic learned: the NetStat of the first valid
// frame heard while listening (-1 none yet), or the state of the gateway's
// "[NETSTAT: xx]" tag (-3 none). gDiagSniffTicks counts the listening's
// timer ticks since its start.
extern int gDiagSniffState;
extern unsigned gDiagSniffTicks;

// Re-entry guards of the diagnostics' views and timer: the list of
// diagnostics is being filled, one diagnostic is being shown, the listening
// timer's tick runs.
extern bool gFillingDiagnostics;
extern bool gShowingDiagnostic;
extern bool gListenTickRunning;

void resetDiagnosticsGlobals();
