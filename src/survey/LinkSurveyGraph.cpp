/*
 * Paints a survey's level history by turning raw levels into attenuations and handing each stroke
 * and text to DrawChartLabel through one small painter. The two series are drawn first, then the
 * thresholds, then the frame with its texts, so later parts lie over earlier ones. Each series is
 * converted with its own transmit power, while the scale and the thresholds use the default level,
 * -1.
 */
#include "survey/LinkSurveyGraph.h"

#include <QColor>
#include <QPoint>

#include "app/Colours.h"
#include "app/MainWindowGlobals.h"
#include "app/frmHelperU.h"
#include "editor/map/MapCanvas.h"
#include "survey/LinkSurvey.h"
#include "app/frmHelperRadioValues.h"
#include "survey/frmHelperCharts.h"

namespace {

constexpr int kSeriesWidth = 320;  // the series fill four fifths of the plot
constexpr int kFrameWidth = 256;
constexpr int kFontSize = 8;
const QColor kMaroon(0x80, 0x00, 0x00);
const QColor kBlue(0x00, 0x00, 0xFF);
const QColor kRed(0xFF, 0x00, 0x00);

class SurveyPainter {
 public:
  SurveyPainter(MapCanvas& canvas, const QSize& box) : m_canvas(canvas), m_box(box) {}
  void label(int x1, int y1, int x2, int y2, int xMax, bool downward, const QColor& pen,
             const QColor& font, const QString& text, int position, bool shift = false) {
    DrawChartLabel(m_canvas, m_box, QPoint(x1, y1), QPoint(x2, y2), xMax, downward,
                              true, 1, pen, text, kFontSize, font, position, shift);
  }

 private:
  // Held by reference, so the painter must not outlive the canvas; it is made anew for each paint.
  MapCanvas& m_canvas;
  QSize m_box;
};

// Positions are whole dB, with the fraction cut off.
int attenuation(int raw, double power) { return static_cast<int>(RssiToDbm(raw, power)); }

QString levelText(int raw, double power) {
  return QString::fromLatin1(RssiDbmText(raw, power));
}

void paintSeries(SurveyPainter& p, const int* levels, int count, double power,
                 const QColor& colour, bool shift, int low, int high) {
  const QColor face = ColorFromInt(Look::kFace);
  // Points start at index 1, as SurveyGraph::add fills them, so a history of fewer than two points
  // draws nothing.
  for (int r = 1; r < count; ++r) {
    const int next = r + 1;
    // The text goes on the segment that ends at the newest point, so each series is labelled once.
    const QString text = next == count ? levelText(levels[next], power) : QString();
    // A gap at either end breaks the curve. With a gap at point 6, segments 5 and 6 are both left
    // out, and a full-height stroke in the face colour is drawn at the even position 6.
    if (levels[r] == -1 || levels[next] == -1) {
      if (r % 2 == 0) p.label(r, low, r, high, kSeriesWidth, true, face, Qt::black, text, 4, shift);
      continue;
    }
    p.label(r, attenuation(levels[r], power), next, attenuation(levels[next], power),
            kSeriesWidth, true, colour, colour, text, 4, shift);
  }
}

}  // namespace

void PaintLinkSurveyGraph(MapCanvas& canvas, const QSize& box, const SurveyGraph& graph,
                          const LinkSurveyGraphView& view) {
  SurveyPainter p(canvas, box);
  canvas.setPenStyle(Qt::DotLine);
  canvas.setBrushClear();
  const int low = attenuation(gRssiRangeLow, -1);
  const int high = attenuation(gRssiRangeHigh, -1);
  paintSeries(p, graph.a.data(), graph.count, view.power1, kMaroon, false, low, high);
  paintSeries(p, graph.b.data(), graph.count, view.power2, kBlue, true, low, high);
  for (int threshold : view.thresholds) {
    if (threshold == -1) continue;
    const int t = attenuation(threshold, -1);
    p.label(0, t, 255, t, kFrameWidth, true, kRed, Qt::black, levelText(threshold, -1), 3);
  }
  const QColor black(Qt::black);
  p.label(0, low, 255, low, kFrameWidth, false, black, black, QString(), 2);
  p.label(255, low, 255, low, kFrameWidth, false, black, black,
          Translate(QStringLiteral("samples")), 2);
  // Where both ends coincide, the label is there for its text rather than for a line.
  p.label(0, low, 0, low, kFrameWidth, true, black, black, levelText(gRssiRangeLow, -1), 3);
  p.label(0, low, 0, high, kFrameWidth, false, black, black, QString(), 2);
  p.label(0, high, 255, high, kFrameWidth, false, black, black, QString(), 2);
  p.label(0, high, 0, high, kFrameWidth, true, black, black, levelText(gRssiRangeHigh, -1), 3);
  p.label(255, low, 255, high, kFrameWidth, false, black, black, QString(), 2);
  p.label(0, high, 0, high, kFrameWidth, false, black, black,
          Translate(QStringLiteral("Att.")) + QStringLiteral(" (dB)"), 1);
  // Restores the solid style so that later drawing on this canvas does not come out dotted.
  canvas.setPenStyle(Qt::SolidLine);
}
