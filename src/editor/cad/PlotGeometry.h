#pragma once
#include <QLineF>
#include <QRectF>

// Geometry shared by the plot and metafile readers.

// Clips a line to a rectangle (Liang-Barsky); false when nothing of it lies
// inside. The line keeps its direction.
bool clipLine(const QRectF& window, QLineF* line);

// Straight pieces for an arc of `sweep` degrees when each piece may turn by
// `chordDegrees` (the plotters' chord angle, held to 0.5 .. 180): at least
// one, at most `maxSteps`.
int arcSteps(double sweep, double chordDegrees, int maxSteps);

#include <functional>
#include <vector>

// Cuts a line into the dashes of a pattern: `pattern` holds lengths drawn and
// left out in turn (the first drawn), in the line's units; `phase` carries
// the place in the pattern from one line to the next. Calls `draw` for every
// drawn piece. False, with nothing drawn, when the pattern is empty or would
// cut the line into more than `maxPieces` pieces (the caller draws it whole).
bool dashLine(const QLineF& line, const std::vector<double>& pattern, double* phase,
              const std::function<void(const QPointF&, const QPointF&)>& draw, double maxPieces = 100000);
