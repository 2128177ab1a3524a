// The energy-scan graph painted on an image of fixed size for a known scan
// state: where each part lands (positions and colours, not glyphs).
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>

#include "app/ImageList.h"
#include "app/MainWindowGlobals.h"
#include "editor/map/MapCanvas.h"
#include "survey/EnergyScan.h"
#include "survey/EnergyScanGraph.h"
#include "support/TestEnv.h"
#include "app/frmHelperRadioValues.h"

namespace {

// Records what the graph painter draws and compares it with positions worked out from the plot's
// scale. The fixture feeds one scan run with a finished channel 2 and a channel 4 still being
// captured; each test then sets up a view, calls paint and searches the returned log of canvas
// operations. Colour and pen width tell the parts apart, so those pairs must stay distinct: black
// 3 for band edges, fuchsia 1 for samples, yellow 3 for averages and red 1 for thresholds.
const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kFuchsia(0xFF, 0x00, 0xFF);
const QColor kYellow(0xFF, 0xFF, 0x00);
const QColor kBlue(0x00, 0x00, 0xFF);
const QColor kRed(0xFF, 0x00, 0x00);

// A box of 1000 x 500: the plot spans x 120..880 and y 70..430; raw v is at
// y = 70 + 1.8 v; column c starts at x = 120 + 64 c x 760 / 1152.
int columnX(int units) { return 120 + units * 760 / 1152; }
// Larger raw values lie lower in the image: 150 gives 70 + 270 = 340 and 190 gives 412. Both
// helpers divide integers and drop the fraction, so columnX(128) is 120 + 84 = 204.
int levelY(int raw) { return 70 + raw * 360 / 200; }

class ScanGraph : public ::testing::Test {
 protected:
  void SetUp() override {
    env.helper();
    // Ten icons, so that the indexes 6 and 7 expected later exist in the list.
    for (int i = 0; i < 10; ++i) {
      QImage icon(24, 24, QImage::Format_RGB32);
      icon.fill(QColor(i * 20, 0, 0));
      grids.add(icon);
    }
    // Channel 2 completed (lowest 150, highest 190, average 170: POOR).
    run.selectChannel(2);
    run.channelStarted();
    run.addSample(190);
    run.addSecond();
    // 0x96 is 150, so with the earlier 190 the average is 340 / 2 = 170, between the thresholds
    // 162 and 182 passed below.
    QList<QByteArray> lines{"RSSI = 0x96"};
    run.captureTick(
        [&lines](QByteArray* l) {
          // The reader reports false once the lines are used up; takeFirst must not be called on
          // an empty list.
          if (lines.isEmpty()) return false;
          *l = lines.takeFirst();
          return true;
        },
        0, false, 162, 182);
    // Channel 4 is being captured, its first sample just in.
    run.selectChannel(4);
    run.channelStarted();
    // With a single sample the lowest, highest and average of channel 4 are all 120.
    run.addSample(120);
  }

