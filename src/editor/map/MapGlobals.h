#pragma once
#include "design/DesignGlobals.h"

// Program-wide state the floor-plan map reads besides the design model and
// the tool state of app/MainWindowGlobals.h: the anchors of the editing tools
// that only the map uses, the click point, and the marks that commissioning
// and diagnostics leave for the map to show. Map coordinates; -1 = not set.
// resetMapGlobals() gives every value its state of a fresh process.

// First end of the wall being added.
extern int gWallStartX;
extern int gWallStartY;
// The two ends of the metric reference being set.
extern int gRulerNewX1;
extern int gRulerNewY1;
extern int gRulerNewX2;
extern int gRulerNewY2;
// The two points of the distance meter.
extern int gMeasureX1;
extern int gMeasureY1;
extern int gMeasureX2;
extern int gMeasureY2;
// Paint-box point where the left button last went down on the map.
extern int gClickX;
extern int gClickY;

// Commissioning capture, written by the commissioning features: per design
// device, seen commissioned / pre-commissioned in the running capture; the
// two sensings running; per design link the raw level heard (-2 nothing
// heard, -1 invalid) and power index x 10000 + value (-1 nothing).
extern bool gCommissioned[kMaxDevices];
extern bool gPreCommissioned[kMaxDevices];
extern bool gCommSensing;
extern bool gPreCommSensing;
extern int gSlotState[kMaxLinks];
extern int gSlotValue[kMaxLinks];

// The last diagnostic, written by the diagnostics: per design link its raw
// level (-1 none, -2 detached) and power index x 10000 + value (-1 none);
// per device the status word and mode byte (-1 none), the tamper state
// (3 = detached) and the icon states of the information box (value + 1 is
// the icon; -1 = no information).
extern int gDiagLinkRssi[kMaxLinks];
extern int gDiagLinkAtten[kMaxLinks];
extern int gDiagStatusWord[kMaxDevices];
extern int gDiagReplyByte4[kMaxDevices];
extern int gDiagTamper[kMaxDevices];
extern int gDiagCfgMismatch[kMaxDevices];
extern int gDiagReed[kMaxDevices];
extern int gDiagBattery[kMaxDevices];
extern int gDiagStatusBit7[kMaxDevices];
constexpr int kDiagDetached = 3;

// The anchors of the wall, metric-reference and meter tools back to "not set".
void resetMapToolAnchors();
// The commissioning capture marks cleared (nothing seen, nothing heard).
void resetCommissioningMarks();
// The diagnostic marks cleared (no information).
void resetDiagnosticMarks();
void resetMapGlobals();
