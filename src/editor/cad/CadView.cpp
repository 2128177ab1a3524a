/*
 * Computes where a drawing lands on the screen and keeps the zoom, pan and drag state behind it. A
 * zoom list text becomes a factor, applyZoom stores it and rescales the pan offset, and
 * cadViewRect combines both with the units per pixel. Panning and scroll dragging have separate
 * start points, and each needs its press before its move. None of these methods looks at the pan
 * tool flag: choosing between them is up to the caller.
 */
#include "editor/cad/CadView.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kScrollStep = 48;
constexpr int kScrollDeadZone = 8;
// Rectangles and offsets stay far inside int, whatever a drawing's extents.
constexpr double kCoordLimit = 1 << 28;

int clampedTrunc(double value) {
  // Converting a double outside the range of int is undefined, hence the clamp before the cast.
  // NaN is not below 0 and so gives the positive limit.
  if (!std::isfinite(value)) return value < 0 ? -static_cast<int>(kCoordLimit) : static_cast<int>(kCoordLimit);
  return static_cast<int>(std::trunc(std::clamp(value, -kCoordLimit, kCoordLimit)));
}

}  // namespace

QStringList cadScaleItems() {
  QStringList items;
  for (int percent = 10; percent <= 500; percent += 10) items << QStringLiteral("%1%").arg(percent);
  for (int percent : {600, 700, 800, 900, 1000, 1500, 2000, 3000, 4000, 5000})
    items << QStringLiteral("%1%").arg(percent);
  return items;
}

double cadZoomFromItem(const QString& item) {
  bool ok = false;
  const double percent = item.left(item.size() - 1).toDouble(&ok);
  // applyZoom ignores a factor of 0, so an unreadable text passed on to it leaves the zoom alone.
  return ok && percent > 0 ? percent / 100.0 : 0.0;
}

double cadUnitsPerPixel(CadUnits units, double screenWidthMm, int screenWidthPixels) {
  double mmPerPixel = 25.4 / 96.0;
  // A screen 600 mm and 1920 pixels wide gives 0.3125 mm a pixel.
  if (screenWidthMm > 0 && screenWidthPixels > 0) mmPerPixel = screenWidthMm / screenWidthPixels;
  return units == CadUnits::Millimetres ? mmPerPixel : mmPerPixel / 25.4;
}

QRect cadViewRect(const QPoint& panOffset, const QSizeF& box, double unitsPerPixel, double zoom) {
  const double w = box.width();
  const double h = box.height();
  // Written as negations so that NaN is refused along with zero and negative sizes.
  if (!(w > 0) || !(h > 0) || !(unitsPerPixel > 0)) return {};
  const double aspect = w / h;
  const int left = panOffset.x();
  const int top = panOffset.y();
  const int right = clampedTrunc(w / unitsPerPixel * zoom + left);
  // The height follows from the truncated width, to keep the aspect. A 100 x 50 box at 0.25 units
  // a pixel, zoom 2 and offset (10, 20) gives right 810, width 800, height 400 and bottom 420.
  const int bottom = clampedTrunc(top + std::trunc((right - left) / aspect));
  return QRect(left, top, right - left, bottom - top);
}

QRect cadFitRect(const QSize& paintBox, const QSizeF& box) {
  if (!(box.width() > 0) || !(box.height() > 0) || paintBox.isEmpty()) return {};
  const double aspect = box.width() / box.height();
  int width = paintBox.width();
  // A paint box wider than the drawing's aspect is limited by its height: 800 x 600 gives 600 x
  // 600 for aspect 1, but 800 x 400 for aspect 2.
  if (static_cast<double>(paintBox.width()) / paintBox.height() > aspect)
    width = clampedTrunc(paintBox.height() * aspect);
  const int height = clampedTrunc(width / aspect);
  return QRect(0, 0, width, height);
}

void CadViewState::applyZoom(double newZoom) {
  if (!(newZoom > 0)) return;
  // The divisor is never 0, as it starts at 1 and takes accepted zooms only. Truncation can lose a
  // pixel: an offset of 25 becomes 37 at 150 % and 24 back at 100 %.
  const double factor = newZoom / m_previousZoom;
  m_panOffset = QPoint(clampedTrunc(m_panOffset.x() * factor), clampedTrunc(m_panOffset.y() * factor));
  m_zoom = newZoom;
  m_previousZoom = newZoom;
}

void CadViewState::autoCentre() {
  m_panOffset = QPoint();
  m_panStartPoint = QPoint();
  m_panStartOffset = QPoint();
}

void CadViewState::panPress(const QPoint& mouse) {
  m_panStartPoint = mouse;
  m_panStartOffset = m_panOffset;
}

void CadViewState::panMove(const QPoint& mouse) {
  // Measured from the press, not from the last move, so rounding does not add up. A press at (100,
  // 100) with offset (30, 0) and the mouse now at (120, 90) give (50, -10).
  const QPoint moved = mouse + m_panStartOffset - m_panStartPoint;
  m_panOffset = QPoint(clampedTrunc(moved.x()), clampedTrunc(moved.y()));
}

void CadViewState::dragPress(const QPoint& mouse) {
  if (m_dragPoint == QPoint(-1, -1)) m_dragPoint = mouse;
}

QPoint CadViewState::dragMove(const QPoint& mouse) {
  if (m_dragPoint == QPoint(-1, -1)) return {};
  QPoint step;
  if (mouse.y() > m_dragPoint.y() + kScrollDeadZone) step.ry() = kScrollStep;
  if (mouse.y() < m_dragPoint.y() - kScrollDeadZone) step.ry() = -kScrollStep;
  if (mouse.x() > m_dragPoint.x() + kScrollDeadZone) step.rx() = kScrollStep;
  if (mouse.x() < m_dragPoint.x() - kScrollDeadZone) step.rx() = -kScrollStep;
  // Inside the dead zone the drag point stays, so slow movement adds up: from y 100, 108 gives no
  // step and 109 gives 48. A step on one axis restarts both.
  if (!step.isNull()) m_dragPoint = mouse;
  return step;
}
