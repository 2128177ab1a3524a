// The whole floor-plan map in one pass, drawn from the design model, the
// editing tools' anchors, the capture marks of commissioning and diagnostics
// and the survey records. It keeps no state: every paint draws everything.
#include <QColor>

#include "app/MainWindowGlobals.h"
#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "editor/map/MapCanvas.h"
#include "editor/map/MapDevices.h"
#include "editor/map/MapGlobals.h"
#include "editor/map/MapScene.h"
#include "editor/map/MapTexts.h"
#include "app/frmHelperFormat.h"
#include "design/frmHelperAddresses.h"
#include "editor/map/frmHelperMapDraw.h"
#include "editor/map/frmHelperMapHits.h"

namespace {

constexpr int kNoPictureExtent = 4095;
constexpr int kGridStep = 64;
const QColor kBlack(0, 0, 0);

// Turns map coordinates into screen pixels. The offsets of crosses and frames are added after it,
// so those keep their size at every zoom.
int S(int v) { return MapToScreen(v); }
bool set(int x, int y) { return x != -1 && y != -1; }

void blackCross(MapCanvas& canvas, int x, int y, int width) {
  canvas.setPen(kBlack, width, Qt::SolidLine);
  canvas.line(x - 3, y - 3, x + 3, y + 3);
  canvas.line(x + 3, y - 3, x - 3, y + 3);
}

void frameAndGrid(MapCanvas& canvas, const MapScene& scene) {
  const bool picture = scene.pictureWidth > 0 && scene.pictureHeight > 0;
  const int w = S(picture ? scene.pictureWidth : kNoPictureExtent);
  const int h = S(picture ? scene.pictureHeight : kNoPictureExtent);
  canvas.setPen(QColor(212, 208, 200), 1, Qt::DashLine);
  canvas.line(0, 0, w - 1, 0);
  canvas.line(0, h - 1, w - 1, h - 1);
  canvas.line(0, 0, 0, h - 1);
  canvas.line(w - 1, 0, w - 1, h - 1);
  canvas.setPenStyle(Qt::DotLine);
  if (!scene.showGrid) return;
  canvas.setPenColour(QColor(128, 128, 128));
  // The step is in screen pixels and does not pass through S, so zooming changes the number of
  // grid lines, not their spacing.
  for (int x = 0; x < w; x += kGridStep) canvas.line(x, 0, x, h - 1);
  for (int y = 0; y < h; y += kGridStep) canvas.line(0, y, w - 1, y);
}

void floorsWallsRuler(MapCanvas& canvas, const MapScene& scene) {
  if (scene.page != MapPage::Design) return;
  if (scene.showPicture) {
    for (int i = 0; i < gFloorCount; ++i) {
      const int xr = S(gFloorXRef[i]), yr = S(gFloorYRef[i]);
      DrawFloor(canvas, S(gFloorX1[i]), S(gFloorY1[i]), S(gFloorX2[i]), S(gFloorY2[i]),
                           xr, yr, gFloorNumber[i], gFloorHeight[i], gFloorAtten[i],
                           gFloorInfo[i]);
      if (i != gPickItem) continue;
      canvas.setPen(QColor(0, 0, 255), 2, Qt::SolidLine);
      canvas.line(xr - 16, yr - 16, xr + 18, yr - 16);
      canvas.line(xr + 18, yr - 16, xr + 18, yr + 18);
      canvas.line(xr + 18, yr + 18, xr - 16, yr + 18);
      canvas.line(xr - 16, yr + 18, xr - 16, yr - 16);
    }
  }
  if (scene.showWalls)
    for (int i = 0; i < gWallCount; ++i)
      DrawWall(canvas, S(gWallX1[i]), S(gWallY1[i]), S(gWallX2[i]), S(gWallY2[i]), i + 1,
                          gWallType[i], gWallAtten[i], scene.showWallsInfo);
  const bool ruler = gRulerX1 != -1 && gRulerY1 != -1 && gRulerX2 != -1 && gRulerY2 != -1 &&
                     gRulerLength != -1;
  // The stored reference gives way once a second new end is set. Its ends go in without S, unlike
  // those of walls and floors.
  if (scene.showPicture && ruler && gRulerNewX2 == -1 && gRulerNewY2 == -1)
    DrawMeasureLine(canvas, gRulerX1, gRulerY1, gRulerX2, gRulerY2,
                               MetricLengthLabel(gRulerLength));
}

void masterLines(MapCanvas& canvas) {
  for (int i = 0; i < gDeviceCount; ++i) {
    // For type 8 the orientation field is not a direction: it holds a positive number from which
    // MastersText fills up to two device numbers.
    if (gDevType[i] != 8 || gDevOrientation[i] <= 0) continue;
    QString text;
    QString labels[2];
    int numbers[2] = {-1, -1};
    MastersText(gDevOrientation[i], text, labels, numbers);
    for (int n : numbers) {
      // Device numbers count from 1, so number 3 is index 2. The test for 2 leaves out both an
      // unfilled -1 and the gateway at index 0; the others leave out numbers past the loaded
      // devices and masters that are themselves type 8.
      if (n < 2 || n > kMaxDevices || n - 1 >= gDeviceCount || gDevType[n - 1] == 8) continue;
      DrawLink(canvas, S(gDevX[n - 1]), S(gDevY[n - 1]), S(gDevX[i]), S(gDevY[i]),
                          -(8 + 100), -3, -3, -1);
    }
  }
}

void configurationLinks(MapCanvas& canvas, const MapScene& scene) {
  const bool design = scene.page == MapPage::Design;
  const bool sensing = scene.page == MapPage::Commissioning && gCommSensing;
  for (int k = 0; k < gLinkCount; ++k) {
    int fx, fy, cx, cy, type, father, child;
    LinkEndPoints(k, fx, fy, cx, cy, type, father, child);
    if (father < 0 || child < 0) continue;  // a link to a device outside the design
    // -3 stays where there is no reading to show, for instance on the DESIGN page, or on the
    // COMMISSIONING page while gCommSensing is off.
    int level = -3, code = -3;
    if (sensing) {
      level = gSlotState[k];
      code = gSlotValue[k];
    } else if (scene.page == MapPage::Diagnostic) {
      level = gDiagLinkRssi[k];
      code = gDiagLinkQuality[k];
      if (gDiagTamper[father] == kDiagDetached || gDiagTamper[child] == kDiagDetached)
        level = code = -2;
    }
    // With a focus device only links touching it stay, except off the DESIGN page while
    // selectedDeviceLinks is off, where all are drawn.
    const bool shown = gFocusDevice == -1 || father == gFocusDevice || child == gFocusDevice ||
                       (!design && !scene.selectedDeviceLinks);
    if (!shown) continue;
    // 100 is added to the link type for a type 8 child, so a secondary link to one gets 101.
    const int style = type + (gDevType[child] == 8 ? 100 : 0);
    DrawLink(canvas, S(fx), S(fy), S(cx), S(cy), style, level, code, -1);
  }
}

void surveyLinks(MapCanvas& canvas, const MapScene& scene) {
  if (scene.page != MapPage::Design || !scene.showSurveyLinks) return;
  const bool focus = gFocusDevice >= 0 && gFocusDevice < gDeviceCount;
  for (const SurveyLine& s : scene.surveyLines) {
    if (!s.hasId || s.xPing == -1) continue;
    int quality = s.quality;
    // The attenuation is divided by 100 before the comparison, so 6050 counts as 60.5. At or above
    // cfgMAXATTES a quality of 0 is drawn as 4; the record itself is unchanged.
    if (quality == 0 && s.attenuation / 100.0 >= cfgMAXATTES) quality = 4;
    if (gFocusDevice != -1) {
      if (!focus) continue;
      const int fx = gDevX[gFocusDevice], fy = gDevY[gFocusDevice];
      // Records carry positions, not device indexes, so a line belongs to the focus device only if
      // one end equals its position exactly; once the device is moved, lines recorded at the old
      // place drop out.
      if (!(s.xPing == fx && s.yPing == fy) && !(s.xPong == fx && s.yPong == fy)) continue;
    }
    // The negated channel takes the place of the link type, so channel 11 goes in as -11.
    DrawLink(canvas, S(s.xPing), S(s.yPing), S(s.xPong), S(s.yPong), -s.channel, s.rssi,
                        quality, s.gridRow);
  }
}

void toolAnchors(MapCanvas& canvas) {
  if (set(gWallStartX, gWallStartY)) blackCross(canvas, S(gWallStartX), S(gWallStartY), 2);
  if (set(gPickX, gPickY)) {
    const int x = S(gPickX), y = S(gPickY);
    blackCross(canvas, x, y, 3);
    // Relies on the black solid pen that blackCross has just set; only the width changes.
    canvas.setPenWidth(1);
    canvas.line(x, y, x + 16, y);
    canvas.line(x, y, x, y + 16);
  }
}

void generatorMark(MapCanvas& canvas) {
  if (!set(gMapMarkX, gMapMarkY)) return;
  const int x = S(gMapMarkX), y = S(gMapMarkY);
  canvas.setPen(QColor(255, 0, 0), 5, Qt::SolidLine);
  canvas.line(x - 10, y - 10, x + 10, y + 10);
  canvas.line(x + 10, y - 10, x - 10, y + 10);
  // The thin yellow line must follow the wide red cross, or the red would cover it.
  canvas.setPen(QColor(255, 255, 0), 1, Qt::SolidLine);
  canvas.line(x - 10, y - 10, x + 10, y + 10);
  DrawTextLabel(canvas, x + 10, y - 10, x - 10, y + 10, QColor(255, 255, 0), 1,
                           Translate(QStringLiteral("Repeater")), 4, QColor(255, 0, 0), 8, false);
}

void newRulerAndMeter(MapCanvas& canvas) {
  canvas.setPenStyle(Qt::SolidLine);
  // Two set ends give a line and either end alone a cross; for the meter below, a lone point is
  // shown only if it is the first.
  if (set(gRulerNewX1, gRulerNewY1) && set(gRulerNewX2, gRulerNewY2))
    DrawMeasureLine(canvas, gRulerNewX1, gRulerNewY1, gRulerNewX2, gRulerNewY2, {});
  else if (set(gRulerNewX1, gRulerNewY1))
    blackCross(canvas, S(gRulerNewX1), S(gRulerNewY1), 2);
  else if (set(gRulerNewX2, gRulerNewY2))
    blackCross(canvas, S(gRulerNewX2), S(gRulerNewY2), 2);
  if (set(gMeasureX1, gMeasureY1) && set(gMeasureX2, gMeasureY2))
    DrawMeasureLine(canvas, gMeasureX1, gMeasureY1, gMeasureX2, gMeasureY2, {});
  else if (set(gMeasureX1, gMeasureY1))
    blackCross(canvas, S(gMeasureX1), S(gMeasureY1), 2);
}

}  // namespace

