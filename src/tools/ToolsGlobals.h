#pragma once
#include <QtGlobal>

// Program-wide state of the direct device commands, the maintenance tools and
// the remote control. resetToolsGlobals() gives the values a fresh process has.

// --- remote control --------------------------------------------------------

// The window the application's windows belong to, as the last embedding into
// a host window set it (an X11 window id; 0 = the desktop). The remote
// control's embedding records the host's child window here.
extern quint64 gAppWindow;

// ----------------------------------------------------------------------------

void resetToolsGlobals();
