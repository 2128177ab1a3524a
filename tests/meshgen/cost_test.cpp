// The link cost model: distances, the two path-loss models, walls and floors,
// the crossing tests, the preparation of the walls and the wall-loss cache.
#include <cmath>

#include "MeshGenTestSupport.h"

namespace {

constexpr double kEps = 1e-9;

// --- distance, logarithm, segments --------------------------------------------------

struct DistanceCase {
  MeshPoint a, b;
  int expected;
};

TEST(MeshCostModel, DistanceIsTruncatedAndSummedIn64Bits) {
  const DistanceCase cases[] = {
      {{0, 0, 0}, {3, 4, 0}, 5},
      {{0, 0, 0}, {1, 1, 1}, 1},        // sqrt 3
      {{10, 20, 30}, {10, 20, 30}, 0},  // the same point
      {{-5, 0, 0}, {5, 0, 7}, 12},      // sqrt 149
      // 30000² + 40000² does not fit 32 bits.
      {{0, 0, 0}, {30000, 40000, 0}, 50000},
      // Far outside any picture: held to the largest int.
      {{-2000000000, 0, 0}, {2000000000, 0, 0}, kMeshNoLink},
      {{-2147483647 - 1, -2147483647 - 1, -2147483647 - 1},
       {2147483647, 2147483647, 2147483647},
       kMeshNoLink},
  };
  for (const DistanceCase& c : cases)
    EXPECT_EQ(MeshHelper::Distance(c.a, c.b), c.expected)
        << c.a.x << "," << c.a.y << "," << c.a.z << " - " << c.b.x << "," << c.b.y << "," << c.b.z;
}

TEST(MeshCostModel, SafeLog10IsZeroBelowOne) {
  EXPECT_EQ(MeshHelper::SafeLog10(-3.0), 0.0);
  EXPECT_EQ(MeshHelper::SafeLog10(0.0), 0.0);
  EXPECT_EQ(MeshHelper::SafeLog10(0.999), 0.0);
  EXPECT_EQ(MeshHelper::SafeLog10(1.0), 0.0);
  EXPECT_NEAR(MeshHelper::SafeLog10(10.0), 1.0, kEps);
  EXPECT_NEAR(MeshHelper::SafeLog10(250.0), std::log10(250.0), kEps);
}

struct SegmentCase {
  const char* name;
  int s[8];
  bool cross;
};

TEST(MeshCostModel, SegmentsCrossOnlyWhenTheyMeet) {
  const SegmentCase cases[] = {
      {"crossing", {0, 0, 10, 10, 0, 10, 10, 0}, true},
      {"parallel", {0, 0, 10, 0, 0, 5, 10, 5}, false},
      {"collinear and overlapping", {0, 0, 10, 0, 5, 0, 15, 0}, false},
      {"end on the other's middle", {0, 0, 10, 0, 10, -5, 10, 5}, true},
      {"ends touching", {0, 0, 10, 0, 10, 0, 20, 5}, true},
      {"apart", {0, 0, 10, 0, 11, -5, 11, 5}, false},
      {"would cross if longer", {0, 0, 10, 0, 5, 1, 5, 9}, false},
  };
  for (const SegmentCase& c : cases) {
    const int* s = c.s;
    EXPECT_EQ(MeshHelper::SegmentsCross(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]), c.cross)
        << c.name;
    EXPECT_EQ(MeshHelper::SegmentsCross(s[4], s[5], s[6], s[7], s[0], s[1], s[2], s[3]), c.cross)
        << c.name << " (swapped)";
  }
}

// --- path loss of a pair ---------------------------------------------------------------

class MeshCostTest : public MeshGenTest {};

struct ModelCase {
  const char* name;
  int distancePx;
  int coefficient;
  double wallDb;
  double expectedDb;
  int costLow, costHigh;  // a cost on a whole number may come out one below it
};

