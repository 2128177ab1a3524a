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
  gFocusDevice = gPickDevice = gPickItem = gPickX = gPickY = gDesignTool = -1;
  gToolStep = 0;
  gMapMarkX = gMapMarkY = gDragX = gDragY = -1;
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
