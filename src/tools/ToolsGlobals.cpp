#include "tools/ToolsGlobals.h"

// --- remote control ---
quint64 gAppWindow = 0;

void resetToolsGlobals() {
  // --- remote control ---
  gAppWindow = 0;
}
