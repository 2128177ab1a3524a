/*
 * Checks the integer geometry of the map and then the hit and snap tests that depend on the zoom.
 * The first half passes plain numbers in and needs no design. The second half runs under a fixture
 * that empties the shared model globals, fills them with a few devices, links, walls or floors,
 * and asks what lies under a point. Many expected values sit on both sides of a limit, so a change
 * from "less" to "less or equal", or from cutting to rounding, makes a case fail.
 */
#include <gtest/gtest.h>

#include "editor/MapTestSupport.h"
#include "editor/map/MapGeometry.h"
#include "editor/map/MapScene.h"
#include "support/TestEnv.h"
#include "app/frmHelperFormat.h"
#include "editor/map/frmHelperMapHits.h"

using namespace maptest;

namespace {

struct HeadCase {
  int x1, y1, x2, y2;
  QPoint b1, b2;
};

class ArrowHeads : public ::testing::TestWithParam<HeadCase> {};

TEST_P(ArrowHeads, PointFromTheFatherTowardsTheChild) {
  const HeadCase& c = GetParam();
  // Both arms start at the middle of the link. From 100,50 to 200,50 the middle is (150, 50) and
  // the arms end 12 back and 12 to either side, at (138, 38) and (138, 62). At 45 degrees, from
  // 0,0 to 100,100, they run along the axes from (50, 50) to (50, 38) and (38, 50). A link of no
  // length gets the head of one pointing right.
  const ArrowHead head = LinkArrowHead(c.x1, c.y1, c.x2, c.y2);
  EXPECT_EQ(head.middle, QPoint((c.x1 + c.x2) / 2, (c.y1 + c.y2) / 2));
  EXPECT_EQ(head.b1, c.b1);
  EXPECT_EQ(head.b2, c.b2);
}

INSTANTIATE_TEST_SUITE_P(
    Map, ArrowHeads,
    ::testing::Values(HeadCase{100, 50, 200, 50, {138, 38}, {138, 62}},
                      HeadCase{200, 50, 100, 50, {162, 38}, {162, 62}},
                      HeadCase{50, 50, 50, 50, {38, 38}, {38, 62}},         // zero length
                      HeadCase{100, 100, 100, 200, {88, 138}, {112, 138}},  // vertical, down
                      HeadCase{100, 200, 100, 100, {88, 162}, {112, 162}},  // vertical, up
                      HeadCase{0, 0, 100, 100, {50, 38}, {38, 50}},         // 45 degrees
                      HeadCase{100, 100, 0, 0, {50, 62}, {62, 50}},
                      HeadCase{0, 0, 100, 50, {46, 13}, {38, 28}},          // oblique
                      HeadCase{-7, 3, 8, -4, {-11, -4}, {-4, 11}}));          // halves cut toward zero

TEST(MapGeometry, TextLabelPlacements) {
  // The points are ordered first, so placement 3 goes left of the smaller x.
  EXPECT_EQ(TextLabelPosition(1, 100, 10, 200, 30, 40, 10, false), QPoint(80, -5));
  // Placement 2 centres the 40 wide text under the second point: 200 - 20 = 180 and 30 + 5 = 35.
  EXPECT_EQ(TextLabelPosition(2, 100, 10, 200, 30, 40, 10, false), QPoint(180, 35));
  // Counted from (100, 10) although it is passed second: 100 - 40 - 5 = 55 and 10 - 10 / 2 = 5.
  EXPECT_EQ(TextLabelPosition(3, 200, 30, 100, 10, 40, 10, false), QPoint(55, 5));
  // Half of the height 11 is cut to 5, which gives 30 - 5 = 25; the flag in the next call puts the
  // text 13 lower.
  EXPECT_EQ(TextLabelPosition(4, 100, 10, 200, 30, 40, 11, false), QPoint(205, 25));
  EXPECT_EQ(TextLabelPosition(4, 100, 10, 200, 30, 40, 11, true), QPoint(205, 38));
}

TEST(MapGeometry, OrientationPointerTurnsClockwiseFromTheTop) {
  // The pointer is 32 long and its end is cut, not rounded: at 45 degrees 32 * 0.707 = 22.6 gives
  // 122 and 77. The values 9 and -1, outside the eight directions, point up like 0.
  const struct {
    int orientation;
    QPoint end;
  } cases[] = {{0, {100, 68}},  {1, {122, 77}},  {2, {132, 100}}, {3, {122, 122}}, {4, {99, 131}},
               {5, {77, 122}},  {6, {68, 99}},   {7, {77, 77}},   {9, {100, 68}},  {-1, {100, 68}}};
  for (const auto& c : cases)
    EXPECT_EQ(OrientationPointerEnd(100, 100, c.orientation), c.end) << c.orientation;
  for (int t : {5, 6, 8, 9, 10}) EXPECT_FALSE(TypeHasOrientation(t)) << t;
  for (int t : {0, 1, 2, 3, 4, 7, 11, 12}) EXPECT_TRUE(TypeHasOrientation(t)) << t;
}

TEST(MapGeometry, InformationBoxSizeAndPlace) {
  // The power line takes 12 of the 60, so hiding it leaves 48; the diagnostic block adds 46, which
  // makes 94.
  EXPECT_EQ(InfoBoxHeight(false, 3, false), 60);
  EXPECT_EQ(InfoBoxHeight(false, 3, true), 48);
  EXPECT_EQ(InfoBoxHeight(true, 3, true), 94);
  EXPECT_EQ(InfoBoxHeight(true, 0, true), 48);  // the gateway has no diagnostic block
  // The box is 112 wide and keeps 36 from the device: below it starts at 300 + 36 = 336, on the
  // left at 200 - 36 - 112 = 52. At the sides it is centred, 300 - 49 / 2 = 276. Place 7 is
  // treated like 3, the right side.
  EXPECT_EQ(InfoBoxRect(200, 300, 0, 49), QRect(144, 336, 112, 49));
  EXPECT_EQ(InfoBoxRect(200, 300, 1, 49), QRect(144, 214, 112, 49));
  EXPECT_EQ(InfoBoxRect(200, 300, 2, 49), QRect(52, 276, 112, 49));
  EXPECT_EQ(InfoBoxRect(200, 300, 3, 49), QRect(236, 276, 112, 49));
  EXPECT_EQ(InfoBoxRect(200, 300, 7, 49), QRect(236, 276, 112, 49));
}

TEST(MapGeometry, RedFrameRule) {
  const struct {
    // Each entry is father, child and type; type 1 is a secondary link.
    std::vector<LinkEnds> links;
    int deviceCount;
    int soleChild;
  } cases[] = {
      {{}, 4, -1},
      {{{0, 1, 0}}, 4, 1},
      {{{0, 1, 0}, {0, 2, 0}}, 4, -1},             // two gateway children
      {{{0, 1, 0}, {2, 1, 1}}, 4, -1},             // the child has a secondary parent
      {{{0, 1, 0}, {1, 2, 0}, {1, 3, 1}}, 4, 1},   // deeper links do not count
      {{{0, 4, 0}}, 4, -1},                        // beyond the device table
      {{{0, 1, 1}}, 4, -1},                        // a secondary link from the gateway
  };
  // The first case has no links and data() may then be null, so the count of 0 must keep the
  // function from reading.
  for (const auto& c : cases)
    EXPECT_EQ(SoleGatewayChild(c.links.data(), int(c.links.size()), c.deviceCount), c.soleChild);
  EXPECT_TRUE(InfoBoxRedFrame(0, true, -1, -1));
  EXPECT_TRUE(InfoBoxRedFrame(2, true, -1, 2));
  EXPECT_FALSE(InfoBoxRedFrame(2, true, 1, -1));  // slot 1 counts off the DESIGN page only
  EXPECT_TRUE(InfoBoxRedFrame(2, false, 1, -1));
  EXPECT_FALSE(InfoBoxRedFrame(3, false, 2, 2));
}

TEST(MapGeometry, LineBandAndSquare) {
  // Horizontal, vertical and oblique items; the ends are cut square at t.
  EXPECT_TRUE(OnLineBand(150, 109, 100, 100, 200, 100, 10));
  // Two limits act together. The distance from the line must be below t, so 10 away misses, while
  // the box around the ends, widened by t, includes its edge, so x = 210 still hits.
  EXPECT_FALSE(OnLineBand(150, 110, 100, 100, 200, 100, 10));
  EXPECT_TRUE(OnLineBand(209, 105, 100, 100, 200, 100, 10));   // beyond the end, within t
  EXPECT_TRUE(OnLineBand(210, 105, 100, 100, 200, 100, 10));   // box edge counts
  EXPECT_FALSE(OnLineBand(211, 105, 100, 100, 200, 100, 10));
  EXPECT_TRUE(OnLineBand(95, 150, 100, 100, 100, 200, 10));
  EXPECT_TRUE(OnLineBand(50, 57, 0, 0, 100, 100, 10));   // 4.9 from the diagonal
  EXPECT_FALSE(OnLineBand(50, 65, 0, 0, 100, 100, 10));  // 10.6 from it
  EXPECT_TRUE(InSquare(116, 116, 100, 100, 16));
  EXPECT_FALSE(InSquare(117, 100, 100, 100, 16));
}

TEST(MapGeometry, SnappingToOneWall) {
  const struct {
    int x, y;
    // Tells whether the wall took the point, not whether the coordinates changed: (84, 100) is
    // accepted and stays where it is.
    bool moved;
    int ex, ey;
  } cases[] = {
      {110, 110, true, 100, 100},  // within t of the first end on both axes
      {290, 95, true, 300, 100},   // the second end
      {120, 105, true, 120, 100},  // onto the line
      {120, 116, false, 120, 116},
      {84, 100, true, 84, 100},    // 16 before the end: on the band's edge
      {83, 100, false, 83, 100},
  };
  for (const auto& c : cases) {
    int x = c.x, y = c.y;
    EXPECT_EQ(SnapPointToWall(100, 100, 300, 100, 16, x, y), c.moved) << c.x << "," << c.y;
    EXPECT_EQ(QPoint(x, y), QPoint(c.ex, c.ey));
  }
  // The share along the wall is (30 * 100 + 20 * 50) / (100 * 100 + 50 * 50) = 0.32, which gives
  // (32, 16).
  int x = 30, y = 20;  // the foot of the perpendicular on an oblique wall
  EXPECT_TRUE(SnapPointToWall(0, 0, 100, 50, 16, x, y));
  EXPECT_EQ(QPoint(x, y), QPoint(32, 16));
  x = 205;
  y = 120;
  EXPECT_TRUE(SnapPointToWall(200, 0, 200, 300, 16, x, y));
  EXPECT_EQ(QPoint(x, y), QPoint(200, 120));
}

// The hit tests over a design in memory, at the zoom positions 1, 8 and 15.
class MapHits : public ::testing::Test {
 protected:
  // The model lives in globals that outlast a test, so each test has to start by emptying it.
  void SetUp() override {
    env.helper();
    resetDesignModel();
  }
  TestEnv env;
};

TEST_F(MapHits, DeviceRadiusIsInScreenPixels) {
  addDevice(0, 100, 100);
  addDevice(1, 110, 100);  // within the radius of the first point too
  // Zoom position p scales by p / 8. At 8, (116, 116) is within 16 of both devices and the lower
  // index wins; at x = 117 only device 1 is left. The radius is 32 when small is false and
  // showInfo is true, otherwise 16.
  const struct {
    int zoom, x, y;
    bool small, showInfo;
    int index;  // -1 no hit
  } cases[] = {
      {8, 116, 116, true, true, 0},   {8, 117, 100, true, true, 1},  // device 1 at 110
      {8, 126, 100, true, true, 1},   {8, 127, 100, true, true, -1},
      {8, 142, 100, false, true, 1},  {8, 142, 100, true, true, -1},
      {8, 142, 100, false, false, -1},
      {15, 203, 203, true, true, 0},  {15, 222, 187, true, true, 1},  // screen 187 and 206
      {15, 223, 187, true, true, -1}, {1, 28, 28, true, true, 0},     // screen 12 and 13
      {1, 29, 12, true, true, 1},     {1, 45, 12, false, true, 1},
      {1, 45, 12, true, true, -1},
  };
  for (const auto& c : cases) {
    Zoom zoom(c.zoom);
    // No device has this index, so the second check also proves that a miss leaves the caller's
    // value alone.
    int index = -7;
    EXPECT_EQ(HitDevice(c.x, c.y, c.small, c.showInfo, index), c.index >= 0)
        << c.zoom << " " << c.x << "," << c.y;
    EXPECT_EQ(index, c.index >= 0 ? c.index : -7);
  }
}

// The first screen pixel that maps back to a map value at the current zoom.
int screenFor(int map) {
  // Zoomed out, one pixel steps over several map values, so a value may have no pixel at all; the
  // result is then -1.
  for (int s = 0; s < 20000; ++s)
    if (ScreenToMap(s) == map) return s;
  return -1;
}

TEST_F(MapHits, LineItemsUseTenScreenPixels) {
  addDevice(0, 100, 100);
  addDevice(1, 300, 100);
  addLink(0, 1, 0);
  addWall(100, 196, 300, 196);
  setRuler(100, 300, 300, 300, 1000);
  // The rows differ only in their seventh cell, so finding index 1 and not 0 shows that an empty
  // cell there rules a row out.
  const QList<SurveyLine> survey = SurveyLinesFromGrid(
      {{"4", "a", "b", "120", "3", "", "", "", "100", "404", "300", "404", "5", "0"},
       {"4", "a", "b", "120", "3", "", "17", "", "100", "404", "300", "404", "5", "0"}});
  // At zoom 1 a pixel covers 8 map units, and only multiples of 8 can be reached: 100 + 76 = 176
  // and 100 + 84 = 184. The other base lines are also 4 above a multiple of 8, so the same
  // distances suit them.
  const struct {
    int zoom, distance;
    bool hit;
  } cases[] = {{8, 9, true}, {8, 10, false}, {15, 4, true},  // T = 10 / 1.875 cut = 5
               {15, 5, false}, {1, 76, true}, {1, 84, false}};  // T = 80
  for (const auto& c : cases) {
    Zoom zoom(c.zoom);
    const int x = screenFor(200);
    for (int base : {100, 196, 300, 404}) {
      const int y = screenFor(base + c.distance);
      ASSERT_GE(y, 0);
      int index = -1;
      bool found = false;
      switch (base) {
        case 100: found = HitLink(x, y, index); break;
        case 196: found = HitWall(x, y, index); break;
        case 300: found = HitMetricReference(x, y); break;
        default: found = HitSurveyLine(x, y, survey, index); break;
      }
      EXPECT_EQ(found, c.hit) << "zoom " << c.zoom << " item at " << base;
      if (found && base == 404) {
        EXPECT_EQ(index, 1);  // the placeholder row never hits
      } else if (found && base < 300) {
        EXPECT_EQ(index, 0);
      }
    }
  }
}

TEST_F(MapHits, NoMetricReferenceIsNeverHit) {
  EXPECT_FALSE(HitMetricReference(0, 0));
  int index = -1;
  EXPECT_FALSE(HitSurveyLine(0, 0, SurveyLinesFromGrid({{"", "", ""}}), index));
}

TEST_F(MapHits, FloorReferenceAndLowestIndexWins) {
  addFloor(100, 100, 400, 400);
  addFloor(500, 100, 900, 400);
  // Floor 1's square now runs from 94 to 126. The point (116, 84) lies above it and can belong to
  // floor 0 only.
  gFloorXRef[1] = 110;
  gFloorYRef[1] = 110;
  int index = -1;
  EXPECT_TRUE(HitFloorReference(116, 84, index));
  EXPECT_EQ(index, 0);
  EXPECT_TRUE(HitFloorReference(126, 126, index));
  EXPECT_EQ(index, 1);
  EXPECT_FALSE(HitFloorReference(127, 127, index));
}

TEST_F(MapHits, SnapToleranceFollowsTheZoom) {
  addWall(100, 100, 900, 100);
  // The tolerance is 16 screen pixels in map units: 16 / 1.875 is cut to 8 at zoom 15, and zoom 1
  // gives 16 * 8 = 128, where a distance of exactly 128 no longer snaps.
  const struct {
    int zoom, x, y;
    bool moved;
    int ex, ey;
  } cases[] = {
      {8, 110, 110, true, 100, 100},  {8, 120, 105, true, 120, 100},
      {15, 110, 110, false, 110, 110}, {15, 106, 106, true, 100, 100},  // T = 8
      {1, 400, 220, true, 400, 100},  {1, 400, 228, false, 400, 228},   // T = 128
  };
  for (const auto& c : cases) {
    Zoom zoom(c.zoom);
    int x = c.x, y = c.y;
    EXPECT_EQ(SnapToWall(x, y), c.moved) << c.zoom << " " << c.x << "," << c.y;
    EXPECT_EQ(QPoint(x, y), QPoint(c.ex, c.ey));
  }
}

TEST_F(MapHits, AnEarlierWallsLineWinsOverALaterWallsEnd) {
  addWall(0, 0, 200, 0);
  addWall(50, 5, 50, 300);
  // The point is 4 from the first wall's line and even closer to the second wall's end, yet the
  // first wall that accepts it decides.
  int x = 52, y = 4;
  EXPECT_TRUE(SnapToWall(x, y));
  EXPECT_EQ(QPoint(x, y), QPoint(52, 0));
}

TEST_F(MapHits, LinkEndPointsOfAMissingDevice) {
  addDevice(0, 10, 20);
  addDevice(1, 30, 40);
  addLink(0, 1, 1);
  // Only the child is written for this link, so the checks on it read the child's values and leave
  // the father's out.
  gLinkChild[gLinkCount++] = 999;
  int fx, fy, cx, cy, type, father, child;
  LinkEndPoints(0, fx, fy, cx, cy, type, father, child);
  EXPECT_EQ(QList<int>({fx, fy, cx, cy, type, father, child}), QList<int>({10, 20, 30, 40, 1, 0, 1}));
  LinkEndPoints(1, fx, fy, cx, cy, type, father, child);
  EXPECT_EQ(QList<int>({cx, cy, child}), QList<int>({-1, -1, -1}));
  // The first link's box, widened by 10, starts at y = 10, so a hit at (5, 5) could come only from
  // the broken link.
  int index = -1;
  EXPECT_FALSE(HitLink(5, 5, index));  // a link without its device is not hit
}

}  // namespace
