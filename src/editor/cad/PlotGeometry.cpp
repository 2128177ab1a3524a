/*
 * Breaks plotted geometry into what gets drawn: a line is trimmed to a window, an arc becomes a
 * bounded number of chords, and a line is cut into dashes. The functions do not call each other
 * and keep no state. The place in the dash pattern belongs to the caller, who passes it from line
 * to line.
 */
#include "editor/cad/PlotGeometry.h"

#include <algorithm>
#include <cmath>

bool clipLine(const QRectF& w, QLineF* line) {
  const double x0 = line->x1(), y0 = line->y1();
  const double dx = line->dx(), dy = line->dy();
  double t0 = 0, t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - w.left(), w.right() - x0, y0 - w.top(), w.bottom() - y0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;  // parallel to this edge and outside it
      continue;
    }
    const double t = q[i] / p[i];
    // Negative p is an entry and raises t0, positive p an exit and lowers t1. From x = -5 to 15 in
    // a window 0 .. 10, t runs from 0.25 to 0.75.
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  *line = QLineF(x0 + t0 * dx, y0 + t0 * dy, x0 + t1 * dx, y0 + t1 * dy);
  return true;
}

int arcSteps(double sweep, double chordDegrees, int maxSteps) {
  const double chord = std::isfinite(chordDegrees) ? std::clamp(std::abs(chordDegrees), 0.5, 180.0) : 5.0;
  const double turn = std::isfinite(sweep) ? std::abs(sweep) : 0.0;
  return std::clamp(static_cast<int>(std::ceil(turn / chord)), 1, maxSteps);
}

bool dashLine(const QLineF& line, const std::vector<double>& pattern, double* phase,
              const std::function<void(const QPointF&, const QPointF&)>& draw, double maxPieces) {
  double total = 0;
  for (double piece : pattern) {
    if (!(piece >= 0) || !std::isfinite(piece)) return false;
    total += piece;
  }
  const double length = line.length();
  if (pattern.empty() || !(total > 0) || !std::isfinite(length) ||
      length / total * static_cast<double>(pattern.size()) > maxPieces)
    return false;
  // Each step ends at the next boundary of the pattern, and is never shorter
  // than the numbers' precision, so the walk ends after the pieces counted.
  const double least = std::max(total, length) * 1e-12;
  double done = 0;
  while (done < length) {
    // With pattern {3, 1}, phase 2 and length 5, this draws 0 .. 1, skips 1 .. 2, draws 2 .. 5 and
    // leaves phase at 3.
    const double at = std::fmod(*phase, total);
    size_t k = 0;
    double pieceStart = 0;
    while (k + 1 < pattern.size() && pieceStart + pattern[k] <= at) pieceStart += pattern[k++];
    const double step = std::max(std::min(pieceStart + pattern[k] - at, length - done), least);
    if (k % 2 == 0) draw(line.pointAt(done / length), line.pointAt(std::min(done + step, length) / length));
    done += step;
    *phase = std::fmod(at + step, total);
  }
  return true;
}
