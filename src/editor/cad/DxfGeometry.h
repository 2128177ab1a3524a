#pragma once
#include <QByteArray>
#include <QPainterPath>
#include <QPointF>
#include <QString>

#include <vector>

// Curves of DXF entities as painter paths and point runs, in drawing
// coordinates (y up).

// Appends the arc from `from` to `to` that a polyline vertex's bulge asks for
// (bulge = tan(included angle / 4), positive counter-clockwise); a line when
// there is no bulge.
void bulgeArc(QPainterPath& path, const QPointF& from, const QPointF& to, double bulge);

// Points along a B-spline (rational when there is a weight per control
// point); knots that do not fit the control points are replaced by a clamped
// uniform vector.
std::vector<QPointF> splinePoints(int degree, std::vector<double> knots, const std::vector<QPointF>& control,
                                  const std::vector<double>& weights);

// Points along an ellipse arc: centre, end of the major axis (relative to the
// centre), minor/major ratio, parameters in radians, counter-clockwise.
std::vector<QPointF> ellipsePoints(const QPointF& centre, const QPointF& major, double ratio, double a1, double a2);

// Appends points as a connected run; the first starts a new figure when asked.
void appendPoints(QPainterPath& path, const std::vector<QPointF>& points, bool start);

// The check every DXF file passes before dxflib reads it: pairs of a
// whole-number group code and a value, from "SECTION" to "EOF". dxflib
// reserves memory for the counts a file states; counts that promise more
// items than the file has left are cut down to what is left. Returns the
// bytes to read, or sets *error. `dimensionBlocks` receives, in file order,
// the name of the block that holds each dimension's graphics ("" for a
// dimension without one): dxflib does not pass that name on.
QByteArray checkDxfPairs(const QByteArray& bytes, QString* error, std::vector<QByteArray>* dimensionBlocks = nullptr);
