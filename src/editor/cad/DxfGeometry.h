#pragma once
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <vector>

// Curves of DXF entities as painter paths and point runs, in drawing
// coordinates (y up).

// Appends the arc from `from` to `to` that a polyline vertex's bulge asks for
// (bulge = tan(included angle / 4), positive counter-clockwise); a line when
// there is no bulge.
void bulgeArc(QPainterPath& path, const QPointF& from, const QPointF& to, double bulge);

// How far the points of a spline, joined by straight lines, may stray from
// the curve: this part of the extent the spline is drawn with (half a pixel
// when that extent fills the converter's largest picture of 4096 pixels).
constexpr double kSplineTolerance = 1.0 / 8192;

// Points along a B-spline (rational when there is a weight per control
// point); knots that do not fit the control points are replaced by a clamped
// uniform vector. Joined by straight lines, the points keep within
// `extent` * kSplineTolerance of the curve, `extent` being the larger side of
// the extents of the space the spline lies in (0: of its control points).
// Their number grows with the polynomial pieces and how much each bends, up
// to 256 per piece (fewer at high degrees, whose points cost more).
std::vector<QPointF> splinePoints(int degree, std::vector<double> knots, const std::vector<QPointF>& control,
                                  const std::vector<double>& weights, double extent = 0);

// Points along an ellipse arc: centre, end of the major axis (relative to the
// centre), minor/major ratio, parameters in radians, counter-clockwise.
std::vector<QPointF> ellipsePoints(const QPointF& centre, const QPointF& major, double ratio, double a1, double a2);

// Appends points as a connected run; the first starts a new figure when asked.
void appendPoints(QPainterPath& path, const std::vector<QPointF>& points, bool start);

// The exact bounds of a circular arc: centre, radius, start and sweep in
// degrees counter-clockwise (y up); a sweep of 360 or more is the circle.
QRectF arcBounds(const QPointF& centre, double radius, double start, double sweep);
