// A single click on the map: on the DESIGN page the action of the selected
// tool (or the distance meter without a tool), on the COMMISSIONING and
// DIAGNOSTIC pages the choice of the device whose links alone are shown.
#include <QCheckBox>
#include <QSlider>

#include <exception>

#include "app/MainWindowGlobals.h"
#include "app/UiServices.h"
#include "app/forms/ModalRunner.h"
#include "app/frmHelperU.h"
#include "app/forms/Controls.h"
#include "app/forms/frmMainU.h"
#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "editor/forms/dlgEdit1U.h"
#include "editor/map/MapEditRules.h"
#include "editor/map/MapGlobals.h"
#include "editor/map/MapCanvas.h"
#include "editor/map/MapScene.h"
#include "editor/ValueInput.h"
#include "app/frmHelperFormat.h"
#include "editor/map/frmHelperMapHits.h"

namespace {

// Turns one press point on the map into an action: pbClick packs it into a Click, and designClick
// passes that to one handler chosen by gDesignTool. Two-click handlers share gToolStep, 0 before
// the first click and 1 after it, and keep the first pick or point in globals, with -1 for none.
// The second click of an editing tool hands those values to a Map method of the window, which
// takes the undo snapshot and makes the edit.
constexpr int kAlignTolerance = 16;  // screen pixels

// The click as the tools see it: its map point and what lies under it.
struct Click {
  TfrmMain& w;
  int x, y;  // map coordinates
  // Judged in canvas pixels against the right and bottom edges alone; negative positions pass,
  // which is why the clamps below exist.
  bool inRange;

