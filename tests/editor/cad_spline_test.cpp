// Splines of DXF drawings as point runs: the outline stays within the
// tolerance of the exact curve, the number of points follows the curve's
// pieces and the size of the drawing, and damaged splines still give a
// clear result.
#include <gtest/gtest.h>

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "editor/cad/DxfDrawing.h"
#include "editor/cad/DxfGeometry.h"
#include "support/TestEnv.h"

namespace {

struct Spline {
  std::string name;
  int degree = 3;
  std::vector<double> knots;
  std::vector<QPointF> control;
  std::vector<double> weights;
};

// Knots 0 .. n - p, each end repeated p + 1 times: the curve starts and ends
// on its end control points.
std::vector<double> clampedKnots(int n, int p) {
  std::vector<double> knots;
  for (int i = 0; i <= n + p; ++i) knots.push_back(std::clamp(i - p, 0, n - p));
  return knots;
}

// The B-spline basis function N(i, p) at t by the Cox-de Boor recursion: an
// evaluation of its own, not the one under test. The end of the curve
// belongs to the last piece.
double basis(const std::vector<double>& u, size_t i, int p, double t, double end) {
  if (p == 0) return (u[i] <= t && t < u[i + 1]) || (t == end && u[i] < end && u[i + 1] == end) ? 1.0 : 0.0;
  const auto P = static_cast<size_t>(p);
  double v = 0;
  if (u[i + P] > u[i]) v += (t - u[i]) / (u[i + P] - u[i]) * basis(u, i, p - 1, t, end);
  if (u[i + P + 1] > u[i + 1]) v += (u[i + P + 1] - t) / (u[i + P + 1] - u[i + 1]) * basis(u, i + 1, p - 1, t, end);
  return v;
}

// Points of the exact curve per piece: a prime, so that they fall between
// the points under test, several to a segment.
constexpr int kDense = 211;

// The exact curve, `perSpan` points on every piece and its end point.
std::vector<QPointF> denseCurve(const Spline& s, int perSpan) {
  const auto n = s.control.size();
  const auto p = static_cast<size_t>(s.degree);
  const std::vector<double>& u = s.knots;
  const double end = u[n];
  std::vector<QPointF> out;
  const auto at = [&](size_t k, double t) {
    QPointF sum;
    double weight = 0;
    for (size_t i = k - p; i <= k; ++i) {
      const double b = basis(u, i, s.degree, t, end) * (s.weights.empty() ? 1.0 : s.weights[i]);
      sum += s.control[i] * b;
      weight += b;
    }
    out.push_back(sum / weight);
  };
  size_t last = p;
  for (size_t k = p; k < n; ++k) {
    if (!(u[k + 1] > u[k])) continue;
    last = k;
    for (int j = 0; j < perSpan; ++j) at(k, u[k] + (u[k + 1] - u[k]) * j / perSpan);
  }
  at(last, end);
  return out;
}

double segmentDistance(const QPointF& q, const QPointF& a, const QPointF& b) {
  const QPointF ab = b - a;
  const double len2 = QPointF::dotProduct(ab, ab);
  const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(q - a, ab) / len2, 0.0, 1.0) : 0.0;
  const QPointF d = q - (a + ab * t);
  return std::hypot(d.x(), d.y());
}

// The largest distance of a point of the curve from the outline. Both run
// along the curve in order, so each point looks near where the one before
// found its segment; a look too short could only find a larger distance.
double farthestFromOutline(const std::vector<QPointF>& curve, const std::vector<QPointF>& outline) {
  if (outline.size() < 2) return std::numeric_limits<double>::infinity();
  double worst = 0;
  size_t near = 0;
  for (const QPointF& q : curve) {
    double best = std::numeric_limits<double>::infinity();
    const size_t from = near >= 8 ? near - 8 : 0;
    const size_t to = std::min(outline.size() - 1, near + 64);
    for (size_t j = from; j < to; ++j) {
      const double d = segmentDistance(q, outline[j], outline[j + 1]);
      if (d < best) {
        best = d;
        near = j;
      }
    }
    worst = std::max(worst, best);
  }
  return worst;
}

