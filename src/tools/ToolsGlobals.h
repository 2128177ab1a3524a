#pragma once
#include <QtGlobal>

// Program-wide state of the direct device commands, the maintenance tools and
// the remote control. resetToolsGlobals() gives the values a fresh process has.

// --- remote control --------------------------------------------------------

// The window the application's windows belong to, as the last embedding into
// a host window set it (an X11 window id; 0 = the desktop). The remote
// control's embedding records the host's child window here.
extern quint64 gAppWindow;

// --- un-commissioning tool --------------------------------------------------

// While false the tool's address grids paint nothing, so that their cells
// keep what they showed; a run switches it on only for the repaints it wants.
extern bool gGridPaintEnabled;

// --- info-segment editor ------------------------------------------------------

// The one info-segment editor, made at start-up (user level 1) or by the
// console on demand, owned by the main window; null until then and after the
// main window is gone.
class TdlgInfoSegment;
extern TdlgInfoSegment* dlgInfoSegment;

// ----------------------------------------------------------------------------

void resetToolsGlobals();
