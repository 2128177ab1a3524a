/*
 * Defines the shared commissioning state with its starting values and restores them on request.
 */
#include "commissioning/CommissioningGlobals.h"

#include "editor/map/MapGlobals.h"

bool gGatewayCommissioning = false;
int gStartupLoap = -1;
std::function<void()> gLinkLevelRepaint;
int gPreCommProblemCount[50] = {};
int gPreCommIdleTicks = 0;
int gCommIdleTicks = 0;
bool gPreCommWarned = false;
bool gPreCommTickRunning = false;
bool gCommTickRunning = false;

void ResetCommissioningCapture() {
  resetCommissioningMarks();
  // Set after the marks are reset, so sensing is on whatever that call leaves here.
  gPreCommSensing = true;
}

// The map's capture marks are not touched; ResetCommissioningCapture clears those.
void resetCommissioningGlobals() {
  gGatewayCommissioning = false;
  gStartupLoap = -1;
  gLinkLevelRepaint = nullptr;
  for (int& count : gPreCommProblemCount) count = 0;
  gPreCommIdleTicks = 0;
  gCommIdleTicks = 0;
  gPreCommWarned = false;
  gPreCommTickRunning = gCommTickRunning = false;
}
