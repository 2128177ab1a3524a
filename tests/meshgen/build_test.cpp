// The build operation: parameter checks, the two measuring modes and crafted
// designs for each result of a generation with the outputs it leaves.
#include <cmath>
#include <functional>
#include <vector>

#include "MeshGenTestSupport.h"

namespace {

constexpr double kEps = 1e-9;

class MeshBuildTest : public MeshGenTest {
 protected:
  // The lists as a vector of the first n entries.
  static std::vector<int> slots(int n) { return std::vector<int>(gGenSlot + 1, gGenSlot + n); }
};

// --- parameters --------------------------------------------------------------------

TEST_F(MeshBuildTest, BadParametersAnswer4BeforeAnyOutputIsWritten) {
  const std::pair<const char*, std::function<void(MeshBuildInput&)>> cases[] = {
      {"no node", [](MeshBuildInput& in) { in.nodeCount = 0; }},
      {"51 nodes", [](MeshBuildInput& in) { in.nodeCount = 51; }},
      {"maximum cost 0", [](MeshBuildInput& in) { in.maxCostPx = 0; }},
      {"primary length 0", [](MeshBuildInput& in) { in.maxPrimaryLength = 0; }},
      {"secondary length -1", [](MeshBuildInput& in) { in.maxSecondaryLength = -1; }},
      {"no scale", [](MeshBuildInput& in) { in.metresPerPixel = 0.0; }},
      {"negative scale", [](MeshBuildInput& in) { in.metresPerPixel = -0.125; }},
      {"scale not a number", [](MeshBuildInput& in) { in.metresPerPixel = std::nan(""); }},
  };
  for (const auto& [name, spoil] : cases) {
    for (const bool measuring : {false, true}) {
      MeshLayout l;
      for (int i = 0; i < 3; ++i) l.node(40 * i, 0);
      l.in.costsToLast = measuring;
      spoil(l.in);
      MeshBuildOutput out;
      std::fill(std::begin(out.primChild), std::end(out.primChild), 77);
      std::fill(std::begin(out.secParent), std::end(out.secParent), 77);
      std::fill(std::begin(out.primAtt), std::end(out.primAtt), 7.5);
      out.outRepeaterX = out.outRepeaterY = out.outRepeaterFloor = 33;
      EXPECT_EQ(build(l, out), kMeshBadParameters) << name;
      EXPECT_EQ(out.primChild[1], 77) << name;
      EXPECT_EQ(out.secParent[1], 77) << name;
      EXPECT_EQ(out.primAtt[0], 7.5) << name;
      EXPECT_EQ(out.primAtt[2], 7.5) << name;
      EXPECT_EQ(out.outRepeaterX, 33) << name;
      EXPECT_EQ(out.outRepeaterFloor, 33) << name;
      EXPECT_EQ(gGenSlot[1], -1) << name;
    }
  }
}

// --- measuring modes -----------------------------------------------------------------

// 40 px are 5 m: 20 log10(5) + 31.14 dB.
const double kFiveMetres = 20.0 * std::log10(5.0) + 31.14;
const double kTenMetres = 51.14;

TEST_F(MeshBuildTest, CostsToTheLastNodeForTheFlaggedNodesWithinTheCap) {
  MeshLayout l(400);
  l.node(0, 0);
  l.node(80, 0);
  l.node(0, 800);  // beyond the cap from the last node
  l.node(160, 0);  // not flagged
  l.node(40, 0);   // the last node
  MeshBuildOutput out;
  std::fill(std::begin(out.primAtt), std::end(out.primAtt), 9.5);
  const int flags[] = {1, 1, 1, 0, -1};
  std::copy(std::begin(flags), std::end(flags), out.primChild);
  l.in.costsToLast = true;
  ASSERT_EQ(build(l, out), kMeshDone);
  EXPECT_NEAR(out.primAtt[0], kFiveMetres, kEps);
  EXPECT_NEAR(out.primAtt[1], kFiveMetres, kEps);
  EXPECT_EQ(out.primAtt[2], 9.5);
  EXPECT_EQ(out.primAtt[3], 9.5);
  EXPECT_EQ(out.primAtt[4], -1.0);  // the last node to itself
  EXPECT_EQ(out.primAtt[5], 9.5);
  EXPECT_EQ(listHead(out.primChild, 6), (std::vector<int>{1, 1, 1, 0, -1, -1}));
  EXPECT_EQ(out.secAtt[0], -1.0);
  EXPECT_EQ(gGenSlot[1], -1);
}

TEST_F(MeshBuildTest, EvaluatedLinksUpToTheFirstEmptyEntry) {
  MeshLayout l;
  l.nodes({{0, 0}, {80, 0}, {80, 80}, {0, 80}});
  MeshBuildOutput out;
  std::fill(std::begin(out.primAtt), std::end(out.primAtt), 9.5);
  std::fill(std::begin(out.secAtt), std::end(out.secAtt), 9.5);
  const int primEnds[2][5] = {{0, 1, -1, 2, 3}, {1, 2, 3, 0, 0}};
  const int secEnds[2][4] = {{3, 5, 0, -1}, {0, 0, -1, 1}};
  std::copy(std::begin(primEnds[0]), std::end(primEnds[0]), out.primChild);
  std::copy(std::begin(primEnds[1]), std::end(primEnds[1]), out.primParent);
  std::copy(std::begin(secEnds[0]), std::end(secEnds[0]), out.secChild);
  std::copy(std::begin(secEnds[1]), std::end(secEnds[1]), out.secParent);
  l.in.evaluateLinks = true;
  ASSERT_EQ(build(l, out), kMeshDone);
  EXPECT_NEAR(out.primAtt[0], kTenMetres, kEps);
  EXPECT_NEAR(out.primAtt[1], kTenMetres, kEps);
  EXPECT_EQ(out.primAtt[2], 9.5);  // the first empty entry ends the list
  EXPECT_EQ(out.primAtt[3], 9.5);
  EXPECT_NEAR(out.secAtt[0], kTenMetres, kEps);
  EXPECT_EQ(out.secAtt[1], 9.5);  // node 5 is no node of the build
  EXPECT_EQ(out.secAtt[2], 9.5);
  EXPECT_EQ(listHead(out.primChild, 5), (std::vector<int>{0, 1, -1, 2, 3}));
  EXPECT_EQ(listHead(out.secParent, 4), (std::vector<int>{0, 0, -1, 1}));
}

// --- generation results ----------------------------------------------------------------

// The gateway and four nodes around it, 90 px away: all gateway children,
// numbered east, north, west, south.
TEST_F(MeshBuildTest, AStarMeshFromTheFirstAttempt) {
  MeshLayout l(400, 50, 50);
  l.node(200, 200);
  l.node(290, 200);  // east
  l.node(200, 110);  // north
  l.node(110, 200);  // west
  l.node(200, 290);  // south
  MeshBuildOutput out;
  ASSERT_EQ(build(l, out), kMeshDone);
  EXPECT_TRUE(mesh().recordASelected());
  EXPECT_EQ(slots(5), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(listHead(out.primChild, 6), (std::vector<int>{0, 1, 2, 3, 4, -1}));
  EXPECT_EQ(listHead(out.primParent, 6), (std::vector<int>{-1, 0, 0, 0, 0, -1}));
  EXPECT_EQ(listHead(out.secChild, 6), (std::vector<int>{0, 1, 2, 3, 4, -1}));
  // North under east; west under north; south: east and west equally near,
  // the lower slot wins. The node in slot 1 takes none.
  EXPECT_EQ(listHead(out.secParent, 6), (std::vector<int>{-1, kSlotOneMarker, 1, 2, 1, -1}));
  EXPECT_EQ(out.outRepeaterX, -1);
  EXPECT_EQ(out.outRepeaterY, -1);
}

// Under a child limit of 1 the node at (250, 100) can hang only one of the two
// nodes near it; the second attempt gives it both.
TEST_F(MeshBuildTest, AMeshFromTheSecondAttempt) {
  MeshLayout l(350, 40, 40);
  l.nodes({{300, 0}, {300, 150}, {0, 250}, {250, 100}, {50, 250}, {250, 0}});
  MeshBuildOutput out;
  ASSERT_EQ(build(l, out), kMeshDone);
  EXPECT_FALSE(mesh().recordASelected());
  EXPECT_EQ(listHead(out.primParent, 6), (std::vector<int>{-1, 0, 3, 0, 3, 0}));
  EXPECT_EQ(listHead(out.secParent, 6), (std::vector<int>{-1, 3, 1, 5, 2, kSlotOneMarker}));
  EXPECT_EQ(slots(6), (std::vector<int>{3, 4, 2, 5, 1}));
}

TEST_F(MeshBuildTest, AnUnreachableNodeAnswers1WithTheReachedNodesOnly) {
  MeshLayout l(400, 50, 50);
  l.nodes({{200, 200}, {300, 200}, {2000, 2000}});
  MeshBuildOutput out;
  std::fill(std::begin(out.secParent), std::end(out.secParent), 77);
  ASSERT_EQ(build(l, out), kMeshNoTree);
  EXPECT_EQ(listHead(out.primChild, 4), (std::vector<int>{0, 1, -1, -1}));
  EXPECT_EQ(listHead(out.primParent, 4), (std::vector<int>{-1, 0, -1, -1}));
  EXPECT_EQ(out.secParent[1], 77);
  EXPECT_EQ(gGenSlot[1], -1);
}

// Only the node at (300, 200) reaches the gateway; four nodes within the
// primary length of it only. With a child limit of 4 it takes all four and
// no level-1 node has fewer than 3 children to hold slot 1.
TEST_F(MeshBuildTest, ANumberingThatFailsInTheSecondAttemptAnswers6) {
  MeshLayout l(150, 15, 15);
  l.node(200, 200);
  l.node(300, 200);
  for (const auto& [x, y] : {std::pair{370, 130}, {370, 270}, {300, 110}, {300, 290}}) l.node(x, y);
  MeshBuildOutput out;
  ASSERT_EQ(build(l, out), kMeshSlotsFailed);
  for (int i = 1; i < kMaxDevices; ++i) {
    EXPECT_EQ(out.primChild[i], -1) << i;
    EXPECT_EQ(out.primParent[i], -1) << i;
    EXPECT_EQ(out.secChild[i], -1) << i;
    EXPECT_EQ(out.secParent[i], -1) << i;
  }
  EXPECT_EQ(out.primChild[0], 0);
}

// Two gateway children 71 px apart with a secondary length of 40 px: the
// second finds no secondary parent. A repeater halfway between them, at
// (225, 75), gives both a second path.
MeshLayout twoFarChildren(int secondaryMetres) {
  MeshLayout l(400, 50, secondaryMetres);
  l.nodes({{200, 200}, {250, 100}, {200, 50}});
  return l;
}

TEST_F(MeshBuildTest, ARepeaterFromTheFirstTrialAnswers5) {
  MeshBuildOutput out;
  ASSERT_EQ(build(twoFarChildren(5), out), kMeshRepeater);
  EXPECT_TRUE(mesh().recordASelected());
  EXPECT_EQ(gGenFailNode, 2);
  EXPECT_EQ(out.outRepeaterX, 225);
  EXPECT_EQ(out.outRepeaterY, 75);
  EXPECT_EQ(out.outRepeaterFloor, 0);
  EXPECT_EQ(listHead(out.primParent, 4), (std::vector<int>{-1, 0, 0, -1}));
  // The second node's secondary parent is the repeater, node 3.
  EXPECT_EQ(listHead(out.secParent, 4), (std::vector<int>{-1, kSlotOneMarker, 3, -1}));
  EXPECT_EQ(listHead(out.secChild, 4), (std::vector<int>{0, 1, 2, -1}));
  EXPECT_EQ(slots(3), (std::vector<int>{1, 3}));
}

// Wall losses cached for node 3 by an earlier build were those of a repeater
// elsewhere; the trial's repeater is measured afresh.
TEST_F(MeshBuildTest, ATrialRepeaterNeverTakesLossesCachedForAnotherPosition) {
  for (int i = 0; i < kMaxDevices; ++i) gWallLossCache[3][i] = gWallLossCache[i][3] = 150;
  gWallLossCache[1][2] = gWallLossCache[2][1] = 0;
  MeshBuildOutput out;
  ASSERT_EQ(build(twoFarChildren(5), out), kMeshRepeater);
  EXPECT_EQ(out.secParent[2], 3);
}

TEST_F(MeshBuildTest, ARepeaterThatDoesNotHelpAnswers3) {
  MeshBuildOutput out;
  ASSERT_EQ(build(twoFarChildren(2), out), kMeshNoRepeater);
  EXPECT_FALSE(mesh().recordASelected());
  EXPECT_EQ(out.outRepeaterX, -1);
  EXPECT_EQ(out.outRepeaterY, -1);
  EXPECT_EQ(out.outRepeaterFloor, 0);  // the floor of the last suggestion
  EXPECT_EQ(listHead(out.primParent, 4), (std::vector<int>{-1, 0, 0, -1}));
  EXPECT_EQ(listHead(out.secParent, 4), (std::vector<int>{-1, kSlotOneMarker, -1, -1}));
}

// The first attempt hangs (150, 50) and (150, 200) in a line under (250, 150)
// and fails; the second hangs both under it and fails too. The repeater of
// the first suggestion does not help; the one of the second, at (250, 100),
// takes slot 1 and gives everyone a second path.
TEST_F(MeshBuildTest, ARepeaterFromTheSecondTrialTakesRecordB) {
  MeshLayout l(200, 30, 25);
  l.in.maxChildren = 2;
  l.nodes({{350, 100}, {250, 150}, {150, 50}, {150, 200}});
  MeshBuildOutput out;
  ASSERT_EQ(build(l, out), kMeshRepeater);
  EXPECT_FALSE(mesh().recordASelected());
  ASSERT_TRUE(mesh().suggestionMade(0));
  EXPECT_EQ(mesh().suggestion(0).x, 250);
  EXPECT_EQ(mesh().suggestion(0).y, 150);
  EXPECT_EQ(out.outRepeaterX, 250);
  EXPECT_EQ(out.outRepeaterY, 100);
  EXPECT_EQ(listHead(out.primParent, 4), (std::vector<int>{-1, 0, 4, 1}));
  EXPECT_EQ(listHead(out.secParent, 4), (std::vector<int>{-1, 4, 1, 2}));
  EXPECT_EQ(slots(4), (std::vector<int>{2, 3, 4}));
}

// A first attempt that fails in its tree has no suggestion: its trial puts
// the repeater at (0, 0).
TEST_F(MeshBuildTest, TheFirstTrialAfterAFailedTreeTriesTheOrigin) {
  MeshLayout l(220, 23, 28);
  l.in.maxChildren = 2;
  l.nodes({{100, 10}, {160, 130}, {110, 10}, {190, 180}, {0, 170}});
  MeshBuildOutput out;
  ASSERT_EQ(build(l, out), kMeshRepeater);
  EXPECT_FALSE(mesh().suggestionMade(0));
  EXPECT_TRUE(mesh().suggestionMade(1));
  EXPECT_TRUE(mesh().recordASelected());
  EXPECT_EQ(out.outRepeaterX, 0);
  EXPECT_EQ(out.outRepeaterY, 0);
}

TEST_F(MeshBuildTest, FiftyNodesNeedingARepeaterAnswer3WithoutATrial) {
  MeshLayout l(4000, 500, 1);  // a secondary length of 8 px reaches no one
  l.node(400, 400);
  for (int i = 1; i < kMaxDevices; ++i) l.node(100 + (i % 7) * 100, 100 + (i / 7) * 100);
  MeshBuildOutput out;
  ASSERT_EQ(build(l, out), kMeshNoRepeater);
  EXPECT_TRUE(mesh().suggestionMade(1));
  EXPECT_EQ(out.outRepeaterX, -1);
  EXPECT_EQ(out.outRepeaterY, -1);
  EXPECT_EQ(out.outRepeaterFloor, 0);
  for (int i = 1; i < kMaxDevices; ++i) {
    EXPECT_GE(out.primParent[i], 0) << i;
    EXPECT_LT(out.primParent[i], kMaxDevices) << i;
  }
}

// An R. Indicator under the north node by design, with the east node as its
// designed secondary parent: east holds the lower slot and becomes primary.
TEST_F(MeshBuildTest, ARemoteIndicatorTakesTheParentWithTheLowerSlotAsPrimary) {
  MeshLayout l(400, 50, 50);
  l.node(200, 200);
  const int east = l.node(290, 200);
  const int north = l.node(200, 110);
  const int indicator = l.indicator(245, 155);
  l.link(north, indicator);
  l.secondaryLink(east, indicator);
  MeshBuildOutput out;
  ASSERT_EQ(build(l, out), kMeshDone);
  EXPECT_EQ(slots(4), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(out.primParent[indicator], east);
  EXPECT_EQ(out.secParent[indicator], north);
  EXPECT_EQ(out.primParent[north], 0);
  EXPECT_EQ(out.secParent[north], east);
  EXPECT_EQ(out.secParent[east], kSlotOneMarker);
}

}  // namespace
