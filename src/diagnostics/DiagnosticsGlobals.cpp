#include "diagnostics/DiagnosticsGlobals.h"

int gDiagRunState = kDiagRunIdle;

void resetDiagnosticsGlobals() { gDiagRunState = kDiagRunIdle; }