  QVector<CanvasOp> paint(const EnergyScanGraphView& view) {
    QImage image(1000, 500, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    image.fill(Qt::white);
    QPainter painter(&image);
    MapIcons icons;
    icons.grids = &grids;
    MapCanvas canvas(painter, icons);
    QVector<CanvasOp> log;
    // The log has to be attached before painting; it is the result here, and the image is dropped.
    canvas.setLog(&log);
    PaintEnergyScanGraph(canvas, image.size(), run, view);
    return log;
  }

  // Keeps the painting order, which the tests rely on when they pick a line by its index.
  static QVector<CanvasOp> lines(const QVector<CanvasOp>& log, const QColor& colour, int width) {
    QVector<CanvasOp> found;
    for (const CanvasOp& op : log)
      if (op.kind == CanvasOp::Line && op.penColour == colour && op.penWidth == width)
        found.append(op);
    return found;
  }

  TestEnv env;
  ImageList grids{24, 24};
  EnergyScanRun run;
  // The view only points to this array, so it lives in the fixture and outlasts the paint call. It
  // starts all false, and each test switches its channels on.
  bool enabled[kScanChannels] = {};
};

TEST_F(ScanGraph, BandEdgesSamplesAndAverageOfEachChannel) {
  std::fill(std::begin(enabled), std::end(enabled), true);
  EnergyScanGraphView view;
  view.capturing = 4;
  view.enabled = enabled;
  const QVector<CanvasOp> log = paint(view);

  QVector<CanvasOp> bands;
  for (const CanvasOp& op : log)
    if (op.kind == CanvasOp::Rectangle) bands.append(op);
  // All channels are enabled, yet only those with samples get a band.
  ASSERT_EQ(bands.size(), 2);  // channels 2 and 4
  EXPECT_EQ(bands[0].brushColour, kSilver);
  // Built from two corner points, both of which belong to the rectangle: (204, 340) and (246,
  // 412).
  EXPECT_EQ(bands[0].rect, QRect(QPoint(columnX(128), levelY(150)), QPoint(columnX(192), levelY(190))));

  const QVector<CanvasOp> edges = lines(log, Qt::black, 3);
  // Two edges for each band, the lowest value before the highest.
  ASSERT_EQ(edges.size(), 4);
  EXPECT_EQ(edges[0].line, QLine(columnX(128), levelY(150), columnX(192), levelY(150)));
  EXPECT_EQ(edges[1].line, QLine(columnX(128), levelY(190), columnX(192), levelY(190)));

  // 63 segments per sampled window; channel 2's restart emptied nothing after it.
  const QVector<CanvasOp> samples = lines(log, kFuchsia, 1);
  // A window has 64 points and so 63 segments; channel 4 draws as many with its one sample.
  ASSERT_EQ(samples.size(), 2 * 63);
  EXPECT_EQ(samples[0].line.p1(), QPoint(columnX(128), levelY(190)));
  // The first sample, 190, fills the window up to its last point and the newest, 150, sits at the
  // right end, so only the last segment slopes.
  EXPECT_EQ(samples[62].line, QLine(columnX(128 + 62), levelY(190), columnX(128 + 63), levelY(150)));

  const QVector<CanvasOp> averages = lines(log, kYellow, 3);
  ASSERT_EQ(averages.size(), 2);
  EXPECT_EQ(averages[0].line, QLine(columnX(128), levelY(170), columnX(192), levelY(170)));
  EXPECT_EQ(averages[1].line.y1(), levelY(120));
}

TEST_F(ScanGraph, FrameLabelsIconsAndThresholds) {
  std::fill(std::begin(enabled), std::end(enabled), true);
  // One channel is off, to show that its icon disappears while the frame stays complete.
  enabled[5] = false;
  EnergyScanGraphView view;
  view.capturing = 4;
  view.enabled = enabled;
  view.poorThreshold = 162;
  view.marginalThreshold = 182;
  const QVector<CanvasOp> log = paint(view);

  int verticals = 0;
  for (const CanvasOp& op : log)
    if (op.kind == CanvasOp::Line && op.penStyle == Qt::DotLine && op.penColour == QColor(Qt::black) &&
        op.line.x1() == op.line.x2() && op.line.y1() == levelY(0) && op.line.y2() == levelY(200))
      ++verticals;
  // The 18 columns of 64 units have 19 borders, counting both ends.
  EXPECT_EQ(verticals, 19);

  QStringList texts;
  for (const CanvasOp& op : log)
    if (op.kind == CanvasOp::Text) texts.append(op.text);
  EXPECT_TRUE(texts.contains(gRssiCaption));
  EXPECT_TRUE(texts.contains(QString::fromLatin1(RssiText(0))));
  EXPECT_TRUE(texts.contains(QString::fromLatin1(RssiText(200))));

  for (const CanvasOp& op : log) {
    // Channel labels are the texts that start with '#'; the number after it decides the colour,
    // fuchsia for channel 4, which is being captured.
    if (op.kind != CanvasOp::Text || !op.text.startsWith('#')) continue;
    const int c = op.text.mid(1).toInt();
    EXPECT_EQ(op.fontColour, c == 4 ? kFuchsia : kBlue) << op.text.toStdString();
    EXPECT_EQ(op.fontSize, 8);
    EXPECT_GT(op.rect.top(), levelY(200));
  }

  QVector<CanvasOp> icons;
  for (const CanvasOp& op : log)
    if (op.kind == CanvasOp::Image) icons.append(op);
  ASSERT_EQ(icons.size(), 17);  // every channel but the switched-off 5
  // The centre of column 2 is at 160 units: 120 + 105 = 225. An icon is 24 wide, so its left side
  // is at 213.
  const int middle2 = columnX(2 * 64 + 32);
  // Found by position, so the order in which the icons are painted does not matter.
  const auto icon2 = std::find_if(icons.begin(), icons.end(),
                                  [&](const CanvasOp& op) { return op.rect.left() == middle2 - 12; });
  ASSERT_NE(icon2, icons.end());
  EXPECT_EQ(icon2->index, 7);  // POOR
  EXPECT_EQ(icon2->rect.top(), levelY(200) + 20);
  for (const CanvasOp& op : icons)
    if (op.rect.left() != middle2 - 12) {
      // This includes channel 4: a channel still being captured has no class of its own yet.
      EXPECT_EQ(op.index, 6);  // not classified yet
    }
  EXPECT_TRUE(std::none_of(icons.begin(), icons.end(), [](const CanvasOp& op) {
    return op.rect.left() == columnX(5 * 64 + 32) - 12;
  }));

  const QVector<CanvasOp> thresholds = lines(log, kRed, 1);
  ASSERT_EQ(thresholds.size(), 2);
  // The marginal line is painted before the poor one. Both run the full width from x 120 to 880,
  // at y = 70 + 327 = 397 for 182 and 70 + 291 = 361 for 162.
  EXPECT_EQ(thresholds[0].line, QLine(columnX(0), levelY(182), columnX(1152), levelY(182)));
  EXPECT_EQ(thresholds[1].line, QLine(columnX(0), levelY(162), columnX(1152), levelY(162)));
  EXPECT_EQ(thresholds[0].penStyle, Qt::DotLine);
}

}  // namespace
