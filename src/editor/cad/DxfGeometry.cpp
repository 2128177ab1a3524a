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

namespace {

// Segments of one knot span at most, however much it bends; fewer for high
// degrees, whose points cost the square of the degree each, so that no span
// costs more than a few microseconds.
constexpr int kMaxSpanSegments = 256;
constexpr int kMaxSpanWork = 4096;

// The segments that keep span k of a B-spline within `tolerance` of its
// chords. A curve whose second derivative stays below M leaves the chord
// over a parameter step h by at most h^2 M / 8; on a span, the second
// derivative is a convex combination of the second-derivative control points
// of the span's control points, so their largest length bounds it. A
// rational curve's parameter runs unevenly where its weights differ and its
// bend gathers at the heavy points: the ratio of the span's largest weight to
// its smallest widens the bound, enough for weights as uneven as 1 : 30.
int spanSegments(int p, int k, const std::vector<double>& u, const std::vector<QPointF>& c,
                 const std::vector<double>& w, double tolerance, std::vector<QPointF>& d) {
  if (p < 2) return 1;  // straight
  // First-derivative control points of P[k-p] .. P[k], then second ones.
  d.clear();
  for (int i = k - p; i < k; ++i) {
    const auto I = static_cast<size_t>(i);
    d.push_back((c[I + 1] - c[I]) * (p / (u[I + static_cast<size_t>(p) + 1] - u[I + 1])));
  }
  double m = 0;
  for (int i = k - p; i < k - 1; ++i) {
    const auto I = static_cast<size_t>(i);
    const auto j = static_cast<size_t>(i - (k - p));
    const QPointF r = (d[j + 1] - d[j]) * ((p - 1) / (u[I + static_cast<size_t>(p) + 1] - u[I + 2]));
    m = std::max(m, std::hypot(r.x(), r.y()));
  }
  if (!w.empty()) {
    const auto first = w.begin() + (k - p), last = w.begin() + k + 1;
    const double ratio = *std::max_element(first, last) / *std::min_element(first, last);
    m *= ratio;
  }
  if (!(m > 0)) return 1;  // straight, or a line of coinciding points
  const double length = u[static_cast<size_t>(k) + 1] - u[static_cast<size_t>(k)];
  const double want = std::ceil(std::sqrt(length * length * m / (8 * tolerance)));
  // Not a number, or beyond the cap (a zero tolerance, a huge bend): the cap.
  const int cap = std::clamp(static_cast<int>(kMaxSpanWork / (double(p + 1) * (p + 1))), 1, kMaxSpanSegments);
  return want < cap ? std::max(1, static_cast<int>(want)) : cap;
}

}  // namespace

// Points along a B-spline (rational when weights are given), by de Boor's
// algorithm; knots that do not fit the control points are replaced by a
// clamped uniform vector. Every non-empty knot span (one polynomial piece)
// gets as many evenly spaced samples as its bend needs, so the points grow
// with the spans and the detail, not with a fixed count, and each sample is
// evaluated in the span it lies in without searching for it.
std::vector<QPointF> splinePoints(int degree, std::vector<double> knots, const std::vector<QPointF>& control,
                                  const std::vector<double>& weights, double extent) {
  const int n = static_cast<int>(control.size());
  if (n < 2) return control;
  const int p = std::clamp(degree, 1, n - 1);
  if (static_cast<int>(knots.size()) != n + p + 1 ||
      !std::is_sorted(knots.begin(), knots.end()) || !(knots[static_cast<size_t>(n)] > knots[static_cast<size_t>(p)])) {
    knots.assign(static_cast<size_t>(n + p + 1), 0.0);
    for (int i = 0; i <= n + p; ++i) knots[static_cast<size_t>(i)] = std::clamp(i - p, 0, n - p);
  }
  // Weights as the evaluation takes them: none but positive ones count.
  std::vector<double> w;
  if (weights.size() == control.size()) {
    w.reserve(weights.size());
    for (double x : weights) w.push_back(x > 0 ? x : 1.0);
  }
  if (!(extent > 0 && std::isfinite(extent))) {
    double left = control[0].x(), right = left, bottom = control[0].y(), top = bottom;
    for (const QPointF& c : control) {
      left = std::min(left, c.x());
      right = std::max(right, c.x());
      bottom = std::min(bottom, c.y());
      top = std::max(top, c.y());
    }
    extent = std::max(right - left, top - bottom);
  }
  const double tolerance = extent * kSplineTolerance;

  std::vector<int> segments(static_cast<size_t>(n), 0);
  std::vector<QPointF> scratch;
  size_t total = 1;
  int last = p;  // the last non-empty span
  for (int k = p; k < n; ++k) {
    if (!(knots[static_cast<size_t>(k) + 1] > knots[static_cast<size_t>(k)])) continue;
    segments[static_cast<size_t>(k)] = spanSegments(p, k, knots, control, w, tolerance, scratch);
    total += static_cast<size_t>(segments[static_cast<size_t>(k)]);
    last = k;
  }

  std::vector<QPointF> out;
  out.reserve(total);
  std::vector<double> x(static_cast<size_t>(p + 1)), y(x), h(x);
  const auto evaluate = [&](int k, double t) {
    for (int j = 0; j <= p; ++j) {
      const auto c = static_cast<size_t>(k - p + j);
      const double wj = w.empty() ? 1.0 : w[c];
      x[static_cast<size_t>(j)] = control[c].x() * wj;
      y[static_cast<size_t>(j)] = control[c].y() * wj;
      h[static_cast<size_t>(j)] = wj;
    }
    for (int r = 1; r <= p; ++r) {
      for (int j = p; j >= r; --j) {
        const double left = knots[static_cast<size_t>(j + k - p)];
        const double right = knots[static_cast<size_t>(j + 1 + k - r)];
        const double a = right > left ? (t - left) / (right - left) : 0.0;
        const auto J = static_cast<size_t>(j);
        x[J] = (1 - a) * x[J - 1] + a * x[J];
        y[J] = (1 - a) * y[J - 1] + a * y[J];
        h[J] = (1 - a) * h[J - 1] + a * h[J];
      }
    }
    const auto P = static_cast<size_t>(p);
    if (h[P] != 0 && std::isfinite(x[P] / h[P]) && std::isfinite(y[P] / h[P])) out.emplace_back(x[P] / h[P], y[P] / h[P]);
  };
  for (int k = p; k <= last; ++k) {
    const int m = segments[static_cast<size_t>(k)];
    const double t0 = knots[static_cast<size_t>(k)], t1 = knots[static_cast<size_t>(k) + 1];
    for (int s = 0; s < m; ++s) evaluate(k, t0 + (t1 - t0) * s / m);
  }
  evaluate(last, knots[static_cast<size_t>(last) + 1]);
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
