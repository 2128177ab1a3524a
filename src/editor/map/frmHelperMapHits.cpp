// What lies under the mouse on the floor-plan map, and the snapping of new
// wall ends onto the walls already drawn. Tolerances are screen pixels, so
// they look the same at every zoom.
#include "editor/map/MapGeometry.h"
#include "editor/map/MapGlobals.h"
#include "editor/map/MapScene.h"
#include "app/frmHelperFormat.h"
#include "design/frmHelperDesign.h"
#include "editor/map/frmHelperMapHits.h"

namespace {

constexpr int kDeviceRadius = 32;
constexpr int kSmallRadius = 16;
constexpr int kFloorRadius = 16;
constexpr int kLineTolerance = 10;
constexpr int kSnapTolerance = 16;

int S(int v) { return MapToScreen(v); }

// The first of `count` points (map coordinates) whose screen square of
// half-side r holds the screen point (x, y).
bool hitSquare(int x, int y, int count, const int* xs, const int* ys, int r, int& index) {
  for (int i = 0; i < count; ++i) {
    if (InSquare(x, y, S(xs[i]), S(ys[i]), r)) {
      index = i;
      return true;
    }
  }
  return false;
}

}  // namespace

void LinkEndPoints(int link, int& fatherX, int& fatherY, int& childX, int& childY,
                               int& type, int& father, int& child) {
  fatherX = fatherY = childX = childY = type = -1;
  father = child = -1;
  if (link < 0 || link >= kMaxLinks) return;
  father = DeviceIndexById(gLinkFather[link]);
  child = DeviceIndexById(gLinkChild[link]);
  if (father >= 0) {
    fatherX = gDevX[father];
    fatherY = gDevY[father];
  }
  if (child >= 0) {
    childX = gDevX[child];
    childY = gDevY[child];
  }
  type = gLinkType[link];
}

bool HitDevice(int x, int y, bool smallRadius, bool showInfo, int& index) {
  const int r = showInfo && !smallRadius ? kDeviceRadius : kSmallRadius;
  return hitSquare(x, y, gDeviceCount, gDevX, gDevY, r, index);
}

bool HitFloorReference(int x, int y, int& index) {
  return hitSquare(x, y, gFloorCount, gFloorXRef, gFloorYRef, kFloorRadius, index);
}

bool HitLink(int x, int y, int& index) {
  const int X = ScreenToMap(x), Y = ScreenToMap(y), t = ScreenToMap(kLineTolerance);
  for (int k = 0; k < gLinkCount; ++k) {
    int fx, fy, cx, cy, type, father, child;
    LinkEndPoints(k, fx, fy, cx, cy, type, father, child);
    if (father < 0 || child < 0) continue;
    if (OnLineBand(X, Y, fx, fy, cx, cy, t)) {
      index = k;
      return true;
    }
  }
  return false;
}

bool HitWall(int x, int y, int& index) {
  const int X = ScreenToMap(x), Y = ScreenToMap(y), t = ScreenToMap(kLineTolerance);
  for (int i = 0; i < gWallCount; ++i) {
    if (OnLineBand(X, Y, gWallX1[i], gWallY1[i], gWallX2[i], gWallY2[i], t)) {
      index = i;
      return true;
    }
  }
  return false;
}

bool HitMetricReference(int x, int y) {
  if (gRulerLength == -1) return false;
  return OnLineBand(ScreenToMap(x), ScreenToMap(y), gRulerX1, gRulerY1, gRulerX2, gRulerY2,
                    ScreenToMap(kLineTolerance));
}

bool HitSurveyLine(int x, int y, const QList<SurveyLine>& lines, int& index) {
  const int X = ScreenToMap(x), Y = ScreenToMap(y), t = ScreenToMap(kLineTolerance);
  for (const SurveyLine& s : lines) {
    if (!s.hasId) continue;
    if (OnLineBand(X, Y, s.xPing, s.yPing, s.xPong, s.yPong, t)) {
      index = s.gridRow - 1;
      return true;
    }
  }
  return false;
}

bool SnapToWall(int& x, int& y) {
  const double t = ScreenToMap(kSnapTolerance);
  for (int i = 0; i < gWallCount; ++i)
    if (SnapPointToWall(gWallX1[i], gWallY1[i], gWallX2[i], gWallY2[i], t, x, y)) return true;
  return false;
}
