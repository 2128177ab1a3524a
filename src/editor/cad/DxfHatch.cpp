/*
 * Turns the group-code pairs of one hatch record into a single painter path. One Cursor runs
 * forward through the pairs and is shared by all the readers, so the order of the pairs alone
 * decides which loop or edge a number belongs to. dxfHatchBoundary finds the loops and hands each
 * either to readPolylineLoop or, edge by edge, to readEdge and then appendEdge. Numbers that
 * cannot be read arrive as NaN and are tested before anything is drawn with them.
 */
#include "editor/cad/DxfHatch.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "editor/cad/DxfGeometry.h"

namespace {

bool finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

bool oneOf(int code, std::initializer_list<int> codes) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Walks the pairs of one HATCH record in order.
class Cursor {
 public:
  explicit Cursor(const std::vector<DxfPair>& pairs) : m_pairs(pairs) {}
  bool atEnd() const { return m_at >= m_pairs.size(); }
  // Gives -1 at the end, so loops that compare only the code, such as those over 92 and 72, stop
  // there by themselves.
  int code() const { return atEnd() ? -1 : m_pairs[m_at].code; }
  // Does not test for the end: callers check code() or atEnd() first.
  const DxfPair& take() { return m_pairs[m_at++]; }
  void skipWhile(std::initializer_list<int> codes) {
    while (!atEnd() && oneOf(code(), codes)) ++m_at;
  }