// At 8 px/m, 80 px are 10 m: free space 51.14 dB.
TEST_F(MeshCostTest, TheGreaterOfTheTwoModelsWithWallsOnTheFreeSpaceModelOnly) {
  const ModelCase cases[] = {
      {"free space", 80, 20, 0.0, 51.14, 79, 80},
      {"second model decides", 80, 40, 0.0, 71.14, 799, 800},
      {"a wall does not raise the second model", 80, 40, 6.0, 71.14, 799, 800},
      {"walls above the second model", 80, 40, 30.0, 81.14, 2529, 2529},  // 80 x 10^1.5
      {"a wall in free space", 80, 20, 6.0, 57.14, 159, 159},             // 80 x 10^0.3
      {"below one metre", 4, 40, 0.0, 31.14, 8, 8},                       // 1 m / 0.125
  };
  for (const ModelCase& c : cases) {
    MeshLayout l;
    l.in.coefficient = c.coefficient;
    const int a = l.node(0, 0);
    const int b = l.node(c.distancePx, 0);
    if (c.wallDb > 0.0) l.wall(c.distancePx / 2, -20, c.distancePx / 2, 20, c.wallDb);
    MeshHelper& m = prepared(l);
    double db = 0.0;
    const int cost = m.LinkAttenuation(a, b, db);
    EXPECT_NEAR(db, c.expectedDb, kEps) << c.name;
    EXPECT_GE(cost, c.costLow) << c.name;
    EXPECT_LE(cost, c.costHigh) << c.name;
    clearWallLossCache();
    EXPECT_EQ(m.LinkCost(a, b), cost) << c.name;
  }
}

TEST_F(MeshCostTest, CoincidentNodesCostOneMetreButANodeToItselfNothing) {
  MeshLayout l;
  const int a = l.node(40, 40);
  const int b = l.node(40, 40);
  MeshHelper& m = prepared(l);
  double db = 0.0;
  EXPECT_EQ(m.LinkAttenuation(a, b, db), 8);
  EXPECT_NEAR(db, 31.14, kEps);
  EXPECT_EQ(m.LinkAttenuation(a, a, db), 0);
  EXPECT_EQ(db, -1.0);
  EXPECT_EQ(m.LinkCost(b, b), 0);
}

// Three floors of 32 px (4 m) with 5 and 7 dB between them. Node A at (0, 0),
// B at (100, 0) and a third node that widens the node box so that a wall
// whose line stops short of the link still counts as near the nodes.
struct WallCase {
  const char* name;
  int floorA, zA;
  bool lowA;
  int xB, yB, floorB, zB;
  int wall[4];
  double wallDb;
  int wallFloor;
  double extraDb;  // over the same pair without walls and floors
};

TEST_F(MeshCostTest, WallsAndFloorsBetweenTwoNodes) {
  const WallCase cases[] = {
      {"wall of the same floor crossed", 0, 32, false, 100, 0, 0, 32, {50, -50, 50, 50}, 6, 0, 6},
      {"wall of another floor", 0, 32, false, 100, 0, 0, 32, {50, -50, 50, 50}, 6, 1, 0},
      {"wall on one floor that stops short",
       0,
       32,
       false,
       100,
       0,
       0,
       32,
       {50, 10, 50, 100},
       6,
       0,
       0},
      {"wall of no loss", 0, 32, false, 100, 0, 0, 32, {50, -50, 50, 50}, 0, 0, 0},
      {"ceiling node below: its floor's walls do not count",
       0,
       32,
       false,
       100,
       0,
       1,
       64,
       {50, -50, 50, 50},
       6,
       0,
       5},
      {"ceiling node below: the upper floor's walls do",
       0,
       32,
       false,
       100,
       0,
       1,
       64,
       {50, -50, 50, 50},
       6,
       1,
       11},
      {"low node below: its floor's walls count",
       0,
       8,
       true,
       100,
       0,
       1,
       64,
       {50, -50, 50, 50},
       6,
       0,
       11},
      {"between floors a wall counts beyond its ends",
       0,
       8,
       true,
       100,
       0,
       1,
       64,
       {50, 10, 50, 100},
       6,
       0,
       11},
      {"wall of a floor above both", 0, 8, true, 100, 0, 1, 64, {50, -50, 50, 50}, 6, 2, 5},
      {"two floors between", 0, 32, false, 100, 0, 2, 96, {50, -50, 50, 50}, 0, 0, 12},
      {"link in the wall's plane", 0, 8, true, 0, 100, 1, 64, {0, -50, 0, 150}, 6, 0, 5},
  };
  for (const WallCase& c : cases) {
    MeshLayout plain;
    plain.floors(3, 32, 0.0);
    const int a = plain.node(0, 0, c.zA, c.floorA);
    plain.in.nodeLowMounted[a] = c.lowA;
    const int b = plain.node(c.xB, c.yB, c.zB, c.floorB);
    plain.node(0, 60, 32, 0);
    MeshLayout walled = plain;
    walled.in.floorAttenuation[0] = 5.0;
    walled.in.floorAttenuation[1] = 7.0;
    walled.wall(c.wall[0], c.wall[1], c.wall[2], c.wall[3], c.wallDb, c.wallFloor);

    double base = 0.0, db = 0.0;
    prepared(plain).LinkAttenuation(a, b, base);
    MeshHelper& m = prepared(walled);
    m.LinkAttenuation(a, b, db);
    EXPECT_NEAR(db - base, c.extraDb, kEps) << c.name;
    double reverse = 0.0;
    m.LinkAttenuation(b, a, reverse);
    EXPECT_NEAR(reverse, db, kEps) << c.name << " (reverse)";
  }
}

