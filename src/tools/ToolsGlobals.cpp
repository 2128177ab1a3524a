#include "tools/ToolsGlobals.h"

// --- remote control ---
quint64 gAppWindow = 0;
// --- info-segment editor ---
TdlgInfoSegment* dlgInfoSegment = nullptr;

// --- un-commissioning tool ---
bool gGridPaintEnabled = true;

void resetToolsGlobals() {
  // --- remote control ---
  gAppWindow = 0;
  // --- un-commissioning tool ---
  gGridPaintEnabled = true;
  // --- info-segment editor (the main window owns and frees it) ---
  dlgInfoSegment = nullptr;
}
