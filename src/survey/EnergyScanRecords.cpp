/*
 * Converts between scan grid or screen positions and the data behind them, and draws a record's
 * mark. ProportionalSize gives the drawn size, PictureScale turns its width into a factor,
 * PictureAtPress multiplies by that factor to store a location, and PaintLocationMark divides by
 * it to draw the location again. With a 1000-pixel picture drawn 500 wide the factor is 2: a press
 * at 30 is stored as 60 and marked at 30.
 */
#include "survey/EnergyScanRecords.h"

#include <QColor>

#include "editor/map/MapCanvas.h"

namespace {

constexpr int kHeaderWidth = 23;
constexpr int kHeaderHeight = 32;
constexpr int kMarkHalf = 4;
constexpr int kCaptionLeft = 52;
constexpr int kCaptionAbove = 24;
constexpr int kCaptionFontSize = 11;

}  // namespace

int ScanHeaderChannelAt(int x, int y, const int columnX[18]) {
  if (y >= kHeaderHeight) return -1;
  // Both edges count as inside, and where columns overlap the lowest channel wins.
  for (int c = 0; c < 18; ++c)
    if (x >= columnX[c] && x <= columnX[c] + kHeaderWidth) return c;
  return -1;
}

QSize ProportionalSize(const QSize& picture, const QSize& box) {
  if (picture.isEmpty() || box.isEmpty()) return {};
  return picture.scaled(box, Qt::KeepAspectRatio);
}

double PictureScale(int pictureWidth, int drawnWidth) {
  // An undrawn picture gets the neutral factor 1.0 instead of a division by zero.
  return drawnWidth > 0 ? double(pictureWidth) / drawnWidth : 1.0;
}

bool PictureAtPress(const QPoint& press, const QSize& drawn, double scale, QPoint* picture) {
  if (press.x() < 0 || press.y() < 0 || press.x() >= drawn.width() || press.y() >= drawn.height())
    return false;
  *picture = QPoint(static_cast<int>(press.x() * scale), static_cast<int>(press.y() * scale));
  return true;
}

void PaintLocationMark(MapCanvas& canvas, int x, int y, double scale, const QString& caption) {
  if (x == -1 || scale <= 0) return;
  const int sx = static_cast<int>(x / scale);
  const int sy = static_cast<int>(y / scale);
  canvas.setPen(QColor(0xFF, 0, 0), 2);
  canvas.setBrushClear();
  canvas.rectangle(sx - kMarkHalf, sy - kMarkHalf, sx + kMarkHalf, sy + kMarkHalf);
  canvas.setFontName(QStringLiteral("Arial"));
  canvas.setFontSize(kCaptionFontSize);
  canvas.setFontStyle(false, false, false);
  canvas.setFontColour(QColor(0xFF, 0, 0xFF));
  canvas.textOut(sx - kCaptionLeft, sy - kCaptionAbove, caption);
}