TEST_F(MeshCostTest, AnImpassableWallStopsTheLink) {
  MeshLayout l;
  const int a = l.node(0, 0);
  const int b = l.node(100, 0);
  l.wall(30, -50, 30, 50, 3.0);
  l.wall(50, -50, 50, 50, kWallImpassable);
  MeshHelper& m = prepared(l);
  double db = 0.0;
  EXPECT_EQ(m.LinkAttenuation(a, b, db), kMeshNoLink);
  EXPECT_EQ(db, 199.0);
  EXPECT_EQ(m.LinkCost(a, b), kMeshNoLink);
  EXPECT_EQ(gWallLossCache[a][b], kWallLossImpassable);
  EXPECT_EQ(gWallLossCache[b][a], kWallLossUnknown);
}

TEST_F(MeshCostTest, TheAttenuationIsCappedAt199WhileTheCostFollowsTheWholeLoss) {
  MeshLayout l;
  const int a = l.node(0, 0);
  const int b = l.node(80, 0);
  l.wall(40, -20, 40, 20, 148.5);  // 51.14 + 148.5 = 199.64 dB
  MeshHelper& m = prepared(l);
  double db = 0.0;
  const int cost = m.LinkAttenuation(a, b, db);
  EXPECT_EQ(db, 199.0);
  // 80 x 10^(148.5 / 20) = 2.129e9; at 199 dB it would be 1.98e9.
  EXPECT_GT(cost, 2100000000);
  EXPECT_LT(cost, kMeshNoLink);

  MeshLayout beyond = l;
  beyond.in.wallAttenuation[0] = 160.0;
  EXPECT_EQ(prepared(beyond).LinkAttenuation(a, b, db), kMeshNoLink);
  EXPECT_EQ(db, 199.0);
}

TEST_F(MeshCostTest, OnlyTheLinkCostHasALengthLimit) {
  MeshLayout l(4000, 10, 5);  // primary 80 px, secondary 40 px
  const int a = l.node(0, 0);
  const int atLimit = l.node(80, 0);
  const int beyond = l.node(0, 81);
  MeshHelper& m = prepared(l);
  EXPECT_EQ(m.maxPrimaryPx(), 80);
  EXPECT_EQ(m.maxSecondaryPx(), 40);
  EXPECT_LT(m.LinkCost(a, atLimit), kMeshNoLink);
  EXPECT_EQ(m.LinkCost(a, beyond), kMeshNoLink);
  double db = 0.0;
  const int cost = m.LinkAttenuation(a, beyond, db);
  EXPECT_GE(cost, 80);
  EXPECT_LE(cost, 81);
  EXPECT_GT(db, 51.14);
}

