/*
 * Checks the rules behind map editing as plain functions, without opening a window: palette
 * paging, aligning, reading and writing lengths, measuring, panning, scroll ranges and the input
 * checks of the dialogs. Most tests run a table of inputs that sit on both sides of a limit.
 * Functions that return a value through a parameter also report success, and the value is compared
 * only after a success. A few rules depend on shared state, such as the zoom, the offered device
 * types or the default locale, which the test sets first.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLocale>

#include "app/MainWindowGlobals.h"
#include "design/DeviceTypes.h"
#include "editor/MapTestSupport.h"
#include "editor/map/MapEditRules.h"
#include "support/TestEnv.h"

using namespace maptest;

namespace {

// A page holds four entries and starts at a multiple of 4. Previous needs a start above 0, and
// next needs an entry beyond the page: with 12 entries, 4 + 4 is below 12 but 8 + 4 is not.
TEST(MapEditRules, PalettePages) {
  const struct {
    int count, first;
    bool previous, next;
  } cases[] = {
      {12, 0, false, true}, {12, 4, true, true},  {12, 8, true, false},
      {5, 0, false, true},  {5, 4, true, false},  {4, 0, false, false},
      {1, 0, false, false}, {0, 0, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PalettePreviousEnabled(c.first), c.previous) << c.count << " " << c.first;
    EXPECT_EQ(PaletteNextEnabled(c.first, c.count), c.next) << c.count << " " << c.first;
  }
  // The last page starts at the largest multiple of 4 below the count, so 9 entries give 8, while
  // 8 entries fill two pages exactly and give 4.
  EXPECT_EQ(PaletteLastPage(12), 8);
  EXPECT_EQ(PaletteLastPage(9), 8);
  EXPECT_EQ(PaletteLastPage(8), 4);
}

TEST(MapEditRules, ShortItemsAndAlignment) {
  EXPECT_TRUE(TooShort(100, 100, 102, 102));
  EXPECT_FALSE(TooShort(100, 100, 103, 102));
  // The last argument is the tolerance and is inclusive: 116 is 16 away from 100 and snaps, 117 is
  // 17 away and stays. In the next line y is only 10 away, so y snaps instead.
  EXPECT_EQ(AlignToStart(116, 300, 100, 100, 16), QPoint(100, 300));  // vertical
  EXPECT_EQ(AlignToStart(117, 110, 100, 100, 16), QPoint(117, 100));  // horizontal
  EXPECT_EQ(AlignToStart(117, 117, 100, 100, 16), QPoint(117, 117));
}

// Further digits are cut off and not rounded, so 2.555 gives 255. The text 1.15 guards against
// binary fractions: as a double, 1.15 * 100 falls just below 115 and would be cut to 114.
TEST(MapEditRules, DecimalTextsAreConvertedExactly) {
  const struct {
    const char* text;
    bool ok;
    int hundredths;
  } cases[] = {
      {"12.345", true, 1234}, {"1.15", true, 115}, {"0.5", true, 50},  {"99", true, 9900},
      {" 3.1 ", true, 310},   {"2.555", true, 255}, {".5", true, 50},  {"7.", true, 700},
      {"", false, 0},         {"abc", false, 0},    {"1.2.3", false, 0}, {"-1", false, 0},
      {"1e3", false, 0},      {".", false, 0},
  };
  for (const auto& c : cases) {
    int value = -7;
    EXPECT_EQ(DecimalToHundredths(QLatin1String(c.text), value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.hundredths) << c.text;
    }
  }
  // The default locale is shared by the whole process, so it is set back at the end; the EXPECT
  // checks in between do not leave the test early.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  int value = 0;
  EXPECT_TRUE(DecimalToHundredths(QStringLiteral("12,345"), value));
  EXPECT_EQ(value, 1234);
  QLocale::setDefault(QLocale::c());
}

// Unlike DecimalToHundredths, this conversion accepts exponents, but it has to cut just as
// exactly: 1.15e0 is 115.
TEST(MapEditRules, MetricLengthsInOtherNotations) {
  const struct {
    const char* text;
    bool ok;
    int centimetres;
  } cases[] = {
      {"12.345", true, 1234}, {"1.15", true, 115}, {"1e1", true, 1000}, {"+5", true, 500},
      {"1.15e0", true, 115},  {"x", false, 0},     {"", false, 0},
  };
  for (const auto& c : cases) {
    int value = -7;
    EXPECT_EQ(MetresToCentimetres(QLatin1String(c.text), value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.centimetres) << c.text;
    }
  }
}

TEST(MapEditRules, DistanceMeter) {
  // A reference of 300 map pixels and 10 m.
  EXPECT_EQ(MeterDistanceHundredths(0, 0, 300, 0, 1000, 50, 50, 200, 50), 500);
  EXPECT_EQ(MeterDistanceText(500), QStringLiteral("5 m"));
  EXPECT_EQ(MeterDistanceHundredths(0, 0, 300, 0, 1000, 50, 50, 50, 150), 333);
  EXPECT_EQ(MeterDistanceText(333), QStringLiteral("3.33 m"));
  // A reference of length zero must yield 0 instead of a division by zero.
  EXPECT_EQ(MeterDistanceHundredths(0, 0, 0, 0, 1000, 0, 0, 10, 0), 0);  // no scale
}

TEST(MapEditRules, LinkSearchIsOfferedForTheLastLonelyDevice) {
  // The arguments are the index of the device, the number of devices, the number of links and
  // whether the device has a link. Index 2 is the last of three devices.
  EXPECT_TRUE(OfferLinkSearch(2, 3, 2, false));
  EXPECT_FALSE(OfferLinkSearch(1, 3, 2, false));  // not the device added last
  EXPECT_FALSE(OfferLinkSearch(2, 3, 2, true));   // it has a link
  EXPECT_FALSE(OfferLinkSearch(1, 2, 2, false));  // two devices only
  EXPECT_FALSE(OfferLinkSearch(2, 3, 1, false));  // one link only
}

TEST(MapEditRules, PanningSteps) {
  const struct {
    int ax, ay, x, y;
    bool moved;
    int h, v;
  } cases[] = {
      {500, 500, 400, 450, true, 200, 150},    // the picture follows the mouse
      {500, 500, 600, 560, true, 0, 40},       // clamping is the scroll bar's
      {500, 500, 508, 492, false, 100, 100},   // 8 pixels or less: nothing
      {500, 500, 509, 500, true, 91, 100},
      {500, 500, 757, 500, false, 100, 100},   // more than 256: ignored
      {500, 500, 500, 243, false, 100, 100},
      {500, 500, 500, 244, true, 100, 356},    // exactly 256 still scrolls
  };
  for (const auto& c : cases) {
    PanStep step;
    // The scroll position starts at 100, 100 and moves against the mouse: from 500 to 400 gives
    // 100 + 100 = 200. One axis beyond 8 pixels is enough to scroll.
    const bool moved = PanMap(c.ax, c.ay, c.x, c.y, 100, 100, step);
    EXPECT_EQ(moved, c.moved) << c.x << "," << c.y;
    if (moved) {
      EXPECT_EQ(step.horizontal, c.h);
      EXPECT_EQ(step.vertical, c.v);
    }
  }
}

TEST(MapEditRules, ZoomedScrollRanges) {
  {
    Zoom zoom(15);
    // Zoom 8 is full size, so at 15 a picture 1000 wide needs 1000 * 15 / 8 = 1875. Without a
    // picture the base is 4096 square, whatever size is passed: 512 at zoom 1.
    EXPECT_EQ(MapScrollRange(true, 1000, 800), QSize(1875, 1500));
  }
  {
    Zoom zoom(1);
    EXPECT_EQ(MapScrollRange(false, 0, 0), QSize(512, 512));
  }
  Zoom zoom(8);
  EXPECT_EQ(MapScrollRange(false, 1000, 800), QSize(4096, 4096));
}

TEST(MapEditRules, DialogChecks) {
  // The highest address depends on the first argument: 159 is refused for 9 and 10 but accepted
  // for 1.
  EXPECT_FALSE(DeviceAddressValid(9, 159));
  EXPECT_TRUE(DeviceAddressValid(9, 158));
  EXPECT_FALSE(DeviceAddressValid(10, 159));
  EXPECT_TRUE(DeviceAddressValid(1, 159));
  int attenuation = -1;
  EXPECT_TRUE(ParseWallAttenuation(QStringLiteral(" 7 "), attenuation));
  EXPECT_EQ(attenuation, 7);
  EXPECT_FALSE(ParseWallAttenuation(QString(), attenuation));
  EXPECT_FALSE(ParseWallAttenuation(QStringLiteral("100"), attenuation));
}

// Height, attenuation and number are checked in this order and the first failure is reported. The
// height limits of 0.1 and 99 are inclusive and apply before digits are cut off: 99.001 is refused
// although it would be cut to 9900.
TEST(MapEditRules, FloorInput) {
  const struct {
    const char *height, *attenuation, *number, *refusal;
    int cm;
  } cases[] = {
      {"0.1", "9", "0", "", 10},    {"0.09", "9", "0", "Invalid height!", 0},
      {"99.5", "9", "0", "Invalid height!", 0},  {"99", "9", "0", "", 9900},
      {"99.001", "9", "0", "Invalid height!", 0}, {"99.000", "9", "0", "", 9900},
      {"0.53", "9", "0", "", 53},   {"2.35", "9", "0", "", 235},
      {"2.555", "9", "0", "", 255}, {"1.15", "9", "0", "", 115},
      {"x", "x", "x", "Invalid height!", 0},  // the order: height first
      {"3", "100", "x", "Invalid attenuation value!", 0},
      {"3", "99", "10", "Invalid floor number!", 0},
      {"3", "", "1", "Invalid attenuation value!", 0},
  };
  for (const auto& c : cases) {
    int cm = -1, att = -1, number = -1;
    EXPECT_EQ(CheckFloorInput(QLatin1String(c.height), QLatin1String(c.attenuation),
                              QLatin1String(c.number), cm, att, number),
              QLatin1String(c.refusal))
        << c.height;
    if (!*c.refusal) {
      EXPECT_EQ(cm, c.cm) << c.height;
    }
  }
  EXPECT_EQ(FloorHeightText(250), QStringLiteral("2.5"));
  EXPECT_EQ(FloorHeightText(53), QStringLiteral("0.53"));
  EXPECT_EQ(FloorHeightText(300), QStringLiteral("3"));
}

TEST(MapEditRules, DeviceTypeChoices) {
  TestEnv env;
  const int offered[] = {7, 0, 1, 8, 9, 4};
  for (int k = 0; k < 6; ++k) gOfferedTypes[k] = offered[k];
  gOfferedTypeCount = 6;
  EXPECT_EQ(DeviceTypeChoices(0), QList<int>{0});
  EXPECT_EQ(DeviceTypeChoices(8), QList<int>{8});
  // Types 0 and 8 stand alone; the others may be exchanged for one another and keep the order in
  // which they are offered.
  EXPECT_EQ(DeviceTypeChoices(1), QList<int>({7, 1, 9, 4}));
  // The list then lacks the device's own type, so a caller cannot count on finding it there.
  EXPECT_EQ(DeviceTypeChoices(12), QList<int>({7, 1, 9, 4}));  // a type not offered
}

TEST(MapEditRules, SmallPalettePictureSitsOnATile) {
  TestEnv env;
  QImage small(40, 40, QImage::Format_RGB32);
  small.fill(QColor(0, 255, 0));
  const QImage tile = PalettePicture(small, false);
  EXPECT_EQ(tile.size(), QSize(64, 64));
  // Pure green became white in the picture; the tile's own green became grey.
  EXPECT_NE(tile.pixelColor(30, 30), tile.pixelColor(2, 2));
  EXPECT_EQ(tile.pixelColor(2, 2), QColor(212, 208, 200));
}

}  // namespace
