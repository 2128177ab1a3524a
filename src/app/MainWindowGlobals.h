#pragma once
#include <QString>

// Program-wide state of the main window that code without widgets reads and
// writes: busy flags, the recorded context-menu position, the guide step, the
// map's zoom, and the first values start-up gives the map (the map's tool
// state is the editor's: editor/map/MapGlobals.h).
// resetMainWindowGlobals() restores what a fresh process has (resetAppGlobals
// calls it).

extern bool gBusy;           // a commissioning or design operation runs
extern bool gReportRunning;  // a report is being built
extern bool gDiagRunning;    // a single or continuous diagnostic runs
extern bool gRemoteBusy;     // the file-polling remote control is serving a command

// Screen position of the last press that may open the context menu; -1 none.
extern int gPopupX;
extern int gPopupY;
// Finger distance at the last zoom step of the pinch gesture on the map.
extern int gGestureDistance;

// Step of the step-by-step guide; -1 = the guide is off.
extern int gGuideStep;

// Zoom position of the map (the track bar's position, 1..15, 8 = 1:1).
constexpr int kZoomMin = 1;
constexpr int kZoomMax = 15;
constexpr int kZoomNeutral = 8;
extern int gZoomPosition;

// First palette position shown on the DESIGN page.
extern int gPaletteFirst;

// Map and configuration defaults set at start-up.
extern int gCfgChannel;
extern int gCfgBkChannel;
extern int gWallsCorrection;  // walls attenuation correction of the mesh tool, dB
extern bool gWallsCorrectionAuto;  // the mesh tool may try corrections down to it
extern int gMapBrightness;
extern bool gMapGray;

// RSSI scale of the level texts and the scan graphs.
extern QString gRssiCaption;
extern int gRssiRangeLow;
extern int gRssiRangeHigh;

// Left edge of each channel's header text in the energy-scan grid, as drawn last.
constexpr int kChannelCount = 18;
extern int gScanColumnX[kChannelCount];

void resetMainWindowGlobals();
