#include "editor/cad/DxfGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

// Segments of a full ellipse.
constexpr int kEllipseSegments = 96;
// Parameters beyond this size carry no fraction of a turn worth comparing.
constexpr double kLargeParameter = 1e6;

}  // namespace

// Appends the arc from `from` to `to` that a polyline vertex's bulge asks for
// (bulge = tan(included angle / 4), positive counter-clockwise).
void bulgeArc(QPainterPath& path, const QPointF& from, const QPointF& to, double bulge) {
  const double theta = 4 * std::atan(bulge);
  const QPointF chord = to - from;
  const double d = std::hypot(chord.x(), chord.y());
  if (d <= 0 || std::abs(bulge) < 1e-9 || !std::isfinite(theta)) {
    path.lineTo(to);
    return;
  }
  const double r = d / (2 * std::sin(std::abs(theta) / 2));
  // The centre lies on the chord's left normal (right for a clockwise or a
  // more than half-circle arc), d / (2 tan(theta / 2)) from its middle.
  const QPointF normal(-chord.y() / d, chord.x() / d);
  const QPointF centre = (from + to) / 2 + normal * (d / (2 * std::tan(theta / 2)));
  const double start = std::atan2(from.y() - centre.y(), from.x() - centre.x()) * 180 / M_PI;
  const QRectF rect(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
  // The drawing's y axis points up, the path's angles count with y down.
  path.arcTo(rect, -start, -theta * 180 / M_PI);
}

// Points along a B-spline (rational when weights are given), by de Boor's
// algorithm; knots that do not fit the control points are replaced by a
// clamped uniform vector.
std::vector<QPointF> splinePoints(int degree, std::vector<double> knots, const std::vector<QPointF>& control,
                                  const std::vector<double>& weights) {
  const int n = static_cast<int>(control.size());
  if (n < 2) return control;
  const int p = std::clamp(degree, 1, n - 1);
  if (static_cast<int>(knots.size()) != n + p + 1 ||
      !std::is_sorted(knots.begin(), knots.end()) || !(knots[static_cast<size_t>(n)] > knots[static_cast<size_t>(p)])) {
    knots.assign(static_cast<size_t>(n + p + 1), 0.0);
    for (int i = 0; i <= n + p; ++i) knots[static_cast<size_t>(i)] = std::clamp(i - p, 0, n - p);
  }
  const bool rational = weights.size() == control.size();
  const int samples = std::clamp(n * 8, 16, 2000);
  const double t0 = knots[static_cast<size_t>(p)];
  const double t1 = knots[static_cast<size_t>(n)];
  std::vector<QPointF> out;
  out.reserve(static_cast<size_t>(samples) + 1);
  std::vector<double> x(static_cast<size_t>(p + 1)), y(x), w(x);
  for (int s = 0; s <= samples; ++s) {
    const double t = s == samples ? t1 : t0 + (t1 - t0) * s / samples;
    int k = p;  // knot span holding t
    while (k < n - 1 && t >= knots[static_cast<size_t>(k + 1)]) ++k;
    for (int j = 0; j <= p; ++j) {
      const auto c = static_cast<size_t>(k - p + j);
      const double wj = rational && weights[c] > 0 ? weights[c] : 1.0;
      x[static_cast<size_t>(j)] = control[c].x() * wj;
      y[static_cast<size_t>(j)] = control[c].y() * wj;
      w[static_cast<size_t>(j)] = wj;
    }
    for (int r = 1; r <= p; ++r) {
      for (int j = p; j >= r; --j) {
        const double left = knots[static_cast<size_t>(j + k - p)];
        const double right = knots[static_cast<size_t>(j + 1 + k - r)];
        const double a = right > left ? (t - left) / (right - left) : 0.0;
        const auto J = static_cast<size_t>(j);
        x[J] = (1 - a) * x[J - 1] + a * x[J];
        y[J] = (1 - a) * y[J - 1] + a * y[J];
        w[J] = (1 - a) * w[J - 1] + a * w[J];
      }
    }
    const auto P = static_cast<size_t>(p);
    if (w[P] != 0 && std::isfinite(x[P] / w[P]) && std::isfinite(y[P] / w[P])) out.emplace_back(x[P] / w[P], y[P] / w[P]);
  }
  return out;
}

// Appends points as a connected run (the first one starts a new figure when asked).
void appendPoints(QPainterPath& path, const std::vector<QPointF>& points, bool start) {
  for (size_t i = 0; i < points.size(); ++i) {
    if (i == 0 && start) path.moveTo(points[i]);
    else path.lineTo(points[i]);
  }
}

// Points along an ellipse arc: centre, end of the major axis (relative),
// minor/major ratio, parameters in radians, counter-clockwise from a1 to a2.
std::vector<QPointF> ellipsePoints(const QPointF& centre, const QPointF& major, double ratio, double a1, double a2) {
  if (!std::isfinite(a1) || !std::isfinite(a2)) return {};
  const QPointF minor(-major.y() * ratio, major.x() * ratio);
  // A range of a whole turn or more (as files write full ellipses, 0 to 2 pi
  // give or take the last digit) is the full ellipse.
  const double range = a2 - a1;
  const bool full = std::abs(range) < kLargeParameter && range >= 2 * M_PI - 1e-9;
  // Parameters of any size come into one turn first: adding whole turns to
  // a huge difference would change nothing and never end.
  a1 = std::fmod(a1, 2 * M_PI);
  a2 = std::fmod(a2, 2 * M_PI);
  double sweep = full ? 2 * M_PI : std::fmod(a2 - a1, 2 * M_PI);
  if (sweep <= 0) sweep += 2 * M_PI;
  const int segments = std::max(4, static_cast<int>(kEllipseSegments * sweep / (2 * M_PI)));
  std::vector<QPointF> points;
  points.reserve(static_cast<size_t>(segments) + 1);
  for (int k = 0; k <= segments; ++k) {
    const double t = a1 + sweep * k / segments;
    points.push_back(centre + major * std::cos(t) + minor * std::sin(t));
  }
  return points;
}

QRectF arcBounds(const QPointF& centre, double radius, double start, double sweep) {
  if (!(sweep < 360)) return QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
  start = std::fmod(start, 360.0);
  if (start < 0) start += 360.0;
  const auto at = [&](double degrees) {
    const double a = degrees * M_PI / 180;
    return centre + QPointF(std::cos(a), std::sin(a)) * radius;
  };
  const QPointF a = at(start);
  const QPointF b = at(start + sweep);
  double left = std::min(a.x(), b.x()), right = std::max(a.x(), b.x());
  double bottom = std::min(a.y(), b.y()), top = std::max(a.y(), b.y());
  // Every axis direction the arc passes widens the box to the circle there.
  const double first = std::ceil(start / 90.0);
  for (double k = first; k * 90.0 <= start + sweep; k += 1) {
    switch (((static_cast<long long>(k) % 4) + 4) % 4) {
      case 0: right = centre.x() + radius; break;
      case 1: top = centre.y() + radius; break;
      case 2: left = centre.x() - radius; break;
      default: bottom = centre.y() - radius; break;
    }
  }
  return QRectF(left, bottom, std::max(right - left, 1e-9), std::max(top - bottom, 1e-9));
}
