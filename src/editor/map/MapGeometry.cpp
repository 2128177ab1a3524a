/*
 * Computes where map items are drawn and which points hit them, from plain numbers and without
 * stored state. Fractional pixel positions are cut toward zero. The point tests build on each
 * other: SnapPointToWall tries both wall ends, then asks OnLineBand, which measures with
 * DistanceToLine and adds a bounding-box limit. SoleGatewayChild supplies the index that
 * InfoBoxRedFrame compares, with -1 standing for no such device.
 */
#include "editor/map/MapGeometry.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

constexpr int kHead = 12;
constexpr double kPi = 3.14;  // the angle steps the map has always used

int cut(double v) { return static_cast<int>(std::trunc(v)); }

double squaredDistance(double ax, double ay, double bx, double by) {
  return (ax - bx) * (ax - bx) + (ay - by) * (ay - by);
}

// The point 12 pixels from m along slope s (vertical when s is infinite)
// that lies nearer the father end; m - d on a tie.
QPoint headPoint(const QPoint& m, bool vertical, double s, int x1, int y1) {
  double dx = 0;
  double dy = kHead;
  if (!vertical) {
    const double n = std::sqrt(1 + s * s);
    dx = kHead / n;
    dy = kHead * s / n;
  }
  const double px = m.x() + dx, py = m.y() + dy;
  const double qx = m.x() - dx, qy = m.y() - dy;
  if (squaredDistance(px, py, x1, y1) < squaredDistance(qx, qy, x1, y1)) return {cut(px), cut(py)};
  return {cut(qx), cut(qy)};
}

}  // namespace

ArrowHead LinkArrowHead(int x1, int y1, int x2, int y2) {
  ArrowHead head;
  const QPoint m((x1 + x2) / 2, (y1 + y2) / 2);
  head.middle = m;
  if (y1 == y2) {
    const int bx = x1 > m.x() ? m.x() + kHead : m.x() - kHead;
    head.b1 = {bx, m.y() - kHead};
    head.b2 = {bx, m.y() + kHead};
  } else if (x1 == x2) {
    const int by = y1 > m.y() ? m.y() + kHead : m.y() - kHead;
    head.b1 = {m.x() - kHead, by};
    head.b2 = {m.x() + kHead, by};
  } else {
    // The two lines through M turned by +45 and -45 degrees from the link.
    const double slope = double(y2 - y1) / double(x2 - x1);
    // Slopes of the turned lines by the tangent sum; a zero divisor means that line is vertical.
    // The link (0, 0) to (100, 100) has d1 0, which gives b1 (50, 38), and slope 0 for the other
    // line, which gives b2 (38, 50).
    const double d1 = 1 - slope, d2 = slope + 1;
    head.b1 = headPoint(m, d1 == 0, d1 == 0 ? 0 : (slope + 1) / d1, x1, y1);
    head.b2 = headPoint(m, d2 == 0, d2 == 0 ? 0 : (slope - 1) / d2, x1, y1);
  }
  return head;
}

QPoint TextLabelPosition(int placement, int x1, int y1, int x2, int y2, int w, int h, bool below) {
  // x and y are ordered separately, so the points become the top left and bottom right corners of
  // the box around the line: (10, 50), (40, 20) turns into (10, 20), (40, 50).
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  QPoint p;
  switch (placement) {
    case 1: p = {x1 - w / 2, y1 - h - 5}; break;
    case 2: p = {x2 - w / 2, y2 + 5}; break;
    case 3: p = {x1 - w - 5, y1 - h / 2}; break;
    default: p = {x2 + 5, y2 - h / 2}; break;
  }
  if (below) p.ry() += h + 2;
  return p;
}

QPoint OrientationPointerEnd(int x, int y, int orientation) {
  double a = kPi / 2;
  switch (orientation) {
    case 1: a = kPi / 4; break;
    case 2: a = 0; break;
    case 3: a = kPi * 7 / 4; break;
    case 4: a = kPi * 3 / 2; break;
    case 5: a = kPi * 5 / 4; break;
    case 6: a = kPi; break;
    case 7: a = kPi * 3 / 4; break;
    default: break;
  }
  // Screen y grows downwards, so the sine is subtracted. kPi lies below pi and the results are
  // cut, so orientation 4 at (100, 100) ends at (99, 131); another value of kPi can shift such
  // ends by a pixel.
  return {cut(x + 32 * std::cos(a)), cut(y - 32 * std::sin(a))};
}

