// The rules of the LINKS QUALITY page without a window: a design device's
// link text and the walls-correction notes, which record a link matches, the
// typed attenuation through the radio value conversions, the export's
// choices and progress, the orientation lines and marks the record editor
// draws, and its drag panning.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "app/MainWindowGlobals.h"
#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "editor/map/MapCanvas.h"
#include "survey/LinkSurveyPaint.h"
#include "survey/LinkSurveyRecords.h"
#include "support/TestEnv.h"
#include "app/frmHelperFormat.h"
#include "app/frmHelperRadioValues.h"
#include "project/frmHelperChannelLists.h"

namespace {

// Each test gets a fresh TestEnv. The device tables are globals, so the text and paint functions
// read what device() writes without being handed it.
class LinkSurveyRules : public ::testing::Test {
 protected:
  void SetUp() override { m_env.helper(); }
  void device(int i, int type, int x, int y, int address, const QString& location,
              int orientation = 0) {
    gDevType[i] = type;
    gDevX[i] = x;
    gDevY[i] = y;
    gDevAddress[i] = address;
    gDevLocation[i] = location;
    gDevOrientation[i] = orientation;
    gDeviceCount = std::max(gDeviceCount, i + 1);
  }
  TestEnv m_env;
};

// A grid row of a record: id, the two points and the channel.
QStringList row(const QString& id, int x1, int y1, int x2, int y2, int channel, int quality = 0) {
  QStringList r;
  // The 16 cells must exist before the assignments below, because operator[] on a list does not
  // extend it; cells not set stay empty.
  for (int c = 0; c < 16; ++c) r << QString();
  r[0] = QStringLiteral("1");
  r[4] = QString::number(quality);
  r[6] = id;
  r[8] = QString::number(x1);
  r[9] = QString::number(y1);
  r[10] = QString::number(x2);
  r[11] = QString::number(y2);
  r[12] = QString::number(channel);
  return r;
}

TEST_F(LinkSurveyRules, LinkTextsAndWallsCorrectionNotes) {
  device(0, kTypeGateway, 10, 10, 0, QStringLiteral("Entrance"));
  device(1, kTypePhoto, 20, 20, 12, QStringLiteral("  "));
  // The label takes the one-based number, so index 0 gives AddressLabel(1), while "add:" shows the
  // device's own address.
  EXPECT_EQ(DeviceLinkText(0),
            "Entrance (device #" + AddressLabel(1) + " add:0)");
  // No location: the text starts at the bracket.
  EXPECT_EQ(DeviceLinkText(1), "(device #" + AddressLabel(2) + " add:12)");
  // Slot 2 is the first one past the two filled above; it gives an empty text, not an empty
  // bracket.
  EXPECT_EQ(DeviceLinkText(2), QString());
  EXPECT_EQ(WallsCorrectionNote(-3), "Walls correction: -3 dB");
  EXPECT_EQ(WallsCorrectionNote(0), "Walls correction: 0 dB");
}

TEST_F(LinkSurveyRules, RecordsMatchInEitherOrientationOnTheChannelsOfTheConfiguration) {
  const int backups = ParseChannelList(QStringLiteral("7;9"));
  const QPoint a(100, 50), b(300, 80);
  struct Case {
    const char* what;
    QList<QStringList> rows;
    int match;
  };
  // The expected match is an index into all rows, skipped ones included: the row without id fits
  // on channel 5 but is passed over, so the answer is 1. In "first of two" the earlier row wins
  // although it is on a backup channel and the later one on the main channel 5.
  const Case cases[] = {
      {"same orientation", {row("4", 100, 50, 300, 80, 5)}, 0},
      {"swapped", {row("4", 300, 80, 100, 50, 5)}, 0},
      {"backup channel", {row("4", 100, 50, 300, 80, 9)}, 0},
      {"other channel", {row("4", 100, 50, 300, 80, 6)}, -1},
      {"one point differs", {row("4", 100, 51, 300, 80, 5)}, -1},
      {"both on A", {row("4", 100, 50, 100, 50, 5)}, -1},
      {"row without id skipped", {row("", 100, 50, 300, 80, 5), row("8", 300, 80, 100, 50, 7)}, 1},
      {"first of two", {row("3", 100, 50, 300, 80, 7), row("8", 100, 50, 300, 80, 5)}, 0},
      {"no rows", {}, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchingLinkSurveyRow(c.rows, a, b, 5, backups), c.match) << c.what;
  // A configuration with one backup channel stores it as a plain number.
  EXPECT_EQ(MatchingLinkSurveyRow({row("4", 100, 50, 300, 80, 9)}, a, b, 5, 9), 0);
  EXPECT_FALSE(LinkSurveyMeasured(row("4", 0, 0, 0, 0, 5, 0)));
  EXPECT_FALSE(LinkSurveyMeasured(row("4", 0, 0, 0, 0, 5, -1)));
  EXPECT_TRUE(LinkSurveyMeasured(row("4", 0, 0, 0, 0, 5, 1)));
  EXPECT_TRUE(LinkSurveyMeasured(row("4", 0, 0, 0, 0, 5, 3)));
}

TEST_F(LinkSurveyRules, TypedAttenuationWithinTheLevelsTheRadioReports) {
  const double low = RssiToDbm(gRssiRangeLow, -1);
  const double high = RssiToDbm(gRssiRangeHigh, -1);
  // The figure has to grow with the level, or the values half a unit outside low and high further
  // down would fall inside the range.
  ASSERT_LT(low, high);
  int rssi = -7;
  ASSERT_TRUE(LinkSurveyAttenuationRssi(QString::number(high), &rssi));
  EXPECT_EQ(rssi, DbmToRssi(high, -1));
  ASSERT_TRUE(LinkSurveyAttenuationRssi(QString::number(low), &rssi));
  EXPECT_EQ(rssi, DbmToRssi(low, -1));
  ASSERT_TRUE(LinkSurveyAttenuationRssi(QStringLiteral(" 60.5 "), &rssi));
  EXPECT_EQ(rssi, DbmToRssi(60.5, -1));
  // What the editor shows for a level reads back as the same level.
  for (int r : {40, 70, 141, gRssiRangeHigh}) {
    ASSERT_TRUE(LinkSurveyAttenuationRssi(
        QString::fromLatin1(RssiDbmText(r, -1)), &rssi)) << r;
    EXPECT_NEAR(rssi, r, 1) << r;
  }
  // A marker value, so that the last check shows that refused texts leave the output untouched.
  rssi = -7;
  for (const char* bad : {"", "abc", "???", "1e999", "nan", "inf", "-1"})
    EXPECT_FALSE(LinkSurveyAttenuationRssi(QLatin1String(bad), &rssi)) << bad;
  EXPECT_FALSE(LinkSurveyAttenuationRssi(QString::number(high + 0.5), &rssi));
  EXPECT_FALSE(LinkSurveyAttenuationRssi(QString::number(low - 0.5), &rssi));
  EXPECT_EQ(rssi, -7);
}

TEST_F(LinkSurveyRules, ExportChoicesAndProgress) {
  struct Case {
    int choice, type, attenuation;
    bool exported;
  };
  // Attenuations are in hundredths against a limit in whole units: 64 becomes 6400, which is
  // exported, while 6399 is not. The critical choice takes both link types but neither -1 nor -2,
  // though the all-links choice takes -2.
  const Case cases[] = {
      {kExportAllLinks, kSecondaryLink, -2, true},    {kExportAllLinks, kPrimaryLink, 100, true},
      {kExportPrimaryLinks, kPrimaryLink, 100, true}, {kExportPrimaryLinks, kSecondaryLink, 9000, false},
      {kExportCriticalLinks, kPrimaryLink, 6400, true}, {kExportCriticalLinks, kPrimaryLink, 6399, false},
      {kExportCriticalLinks, kSecondaryLink, 19900, true}, {kExportCriticalLinks, kPrimaryLink, -2, false},
      {kExportCriticalLinks, kPrimaryLink, -1, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LinkExported(c.choice, c.type, c.attenuation, 64), c.exported)
        << c.choice << " " << c.type << " " << c.attenuation;
  EXPECT_TRUE(LinkExported(kExportCriticalLinks, kPrimaryLink, 5000, 50));
  // The figures agree with 20 + 80 * (index + 1) / count in whole numbers: index 1 of 3 gives 20 +
  // 160 / 3 = 73.
  EXPECT_EQ(ExportProgress(0, 4), 40);
  EXPECT_EQ(ExportProgress(1, 3), 73);
  EXPECT_EQ(ExportProgress(2, 3), 100);
  EXPECT_EQ(ExportProgress(0, 1), 100);
}

TEST_F(LinkSurveyRules, OrientationLinesAndPanningSteps) {
  const QPoint c(100, 100);
  struct Case {
    int orientation;
    QPoint end;
  };
  // Orientations turn clockwise in steps of 45 degrees from straight up, with y growing downwards.
  // The line is 32 long, so a diagonal moves 32 * 0.707 = 22.6, about 23, on each axis. The value
  // 9, beyond the eight directions, ends like 0.
  const Case cases[] = {{0, {100, 68}}, {1, {123, 77}},  {2, {132, 100}}, {3, {123, 123}},
                        {4, {100, 132}}, {5, {77, 123}}, {6, {68, 100}},  {7, {77, 77}},
                        {9, {100, 68}}};
  for (const Case& k : cases) {
    const QPoint end = OrientationEnd(c, k.orientation);
    // One pixel in total is allowed for rounding; a diagonal cut to 22 on both axes would be 2 off
    // and fail.
    EXPECT_LE((end - k.end).manhattanLength(), 1) << k.orientation << ": " << end.x() << "," << end.y();
  }
  struct Pan {
    QPoint mouse;
    QPoint scroll;
  };
  const QPoint start(200, 200), scroll(50, 60);
  // The scroll moves against the mouse: 20 to the right takes 50 to 30. Offsets of 8 leave it
  // alone; at 9 the whole offset counts, not just the excess, so 50 becomes 41.
  const Pan pans[] = {{{208, 192}, {50, 60}}, {{220, 200}, {30, 60}}, {{200, 170}, {50, 90}},
                      {{180, 215}, {70, 45}}, {{209, 209}, {41, 51}}};
  for (const Pan& p : pans) EXPECT_EQ(PanScroll(start, p.mouse, scroll), p.scroll) << p.mouse.x() << "," << p.mouse.y();
}

TEST_F(LinkSurveyRules, DevicesAndMarksAtThePictureScale) {
  device(0, kTypeGateway, 400, 200, 0, QStringLiteral("G"), 2);
  // It has the same orientation as the gateway, so the missing line can only come from the device
  // type.
  device(1, kTypeMcp, 600, 100, 5, QStringLiteral("M"), 2);
  QImage image(600, 400, QImage::Format_RGB32);
  QPainter painter(&image);
  MapCanvas canvas(painter, MapIcons{});
  QVector<CanvasOp> log;
  canvas.setLog(&log);
  PaintLinkSurveyDevices(canvas, 2.0, nullptr);
  // The gateway: orientation line from its centre (200, 100) to the right,
  // the dot at its end, the label 32 right of and 56 below the icon corner.
  ASSERT_EQ(log.size(), 4);
  EXPECT_EQ(log[0].kind, CanvasOp::Line);
  EXPECT_EQ(log[0].line, QLine(200, 100, 232, 100));
  EXPECT_EQ(log[0].penStyle, Qt::DotLine);
  EXPECT_EQ(log[1].kind, CanvasOp::Ellipse);
  EXPECT_EQ(log[1].rect.center(), QPoint(232, 100));
  EXPECT_EQ(log[1].brushColour, QColor(Qt::black));
  EXPECT_EQ(log[2].text, "#" + AddressLabel(1));
  // The icon corner is 32 left of and 32 above the centre (200, 100).
  EXPECT_EQ(log[2].rect.topLeft(), QPoint(168 + 32, 68 + 56));
  // The call point has no orientation line.
  EXPECT_EQ(log[3].text, "#" + AddressLabel(2));
  EXPECT_EQ(log[3].rect.topLeft(), QPoint(268 + 32, 18 + 56));

  log.clear();
  // An end at -1, -1 is not set and gets no mark.
  PaintLinkSurveyMarks(canvas, {100, 60, -1, -1}, 2.0);
  ASSERT_EQ(log.size(), 2);  // FROM only, no line
  EXPECT_EQ(log[0].kind, CanvasOp::Rectangle);
  EXPECT_EQ(log[0].penColour, QColor(0x80, 0, 0));
  EXPECT_EQ(log[0].penWidth, 2);
  EXPECT_EQ(log[0].rect.center(), QPoint(50, 30));
  EXPECT_EQ(log[1].text, "FROM");
  EXPECT_EQ(log[1].rect.topLeft(), QPoint(50 + 32, 30 - 4));
  log.clear();
  PaintLinkSurveyMarks(canvas, {100, 60, 300, 260}, 2.0);
  // Two entries for each end, then the line, which needs both ends.
  ASSERT_EQ(log.size(), 5);
  EXPECT_EQ(log[3].text, "TO");
  EXPECT_EQ(log[4].line, QLine(50, 30, 150, 130));
  EXPECT_EQ(log[4].penStyle, Qt::DashLine);
  EXPECT_EQ(log[4].penWidth, 1);
}

}  // namespace
