#pragma once
#include <functional>

// Program-wide state of commissioning that is not drawn on the map (the
// capture marks and per-link levels the map draws live in
// editor/map/MapGlobals.h). resetCommissioningGlobals() gives every value its
// state of a fresh process.

// The gateway is commissioning the mesh: the Stop button asks before it ends
// the sensing. Set by the commissioning run; cleared by the Stop button, the
// pre-commissioning run and the device operations before they start one.
extern bool gGatewayCommissioning;

// The loop/power mode as the program INI gave it (0, 1, or 2 = the gateway's
// own), kept aside before the first upload puts a resolved mode into cfgLOAP;
// -1 until then. Every upload resolves its mode afresh from it.
extern int gStartupLoap;

// Repaints the map after a captured link level was recorded (the main window
// installs it: repaint and let pending events run); empty = nothing shown.
extern std::function<void()> gLinkLevelRepaint;

// The Tag of the Stop button while the tab change switches the page's
// controls off around the loading of a configuration.
constexpr int kStopTagLoading = 999;

// The commissioning capture emptied: no device seen pre-commissioned or
// commissioned, no link level heard, the map in pre-commissioning view.
void ResetCommissioningCapture();

void resetCommissioningGlobals();

// The monitors of the two sensing phases (kMaxDevices entries): per design
// device how often the gateway was seen trying to configure it in this run;
// ticks since the last recognised line of each phase; the pre-commissioning
// silence end taken in this run.
extern int gPreCommProblemCount[50];
extern int gPreCommIdleTicks;
extern int gCommIdleTicks;
extern bool gPreCommWarned;
// A tick of the pre-commissioning or the commissioning monitor runs (its
// message boxes let events run; a second tick must not start inside it).
extern bool gPreCommTickRunning;
extern bool gCommTickRunning;