bool TypeHasOrientation(int type) {
  return type != 5 && type != 6 && type != 8 && type != 9 && type != 10;
}

int InfoBoxHeight(bool diagnosticPage, int deviceIndex, bool hidePower) {
  int h = 60;
  if (diagnosticPage && deviceIndex != 0) h += 46;
  if (hidePower) h -= 12;
  return h;
}

QRect InfoBoxRect(int x, int y, int infoPosition, int height) {
  constexpr int kWidth = 112;
  QPoint topLeft;
  switch (infoPosition) {
    case 0: topLeft = {x - 56, y + 36}; break;
    case 1: topLeft = {x - 56, y - 37 - height}; break;
    case 2: topLeft = {x - 148, y - height / 2}; break;
    default: topLeft = {x + 36, y - height / 2}; break;
  }
  return QRect(topLeft, QSize(kWidth, height));
}

double DistanceToLine(double x, double y, int x1, int y1, int x2, int y2) {
  // An item whose ends coincide counts as vertical here; only the box in OnLineBand then limits y.
  if (x1 == x2) return std::fabs(x - x1);
  if (y1 == y2) return std::fabs(y - y1);
  const double m = double(y2 - y1) / double(x2 - x1);
  const double b = y1 - m * x1;
  return std::fabs(m * x - y + b) / std::sqrt(m * m + 1);
}

bool OnLineBand(int x, int y, int x1, int y1, int x2, int y2, double t) {
  if (!(DistanceToLine(x, y, x1, y1, x2, y2) < t)) return false;
  // Without the box the endless line would catch points past the ends: for (0, 0) to (100, 0) and
  // t 5, (104, 3) is on the item and (106, 0) is not.
  const double minX = std::min(x1, x2) - t, maxX = std::max(x1, x2) + t;
  const double minY = std::min(y1, y2) - t, maxY = std::max(y1, y2) + t;
  return minX <= x && x <= maxX && minY <= y && y <= maxY;
}

bool InSquare(int x, int y, int cx, int cy, int r) {
  return cx - r <= x && x <= cx + r && cy - r <= y && y <= cy + r;
}

bool SnapPointToWall(int x1, int y1, int x2, int y2, double t, int& x, int& y) {
  // The ends are tried before the line, or a point near a corner would land beside it on the
  // wall's line.
  if (std::abs(x1 - x) < t && std::abs(y1 - y) < t) {
    x = x1;
    y = y1;
    return true;
  }
  if (std::abs(x2 - x) < t && std::abs(y2 - y) < t) {
    x = x2;
    y = y2;
    return true;
  }
  if (!OnLineBand(x, y, x1, y1, x2, y2, t)) return false;
  if (x1 == x2) {
    x = x1;
  } else if (y1 == y2) {
    y = y1;
  } else {
    const double m = double(y2 - y1) / double(x2 - x1);
    // Here the wall's line meets the perpendicular through the point; m is neither 0 nor infinite
    // in this branch. For the wall (0, 0) to (100, 100) the point (52, 50) gives (50 + 52) / 2 =
    // 51 and moves to (51, 51).
    const int px = cut((m * x1 - y1 + y + x / m) / (m + 1 / m));
    const int py = cut(m * px + y1 - m * x1);
    x = px;
    y = py;
  }
  return true;
}

int SoleGatewayChild(const LinkEnds* links, int linkCount, int deviceCount) {
  int found = -1;
  for (int n = 1; n < deviceCount; ++n) {
    bool primaryOfGateway = false;
    bool secondaryChild = false;
    for (int k = 0; k < linkCount; ++k) {
      if (links[k].child != n) continue;
      if (links[k].type == 1) secondaryChild = true;
      if (links[k].type == 0 && links[k].father == 0) primaryOfGateway = true;
    }
    if (!primaryOfGateway || secondaryChild) continue;
    if (found != -1) return -1;
    found = n;
  }
  return found;
}

bool InfoBoxRedFrame(int i, bool designPage, int slot, int soleGatewayChild) {
  if (i == 0) return true;
  if (!designPage && slot == 1) return true;
  return soleGatewayChild != -1 && i == soleGatewayChild;
}