  bool device(int& index, bool smallRadius = false) const {
    return HitDevice(gClickX, gClickY, smallRadius, w.cboShowNodesInfo->isChecked(),
                                 index);
  }
  int clampedX() const { return qMax(0, x); }
  int clampedY() const { return qMax(0, y); }
};

void linkTool(const Click& c, int tool) {
  int d = -1;
  if (!c.device(d)) return;
  // Links are switched on so the user sees what is being linked. setChecked does not emit clicked,
  // the signal the boxes are wired to, so the map is repainted by hand.
  if (!c.w.cboDesignShowLinks->isChecked()) {
    c.w.cboDesignShowLinks->setChecked(true);
    c.w.repaintMap();
  }
  if (gToolStep == 0) {
    // Index 0 is refused only as the first device of a secondary link; the step stays 0, so the
    // next click picks again.
    if (tool == kToolSecondaryLink && d == 0) {  // the gateway
      ShowWarning(QStringLiteral("Gateway cannot be a parent of a secondary link!"));
      gPickDevice = -1;
      return;
    }
    gPickDevice = d;
    gToolStep = 1;
  } else {
    if (d == gPickDevice) return;
    const int first = gPickDevice;
    // The pick is cleared before the edit: if MapAddLink throws, the next click starts a new link
    // and not one from a stale index.
    gPickDevice = -1;
    gToolStep = 0;
    c.w.MapAddLink(first, d, tool == kToolPrimaryLink);
  }
  c.w.repaintMap();
}

void moveTool(const Click& c) {
  if (!c.inRange) return;
  // Picking and moving change one device (or floor mark) and its links:
  // only what they covered and cover now is repainted.
  const QVector<CanvasOp> before = c.w.recordMap();
  if (gToolStep == 0) {
    int i = -1;
    // A device wins over a floor mark at the same point, but while measuring is enabled devices
    // are passed over and floor marks alone can be picked.
    if (!c.w.cboDesignEnableMeas->isChecked() && c.device(i)) {
      gPickDevice = i;
      gToolStep = 1;
    } else if (gFloorCount > 0 && HitFloorReference(gClickX, gClickY, i)) {
      gPickItem = i;
      gToolStep = 1;
    }
  } else if (gPickDevice != -1) {
    const int device = gPickDevice;
    gPickDevice = -1;
    gToolStep = 0;
    c.w.MapMoveDevice(device, c.clampedX(), c.clampedY());
  } else if (gPickItem != -1) {
    const int floor = gPickItem;
    gPickItem = -1;
    gToolStep = 0;
    c.w.MapMoveFloorReference(floor, c.clampedX(), c.clampedY());
  }
  c.w.repaintMapChanges(before);
}

// Deletes the first thing hit in a fixed order: device, floor mark, survey line, link, wall,
// metric reference. Some kinds are tested only while their check box is on, so a hidden wall is
// not deleted by accident.
void deleteTool(const Click& c) {
  TfrmMain& w = c.w;
  int i = -1;
  if (c.device(i)) {
    if (i == 0) {
      ShowWarning(QStringLiteral("Gateway cannot be deleted!"));
      gPickDevice = -1;
      gToolStep = 0;
      return;
    }
    // The focus is a device index, which may name another device once the deletion has reloaded
    // the design.
    gFocusDevice = -1;
    w.MapDeleteDevice(i);
  } else if (w.cboShowMap->isChecked() && HitFloorReference(gClickX, gClickY, i)) {
    w.MapDeleteFloor(i);
  } else if (w.cboDesignLocLinksQ->isChecked() &&
             HitSurveyLine(gClickX, gClickY, w.currentMapScene().surveyLines, i)) {
    w.MapDeleteSurveyLink(i);
  } else if (HitLink(gClickX, gClickY, i)) {
    w.MapDeleteLink(i);
  } else if (w.cboDesignShowWalls->isChecked() && HitWall(gClickX, gClickY, i)) {
    w.MapDeleteWall(i);
  } else if (w.cboShowMap->isChecked() && HitMetricReference(gClickX, gClickY)) {
    w.MapSetMetricReference(0, 0, 0, 0, 0);
    gRulerNewX1 = gRulerNewY1 = gRulerNewX2 = gRulerNewY2 = -1;
  } else {
    return;
  }
  w.repaintMap();
}

void focusTool(const Click& c) {
  int i = -1;
  if (!c.inRange || !c.device(i)) return;
  // Clicking the focused device again clears the focus: with 5 focused, 5 gives -1 and 7 gives 7.
  gFocusDevice = i == gFocusDevice ? -1 : i;
  c.w.repaintMap();
}

void wallTool(const Click& c) {
  if (!c.inRange || !c.w.cboDesignShowWalls->isChecked()) return;
  const bool align = c.w.cboDesignAlignWalls->isChecked();
  if (gToolStep == 0) {
    gWallStartX = c.x;
    gWallStartY = c.y;
    if (align) SnapToWall(gWallStartX, gWallStartY);
    gToolStep = 1;
    c.w.repaintMap();
    return;
  }
  int x2 = c.x, y2 = c.y;
  if (align) {
    SnapToWall(x2, y2);
    // Snapping comes first, so alignment works on the snapped end. The tolerance is converted
    // because the points are in map units and the constant is in screen pixels.
    const QPoint end = AlignToStart(x2, y2, gWallStartX, gWallStartY,
                                    ScreenToMap(kAlignTolerance));
    x2 = end.x();
    y2 = end.y();
  }
  // The step and the start stay, so the next click can still end this wall.
  if (TooShort(gWallStartX, gWallStartY, x2, y2)) return;
  const int x1 = gWallStartX, y1 = gWallStartY;
  gWallStartX = gWallStartY = -1;
  gToolStep = 0;
  c.w.MapAddWall(x1, y1, x2, y2);
  c.w.repaintMap();
}

// The length of a new metric reference typed in metres; "" when cancelled.
QString askMetricLength(TfrmMain& w) {
  TdlgEdit1 dialog(&w);
  dialog.SetValue(Translate(QStringLiteral("Set metric reference")),
                  Translate(QStringLiteral("Enter value in meters:")), QStringLiteral("1"),
                  kValueReal, 1, 100);
  return RunModal(dialog) == mrOk ? dialog.GetValue() : QString();
}

void metricTool(const Click& c) {
  TfrmMain& w = c.w;
  if (!c.inRange || !w.cboShowMap->isChecked()) return;
  if (gToolStep == 0) {
    w.repaintMap();
    if (gRulerLength != -1 &&
        AskYesNo(QStringLiteral("Do you want to change the current metric reference?")) !=
            mrYes) {
      gPickDevice = -1;
      return;
    }
    gRulerNewX1 = c.x;
    gRulerNewY1 = c.y;
    gRulerNewX2 = gRulerNewY2 = -1;
    gToolStep = 1;
    w.repaintMap();
    return;
  }
  if (TooShort(gRulerNewX1, gRulerNewY1, c.x, c.y)) return;
  const QPoint end = w.cboDesignAlignWalls->isChecked()
                         ? AlignToStart(c.x, c.y, gRulerNewX1, gRulerNewY1,
                                        ScreenToMap(kAlignTolerance))
                         : QPoint(c.x, c.y);
  gRulerNewX2 = end.x();
  gRulerNewY2 = end.y();
  w.repaintMap();
  const QString text = askMetricLength(w);
  const int x1 = gRulerNewX1, y1 = gRulerNewY1, x2 = gRulerNewX2, y2 = gRulerNewY2;
  int length = 0;
  if (text.isEmpty() || !MetresToCentimetres(text, length)) {
    gRulerNewX1 = gRulerNewY1 = gRulerNewX2 = gRulerNewY2 = -1;
    gPickDevice = -1;
    gToolStep = 0;
    w.repaintMap();
    return;
  }
  w.MapSetMetricReference(x1, y1, x2, y2, length);
  gRulerNewX1 = gRulerNewY1 = gRulerNewX2 = gRulerNewY2 = -1;
  // Deselects the tool, which also resets gToolStep and repaints, so neither is done here.
  w.pnlDesignClick(nullptr);
}

void floorTool(const Click& c) {
  if (!c.inRange || !c.w.cboShowMap->isChecked()) return;
  if (gToolStep == 0) {
    for (int i = 0; i < gFloorCount; ++i) {
      // Edges count as inside: for a floor from 10 to 50 on both axes, a corner at (50, 30) is
      // refused and (51, 30) accepted. Only the first corner is tested here.
      if (gFloorX1[i] <= c.x && c.x <= gFloorX2[i] && gFloorY1[i] <= c.y && c.y <= gFloorY2[i]) {
        ShowWarning(QStringLiteral("Floors cannot have common areas!"));
        gPickX = gPickY = -1;
        return;
      }
    }
    gPickX = c.x;
    gPickY = c.y;
    gToolStep = 1;
  } else {
    const int x1 = gPickX, y1 = gPickY;
    gPickX = gPickY = -1;
    gToolStep = 0;
    c.w.MapAddFloor(x1, y1, c.x, c.y);
  }
  c.w.repaintMap();
}

void distanceMeter(const Click& c) {
  if (!c.inRange) return;
  if (gToolStep == 0) {
    if (gRulerLength != -1 && c.w.cboDesignEnableMeas->isChecked()) {
      gMeasureX1 = c.x;
      gMeasureY1 = c.y;
      gToolStep = 1;
    }
    c.w.repaintMap();
    return;
  }
  if (gMeasureX1 == -1 || gMeasureY1 == -1) {
    gToolStep = 0;
    c.w.repaintMap();
    return;
  }
  gMeasureX2 = c.x;
  gMeasureY2 = c.y;
  gToolStep = 0;
  // Computed before repaintMap, which lets other events run. The points are cleared after the
  // message, and the second repaint draws the map without them.
  const int distance = MeterDistanceHundredths(gRulerX1, gRulerY1, gRulerX2, gRulerY2, gRulerLength,
                                               gMeasureX1, gMeasureY1, gMeasureX2, gMeasureY2);
  c.w.repaintMap();
  ShowInfo(MeterDistanceText(distance));
  gMeasureX1 = gMeasureY1 = gMeasureX2 = gMeasureY2 = -1;
  c.w.repaintMap();
}

void designClick(const Click& c) {
  const int tool = gDesignTool;
  if (IsPaletteTool(tool)) {
    int i = -1;
    if (c.device(i, true) || !c.inRange) return;
    // Palette tools are slot numbers on the current page: with gPaletteFirst 4, slot 2 gives index
    // 6, which is ignored when six types are offered. The tool stays selected, so further clicks
    // add more devices.
    const int s = gPaletteFirst + tool;
    if (s >= gOfferedTypeCount) return;
    c.w.MapAddDevice(gOfferedTypes[s], c.clampedX(), c.clampedY());
    c.w.repaintMap();
    return;
  }
  switch (tool) {
    case kToolPrimaryLink:
    case kToolSecondaryLink: linkTool(c, tool); break;
    case kToolMove: moveTool(c); break;
    case kToolDelete: deleteTool(c); break;
    case kToolLinksFocus: focusTool(c); break;
    case kToolWall: wallTool(c); break;
    case kToolMetricReference: metricTool(c); break;
    case kToolFloor: floorTool(c); break;
    case kToolNone: distanceMeter(c); break;
    default: break;
  }
}

}  // namespace

void TfrmMain::pbClick() {
  tbCfgZoom->setFocus();
  // gClickX and gClickY were stored at the press, so a release elsewhere still acts on the pressed
  // point.
  const Click c{*this, ScreenToMap(gClickX), ScreenToMap(gClickY),
                gClickX <= mapCanvas->width() && gClickY <= mapCanvas->height()};
  try {
    if (pcCfg->activePage() == tsCfgDesign) {
      designClick(c);
    } else if (c.inRange) {
      focusTool(c);
    }
  } catch (const std::exception& e) {
    // An exception from an edit must not pass into Qt's event handling; the handler's own repaint
    // was skipped, so it is done here.
    ShowError(QString::fromUtf8(e.what()));
    repaintMap();
  }
}
