/*
 * Checks the texts, colours, font sizes and icon numbers that the map drawing helpers return for
 * given codes and levels. Link styles are decoded from a bare code with no environment, while the
 * label tests share a fixture that prepares TestEnv before each test body. Expected decibel and
 * power texts are built with RssiDbmText and getPowerLevel, so those checks cover how a label is
 * put together and not the conversion itself.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "app/Settings.h"
#include "dongle/RadioTables.h"
#include "editor/map/MapTexts.h"
#include "support/TestEnv.h"
#include "app/frmHelperRadioValues.h"

namespace {

// The sign matters as well as the size: 108 gives a black dashed line but -108 a grey dotted one,
// and -5 and 7 share the maroon style yet the negative code alone asks for a number label.
TEST(MapTexts, LinkStyleCodes) {
  const QColor blue(0, 0, 255), magenta(255, 0, 255), maroon(128, 0, 0), grey(128, 128, 128);
  const struct {
    int code;
    QColor line, halo;
    Qt::PenStyle pen;
    bool plain, number;
  } cases[] = {
      {0, blue, QColor(145, 255, 255), Qt::SolidLine, false, false},
      {1, magenta, QColor(255, 210, 233), Qt::SolidLine, false, false},
      {100, Qt::black, Qt::white, Qt::DashLine, true, false},   // child is a remote indicator
      {101, Qt::black, Qt::white, Qt::DashLine, true, false},
      {108, Qt::black, Qt::white, Qt::DashLine, true, false},
      {-108, grey, Qt::white, Qt::DotLine, true, false},        // indicator to its master
      {-5, maroon, QColor(255, 255, 225), Qt::DashLine, false, true},  // survey record
      {7, maroon, QColor(255, 255, 225), Qt::DashLine, false, false},
  };
  for (const auto& c : cases) {
    const LinkStyle s = DecodeLinkStyle(c.code);
    EXPECT_EQ(s.line, c.line) << c.code;
    EXPECT_EQ(s.halo, c.halo) << c.code;
    EXPECT_EQ(s.pen, c.pen) << c.code;
    EXPECT_EQ(s.plain, c.plain) << c.code;
    EXPECT_EQ(s.numberLabel, c.number) << c.code;
  }
}

class MapLabels : public ::testing::Test {
 protected:
  void SetUp() override { env.helper(); }
  // The default power of -1 stands for a row whose code carries no power index; the packed row
  // passes a real dBm value instead.
  static QString dbText(int level, double power = -1) {
    return QString::fromUtf8(RssiDbmText(level, power)) + QStringLiteral(" dB");
  }
  TestEnv env;
};

// A code can carry a power index above its last four digits: 32 * 10000 + 104 = 320104 splits into
// index 32 and status 104, so the expected text uses dbm32. Statuses 103 and 104 add a bracketed
// word and font size 14, whereas plain 3 and 4 keep size 10 and no word.
TEST_F(MapLabels, LinkValueBoxes) {
  double dbm32 = 0;
  getPowerLevel(32, &dbm32);
  const struct {
    int level, code;
    bool numberLabel;
    int number;
    bool shown;
    QString text;
    int size;
    bool orange;
    int icon;
  } cases[] = {
      {-3, -3, false, -1, false, {}, 10, false, -1},
      {100, -3, false, -1, true, dbText(100), 10, false, 6},
      {100, 32 * 10000 + 104, false, -1, true,
       dbText(100, dbm32) + QStringLiteral(" [CRITICAL]"), 14, true, 10},
      {100, 103, false, -1, true, dbText(100) + QStringLiteral(" [GOOD]"), 14, false, 9},
      {90, 4, true, 7, true, QStringLiteral("#7"), 10, true, 10},  // survey record 7, critical
      {60, 3, false, -1, true, dbText(60), 10, false, 8},          // too near
      {61, 3, false, -1, true, dbText(61), 10, false, 9},
      {-2, -2, false, -1, true, QStringLiteral("??? dB"), 10, false, 6},  // detached end
      {-3, 0, false, -1, true, QStringLiteral("??? dB"), 10, false, 6},
  };
  // The rows at 60 and 61 sit on either side of this threshold (icon 8 at 60, icon 9 at 61), so a
  // different setting stops the test here instead of producing misleading row failures.
  ASSERT_EQ(cfgRSSITHRLS4, 60);
  for (const auto& c : cases) {
    const LinkLabel l = LinkLabelFor(c.level, c.code, c.numberLabel, c.number);
    EXPECT_EQ(l.shown, c.shown) << c.level << " " << c.code;
    // A hidden label has no meaningful text, size or icon, so its remaining columns are fillers
    // and stay unchecked.
    if (!c.shown) continue;
    EXPECT_EQ(l.text, c.text) << c.level << " " << c.code;
    EXPECT_EQ(l.fontSize, c.size) << c.code;
    EXPECT_EQ(l.orange, c.orange) << c.code;
    EXPECT_EQ(l.icon, c.icon) << c.level << " " << c.code;
  }
}

TEST_F(MapLabels, WallFloorAndRulerTexts) {
  EXPECT_EQ(WallInfoText(3, 12), QStringLiteral("#3 (12 dB)"));
  // A negative attenuation is shown as infinite instead of as a number.
  EXPECT_EQ(WallInfoText(3, -2), QStringLiteral("#3 (inf. dB)"));
  // Heights and lengths come in centimetres and print in metres without trailing zeros: 250
  // becomes 2.5 and 300 becomes 3.
  EXPECT_EQ(FloorCaption(2, 250, 10), QStringLiteral("Floor #2 h=2.5m (10 dB)"));
  EXPECT_EQ(FloorCaption(0, 300, 9), QStringLiteral("Floor #0 h=3m (9 dB)"));
  EXPECT_EQ(MetricLengthLabel(1234), QStringLiteral("12.34 m"));
  EXPECT_EQ(MetricLengthLabel(1000), QStringLiteral("10 m"));
  EXPECT_EQ(MetricLengthLabel(50), QStringLiteral("0.5 m"));
  // The default QLocale is shared by the whole process, so it must be set back to C at the end or
  // later tests would see decimal commas. EXPECT checks do not leave the function, so that reset
  // is reached even when one fails.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(FloorCaption(2, 250, 10), QStringLiteral("Floor #2 h=2,5m (10 dB)"));
  EXPECT_EQ(MetricLengthLabel(1234), QStringLiteral("12,34 m"));
  QLocale::setDefault(QLocale::c());
}

TEST_F(MapLabels, InformationBoxLines) {
  EXPECT_EQ(DeviceKindLetter(8), QStringLiteral("R"));
  for (int t : {1, 2, 3, 7}) EXPECT_EQ(DeviceKindLetter(t), QStringLiteral("S")) << t;
  for (int t : {0, 4, 5, 6, 9, 10, 11, 12}) EXPECT_EQ(DeviceKindLetter(t), QStringLiteral("M")) << t;
  // The device index is zero-based and the caption adds one, so index 2 reads #3.
  EXPECT_EQ(DeviceHeaderLine(2, 1), QStringLiteral("#3 PTIR"));
  EXPECT_EQ(DeviceHeaderLine(0, 0), QStringLiteral("#1 Gateway"));

  EXPECT_EQ(DeviceLocationLine({}, false, 4), QStringLiteral("Location"));
  // The location is cut to 14 characters, trailing space included; the [4] prefix in the next
  // check is added after the cut and does not count towards it.
  EXPECT_EQ(DeviceLocationLine(QStringLiteral("Corridor east wing 2F"), false, 4),
            QStringLiteral("Corridor east "));
  EXPECT_EQ(DeviceLocationLine(QStringLiteral("Corridor east wing 2F"), true, 4),
            QStringLiteral("[4]Corridor east "));

  EXPECT_EQ(DeviceAddressLine(1, 99), QStringLiteral("Address = 99 S"));
  EXPECT_EQ(DeviceAddressLine(4, 100), QStringLiteral("Address =100 M"));
  EXPECT_EQ(DeviceAddressLine(8, 5), QStringLiteral("Address = 5 R"));
  // Kinds 9 and 10 take two consecutive addresses, the given one and the next, so 40 prints as
  // 40/41 in a shorter layout.
  EXPECT_EQ(DeviceAddressLine(9, 40), QStringLiteral("Ad.I/O=40/41M"));
  EXPECT_EQ(DeviceAddressLine(10, 158), QStringLiteral("Ad.I/O=158/159M"));

  double dbm = 0;
  EXPECT_EQ(DevicePowerLine(18), QStringLiteral("Power   = ") + getPowerLevel(18, &dbm));
  EXPECT_EQ(DevicePowerLine(17), QStringLiteral("Power   =") + getPowerLevel(17, &dbm));

  // Detached wins over the register value: 50 is ignored here, while an attached device with -1
  // shows a question mark.
  EXPECT_EQ(DeviceStatusLine(true, 50), QStringLiteral("DETACHED"));
  EXPECT_EQ(DeviceStatusLine(false, -1), QStringLiteral("Reg. #2 = ?"));
  EXPECT_EQ(DeviceStatusLine(false, 50), QStringLiteral("Reg. #2 = 50"));
}

}  // namespace