// Two walls of 2.6 dB: 5.2 dB exactly, 4 dB in whole steps (2, then 4.6 -> 4).
TEST_F(MeshCostTest, TheCacheKeepsWholeDecibelsPerOrderedPair) {
  MeshLayout l;
  const int a = l.node(0, 0);
  const int b = l.node(100, 0);
  l.wall(30, -50, 30, 50, 2.6);
  l.wall(60, -50, 60, 50, 2.6);
  MeshHelper& m = prepared(l);

  EXPECT_EQ(m.LinkCost(a, b), 181);  // 100 x 10^(5.2 / 20) = 181.97
  EXPECT_EQ(gWallLossCache[a][b], 4);
  EXPECT_EQ(m.LinkCost(a, b), 158);  // 100 x 10^(4 / 20) = 158.49
  EXPECT_EQ(gWallLossCache[b][a], kWallLossUnknown);
  EXPECT_EQ(m.LinkCost(b, a), 181);  // the reverse pair on its own
  EXPECT_EQ(gWallLossCache[b][a], 4);

  // A value in the cache is taken as it stands; the attenuation ignores it.
  gWallLossCache[a][b] = 10;
  EXPECT_EQ(m.LinkCost(a, b), 316);  // 100 x 10^0.5 = 316.23
  gWallLossCache[a][b] = kWallLossImpassable;
  EXPECT_EQ(m.LinkCost(a, b), kMeshNoLink);
  double db = 0.0;
  m.LinkAttenuation(a, b, db);
  EXPECT_NEAR(db, 20.0 * std::log10(12.5) + 31.14 + 5.2, kEps);
}

TEST_F(MeshCostTest, SlotLinksUseTheSecondaryLengthAndTheHoldersCache) {
  MeshLayout l(4000, 50, 5);  // secondary 40 px
  l.node(0, 0);
  const int near = l.node(30, 0);
  const int far = l.node(0, 60);
  l.wall(15, -10, 15, 10, 2.6);
  MeshHelper& m = prepared(l);
  // Slots 1 and 2 held by the two nodes, copies taken as the numbering does.
  m.node(near).slot = 2;
  m.node(far).slot = 1;
  m.slotRecord(2) = m.node(near);
  m.slotRecord(1) = m.node(far);
  EXPECT_EQ(m.SlotLinkCost(1, 2), kMeshNoLink);  // 67 px > 40 px
  m.node(far).slot = -1;
  m.node(0).slot = 1;
  m.slotRecord(1) = m.node(0);
  EXPECT_EQ(m.SlotLinkCost(1, 2), 40);  // 30 x 10^(2.6 / 20) = 40.4
  EXPECT_EQ(gWallLossCache[0][near], 2);
  EXPECT_EQ(m.SlotLinkCost(2, 2), 0);
}

// --- preparation of the walls --------------------------------------------------------

TEST_F(MeshCostTest, WallsArePreparedAgainstTheNodeBox) {
  MeshLayout l;
  l.floors(3, 30.6, 0.0);
  l.node(100, 100, 31, 0);
  l.node(200, 200, 31, 0);  // box: 99..201 x 99..201
  const int crossing = l.wall(150, 50, 150, 150, 4.0, 2);
  const int inside = l.wall(120, 120, 180, 180, 5.0, 1);
  l.wall(0, 0, 0, 0, kWallNone);  // an empty entry among the walls
  const int away = l.wall(300, 0, 300, 400, 6.0, 0);
  const int awayImpassable = l.wall(0, 300, 400, 300, kWallImpassable, 0);
  const int onTheEdge = l.wall(201, 120, 201, 180, 7.0, 0);  // on the box: not strictly inside
  MeshHelper& m = prepared(l);

  EXPECT_EQ(m.wallCount(), 5);  // the empty entry left out, later walls moved up
  EXPECT_EQ(m.wallAttenuation(crossing), 4.0);
  EXPECT_EQ(m.wallAttenuation(inside), 5.0);
  EXPECT_EQ(m.wallAttenuation(away - 1), 0.0);
  EXPECT_EQ(m.wallAttenuation(awayImpassable - 1), 0.0);
  EXPECT_EQ(m.wallAttenuation(onTheEdge - 1), 0.0);
  // Heights truncated after each floor: 30, 60 (not 61.2); tops 60 and 90.
  EXPECT_EQ(m.wallBottom(crossing), 60);
  EXPECT_EQ(m.wallTop(crossing), 90);
  EXPECT_EQ(m.wallBottom(inside), 30);
  EXPECT_EQ(m.wallTop(inside), 60);
  EXPECT_EQ(m.wallBottom(away - 1), 0);
  EXPECT_EQ(m.wallTop(away - 1), 30);
}

}  // namespace
