#include "diagnostics/DiagnosticsGlobals.h"

int gDiagRunState = kDiagRunIdle;
bool gSensingStopRequested = false;

void resetDiagnosticsGlobals() {
  gDiagRunState = kDiagRunIdle;
  gSensingStopRequested = false;
}
