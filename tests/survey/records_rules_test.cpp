// The rules of the RF ENERGY SCAN page without a window: the channel header
// under a press, and a record's place on an area picture drawn smaller or
// larger than its size.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "editor/map/MapCanvas.h"
#include "survey/EnergyScanRecords.h"

namespace {

TEST(ScanHeader, OnlyTheHeaderAreaOfAChannelSwitchesIt) {
  int columns[18];
  // Columns 26 apart with headers 24 wide and 32 high leave a gap of 2: channel 5 covers x 460 to
  // 483, so 459 and 484 belong to no channel.
  for (int c = 0; c < 18; ++c) columns[c] = 330 + 26 * c;
  struct Case {
    int x, y, channel;
  };
  const Case cases[] = {{columns[5], 0, 5},      {columns[5] + 23, 31, 5}, {columns[5] + 24, 10, -1},
                        {columns[5] - 1, 10, -1}, {columns[4] + 23, 10, 4}, {columns[5] + 23, 32, -1}, {columns[0], 5, 0},
                        {columns[17] + 23, 5, 17}, {columns[17] + 24, 5, -1}, {100, 5, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(ScanHeaderChannelAt(c.x, c.y, columns), c.channel) << c.x << "," << c.y;
}

TEST(ScanHeader, FirstChannelWinsWhereHeadersOverlap) {
  int columns[18] = {};
  for (int c = 0; c < 18; ++c) columns[c] = 500;  // never drawn apart
  // 510 lies in all 18 headers, and the lowest index is returned.
  EXPECT_EQ(ScanHeaderChannelAt(510, 5, columns), 0);
}

TEST(ScanPlacement, ProportionalPictureFromTheTopLeftCorner) {
  // The tighter side sets the factor: 400 / 800 by width here, 300 / 600 by height in the next
  // check. Small pictures are enlarged too.
  EXPECT_EQ(ProportionalSize(QSize(800, 600), QSize(400, 400)), QSize(400, 300));
  EXPECT_EQ(ProportionalSize(QSize(800, 600), QSize(1000, 300)), QSize(400, 300));
  EXPECT_EQ(ProportionalSize(QSize(200, 100), QSize(800, 800)), QSize(800, 400));
  EXPECT_TRUE(ProportionalSize(QSize(), QSize(400, 400)).isEmpty());
  EXPECT_DOUBLE_EQ(PictureScale(800, 400), 2.0);
  EXPECT_DOUBLE_EQ(PictureScale(200, 800), 0.25);
  // A drawn width of 0 cannot be divided by, so the scale falls back to 1.
  EXPECT_DOUBLE_EQ(PictureScale(800, 0), 1.0);
}

TEST(ScanPlacement, PressesInsideThePictureOnly) {
  QPoint p;
  ASSERT_TRUE(PictureAtPress(QPoint(200, 150), QSize(400, 300), 2.0, &p));
  EXPECT_EQ(p, QPoint(400, 300));
  // The last pixel inside the picture: 399 * 2.5 = 997.5 and 299 * 2.5 = 747.5.
  ASSERT_TRUE(PictureAtPress(QPoint(399, 299), QSize(400, 300), 2.5, &p));
  EXPECT_EQ(p, QPoint(997, 747));  // truncated
  ASSERT_TRUE(PictureAtPress(QPoint(0, 0), QSize(400, 300), 2.0, &p));
  EXPECT_EQ(p, QPoint(0, 0));
  // Width and height are exclusive, so x 400 and y 300 lie outside; the marker value shows that a
  // refused press leaves the point as it was.
  p = QPoint(-7, -7);
  EXPECT_FALSE(PictureAtPress(QPoint(400, 10), QSize(400, 300), 2.0, &p));
  EXPECT_FALSE(PictureAtPress(QPoint(10, 300), QSize(400, 300), 2.0, &p));
  EXPECT_EQ(p, QPoint(-7, -7));
}

TEST(ScanPlacement, MarkAroundTheScreenPointOfTheRecord) {
  QImage image(600, 400, QImage::Format_RGB32);
  QPainter painter(&image);
  MapCanvas canvas(painter, MapIcons());
  QVector<CanvasOp> log;
  canvas.setLog(&log);
  PaintLocationMark(canvas, 400, 300, 2.0, QStringLiteral("LOCATION"));
  ASSERT_EQ(log.size(), 2);
  EXPECT_EQ(log[0].kind, CanvasOp::Rectangle);
  // The record's point divided by the scale is (200, 150), and the corners lie 4 to either side of
  // it.
  EXPECT_EQ(log[0].rect, QRect(QPoint(196, 146), QPoint(204, 154)));
  EXPECT_EQ(log[0].penColour, QColor(0xFF, 0, 0));
  EXPECT_EQ(log[0].penWidth, 2);
  EXPECT_FALSE(log[0].brushColour.isValid());  // no fill
  EXPECT_EQ(log[1].kind, CanvasOp::Text);
  EXPECT_EQ(log[1].text, "LOCATION");
  EXPECT_EQ(log[1].rect.topLeft(), QPoint(148, 126));
  EXPECT_EQ(log[1].fontName, "Arial");
  EXPECT_EQ(log[1].fontSize, 11);
  EXPECT_EQ(log[1].fontColour, QColor(0xFF, 0, 0xFF));
  log.clear();
  // A record at -1, -1 has no place, so not even the text is drawn.
  PaintLocationMark(canvas, -1, -1, 2.0, QStringLiteral("LOCATION"));
  EXPECT_TRUE(log.isEmpty());
}

}  // namespace
