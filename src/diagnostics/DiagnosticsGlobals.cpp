#include "diagnostics/DiagnosticsGlobals.h"

int gDiagRunState = kDiagRunIdle;
bool gSensingStopRequested = false;
int gDiagSniffState = -1;
unsigned gDiagSniffTicks = 0;
bool gFillingDiagnostics = false;
bool gShowingDiagnostic = false;
bool gListenTickRunning = false;

void resetDiagnosticsGlobals() {
  gDiagRunState = kDiagRunIdle;
  gSensingStopRequested = false;
  gDiagSniffState = -1;
  gDiagSniffTicks = 0;
  gFillingDiagnostics = gShowingDiagnostic = gListenTickRunning = false;
}