QList<SurveyLine> SurveyLinesFromGrid(const QList<QStringList>& rows) {
  QList<SurveyLine> lines;
  lines.reserve(rows.size());
  // A row may have fewer columns than are read here: a missing cell counts as empty text, and a
  // text that is no number reads as 0.
  const auto cell = [](const QStringList& r, int c) { return c < r.size() ? r.at(c) : QString(); };
  const auto number = [&cell](const QStringList& r, int c) { return cell(r, c).trimmed().toInt(); };
  // Incomplete rows are kept as well, and surveyLinks skips them later, so that entry i always
  // belongs to grid row i + 1.
  for (int i = 0; i < rows.size(); ++i) {
    const QStringList& r = rows.at(i);
    SurveyLine s;
    s.gridRow = i + 1;
    s.hasId = !cell(r, 6).isEmpty();
    s.rssi = number(r, 3);
    s.quality = number(r, 4);
    s.xPing = number(r, 8);
    s.yPing = number(r, 9);
    s.xPong = number(r, 10);
    s.yPong = number(r, 11);
    s.channel = number(r, 12);
    s.attenuation = number(r, 13);
    lines.append(s);
  }
  return lines;
}

// The order of calls is the stacking order: what comes later covers what came before, so devices
// lie over links and tool anchors, while the repeater mark, the new reference and the meter lie on
// top.
void PaintDesignMap(MapCanvas& canvas, const MapScene& scene) {
  if (!frmHelper) return;
  canvas.setPenStyle(Qt::DashLine);
  frameAndGrid(canvas, scene);
  floorsWallsRuler(canvas, scene);
  if (scene.showLinks) {
    masterLines(canvas);
    configurationLinks(canvas, scene);
  }
  surveyLinks(canvas, scene);
  toolAnchors(canvas);
  const int soleChild = SoleGatewayChildOfDesign();
  for (int i = 0; i < gDeviceCount; ++i) PaintMapDevice(canvas, scene, i, soleChild);
  generatorMark(canvas);
  newRulerAndMeter(canvas);
}
