// The chart operations of the scan graphs, as geometry: the plot area, the
// clamping at both ends, the mirroring, and what the bar and the labelled
// segment draw.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QSize>

#include "app/MainWindowGlobals.h"
#include "editor/map/MapCanvas.h"
#include "support/TestEnv.h"
#include "app/frmHelperRadioValues.h"
#include "survey/frmHelperCharts.h"

namespace {

// The plot geometry is tested first as pure arithmetic in a table: a chart value goes through
// ChartPoint and must land on an exact pixel. The drawing tests then paint into an off-screen
// image through a MapCanvas that logs its operations, so they compare recorded rectangles, lines
// and texts instead of pixels. The value scale comes from the globals gRssiRangeLow and
// gRssiRangeHigh, either raw or converted to dBm, and the expected coordinates depend on it.
struct PointCase {
  int width, height, x, y, xMax, low, high;
  // True puts low at the top edge, false at the bottom edge: level 50 of 0..200 lies at y 160
  // downward and at y 340 upward.
  bool downward;
  QPoint pixel;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PointCase; without it a failing row would be reported as raw bytes.
void PrintTo(const PointCase& c, std::ostream* os) {
  *os << c.width << 'x' << c.height << " (" << c.x << ',' << c.y << ") of " << c.xMax << ", "
      << c.low << ".." << c.high << (c.downward ? " downward" : "");
}

class ChartPointTable : public ::testing::TestWithParam<PointCase> {};

// The plot area is 760 wide and 360 high, so x 576 of 1152 gives 120 + 380 = 500, and level 50 of
// 200 gives 90 pixels, measured from 70 downward or from 430 upward. With low at -20 and high at
// 80, level 30 is halfway and lands on 250; with the two ends swapped it lands on the top edge,
// 70.
TEST_P(ChartPointTable, MapsChartUnitsIntoThePlotArea) {
  const PointCase& c = GetParam();
  EXPECT_EQ(ChartPoint(c.width, c.height, c.x, c.y, c.xMax, c.low, c.high, c.downward),
            c.pixel);
}

// A box of 1000 x 500 plots over x 120..880 and y 70..430.
INSTANTIATE_TEST_SUITE_P(
    Geometry, ChartPointTable,
    ::testing::Values(
        PointCase{1000, 500, 0, 0, 1152, 0, 200, true, {120, 70}},
        PointCase{1000, 500, 1152, 200, 1152, 0, 200, true, {880, 430}},
        PointCase{1000, 500, 576, 100, 1152, 0, 200, true, {500, 250}},
        PointCase{1000, 500, 0, 50, 1152, 0, 200, true, {120, 160}},
        PointCase{1000, 500, 0, 50, 1152, 0, 200, false, {120, 340}},
        PointCase{1000, 500, 0, 0, 1152, 0, 200, false, {120, 430}},
        // clamped at both ends, in both directions
        PointCase{1000, 500, -10, -5, 1152, 0, 200, true, {120, 70}},
        PointCase{1000, 500, 2000, 300, 1152, 0, 200, true, {880, 430}},
        PointCase{1000, 500, -10, -5, 1152, 0, 200, false, {120, 430}},
        PointCase{1000, 500, 2000, 300, 1152, 0, 200, false, {880, 70}},
        // integer arithmetic truncates at every step
        PointCase{333, 77, 10, 30, 100, 0, 200, true, {64, 18}},
        PointCase{333, 77, 10, 30, 100, 0, 200, false, {64, 58}},
        // a scale that does not start at 0 (dB levels)
        PointCase{1000, 500, 100, 30, 100, -20, 80, true, {880, 250}},
        PointCase{1000, 500, 100, 30, 100, 80, -20, true, {880, 70}}));

class ChartDrawing : public ::testing::Test {
 protected:
  void SetUp() override { env.helper(); }
  // Runs paint on a fresh canvas and returns what it logged, in drawing order. The lambda may also
  // check the canvas state itself, since the canvas is gone when this returns.
  QVector<CanvasOp> draw(const std::function<void(MapCanvas&)>& paint) {
    QImage image(box, QImage::Format_RGB32);
    // A new QImage has undefined contents until it is filled.
    image.fill(Qt::white);
    // Declared after the image so that it is destroyed first; a painter must not outlive the
    // device it paints on.
    QPainter painter(&image);
    MapCanvas canvas(painter, MapIcons());
    QVector<CanvasOp> log;
    // Has to be set before paint runs, otherwise the operations would not reach the returned list.
    canvas.setLog(&log);
    paint(canvas);
    return log;
  }

