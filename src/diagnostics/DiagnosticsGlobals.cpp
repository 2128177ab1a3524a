#include "diagnostics/DiagnosticsGlobals.h"

int gDiagRunState = kDiagRunIdle;
bool gSensingStopRequested = false;
int gDiagSniffState = -1;
unsigned gDiagSniffTicks = 0;

void resetDiagnosticsGlobals() {
  gDiagRunState = kDiagRunIdle;
  gSensingStopRequested = false;
  gDiagSniffState = -1;
  gDiagSniffTicks = 0;
}
