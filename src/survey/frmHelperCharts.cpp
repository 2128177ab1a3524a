// The RSSI charts of the scan graphs: chart units to paint-box pixels, bars
// and labelled segments. The energy-scan graph and the link-scan graph share
// them.
#include <QPoint>
#include <QSize>

#include "app/MainWindowGlobals.h"
#include "editor/map/MapCanvas.h"
#include "app/frmHelperRadioValues.h"
#include "editor/map/frmHelperMapDraw.h"
#include "survey/frmHelperCharts.h"

namespace {

// The plot area in percent of the paint box.
constexpr int kLeftPercent = 12;
constexpr int kRightPercent = 88;
constexpr int kTopPercent = 14;
constexpr int kBottomPercent = 86;

}  // namespace

// Scales both values into the plot area with integer arithmetic. In a box 200 wide the plot runs
// from 24 to 176, so x = 50 of 100 gives 24 + 50 * 152 / 100 = 100. In a box 100 high with a range
// of 0 to 100, y = 25 gives 14 + 18 = 32, which is mirrored to 68 unless downward.
QPoint ChartPoint(int width, int height, int x, int y, int xMax, int low, int high,
                              bool downward) {
  const int x0 = width * kLeftPercent / 100;
  const int x1 = width * kRightPercent / 100;
  const int y0 = height * kTopPercent / 100;
  const int y1 = height * kBottomPercent / 100;
  int px = x0;
  // The product is formed in 64 bits so that large values cannot overflow. With xMax at 0 or less
  // the point stays on the left edge, which also avoids a division by zero.
  if (xMax > 0) px = x0 + static_cast<int>(qint64(qMax(0, x)) * (x1 - x0) / xMax);
  px = qMin(px, x1);
  int py = y0;
  const int span = qAbs(high - low);
  if (span > 0) py = y0 + static_cast<int>(qint64(qMax(0, y - low)) * qAbs(y1 - y0) / span);
  py = qMin(py, y1);
  // Mirrored after clamping, so the result still lies between y0 and y1.
  if (!downward) py = y1 + y0 - py;
  return {px, py};
}

QPoint ChartPosition(const QSize& box, int x, int y, int xMax, bool downward) {
  return ChartPoint(box.width(), box.height(), x, y, xMax, gRssiRangeLow, gRssiRangeHigh,
                    downward);
}

void DrawChartBar(MapCanvas& canvas, const QSize& box, const QPoint& from,
                              const QPoint& to, int xMax, bool downward,
                              const QColor& colour) {
  const QPoint a = ChartPosition(box, from.x(), from.y(), xMax, downward);
  const QPoint b = ChartPosition(box, to.x(), to.y(), xMax, downward);
  const QColor brush = canvas.brushColour();
  const bool solid = canvas.brushSolid();
  canvas.setPenStyle(Qt::SolidLine);
  canvas.setPenColour(colour);
  canvas.setBrushSolid(colour);
  // The corners are sorted because the points may come in any order and the y axis may be
  // mirrored.
  canvas.rectangle(qMin(a.x(), b.x()), qMin(a.y(), b.y()), qMax(a.x(), b.x()),
                   qMax(a.y(), b.y()));
  // The colour is put back first and the brush cleared last, so a brush that was clear ends up
  // clear again. The pen keeps the bar's colour and solid style.
  canvas.setBrushSolid(brush);
  if (!solid) canvas.setBrushClear();
}

void DrawChartLabel(MapCanvas& canvas, const QSize& box, const QPoint& from,
                                const QPoint& to, int xMax, bool downward, bool dbScale,
                                int penWidth, const QColor& penColour, const QString& text,
                                int fontSize, const QColor& fontColour, int position,
                                bool shift) {
  int low = gRssiRangeLow;
  int high = gRssiRangeHigh;
  // With dbScale the y values of both points must be levels in dBm too. The converted limits lose
  // their fraction, so -50.7 becomes -50.
  if (dbScale) {
    low = static_cast<int>(RssiToDbm(gRssiRangeLow, -1));
    high = static_cast<int>(RssiToDbm(gRssiRangeHigh, -1));
  }
  const int w = box.width();
  const int h = box.height();
  const QPoint a = ChartPoint(w, h, from.x(), from.y(), xMax, low, high, downward);
  const QPoint b = ChartPoint(w, h, to.x(), to.y(), xMax, low, high, downward);
  DrawTextLabel(canvas, a.x(), a.y(), b.x(), b.y(), penColour, penWidth, text, position,
                fontColour, fontSize, shift);
}