  TestEnv env;
  const QSize box{1000, 500};
};

TEST_F(ChartDrawing, PositionUsesTheRawScale) {
  gRssiRangeLow = 0;
  gRssiRangeHigh = 200;
  EXPECT_EQ(ChartPosition(box, 576, 100, 1152, true), QPoint(500, 250));
  // The last argument false measures upward: 150 of 200 is 270 pixels, and 430 - 270 = 160.
  EXPECT_EQ(ChartPosition(box, 576, 150, 1152, false), QPoint(500, 160));
}

// The corners are passed as right-top and left-bottom: (576, 150) maps to (500, 160) and (0, 50)
// to (120, 340). The logged rectangle must still run from its top left to its bottom right.
TEST_F(ChartDrawing, BarIsAFilledRectangleWithOrderedCorners) {
  const QVector<CanvasOp> log = draw([this](MapCanvas& c) {
    c.setBrushSolid(Qt::green);
    // The logged pen is solid in spite of this dotted one, so the bar brings its own pen style.
    c.setPenStyle(Qt::DotLine);
    DrawChartBar(c, box, QPoint(576, 150), QPoint(0, 50), 1152, true, Qt::red);
    EXPECT_EQ(c.brushColour(), QColor(Qt::green));  // restored
  });
  ASSERT_EQ(log.size(), 1);
  EXPECT_EQ(log[0].kind, CanvasOp::Rectangle);
  EXPECT_EQ(log[0].rect, QRect(QPoint(120, 160), QPoint(500, 340)));
  EXPECT_EQ(log[0].brushColour, QColor(Qt::red));
  EXPECT_EQ(log[0].penColour, QColor(Qt::red));
  EXPECT_EQ(log[0].penStyle, Qt::SolidLine);
}

// Level 100 of 200 is half the height, y 250, and x 0 to 1152 spans the full plot width. The right
// edge of the text is taken as left plus width because QRect::right() is one pixel less.
TEST_F(ChartDrawing, LabelDrawsTheSegmentAndPlacesItsText) {
  const QVector<CanvasOp> log = draw([this](MapCanvas& c) {
    DrawChartLabel(c, box, QPoint(0, 100), QPoint(1152, 100), 1152, true, false, 3,
                              Qt::black, QStringLiteral("-50.0"), 8, Qt::blue, 3, false);
  });
  ASSERT_EQ(log.size(), 2);
  EXPECT_EQ(log[0].kind, CanvasOp::Line);
  EXPECT_EQ(log[0].line, QLine(120, 250, 880, 250));
  EXPECT_EQ(log[0].penWidth, 3);
  EXPECT_EQ(log[1].kind, CanvasOp::Text);
  EXPECT_EQ(log[1].text, "-50.0");
  EXPECT_EQ(log[1].fontName, "Courier New");
  EXPECT_EQ(log[1].fontColour, QColor(Qt::blue));
  // Left of the segment: its right edge 5 pixels before the start.
  EXPECT_EQ(log[1].rect.left() + log[1].rect.width(), 120 - 5);
}

TEST_F(ChartDrawing, DbScaleConvertsTheEndsOfTheRange) {
  // The cast drops the fraction toward zero; the expected line below uses the same whole numbers,
  // so the drawing must round its scale the same way.
  const int low = static_cast<int>(RssiToDbm(gRssiRangeLow, -1));
  const int high = static_cast<int>(RssiToDbm(gRssiRangeHigh, -1));
  ASSERT_LT(low, high);
  const int middle = (low + high) / 2;
  const QVector<CanvasOp> log = draw([&](MapCanvas& c) {
    DrawChartLabel(c, box, QPoint(0, middle), QPoint(100, middle), 100, false, true, 1,
                              Qt::black, QString(), 8, Qt::black, 1, false);
  });
  // The empty label leaves no text operation, only the segment.
  ASSERT_EQ(log.size(), 1);
  EXPECT_EQ(log[0].line,
            QLine(ChartPoint(1000, 500, 0, middle, 100, low, high, false),
                  ChartPoint(1000, 500, 100, middle, 100, low, high, false)));
}

}  // namespace
