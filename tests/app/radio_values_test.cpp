/*
 * Tests the conversions from raw radio values to the texts, classes and colours shown to the user,
 * together with the small formatting helpers. Readings count in half decibels, and their classes
 * depend on thresholds held in global settings, which some tests overwrite. The last tests cover
 * padding, hexadecimal text, labels and the scaling between map and screen.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "app/MainWindowGlobals.h"
#include "app/Settings.h"
#include "support/TestEnv.h"
#include "app/frmHelperFormat.h"
#include "app/frmHelperRadioValues.h"


// The C locale fixes the decimal point as a dot, which the expected texts rely on. The default
// locale is process-wide and is not put back here. A new fixture is built for each test, so each
// gets its own TestEnv.
class RadioValues : public ::testing::Test {
 protected:
  void SetUp() override { QLocale::setDefault(QLocale::c()); }
  TestEnv env;
};

TEST_F(RadioValues, RssiTexts) {
  // Half a decibel per step: 151 gives -75.5. From 200 to 251 the text stays at -100.0; 252 and
  // negative readings are unknown.
  struct Case {
    int r;
    const char* text;
  } cases[] = {{0, "-0.0"},     {1, "-0.5"},     {151, "-75.5"}, {200, "-100.0"},
               {230, "-100.0"}, {251, "-100.0"}, {252, "???"},   {-1, "???"}};
  for (const Case& c : cases) EXPECT_EQ(RssiText(c.r), QByteArray(c.text)) << c.r;
}

TEST_F(RadioValues, AttenuationBothWays) {
  // Attenuation is r / 2 + power - 25, and a power of -1 works out like 14.5: 75 + 14.5 - 25 =
  // 64.5. Results below zero become 0, and the way back stops at 251.
  EXPECT_DOUBLE_EQ(RssiToDbm(150, -1), 64.5);
  EXPECT_EQ(DbmToRssi(64.5, -1), 150);
  EXPECT_EQ(RssiDbmText(150, -1), QByteArray("64.5"));
  EXPECT_EQ(RssiDbmText(151, -1), QByteArray("65.0"));
  EXPECT_DOUBLE_EQ(RssiToDbm(10, -1), 0.0);
  EXPECT_EQ(DbmToRssi(200, -1), 251);
  EXPECT_DOUBLE_EQ(RssiToDbm(-5, -1), 0.0);
  // The transmit power on the half-decibel grid: exactly .5 counts as 0.
  EXPECT_DOUBLE_EQ(RssiToDbm(100, 10.5), 50 + 10.0 - 25.0);
  // Just above the half, 10.6 is taken as 10.5, whereas 10.5 itself is taken as 10.0.
  EXPECT_DOUBLE_EQ(RssiToDbm(100, 10.6), 50 + 10.5 - 25.0);
  EXPECT_EQ(RssiDbmText(252, -1), QByteArray("???"));
}

TEST_F(RadioValues, LevelTextsAndClasses) {
  // Levels are cut down to the half decibel below, not rounded: 12.9 gives 12.5. A negative level
  // is shown as a slash.
  EXPECT_EQ(LevelText(12.0), QByteArray("12.0"));
  EXPECT_EQ(LevelText(12.3), QByteArray("12.0"));
  EXPECT_EQ(LevelText(12.5), QByteArray("12.5"));
  EXPECT_EQ(LevelText(12.9), QByteArray("12.5"));
  EXPECT_EQ(LevelText(-0.1), QByteArray("/"));
  // The cap limits the best class a reading can reach: 100 would be class 3 but gives 2 with cap
  // 2. Limits are inclusive here, so 148 is still class 3, while LinkQualityName already calls 148
  // MARGINAL. A negative reading or cap gives 0.
  struct Case {
    int r, cap, cls;
  } cases[] = {{148, 3, 3}, {149, 3, 2}, {100, 2, 2}, {100, 1, 1}, {100, 0, 0},
               {189, 3, 0}, {168, 3, 2}, {188, 3, 1}, {-1, 3, 0},  {10, -1, 0}};
  for (const Case& c : cases) EXPECT_EQ(ClassifyRssi(c.r, c.cap), c.cls) << c.r << "," << c.cap;
}

TEST_F(RadioValues, QualityBytesAndNames) {
  // A quality byte holds the class in its top two bits and the value in the low six: 2 * 64 + 32 =
  // 160. Split plainly, 255 is class 3 and value 63, times four 252; QualityClassOrZero treats it
  // as no value instead.
  EXPECT_EQ(QualityClassOrZero(255), 0);
  EXPECT_EQ(QualityClass(255), 3);
  EXPECT_EQ(QualityValueX4(255), 252);
  EXPECT_EQ(MakeQuality(2, 32), 160);
  EXPECT_EQ(QualityValue(160), 32);
  // Class 4 exists only for QualityName; the variants ending in 4 know classes 0 to 3.
  EXPECT_EQ(QualityName(4), QStringLiteral("CRITICAL"));
  EXPECT_EQ(QualityName4(4), QStringLiteral("???"));
  EXPECT_EQ(QualityShortName4(4), QStringLiteral("???"));
  EXPECT_EQ(QualityShortName(2), QStringLiteral("MARG"));
  EXPECT_EQ(QualityName(-1), QStringLiteral("???"));
  struct Case {
    int r;
    const char* name;
    const char* colour;
  } cases[] = {{252, "UNKNOWN", "$r"}, {188, "UNKNOWN", "$r"}, {187, "POOR", "$r"},
               {168, "POOR", "$r"},    {148, "MARGINAL", "$y"}, {147, "GOOD", "$g"},
               {61, "GOOD", "$g"},     {60, "TOO NEAR", "$f"},  {-1, "???", "???"}};
  for (const Case& c : cases) {
    EXPECT_EQ(LinkQualityName(c.r), QLatin1String(c.name)) << c.r;
    EXPECT_EQ(RssiColourCode(c.r), QByteArray(c.colour)) << c.r;
  }
  // With the limit lowered from 148 to 100, a reading of 120 falls from class 3 to class 2.
  cfgRSSITHRLS3 = 100;  // thresholds come from the settings
  EXPECT_EQ(ClassifyRssi(120, 3), 2);
}

// The link-quality table is tested in its order whatever order the thresholds are set in:
// the name and the colour code always come from the same row.
TEST_F(RadioValues, LinkQualityNameAndColourFollowTheTableInItsOrder) {
  // Rows are tried from L1 to L4 and the first match wins. With 150/168/148/60 and r = 149, the
  // reading misses 150 and 168 but reaches 148, so it is MARGINAL. Sorting the thresholds first
  // would break these cases.
  struct Case {
    int l1, l2, l3, l4, r;
    const char* name;
    const char* colour;
  } cases[] = {
      // RSSITHRLS1 below RSSITHRLS2: the first row (r >= L1) wins.
      {162, 168, 148, 60, 165, "UNKNOWN", "$r"},
      {162, 168, 148, 60, 161, "MARGINAL", "$y"},
      {150, 168, 148, 60, 149, "MARGINAL", "$y"},
      // L1 below L3: everything from L1 up is UNKNOWN, red.
      {100, 168, 148, 60, 120, "UNKNOWN", "$r"},
      {100, 168, 148, 60, 99, "GOOD", "$g"},
      // L2 below L3: POOR from L2 up.
      {188, 140, 148, 60, 145, "POOR", "$r"},
      {188, 140, 148, 60, 139, "GOOD", "$g"},
      // L4 above L3: MARGINAL still comes first.
      {188, 168, 148, 160, 150, "MARGINAL", "$y"},
      {188, 168, 148, 160, 147, "TOO NEAR", "$f"},
      // All equal.
      {100, 100, 100, 100, 100, "UNKNOWN", "$r"},
      {100, 100, 100, 100, 99, "TOO NEAR", "$f"},
      {100, 100, 100, 100, -1, "???", "???"},
  };
  for (const Case& c : cases) {
    // All four thresholds are set for each case, so none carries over from the case before.
    cfgRSSITHRLS1 = c.l1;
    cfgRSSITHRLS2 = c.l2;
    cfgRSSITHRLS3 = c.l3;
    cfgRSSITHRLS4 = c.l4;
    EXPECT_EQ(LinkQualityName(c.r), QLatin1String(c.name))
        << c.l1 << "/" << c.l2 << "/" << c.l3 << "/" << c.l4 << " r=" << c.r;
    EXPECT_EQ(RssiColourCode(c.r), QByteArray(c.colour))
        << c.l1 << "/" << c.l2 << "/" << c.l3 << "/" << c.l4 << " r=" << c.r;
  }
}

TEST_F(RadioValues, UnixTimeTextWithoutZoneShift) {
  EXPECT_EQ(UnixTimeText(0), QStringLiteral("1970/01/01 00:00:00"));
  // One day plus 3661 seconds is one hour, one minute and one second into the second day; a local
  // time zone would move the hour.
  EXPECT_EQ(UnixTimeText(86400 + 3661), QStringLiteral("1970/01/02 01:01:01"));
}

TEST(FormatHelpers, PaddingBitsAndHex) {
  TestEnv env;
  EXPECT_EQ(Pad2(0), QByteArray("00"));
  EXPECT_EQ(Pad2(9), QByteArray("09"));
  // The width is a minimum: longer numbers are kept whole, not cut.
  EXPECT_EQ(Pad2(123), QByteArray("123"));
  EXPECT_EQ(Pad3(7), QByteArray("007"));
  EXPECT_EQ(Pad3(42), QByteArray("042"));
  EXPECT_EQ(Pad4(7), QByteArray("0007"));
  EXPECT_EQ(Pad4(42), QByteArray("0042"));
  EXPECT_EQ(Pad4(999), QByteArray("0999"));
  EXPECT_EQ(Pad4(1000), QByteArray("1000"));
  EXPECT_EQ(RegisterByteText(0), QByteArray("00 000 00000000"));
  EXPECT_EQ(RegisterByteText(255), QByteArray("FF 255 11111111"));
  // The same byte in hexadecimal, three-digit decimal and eight-digit binary: 65 is 41, 065 and
  // 01000001.
  EXPECT_EQ(RegisterByteText(65), QByteArray("41 065 01000001"));
  EXPECT_EQ(DecTextToHex2("12"), QByteArray("0C"));
  EXPECT_EQ(DecTextToHex2("255"), QByteArray("FF"));
  // Starts as true so that the failed conversion has to clear it.
  bool ok = true;
  EXPECT_TRUE(DecTextToHex2("x1", &ok).isEmpty());
  EXPECT_FALSE(ok);
  EXPECT_EQ(HexToInt("1F"), 31);
  // Reading stops at the first character that is not a hexadecimal digit, and no digits at all
  // give 0.
  EXPECT_EQ(HexToInt("ff zz"), 255);
  EXPECT_EQ(HexToInt("zz"), 0);
  // A failed try must leave the caller's value alone, which 77 makes visible.
  int kept = 77;
  EXPECT_FALSE(TryHexToInt("zz", &kept));
  EXPECT_EQ(kept, 77);
  EXPECT_TRUE(TryHexToInt("0a", &kept));
  EXPECT_EQ(kept, 10);
  EXPECT_EQ(PowerOfTwo(0), 1);
  // 2 to the power 31 does not fit a 32-bit int, so the result type must be wider.
  EXPECT_EQ(PowerOfTwo(31), 2147483648LL);
}

TEST(FormatHelpers, TextsAndLabels) {
  TestEnv env;
  EXPECT_EQ(CharListText(QStringLiteral("ab\n cd"), 100), QStringLiteral("ab ; cd"));
  EXPECT_EQ(CharListText(QStringLiteral(" ab"), 100), QStringLiteral(" ; ab"));
  EXPECT_EQ(CharListText(QStringLiteral("ABCDE"), 3), QStringLiteral("ABC ..."));
  // Text exactly as long as the limit also gets the dots, although nothing was cut.
  EXPECT_EQ(CharListText(QStringLiteral("ABC"), 3), QStringLiteral("ABC ..."));
  // Label and value are filled up to 40 characters. A label that already takes 40 is not
  // shortened; the value follows directly, making 41.
  EXPECT_EQ(PadLabelValue(QStringLiteral("0123456789"), QStringLiteral("abcde")).size(), 40);
  EXPECT_EQ(PadLabelValue(QString(40, u'x'), QStringLiteral("v")), QString(40, u'x') + u'v');
  EXPECT_EQ(AddressLabelLong(5), QStringLiteral(" 5"));
  EXPECT_EQ(AddressLabelLong(12), QStringLiteral("12"));
  EXPECT_EQ(AddressLabel(0), QStringLiteral("??"));
  // Labels end at 50, so 51 has none.
  EXPECT_EQ(AddressLabelLong(51), QStringLiteral("??"));
  EXPECT_EQ(StripFirstChar(QStringLiteral("A")), QString());
  EXPECT_EQ(StripFirstChar(QString()), QString());
}

TEST(FormatHelpers, MapScaleOverZoomPositions) {
  TestEnv env;
  // Position 8 is full size and the scale is position / 8. Both directions cut towards zero: 101 *
  // 12 / 8 = 151.5 gives 151, and 151 * 8 / 12 gives 100, so a round trip can lose one. Likewise
  // -7 gives -10 and comes back as -6.
  struct Case {
    int position, map, screen, back;
  } cases[] = {{8, 101, 101, 101}, {12, 101, 151, 100}, {4, 101, 50, 100},
               {12, -7, -10, -6},  {1, 800, 100, 800},  {15, 8, 15, 8}};
  for (const Case& c : cases) {
    gZoomPosition = c.position;
    EXPECT_EQ(MapToScreen(c.map), c.screen) << c.position;
    EXPECT_EQ(ScreenToMap(c.screen), c.back) << c.position;
  }
}
