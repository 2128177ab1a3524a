#include "commissioning/CommissioningGlobals.h"

#include "editor/map/MapGlobals.h"

bool gGatewayCommissioning = false;
int gStartupLoap = -1;
std::function<void()> gLinkLevelRepaint;

void ResetCommissioningCapture() {
  resetCommissioningMarks();
  gPreCommSensing = true;
}

void resetCommissioningGlobals() {
  gGatewayCommissioning = false;
  gStartupLoap = -1;
  gLinkLevelRepaint = nullptr;
}
