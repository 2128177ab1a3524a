/*
 * Holds the map's shared tool state and marks, and the functions that put them back to unset.
 * Unset is mostly -1 because 0 is a valid device index and coordinate. resetMapGlobals clears
 * everything by way of the three smaller resets, which can also be called alone for the tool
 * anchors, the commissioning marks or the diagnostic marks.
 */
#include "editor/map/MapGlobals.h"

#include <algorithm>

int gFocusDevice = -1;
int gPickDevice = -1;
int gPickItem = -1;
int gPickX = -1;
int gPickY = -1;
int gDesignTool = -1;
int gToolStep = 0;
int gMapMarkX = -1;
int gMapMarkY = -1;
int gDragX = -1;
int gDragY = -1;
bool gPanning = false;

int gWallStartX = -1;
int gWallStartY = -1;
int gRulerNewX1 = -1;
int gRulerNewY1 = -1;
int gRulerNewX2 = -1;
int gRulerNewY2 = -1;
int gMeasureX1 = -1;
int gMeasureY1 = -1;
int gMeasureX2 = -1;
int gMeasureY2 = -1;
int gClickX = -1;
int gClickY = -1;

bool gCommissioned[kMaxDevices] = {};
bool gPreCommissioned[kMaxDevices] = {};
bool gCommSensing = false;
bool gPreCommSensing = false;
int gSlotState[kMaxLinks];
int gSlotValue[kMaxLinks];

int gDiagLinkRssi[kMaxLinks];
int gDiagLinkQuality[kMaxLinks];
int gDiagStatusWord[kMaxDevices];
int gDiagReplyByte4[kMaxDevices];
int gDiagTamper[kMaxDevices];
int gDiagCfgMismatch[kMaxDevices];
int gDiagReed[kMaxDevices];
int gDiagBattery[kMaxDevices];
int gDiagStatusBit7[kMaxDevices];

namespace {

// T is deduced from both arguments, so the value must have exactly the element type: false for the
// bool arrays, not 0.
template <typename T, int N>
void fill(T (&values)[N], T value) {
  std::fill(values, values + N, value);
}

// The marks start cleared, as after their reset.
const bool kInitialised = [] {
  // Arrays without an initialiser start as zeros, which would read as real values; static objects
  // of other source files may still see those zeros if they are built earlier.
  resetCommissioningMarks();
  resetDiagnosticMarks();
  return true;
}();

}  // namespace

void resetMapToolAnchors() {
  gWallStartX = gWallStartY = -1;
  gRulerNewX1 = gRulerNewY1 = gRulerNewX2 = gRulerNewY2 = -1;
  gMeasureX1 = gMeasureY1 = gMeasureX2 = gMeasureY2 = -1;
}

void resetCommissioningMarks() {
  fill(gCommissioned, false);
  fill(gPreCommissioned, false);
  gCommSensing = gPreCommSensing = false;
  fill(gSlotState, -2);
  fill(gSlotValue, -1);
}

void resetDiagnosticMarks() {
  fill(gDiagLinkRssi, -1);
  fill(gDiagLinkQuality, -1);
  fill(gDiagStatusWord, -1);
  fill(gDiagReplyByte4, -1);
  // 0 means attached; configurationLinks overrides a link's reading only for kDiagDetached.
  fill(gDiagTamper, 0);
  fill(gDiagCfgMismatch, -1);
  fill(gDiagReed, -1);
  fill(gDiagBattery, -1);
  fill(gDiagStatusBit7, -1);
}

void resetMapGlobals() {
  gFocusDevice = gPickDevice = gPickItem = gPickX = gPickY = gDesignTool = -1;
  gToolStep = 0;
  gMapMarkX = gMapMarkY = gDragX = gDragY = -1;
  gPanning = false;
  resetMapToolAnchors();
  gClickX = gClickY = -1;
  resetCommissioningMarks();
  resetDiagnosticMarks();
}