double ownExtent(const std::vector<QPointF>& control) {
  const auto [left, right] = std::minmax_element(control.begin(), control.end(),
                                                 [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
  const auto [bottom, top] = std::minmax_element(control.begin(), control.end(),
                                                 [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
  return std::max(right->x() - left->x(), top->y() - bottom->y());
}

int pieces(const Spline& s) {
  int count = 0;
  for (size_t k = static_cast<size_t>(s.degree); k < s.control.size(); ++k) count += s.knots[k + 1] > s.knots[k];
  return count;
}

// A contour that swings back and forth every 40 control points, with a
// shorter wave on top.
Spline wave(int n, double width) {
  Spline s{"wave of " + std::to_string(n), 3, clampedKnots(n, 3), {}, {}};
  for (int j = 0; j < n; ++j)
    s.control.emplace_back(width * j / (n - 1),
                           500 * std::sin(2 * M_PI * j / 40) + 250 * std::sin(2 * M_PI * j / 13));
  return s;
}

std::vector<Spline> shapes() {
  std::vector<Spline> out;
  out.push_back({"clamped cubic, uneven knots", 3, {0, 0, 0, 0, 0.1, 0.5, 0.55, 1, 1, 1, 1},
                 {{0, 0}, {100, 300}, {250, -200}, {400, 250}, {520, 0}, {650, 180}, {800, 0}}, {}});
  out.push_back({"degree 1", 1, clampedKnots(6, 1),
                 {{0, 0}, {100, 80}, {200, -40}, {260, 300}, {500, 310}, {520, 0}}, {}});
  out.push_back({"rational quadratic, heavy middle", 2, {0, 0, 0, 1, 2, 3, 3, 3},
                 {{0, 0}, {100, 200}, {200, 0}, {300, -150}, {400, 0}}, {1, 4, 1, 0.5, 1}});
  out.push_back({"rational cubic, uneven weights", 3, clampedKnots(6, 3),
                 {{0, 0}, {50, 250}, {300, 300}, {350, 0}, {600, -100}, {700, 100}}, {1, 0.3, 2, 1, 0.7, 1}});
  // Uniform knots and the first three points again at the end: a closed
  // curve without a corner.
  Spline closed{"closed cubic", 3, {}, {}, {}};
  for (int i = 0; i < 9; ++i) {
    const double a = 2 * M_PI * (i % 6) / 6;
    closed.control.emplace_back(300 * std::cos(a), 200 * std::sin(a));
  }
  for (int i = 0; i <= 12; ++i) closed.knots.push_back(i);
  out.push_back(closed);
  out.push_back({"degree 5", 5, clampedKnots(9, 5),
                 {{0, 0}, {80, 300}, {200, 310}, {260, -50}, {400, -200}, {500, 100}, {650, 400}, {700, 0}, {900, 50}},
                 {}});
  out.push_back(wave(1500, 15000));
  out.push_back({"rational quadratic, weights 8 : 1 : 0.3", 2, clampedKnots(3, 2), {{0, 0}, {100, 300}, {200, 0}},
                 {8, 1, 0.3}});
  out.push_back({"rational cubic, weights 1 : 3 : 0.3 : 1", 3, clampedKnots(4, 3),
                 {{0, 0}, {0, 300}, {300, 300}, {300, 0}}, {1, 3, 0.3, 1}});
  // One piece that turns through 180 degrees.
  out.push_back({"a single cubic piece", 3, clampedKnots(4, 3), {{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}}, {}});
  return out;
}

}  // namespace

// Joined by straight lines, the points of every kind of spline keep within
// the tolerance of the exact curve, and start and end where it does.
TEST(CadSpline, OutlineStaysWithinToleranceOfTheCurve) {
  for (const Spline& s : shapes()) {
    SCOPED_TRACE(s.name);
    const std::vector<QPointF> outline = splinePoints(s.degree, s.knots, s.control, s.weights);
    const std::vector<QPointF> curve = denseCurve(s, kDense);
    const double tolerance = ownExtent(s.control) * kSplineTolerance;
    ASSERT_GE(outline.size(), 2u);
    EXPECT_LE(farthestFromOutline(curve, outline), tolerance);
    EXPECT_LE(QLineF(outline.front(), curve.front()).length(), 1e-9 * ownExtent(s.control));
    EXPECT_LE(QLineF(outline.back(), curve.back()).length(), 1e-9 * ownExtent(s.control));
  }
}

// A quadratic whose middle points weigh cos 45 degrees is a circle: every
// point lies on it, and no chord between two of them strays further from
// it than the tolerance.
TEST(CadSpline, RationalCircleStaysOnItsCircle) {
  const double r = 1000, h = std::sqrt(0.5);
  const std::vector<QPointF> control = {{r, 0}, {r, r}, {0, r}, {-r, r}, {-r, 0}, {-r, -r}, {0, -r}, {r, -r}, {r, 0}};
  const std::vector<double> weights = {1, h, 1, h, 1, h, 1, h, 1};
  const std::vector<double> knots = {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4};
  const std::vector<QPointF> points = splinePoints(2, knots, control, weights);
  ASSERT_GE(points.size(), 5u);
  const double tolerance = 2 * r * kSplineTolerance;
  double offRadius = 0, sagitta = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    offRadius = std::max(offRadius, std::abs(std::hypot(points[i].x(), points[i].y()) - r));
    if (i == 0) continue;
    const double chord = QLineF(points[i - 1], points[i]).length();
    sagitta = std::max(sagitta, r - std::sqrt(r * r - chord * chord / 4));
  }
  EXPECT_LE(offRadius, 1e-9 * r);
  EXPECT_LE(sagitta, tolerance);
  EXPECT_EQ(points.front(), QPointF(r, 0));
  EXPECT_LT(QLineF(points.back(), QPointF(r, 0)).length(), 1e-9 * r);
}

// The points follow the curve's pieces: the same wave of 50 or of 3,200
// control points in the same box costs the same per piece, never less than
// a point per piece; a spline of degree 1 is its control polygon.
TEST(CadSpline, PointsGrowWithThePiecesNotAFixedCount) {
  struct Row {
    int n;
    int degree;
  };
  std::vector<double> perPiece;
  for (const Row& row : {Row{50, 3}, Row{200, 3}, Row{800, 3}, Row{3200, 3}, Row{300, 1}, Row{3000, 1}}) {
    Spline s = wave(row.n, 10000);
    s.degree = row.degree;
    s.knots = clampedKnots(row.n, row.degree);
    SCOPED_TRACE(std::to_string(row.n) + " control points, degree " + std::to_string(row.degree));
    const std::vector<QPointF> outline = splinePoints(s.degree, s.knots, s.control, s.weights);
    if (row.degree == 1) {
      EXPECT_EQ(outline, s.control);
      continue;
    }
    const auto spans = static_cast<size_t>(pieces(s));
    EXPECT_GE(outline.size(), spans + 1);
    perPiece.push_back(double(outline.size() - 1) / double(spans));
    if (row.n <= 800) {
      EXPECT_LE(farthestFromOutline(denseCurve(s, kDense), outline), 10000 * kSplineTolerance);
    }
  }
  ASSERT_EQ(perPiece.size(), 4u);
  for (double cost : perPiece) {
    EXPECT_GE(cost, perPiece.back() / 1.25);
    EXPECT_LE(cost, perPiece.back() * 1.25);
  }
}

// A spline is drawn as finely as the drawing it lies in needs: a small one
// in a large drawing gets few points, the same alone gets more, each within
// the tolerance of its drawing.
TEST(CadSpline, SmallSplineInALargeDrawingGetsFewPoints) {
  TestEnv env;
  const Spline hook{"hook", 3, clampedKnots(4, 3), {{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}}, {}};
  const QByteArray spline = "0\nSPLINE\n8\n0\n70\n8\n71\n3\n40\n0\n40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n40\n1\n40\n1\n"
                            "10\n0\n20\n0\n10\n0\n20\n1000\n10\n1000\n20\n1000\n10\n1000\n20\n0\n";
  const QByteArray frame = "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n100000\n21\n50000\n";
  std::vector<size_t> counts;
  for (const QByteArray& entities : {spline + frame, spline}) {
    const QByteArray file = "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
    const CadOpenResult r = readDxfDrawing(file);
    auto* drawing = dynamic_cast<DxfDrawing*>(r.document.get());
    ASSERT_TRUE(drawing) << r.error.toStdString();
    ASSERT_EQ(drawing->m_model.paths.size(), 1u);
    const QPainterPath& path = drawing->m_model.paths[0];
    std::vector<QPointF> outline;
    for (int i = 0; i < path.elementCount(); ++i) outline.emplace_back(path.elementAt(i).x, path.elementAt(i).y);
    const QSizeF box = drawing->box();
    EXPECT_LE(farthestFromOutline(denseCurve(hook, kDense), outline), std::max(box.width(), box.height()) * kSplineTolerance);
    counts.push_back(outline.size());
  }
  EXPECT_LE(counts[0], 16u);
  EXPECT_GE(counts[1], 3 * counts[0]);
}

// Damaged splines: knots that decrease, are too few or not numbers fall
// back to even knots, weights that are not positive count as 1, and none
// crashes.
TEST(CadSpline, DamagedSplinesGiveAClearResult) {
  TestEnv env;
  const QByteArray control = "10\n0\n20\n0\n10\n100\n20\n300\n10\n250\n20\n-200\n10\n400\n20\n250\n10\n500\n20\n0\n";
  const auto read = [](const QByteArray& entity) {
    const QByteArray file = "0\nSECTION\n2\nENTITIES\n0\nSPLINE\n8\n0\n" + entity + "0\nENDSEC\n0\nEOF\n";
    const CadOpenResult r = readDxfDrawing(file);
    auto* drawing = dynamic_cast<DxfDrawing*>(r.document.get());
    EXPECT_TRUE(drawing) << r.error.toStdString();
    std::vector<QPointF> points;
    if (drawing) {
      QImage image(400, 400, QImage::Format_RGB32);
      QPainter painter(&image);
      drawing->draw(painter, QRect(0, 0, 400, 400), Qt::white);
      for (const QPainterPath& path : drawing->m_model.paths)
        for (int i = 0; i < path.elementCount(); ++i) points.emplace_back(path.elementAt(i).x, path.elementAt(i).y);
    }
    return points;
  };
  const std::vector<QPointF> even = read("71\n3\n" + control);
  ASSERT_GE(even.size(), 2u);
  const struct {
    const char* name;
    QByteArray pairs;
  } fallBack[] = {
      {"knots that decrease", "40\n0\n40\n0\n40\n0\n40\n0\n40\n2\n40\n1\n40\n3\n40\n3\n40\n3\n"},
      {"too few knots", "40\n0\n40\n1\n40\n2\n"},
      {"a knot that is no number", "40\n0\n40\n0\n40\n0\n40\n0\n40\nnan\n40\n2\n40\n2\n40\n2\n40\n2\n"},
      {"all knots the same", "40\n1\n40\n1\n40\n1\n40\n1\n40\n1\n40\n1\n40\n1\n40\n1\n40\n1\n"},
      {"zero weights", "41\n0\n41\n0\n41\n0\n41\n0\n41\n0\n"},
      {"negative and infinite weights", "41\n-1\n41\ninf\n41\n-3\n41\nnan\n41\n-0.5\n"},
      {"the wrong number of weights", "41\n5\n41\n0.1\n"},
  };
  for (const auto& row : fallBack) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(read("71\n3\n" + row.pairs + control), even);
  }
  // Degrees out of range become the nearest one the points allow.
  EXPECT_EQ(read("71\n99\n" + control), read("71\n4\n" + control));
  EXPECT_EQ(read("71\n0\n" + control), read("71\n1\n" + control));
  // A control point that is no number leaves the spline out; coinciding
  // points are one point; huge coordinates give finite points or none.
  EXPECT_TRUE(read("71\n3\n10\n0\n20\nnan\n" + control).empty());
  const std::vector<QPointF> one = read("71\n3\n10\n7\n20\n7\n10\n7\n20\n7\n10\n7\n20\n7\n10\n7\n20\n7\n");
  EXPECT_FALSE(one.empty());
  for (const QPointF& p : one) EXPECT_EQ(p, QPointF(7, 7));
  for (const QPointF& p : read("71\n3\n10\n-1e308\n20\n0\n10\n1e308\n20\n1e308\n10\n1e308\n20\n-1e308\n10\n0\n20\n1\n"))
    EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()));
  // Fit points alone are drawn through.
  EXPECT_EQ(read("71\n3\n11\n0\n21\n0\n11\n50\n21\n80\n11\n100\n21\n0\n"),
            (std::vector<QPointF>{{0, 0}, {50, 80}, {100, 0}}));
}
