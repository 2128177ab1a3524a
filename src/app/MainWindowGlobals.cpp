#include "app/MainWindowGlobals.h"

bool gBusy = false;
bool gReportRunning = false;
bool gDiagRunning = false;
bool gRemoteBusy = false;
int gPopupX = -1;
int gPopupY = -1;
int gGestureDistance = 0;
int gGuideStep = -1;
int gZoomPosition = kZoomNeutral;
int gPaletteFirst = 0;
int gCfgChannel = 1;
int gCfgBkChannel = 1;
int gWallsCorrection = 0;
bool gWallsCorrectionAuto = false;
int gMapBrightness = 8;
bool gMapGray = false;
QString gRssiCaption = QStringLiteral("RSSI");
int gRssiRangeLow = 0;
int gRssiRangeHigh = 200;
int gScanColumnX[kChannelCount] = {};

void resetMainWindowGlobals() {
  gBusy = gReportRunning = gDiagRunning = gRemoteBusy = false;
  gPopupX = gPopupY = -1;
  gGestureDistance = 0;
  gGuideStep = -1;
  gZoomPosition = kZoomNeutral;
  gPaletteFirst = 0;
  gCfgChannel = gCfgBkChannel = 1;
  gWallsCorrection = 0;
  gWallsCorrectionAuto = false;
  gMapBrightness = 8;
  gMapGray = false;
  gRssiCaption = QStringLiteral("RSSI");
  gRssiRangeLow = 0;
  gRssiRangeHigh = 200;
  for (int& x : gScanColumnX) x = 0;
}
