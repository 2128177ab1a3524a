// The link-survey graph painted on an image of fixed size: both series in
// their colours, a gap's grey mark, the threshold lines and the frame where
// the chart scale puts them (colours and places, not glyphs).
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "app/Colours.h"
#include "app/ImageList.h"
#include "app/MainWindowGlobals.h"
#include "editor/map/MapCanvas.h"
#include "survey/LinkSurvey.h"
#include "survey/LinkSurveyGraph.h"
#include "support/TestEnv.h"
#include "app/frmHelperRadioValues.h"
#include "survey/frmHelperCharts.h"

namespace {

const QColor kMaroon(0x80, 0x00, 0x00);
const QColor kBlue(0x00, 0x00, 0xFF);
const QColor kRed(0xFF, 0x00, 0x00);
const QSize kBox(1000, 500);

class SurveyGraphPaint : public ::testing::Test {
 protected:
  void SetUp() override { env.helper(); }
  QImage paint(const SurveyGraph& graph) {
    QImage image(kBox, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    ImageList grids(24, 24);
    MapIcons icons;
    icons.grids = &grids;
    MapCanvas canvas(p, icons);
    LinkSurveyGraphView view;
    PaintLinkSurveyGraph(canvas, kBox, graph, view);
    return image;
  }
  static int att(int raw) { return static_cast<int>(RssiToDbm(raw, -1)); }
  static QPoint at(int x, int db, int xMax, bool downward) {
    return ChartPoint(kBox.width(), kBox.height(), x, db, xMax, att(gRssiRangeLow),
                                  att(gRssiRangeHigh), downward);
  }
  // Some pixel of the row between two x positions has the colour.
  static bool rowHas(const QImage& image, int y, int x1, int x2, const QColor& c) {
    for (int x = qMin(x1, x2); x <= qMax(x1, x2); ++x)
      if (image.pixelColor(x, y) == c) return true;
    return false;
  }
  static bool columnHas(const QImage& image, int x, int y1, int y2, const QColor& c) {
    for (int y = qMin(y1, y2); y <= qMax(y1, y2); ++y)
      if (image.pixelColor(x, y) == c) return true;
    return false;
  }

  TestEnv env;
};

TEST_F(SurveyGraphPaint, SeriesGapsThresholdsAndFrame) {
  SurveyGraph g;
  for (int i = 0; i < 20; ++i) g.add(100, 60);
  g.add(-1, -1);  // point 21: a gap
  for (int i = 0; i < 20; ++i) g.add(100, 60);
  const QImage image = paint(g);

  const QPoint a1 = at(2, att(100), 320, true);
  const QPoint a2 = at(10, att(100), 320, true);
  EXPECT_TRUE(rowHas(image, a1.y(), a1.x(), a2.x(), kMaroon));
  const QPoint b1 = at(2, att(60), 320, true);
  const QPoint b2 = at(10, att(60), 320, true);
  EXPECT_TRUE(rowHas(image, b1.y(), b1.x(), b2.x(), kBlue));
  EXPECT_FALSE(rowHas(image, b1.y(), b1.x(), b2.x(), kMaroon));

  // Point 21 is a gap: segments 20 and 21 are not drawn; the even one marks it.
  const QPoint gapTop = at(20, att(gRssiRangeLow), 320, true);
  const QPoint gapBottom = at(20, att(gRssiRangeHigh), 320, true);
  EXPECT_TRUE(columnHas(image, gapTop.x(), gapTop.y() + 5, gapBottom.y() - 5,
                        ColorFromInt(Look::kFace)));
  const QPoint inGap = at(21, att(100), 320, true);
  EXPECT_NE(image.pixelColor(inGap.x(), a1.y()), kMaroon);

  // The thresholds, red across the whole plot.
  for (int threshold : {188, 168, 148, 60}) {
    const QPoint left = at(0, att(threshold), 256, true);
    const QPoint right = at(255, att(threshold), 256, true);
    EXPECT_TRUE(rowHas(image, left.y(), left.x() + 300, right.x() - 5, kRed)) << threshold;
  }
  // The frame: its top and bottom lines and both sides in black.
  const QPoint bottomLeft = at(0, att(gRssiRangeLow), 256, false);
  const QPoint topRight = at(255, att(gRssiRangeHigh), 256, false);
  EXPECT_TRUE(rowHas(image, bottomLeft.y(), bottomLeft.x(), topRight.x(), Qt::black));
  EXPECT_TRUE(rowHas(image, topRight.y(), bottomLeft.x(), topRight.x(), Qt::black));
  EXPECT_TRUE(columnHas(image, bottomLeft.x(), topRight.y(), bottomLeft.y(), Qt::black));
  EXPECT_TRUE(columnHas(image, topRight.x(), topRight.y(), bottomLeft.y(), Qt::black));
  // Nothing of the series beyond the last point.
  const QPoint past = at(60, att(100), 320, true);
  EXPECT_FALSE(rowHas(image, past.y(), past.x(), past.x() + 100, kMaroon));
}

TEST_F(SurveyGraphPaint, ScrolledGraphFillsToTheRightEnd) {
  SurveyGraph g;
  for (int i = 0; i < 300; ++i) g.add(100, 60);
  ASSERT_EQ(g.count, 255);
  const QImage image = paint(g);
  const QPoint a = at(250, att(100), 320, true);
  const QPoint b = at(254, att(100), 320, true);
  EXPECT_TRUE(rowHas(image, a.y(), a.x(), b.x(), kMaroon));
}

}  // namespace
