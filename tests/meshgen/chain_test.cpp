// The chain topology: the two tours, the ladder of parents, the length test,
// the ranking walk with its caps, and the R. Indicators' designed parents.
#include <vector>

#include "MeshGenTestSupport.h"

namespace {

class MeshChainTest : public MeshGenTest {
 protected:
  int chain(MeshLayout l, int variant, MeshBuildOutput& out) {
    l.in.chainMode = true;
    l.in.chainVariant = variant;
    return build(l, out);
  }
};

TEST_F(MeshChainTest, FewerThanThreeChainMembersFail) {
  MeshLayout two;
  two.node(0, 0);
  two.node(100, 0);
  MeshLayout indicators = two;
  indicators.indicator(50, 50);
  indicators.indicator(50, -50);
  indicators.link(1, 2);
  indicators.link(1, 3);
  for (const int variant : {0, 1, 2}) {
    MeshBuildOutput out;
    EXPECT_EQ(chain(two, variant, out), kMeshChainFailed) << variant;
    EXPECT_EQ(chain(indicators, variant, out), kMeshChainFailed) << variant;
    EXPECT_EQ(out.primParent[1], -1);
  }
}

TEST_F(MeshChainTest, ThreeMembersHangOnTheGatewayAndTheFirst) {
  MeshLayout l;
  l.nodes({{0, 0}, {100, 0}, {200, 0}});
  MeshBuildOutput out;
  ASSERT_EQ(chain(l, 1, out), kMeshDone);
  EXPECT_EQ(listHead(out.primChild, 4), (std::vector<int>{-1, 1, 2, -1}));
  EXPECT_EQ(listHead(out.primParent, 4), (std::vector<int>{-1, 0, 0, -1}));
  EXPECT_EQ(listHead(out.secChild, 4), (std::vector<int>{0, 1, 2, -1}));
  EXPECT_EQ(listHead(out.secParent, 4), (std::vector<int>{-1, -1, 1, -1}));
  EXPECT_EQ(gGenSlot[1], 1);  // the first member holds slot 1
  EXPECT_EQ(gGenSlot[2], -1);
}

// The gateway, (90, 0), (100, 110) and (0, 120). Nearest neighbour walks
// 0-1-2-3; farthest insertion takes 2 first, then 3 (nearer to 2 than to 0),
// then 1 between 2 and the gateway: 0-3-2-1.
MeshLayout square(int secondaryMetres = 25) {
  MeshLayout l(4000, 25, secondaryMetres);
  l.nodes({{0, 0}, {90, 0}, {100, 110}, {0, 120}});
  return l;
}

TEST_F(MeshChainTest, TheTwoToursGiveTheirLadders) {
  MeshBuildOutput out;
  ASSERT_EQ(chain(square(), 0, out), kMeshDone);
  EXPECT_EQ(listHead(out.primParent, 4), (std::vector<int>{-1, 3, 0, 0}));
  EXPECT_EQ(listHead(out.secParent, 4), (std::vector<int>{-1, 2, 3, -1}));
  EXPECT_EQ(gGenSlot[3], 1);

  ASSERT_EQ(chain(square(), 1, out), kMeshDone);
  EXPECT_EQ(listHead(out.primParent, 4), (std::vector<int>{-1, 0, 0, 1}));
  EXPECT_EQ(listHead(out.secParent, 4), (std::vector<int>{-1, -1, 1, 2}));
  EXPECT_EQ(gGenSlot[1], 1);
}

// A secondary length of 104 px: the rung 1-2 (110 px) of the nearest
// neighbour tour is too long, as is the rung 1-2 of the farthest insertion.
TEST_F(MeshChainTest, ARungBeyondItsLengthFailsUnlessTheVariantAllowsIt) {
  MeshBuildOutput out;
  EXPECT_EQ(chain(square(13), 0, out), kMeshChainFailed);
  EXPECT_EQ(chain(square(13), 1, out), kMeshChainFailed);
  ASSERT_EQ(chain(square(13), 2, out), kMeshDone);
  EXPECT_EQ(listHead(out.primParent, 4), (std::vector<int>{-1, 0, 0, 1}));
  EXPECT_EQ(listHead(out.secParent, 4), (std::vector<int>{-1, -1, 1, 2}));
}

// An impassable wall around (200, 0): the farthest insertion must put that
// node on the edge gateway-gateway, and then the next node too, which cuts
// it out of the cycle.
TEST_F(MeshChainTest, AFarthestInsertionThatLosesAMemberIsRefused) {
  MeshLayout l;
  l.nodes({{0, 0}, {0, 100}, {200, 0}});
  l.wall(150, -100, 150, 150, kWallImpassable);
  MeshBuildOutput out;
  ASSERT_EQ(chain(l, 0, out), kMeshChainFailed);
  std::vector<int> tour;
  EXPECT_FALSE(mesh().BuildTour(tour));
  EXPECT_EQ(tour, (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(chain(l, 2, out), kMeshDone);
}

// Nodes on a zigzag 40 px apart, R. Indicators under the first of them: a
// ladder of 32 members ranks in time (the most a design holds beside the
// gateway); one of 50 makes the ranking walk reach its cap of visits.
MeshLayout zigzag(int members, int indicators) {
  MeshLayout l(4000, 500, 500);
  for (int i = 0; i < members; ++i) l.node(i * 40, (i % 2) * 10);
  for (int k = 0; k < indicators; ++k) {
    const int r = l.indicator(k * 40 + 20, 60);
    l.link(1 + k, r);
  }
  return l;
}

TEST_F(MeshChainTest, TheRankingWalkStopsAtItsCapOfVisits) {
  MeshBuildOutput out;
  EXPECT_EQ(chain(zigzag(kMaxDevices, 0), 2, out), kMeshChainFailed);
  ASSERT_EQ(chain(zigzag(kMaxFireNodes - 1, kMaxDevices - kMaxFireNodes + 1), 1, out), kMeshDone);
  EXPECT_EQ(out.primParent[kMaxDevices - 1], kMaxDevices - kMaxFireNodes + 1);
}

// The line gateway, 1, 2, 3 gives the ladder 1 under the gateway, 2 under the
// gateway and 1, 3 under 1 and 2; the walk ranks 1 before 2 before 3.
struct IndicatorCase {
  const char* name;
  std::vector<std::pair<int, int>> links;  // (father, secondary) per R. Indicator 4, 5, ...
  int result;
  int primary, secondary;  // of the first R. Indicator
};

TEST_F(MeshChainTest, RemoteIndicatorsKeepTheirDesignedParents) {
  const IndicatorCase cases[] = {
      {"designed order kept", {{1, 3}}, kMeshDone, 1, 3},
      {"the earlier-ranked parent becomes primary", {{3, 1}}, kMeshDone, 1, 3},
      {"no secondary", {{2, -1}}, kMeshDone, 2, -1},
      {"no designed primary", {{-1, 2}}, kMeshChainFailed, -1, -1},
      {"a fifth child", {{1, -1}, {1, -1}, {1, -1}}, kMeshChainFailed, -1, -1},
      {"a fourth child", {{1, -1}, {1, -1}}, kMeshDone, 1, -1},
  };
  for (const IndicatorCase& c : cases) {
    MeshLayout l;
    for (int i = 0; i < 4; ++i) l.node(i * 100, 0);
    for (const auto& [father, secondary] : c.links) {
      const int r = l.indicator(150, 50);
      if (father >= 0) l.link(father, r);
      if (secondary >= 0) l.secondaryLink(secondary, r);
    }
    MeshBuildOutput out;
    ASSERT_EQ(chain(l, 1, out), c.result) << c.name;
    if (c.result != kMeshDone) continue;
    EXPECT_EQ(listHead(out.primParent, 4), (std::vector<int>{-1, 0, 0, 1})) << c.name;
    EXPECT_EQ(out.primParent[4], c.primary) << c.name;
    EXPECT_EQ(out.secParent[4], c.secondary) << c.name;
  }
}

}  // namespace
