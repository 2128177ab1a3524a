/*
 * Paints the state of an energy scan as a chart with one column per channel and the raw level
 * running downward. The channels' measurements go first, then the dotted grid, captions, channel
 * numbers and class icons, and the thresholds last, so that later parts lie over earlier ones.
 * GraphPainter holds the canvas and box and passes the fixed chart settings to the drawing
 * helpers. The scan is only read; the canvas's pen and brush settings are changed.
 */
#include "survey/EnergyScanGraph.h"

#include <QColor>
#include <QPoint>

#include "app/MainWindowGlobals.h"
#include "app/frmHelperU.h"
#include "editor/map/MapCanvas.h"
#include "survey/EnergyScan.h"
#include "app/frmHelperRadioValues.h"
#include "survey/frmHelperCharts.h"

namespace {

// Raw 0 at the top: the chart's y runs downward.
constexpr bool kDownward = true;
const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kFuchsia(0xFF, 0x00, 0xFF);
const QColor kYellow(0xFF, 0xFF, 0x00);
const QColor kBlue(0x00, 0x00, 0xFF);
const QColor kRed(0xFF, 0x00, 0x00);
constexpr int kClassIconBase = 6;  // grid icons 6..9: UNKNOWN, POOR, MARGINAL, GOOD
constexpr int kIconLeft = 12;
constexpr int kIconBelow = 20;

// Takes chart units, x across the columns and y as raw level, and leaves the conversion to canvas
// positions to the chart helpers. It keeps a reference to the canvas, so it must not outlive it.
class GraphPainter {
 public:
  GraphPainter(MapCanvas& canvas, const QSize& box) : m_canvas(canvas), m_box(box) {}

  void segment(int x1, int y1, int x2, int y2, int width, const QColor& colour,
               const QString& text = QString(), int position = 1,
               const QColor& textColour = Qt::black) {
    DrawChartLabel(m_canvas, m_box, QPoint(x1, y1), QPoint(x2, y2), kScanChartWidth,
                              kDownward, false, width, colour, text, kScanLabelFontSize,
                              textColour, position, false);
  }
  void band(int left, int low, int high) {
    DrawChartBar(m_canvas, m_box, QPoint(left, low),
                            QPoint(left + kScanColumnWidth, high), kScanChartWidth, kDownward,
                            kSilver);
  }
  QPoint at(int x, int y) const {
    return ChartPosition(m_box, x, y, kScanChartWidth, kDownward);
  }
  MapCanvas& canvas() { return m_canvas; }

 private:
  MapCanvas& m_canvas;
  QSize m_box;
};

void paintChannel(GraphPainter& g, const EnergyScanChannel& ch, int c) {
  const int left = kScanColumnWidth * c;
  const int right = left + kScanColumnWidth;
  MapCanvas& canvas = g.canvas();
  canvas.setPenStyle(Qt::SolidLine);
  // Without samples the upper bound is still -1, which is no level to draw.
  if (ch.hasSamples()) {
    g.band(left, ch.bandLow, ch.bandHigh);
    g.segment(left, ch.bandLow, right, ch.bandLow, 3, Qt::black);
    g.segment(left, ch.bandHigh, right, ch.bandHigh, 3, Qt::black);
  }
  // Each step joins two neighbours, so 64 samples give at most 63 segments, one chart unit wide
  // each. A cleared window has -1 in its first two places and draws nothing.
  for (int j = 0; j < kScanWindowSize - 1 && ch.window[j] != -1 && ch.window[j + 1] != -1; ++j)
    g.segment(left + j, ch.window[j], left + j + 1, ch.window[j + 1], 1, kFuchsia);
  // Drawn after the band and the sample trace so that the average stays visible over them.
  if (ch.hasAverage()) {
    const int average = ch.average();
    g.segment(left, average, right, average, 3, kYellow);
  }
}

}  // namespace

void PaintEnergyScanGraph(MapCanvas& canvas, const QSize& box, const EnergyScanRun& run,
                          const EnergyScanGraphView& view) {
  if (!frmHelper) return;
  GraphPainter g(canvas, box);
  canvas.setBrushClear();
  for (int c = 0; c < kScanChannels; ++c) paintChannel(g, run.channel(c), c);

  const int low = gRssiRangeLow;
  const int high = gRssiRangeHigh;
  canvas.setPenStyle(Qt::DotLine);
  canvas.setBrushClear();
  // One line more than there are channels: 18 columns need 19 lines, the last closing the right
  // edge.
  for (int c = 0; c <= kScanChannels; ++c)
    g.segment(kScanColumnWidth * c, low, kScanColumnWidth * c, high, 1, Qt::black);
  for (int level : {low, high})
    g.segment(0, level, kScanChartWidth, level, 1, Qt::black,
              QString::fromLatin1(RssiText(level)), 3);
  // Both ends are the same point, so the call serves to place the caption; the channel numbers
  // below are placed the same way.
  g.segment(0, low, 0, low, 1, Qt::black, gRssiCaption, 1);
  for (int c = 0; c < kScanChannels; ++c) {
    const int middle = kScanColumnWidth * c + kScanColumnWidth / 2;
    g.segment(middle, high, middle, high, 1, Qt::black, QStringLiteral("#%1").arg(c), 2,
              c == view.capturing ? kFuchsia : kBlue);
    // A null list means that no channel is left out. A disabled channel keeps its number but gets
    // no icon.
    if (view.enabled && !view.enabled[c]) continue;
    const int cls = run.channel(c).cls;
    // The icon is placed in canvas coordinates, so its offsets from this point do not scale with
    // the chart.
    const QPoint label = g.at(middle, high);
    // An unclassified channel has -1, which is raised to 0 and gives icon 6; class 2 gives icon 8.
    canvas.drawIcon(canvas.icons().grids, kClassIconBase + qMax(0, cls), label.x() - kIconLeft,
                    label.y() + kIconBelow);
  }
  for (int threshold : {view.marginalThreshold, view.poorThreshold})
    g.segment(0, threshold, kScanChartWidth, threshold, 1, kRed,
              QString::fromLatin1(RssiText(threshold)), 3, kRed);
  // Leaves the canvas with a solid pen, so that later drawing does not come out dotted.
  canvas.setPenStyle(Qt::SolidLine);
}