 private:
  const std::vector<DxfPair>& m_pairs;
  size_t m_at = 0;
};

// Shared by all edge types: x1, y1 is a line's start or an arc's centre, x2, y2 a line's end or
// the end of an ellipse's major axis relative to its centre. NaN marks a number not read, which
// makes appendEdge leave the edge out.
struct Edge {
  double x1 = NAN, y1 = NAN, x2 = NAN, y2 = NAN;
  double radius = NAN, ratio = NAN, start = 0, end = 360;
  // Counter-clockwise unless the file says otherwise: a missing flag means
  // the direction the format takes by default.
  bool ccw = true;
  int degree = 3;
  std::vector<double> knots;
  std::vector<QPointF> control;
  std::vector<double> weights;
};

// The pairs of one edge, up to the next edge, loop or the hatch's own data.
Edge readEdge(Cursor& c, int type) {
  Edge e;
  if (type == 4) {
    bool fitCount = false;
    while (!c.atEnd()) {
      const int code = c.code();
      if (code == 97) {
        // The first 97 is taken as part of the spline and only a second one ends it. If the sole
        // 97 was the source count, the 330 after it ends the edge instead.
        if (fitCount) break;  // the loop's count of source objects
        fitCount = true;
      } else if (!oneOf(code, {94, 73, 74, 95, 96, 40, 10, 20, 42, 11, 21, 12, 22, 13, 23})) {
        break;
      }
      const DxfPair& p = c.take();
      switch (code) {
        case 94: e.degree = std::clamp(dxfInt(p.value, 3), 1, 25); break;
        case 40: e.knots.push_back(dxfReal(p.value)); break;
        // y stays NaN until its code 20 arrives; a point that never gets one is dropped in
        // appendEdge.
        case 10: e.control.emplace_back(dxfReal(p.value), NAN); break;
        case 20: if (!e.control.empty()) e.control.back().setY(dxfReal(p.value)); break;
        case 42: e.weights.push_back(dxfReal(p.value)); break;
        default: break;
      }
    }
    return e;
  }
  // A code seen twice ends the edge, so a later value cannot overwrite an earlier one. The list is
  // tested before the index, which keeps it below 100.
  bool seen[100] = {};
  while (!c.atEnd() && oneOf(c.code(), {10, 20, 11, 21, 40, 50, 51, 73}) && !seen[c.code()]) {
    const DxfPair& p = c.take();
    seen[p.code] = true;
    const double v = dxfReal(p.value);
    switch (p.code) {
      case 10: e.x1 = v; break;
      case 20: e.y1 = v; break;
      case 11: e.x2 = v; break;
      case 21: e.y2 = v; break;
      // Code 40 is an arc's radius or an ellipse's ratio; appendEdge reads the one its type needs.
      case 40: e.radius = v; e.ratio = v; break;
      case 50: e.start = v; break;
      case 51: e.end = v; break;
      case 73: e.ccw = dxfInt(p.value, 1) != 0; break;
      default: break;
    }
  }
  return e;
}

void appendEdge(QPainterPath& path, int type, const Edge& e, bool start) {
  switch (type) {
    case 1:
      if (!finite(e.x1, e.y1) || !finite(e.x2, e.y2)) return;
      if (start) path.moveTo(e.x1, e.y1);
      else path.lineTo(e.x1, e.y1);
      path.lineTo(e.x2, e.y2);
      return;
    case 2: {
      if (!finite(e.x1, e.y1) || !std::isfinite(e.radius) || e.radius <= 0 || !finite(e.start, e.end)) return;
      // Clockwise edges keep their angles mirrored.
      const double a1 = e.ccw ? e.start : -e.start;
      double sweep = std::fmod(e.end - e.start, 360.0);
      // Brings the sweep into (0, 360]: 350 to 10 gives -340, then 20, and 0 to 360 gives 0, then
      // a whole circle.
      if (sweep <= 0) sweep += 360.0;
      if (!e.ccw) sweep = -sweep;
      const QRectF rect(e.x1 - e.radius, e.y1 - e.radius, 2 * e.radius, 2 * e.radius);
      if (start) path.arcMoveTo(rect, -a1);
      path.arcTo(rect, -a1, -sweep);
      return;
    }
    case 3: {
      if (!finite(e.x1, e.y1) || !finite(e.x2, e.y2) || !std::isfinite(e.ratio) || !finite(e.start, e.end)) return;
      const double a1 = e.start * M_PI / 180, a2 = e.end * M_PI / 180;
      // ellipsePoints runs counter-clockwise only, so a clockwise edge from 30 to 90 is asked for
      // as -90 to -30 and then reversed to run from -30 to -90.
      std::vector<QPointF> points = ellipsePoints(QPointF(e.x1, e.y1), QPointF(e.x2, e.y2), e.ratio,
                                                  e.ccw ? a1 : -a2, e.ccw ? a2 : -a1);
      if (!e.ccw) std::reverse(points.begin(), points.end());
      appendPoints(path, points, start);
      return;
    }
    case 4: {
      std::vector<QPointF> control;
      // Dropping a point also unsettles the counts: 5 points of degree 3 go with 9 knots, but 4
      // need 8, so splinePoints then puts in its uniform vector and ignores the weights.
      for (const QPointF& p : e.control)
        if (finite(p.x(), p.y())) control.push_back(p);
      std::vector<double> knots;
      for (double k : e.knots)
        if (std::isfinite(k)) knots.push_back(k);
      std::vector<double> weights;
      // Replaced, not dropped, so that the later weights stay with their own points.
      for (double w : e.weights) weights.push_back(std::isfinite(w) ? w : 1.0);
      appendPoints(path, splinePoints(e.degree, knots, control, weights), start);
      return;
    }
    default:
      return;
  }
}

void readPolylineLoop(Cursor& c, QPainterPath& path) {
  struct Vertex {
    QPointF point;
    double bulge;
  };
  std::vector<Vertex> vertices;
  while (!c.atEnd() && oneOf(c.code(), {72, 73, 93, 10, 20, 42})) {
    const DxfPair& p = c.take();
    if (p.code == 10) vertices.push_back({QPointF(dxfReal(p.value), NAN), 0.0});
    else if (p.code == 20 && !vertices.empty()) vertices.back().point.setY(dxfReal(p.value));
    else if (p.code == 42 && !vertices.empty()) vertices.back().bulge = dxfReal(p.value);
  }
  std::vector<Vertex> v;
  for (const Vertex& x : vertices)
    if (finite(x.point.x(), x.point.y())) v.push_back({x.point, std::isfinite(x.bulge) ? x.bulge : 0.0});
  if (v.size() < 2) return;
  path.moveTo(v.front().point);
  // The modulo joins the last vertex to the first, so the last vertex's bulge shapes the closing
  // side.
  for (size_t k = 0; k < v.size(); ++k) bulgeArc(path, v[k].point, v[(k + 1) % v.size()].point, v[k].bulge);
}

}  // namespace

QPainterPath dxfHatchBoundary(const std::vector<DxfPair>& pairs, bool* solid) {
  *solid = false;
  QPainterPath path;
  Cursor c(pairs);
  while (!c.atEnd() && c.code() != 91) {
    const DxfPair& p = c.take();
    if (p.code == 70) *solid = dxfInt(p.value) == 1;
  }
  if (c.atEnd()) return path;
  c.take();  // the number of loops: each loop says where it begins
  while (c.code() == 92) {
    const int flags = dxfInt(c.take().value);
    // Bit 2 marks a polyline loop: flags of 7 go this way, flags of 5 are read as edges.
    if (flags & 2) {
      readPolylineLoop(c, path);
    } else {
      // The edge count is passed over; the code 72 that opens each edge drives the loop below.
      if (c.code() == 93) c.take();
      bool start = true;
      while (c.code() == 72) {
        const int type = dxfInt(c.take().value);
        appendEdge(path, type, readEdge(c, type), start);
        start = false;
      }
    }
    path.closeSubpath();
    // Steps over the references to source objects, so that the next loop's 92 comes up.
    c.skipWhile({97, 330});
  }
  // With this rule a loop inside another one cuts a hole, whichever way either runs.
  path.setFillRule(Qt::OddEvenFill);
  return path;
}
