#pragma once
#include "design/DesignGlobals.h"

// Program-wide state the floor-plan map reads besides the design model: the
// tool state, the anchors of the editing tools that only the map uses, the
// click point, and the marks that commissioning and diagnostics leave for
// the map to show. Map coordinates; -1 = not set.
// resetMapGlobals() gives every value its state of a fresh process.

// Map tool state; every change of page resets it.
extern int gFocusDevice;  // -1 = all links drawn
extern int gPickDevice;
extern int gPickItem;
extern int gPickX;
extern int gPickY;
extern int gDesignTool;  // -1 = no tool
extern int gToolStep;
extern int gMapMarkX;  // -1 = no mark
extern int gMapMarkY;
extern int gDragX;  // -1 = no drag
extern int gDragY;
// The panning handler runs: it does not run again while it scrolls and
// repaints.
extern bool gPanning;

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

// The last diagnostic (a run, the continuous diagnostic or a stored one),
// written by the diagnostics. Per design link: the raw level reported
// (-2 not reported, -1 reported but unusable) and the quality level +
// 10000 x the transmitting device's power index (-1 no value; value % 10000
// is the level, value / 10000 the power index). Per device (-1 = no value):
// the status word (register 2) and register 34, the tamper state
// (3 = detached, 0 attached) and the icon states of the information box
// (value + 1 is the icon): configuration mismatch 1/0, reed 3 active / 0,
// battery 4 low / 0 good, status bit 7.
extern int gDiagLinkRssi[kMaxLinks];
extern int gDiagLinkQuality[kMaxLinks];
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
