#include "tools/ToolsGlobals.h"

// --- remote control ---
quint64 gAppWindow = 0;

// --- un-commissioning tool ---
bool gGridPaintEnabled = true;

void resetToolsGlobals() {
  // --- remote control ---
  gAppWindow = 0;
  // --- un-commissioning tool ---
  gGridPaintEnabled = true;
}
