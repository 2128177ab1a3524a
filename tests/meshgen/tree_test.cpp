// The primary tree search and the slot numbering: child limits, designed
// links, tie rules, the exclusion list, the counter-clockwise order around the
// gateway, the first node of slot 1 and the permutations between passes.
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "MeshGenTestSupport.h"

namespace {

class MeshTreeTest : public MeshGenTest {
 protected:
  // The tree of the layout under the child limit; its result.
  int tree(const MeshLayout& l, int childLimit) {
    return prepared(l).BuildPrimaryTree(childLimit, m_primChild, m_primParent);
  }
  int slots() { return mesh().AssignSlots(m_primChild, m_primParent); }
  int parentOf(int i) const { return m_primParent[i]; }
  int childrenOf(int p, int n) const {
    int count = 0;
    for (int i = 1; i < n; ++i) count += m_primParent[i] == p;
    return count;
  }

 private:
  int m_primChild[kMeshListSize] = {};
  int m_primParent[kMeshListSize] = {};
};

constexpr double kPi = 3.14159265358979323846;

// Nodes on a circle of 200 px around the gateway.
MeshLayout ring(int nodes) {
  MeshLayout l;
  l.node(500, 500);
  for (int i = 1; i <= nodes; ++i) {
    const double a = i * 2.0 * kPi / nodes;
    l.node(500 + int(200 * std::cos(a)), 500 + int(200 * std::sin(a)));
  }
  return l;
}

TEST_F(MeshTreeTest, TheGatewayTakes32ChildrenAndEveryOtherNodeTheLimit) {
  const MeshLayout l = ring(40);
  ASSERT_EQ(tree(l, 1), 0);
  EXPECT_EQ(childrenOf(0, 41), 32);
  for (int p = 1; p <= 32; ++p) EXPECT_EQ(parentOf(p), 0) << p;  // in node order
  for (int p = 1; p <= 40; ++p) EXPECT_LE(childrenOf(p, 41), 1) << p;
  for (int i = 33; i <= 40; ++i) EXPECT_EQ(mesh().node(i).level, 2) << i;
}

TEST_F(MeshTreeTest, WithTheGatewayFourFlagTheSearchGivesItFourChildren) {
  MeshLayout l = ring(40);
  l.in.gatewayFour = true;
  ASSERT_EQ(tree(l, 1), 0);
  EXPECT_EQ(childrenOf(0, 41), 4);
  for (int p = 1; p <= 40; ++p) EXPECT_LE(childrenOf(p, 41), 1) << p;
  EXPECT_EQ(mesh().nodesOnLevel(1), 4);
  EXPECT_EQ(mesh().nodesOnLevel(10), 4);
}

// The gateway's cap (100 px) keeps the far node from it; the near node takes it.
TEST_F(MeshTreeTest, ANodeBeyondTheGatewaysCapJoinsThroughAnother) {
  MeshLayout l(100, 50, 50);
  l.node(0, 0);
  const int near = l.node(80, 0);
  const int far = l.node(160, 0);
  ASSERT_EQ(tree(l, 1), 0);
  EXPECT_GE(mesh().LinkCost(far, 0), 100);
  EXPECT_EQ(parentOf(far), near);
  EXPECT_EQ(mesh().node(far).level, 2);
}

// The designed parent stays although another node is nearer, and the
// designed child counts against the limit.
TEST_F(MeshTreeTest, DesignedLinksAreKeptAndCounted) {
  MeshLayout l(120, 50, 50);
  l.node(0, 0);
  const int p = l.node(100, 0);
  const int q = l.node(100, 150);
  const int r = l.node(0, 100);
  const int s = l.node(170, 0);  // beyond the gateway's cap, nearest to p
  l.link(p, q);
  ASSERT_EQ(tree(l, 1), 0);
  EXPECT_EQ(parentOf(q), p);
  EXPECT_EQ(mesh().node(q).level, 2);
  EXPECT_EQ(mesh().node(p).childCount, 1);
  EXPECT_NE(parentOf(s), p);  // p is full under the limit of 1
  EXPECT_EQ(parentOf(r), 0);
}

TEST_F(MeshTreeTest, TiesGoToTheLowerParentThenTheLowerChild) {
  {
    MeshLayout l(120, 100, 100);
    l.node(0, 0);
    const int a = l.node(100, 0);
    l.node(-100, 0);
    const int c = l.node(0, 200);  // 223.6 px from both
    ASSERT_EQ(tree(l, 1), 0);
    EXPECT_EQ(parentOf(c), a);
  }
  {
    MeshLayout l(120, 25, 25);  // 200 px
    l.node(0, 0);
    const int a = l.node(100, 0);
    const int c = l.node(200, 110);
    const int d = l.node(200, -110);  // as near to a as c; 220 px from c
    ASSERT_EQ(tree(l, 1), 1);
    EXPECT_EQ(parentOf(c), a);
    EXPECT_EQ(parentOf(d), -1);
    EXPECT_EQ(mesh().node(d).level, -1);
  }
}

TEST_F(MeshTreeTest, ExcludedPairsAreSkippedFromTheSecondRunOn) {
  MeshLayout l(120, 50, 50);
  l.node(0, 0);
  const int a = l.node(100, 0);
  const int b = l.node(0, 100);
  const int c = l.node(170, 20);  // nearer to a than to b
  MeshHelper& m = prepared(l);
  m.ExcludePair(a, c);
  EXPECT_EQ(gExclCount, 1);
  EXPECT_TRUE(m.IsPairAllowed(a, c));  // the first run excludes nothing
  ASSERT_EQ(tree(l, 1), 0);
  EXPECT_EQ(parentOf(c), a);

  gGenRun = 1;
  EXPECT_FALSE(prepared(l).IsPairAllowed(a, c));
  EXPECT_TRUE(mesh().IsPairAllowed(c, a));
  ASSERT_EQ(tree(l, 1), 0);
  EXPECT_EQ(parentOf(c), b);
}

TEST_F(MeshTreeTest, TheExclusionListHoldsEachPairOnceAndAtMost128) {
  MeshHelper& m = prepared(ring(3));
  m.ExcludePair(1, 2);
  m.ExcludePair(1, 2);
  m.ExcludePair(2, 1);
  EXPECT_EQ(gExclCount, 2);
  for (int k = 0; k < 200; ++k) m.ExcludePair(k, k + 1);
  EXPECT_EQ(gExclCount, kMaxExclPairs);
  EXPECT_EQ(gExclFather[2], 0);
  EXPECT_EQ(gExclChild[2], 1);
  EXPECT_EQ(gExclFather[kMaxExclPairs - 1], 126);  // (1, 2) was there already
  gGenRun = 1;
  EXPECT_FALSE(m.IsPairAllowed(1, 2));
  EXPECT_TRUE(m.IsPairAllowed(199, 200));  // never made it into the list
}

// --- slots ------------------------------------------------------------------------

// Gateway children on the axes and diagonals, given in a shuffled node order.
TEST_F(MeshTreeTest, SlotsGoCounterClockwiseFromEastWithAxisNodesInTheFirstQuadrant) {
  MeshLayout l(400, 50, 50);
  l.node(200, 200);
  const int s = l.node(200, 300);
  const int w = l.node(100, 200);
  const int n = l.node(200, 100);
  const int e = l.node(300, 200);
  const int sw = l.node(130, 270);
  const int ne = l.node(270, 130);
  ASSERT_EQ(tree(l, 1), 0);
  ASSERT_EQ(slots(), 0);
  EXPECT_EQ(mesh().firstNode(), e);
  EXPECT_EQ(mesh().node(e).slot, 1);
  EXPECT_EQ(mesh().node(ne).slot, 2);
  EXPECT_EQ(mesh().node(n).slot, 3);  // north closes the first quadrant
  EXPECT_EQ(mesh().node(w).slot, 4);  // west closes the second
  EXPECT_EQ(mesh().node(sw).slot, 5);
  EXPECT_EQ(mesh().node(s).slot, 6);
  EXPECT_EQ(mesh().maxLevel(), 1);
  for (int slot = 0; slot <= 6; ++slot)
    EXPECT_EQ(mesh().slotRecord(slot).index, mesh().NodeHoldingSlot(slot)) << slot;
}

// East has a designed child; north has none and takes slot 1.
TEST_F(MeshTreeTest, SlotOneGoesToALevelOneNodeWithTheFewestChildren) {
  MeshLayout l(150, 50, 50);
  l.node(200, 200);
  const int e = l.node(300, 200);
  const int n = l.node(200, 100);
  const int x = l.node(400, 200);
  l.link(e, x);
  ASSERT_EQ(tree(l, 4), 0);
  ASSERT_EQ(slots(), 0);
  EXPECT_EQ(mesh().node(n).slot, 1);
  EXPECT_EQ(mesh().node(e).slot, 2);
  EXPECT_EQ(mesh().node(x).slot, 3);
  EXPECT_EQ(mesh().node(x).parentSlot, 2);
  EXPECT_EQ(mesh().maxLevel(), 2);
}

TEST_F(MeshTreeTest, NoLevelOneNodeWithFewerThanThreeChildrenFailsTheNumbering) {
  MeshLayout l(150, 50, 50);
  l.node(200, 200);
  const int e = l.node(300, 200);
  for (int k = 0; k < 3; ++k) l.link(e, l.node(400, 100 + 100 * k));
  ASSERT_EQ(tree(l, 4), 0);
  EXPECT_EQ(slots(), kSlotsInvalid);
  for (int i = 1; i < 5; ++i) EXPECT_EQ(mesh().node(i).slot, -1) << i;
}

// The preferred west node is offered to the gateway first and takes slot 1;
// its child, beyond the gateway's cap, follows it to parent slot 1.
TEST_F(MeshTreeTest, ThePreferredNodeTakesSlotOne) {
  MeshLayout l(150, 50, 50);
  l.node(200, 200);
  const int e = l.node(300, 200);
  const int n = l.node(200, 100);
  const int w = l.node(100, 200);
  const int x = l.node(0, 200);
  l.in.nodePreferGateway[w] = true;
  ASSERT_EQ(tree(l, 1), 0);
  ASSERT_EQ(slots(), 0);
  EXPECT_EQ(mesh().node(w).slot, 1);
  EXPECT_EQ(mesh().node(e).slot, 3);  // west's former slot
  EXPECT_EQ(mesh().node(n).slot, 2);
  EXPECT_EQ(mesh().slotRecord(1).index, w);
  EXPECT_EQ(mesh().slotRecord(3).index, e);
  EXPECT_EQ(mesh().node(x).slot, 4);
  EXPECT_EQ(mesh().node(x).parentSlot, 1);
  EXPECT_EQ(mesh().slotRecord(4).parentSlot, 1);
}

// A line of 48 nodes 100 px apart from the gateway, each reaching only its
// neighbours: one node on every level from 1 to 48. The secondary search must
// still look at every level, and fails at level 2 (slot 2 lies directly
// under slot 1).
TEST_F(MeshTreeTest, TheDeepestNumberedLevelIs48WhenEveryLevelHoldsNodes) {
  MeshLayout l(120, 15, 15);
  l.node(0, 0);
  for (int i = 1; i <= 48; ++i) l.node(100 * i, 0);
  ASSERT_EQ(tree(l, 1), 0);
  for (int level = 1; level <= 48; ++level) ASSERT_EQ(mesh().nodesOnLevel(level), 1) << level;
  ASSERT_EQ(slots(), 0);
  EXPECT_EQ(mesh().maxLevel(), 48);

  MeshBuildOutput out;
  EXPECT_NE(build(l, out), kMeshDone);
  EXPECT_EQ(gGenFailNode, 2);
}

// The rotation of a later pass moves the first node (east) out of slot 1
// before the preferred west node claims it: the node then in slot 1 (south)
// takes west's former slot.
TEST_F(MeshTreeTest, ThePreferredNodeTakesSlotOneFromWhoeverHoldsItAfterAPermutation) {
  MeshLayout l(150, 50, 50);
  l.node(200, 200);
  const int e = l.node(300, 200);
  const int n = l.node(200, 100);
  const int w = l.node(100, 200);
  const int s = l.node(200, 300);
  l.in.nodePreferGateway[w] = true;
  l.in.iteration = 1;
  gGenRun = 2;  // (1 x 13 + 2) mod 10 = 5: the level's slots rotate
  ASSERT_EQ(tree(l, 1), 0);
  ASSERT_EQ(slots(), 0);
  EXPECT_EQ(mesh().node(w).slot, 1);
  EXPECT_EQ(mesh().node(e).slot, 2);
  EXPECT_EQ(mesh().node(n).slot, 3);
  EXPECT_EQ(mesh().node(s).slot, 4);
  EXPECT_EQ(mesh().slotRecord(1).index, w);
  EXPECT_EQ(mesh().slotRecord(4).index, s);
}

// --- permutations between passes ----------------------------------------------------

struct PermuteCase {
  const char* name;
  int max2Slp, pass, run, level;
  std::vector<int> remembered;  // per node 1..3, -1 none
  bool applied;
  std::vector<int> expected;  // empty: a random order
};

TEST_F(MeshTreeTest, LevelSlotsArePermutedByPassNumber) {
  const PermuteCase cases[] = {
      {"pass 0", 96, 0, 0, 1, {}, false, {1, 2, 3}},
      {"level 0", 96, 5, 0, 0, {}, false, {1, 2, 3}},
      {"pass 1, (13 + 0) mod 10 = 3: kept", 96, 1, 0, 1, {}, true, {1, 2, 3}},
      {"pass 1, (13 + 2) mod 10 = 5: rotated", 96, 1, 2, 1, {}, true, {2, 3, 1}},
      {"pass 20, (20 x 13) mod 10 = 0: kept", 96, 20, 0, 1, {}, true, {1, 2, 3}},
      {"MAX2SLP 8, pass 2, (2 x 13 + 1) mod 10 = 7", 8, 2, 1, 1, {}, true, {2, 3, 1}},
      {"remembered slots first", 96, 10, 0, 1, {-1, 7, -1}, true, {7, 2, 3}},
      {"all remembered", 96, 48, 0, 1, {3, 1, 2}, true, {3, 1, 2}},
      {"remembered but pass above half", 96, 49, 0, 1, {3, 1, 2}, true, {}},
      {"above a quarter", 96, 25, 0, 1, {}, true, {}},
      {"MAX2SLP 8, pass 3", 8, 3, 0, 1, {}, true, {}},
  };
  for (const PermuteCase& c : cases) {
    MeshLayout l = ring(3);
    l.in.max2Slp = c.max2Slp;
    l.in.iteration = c.pass;
    MeshHelper& m = prepared(l);
    gGenRun = c.run;
    clearRememberedSlots();
    for (int i = 1; i <= 3; ++i) {
      m.node(i).level = 1;
      if (!c.remembered.empty()) gRememberedSlot[i] = c.remembered[i - 1];
    }
    std::vector<int> list = {1, 2, 3};
    EXPECT_EQ(m.PermuteLevelSlots(list, c.level), c.applied) << c.name;
    if (!c.expected.empty()) {
      EXPECT_EQ(list, c.expected) << c.name;
    } else {
      EXPECT_EQ(std::multiset<int>(list.begin(), list.end()), (std::multiset<int>{1, 2, 3}))
          << c.name;
    }
  }
}

// Node 1, an R. Indicator, is numbered apart from the level's list.
TEST_F(MeshTreeTest, AnIndicatorsRememberedSlotStaysOutOfTheLevelsList) {
  MeshLayout l = ring(3);
  l.in.iteration = 10;
  MeshHelper& m = prepared(l);
  const int remembered[] = {-1, 9, 3, 1};
  for (int i = 1; i <= 3; ++i) {
    m.node(i).level = 2;
    gRememberedSlot[i] = remembered[i];
  }
  m.node(1).remoteIndicator = true;
  std::vector<int> list = {2, 3};  // the slots of nodes 2 and 3
  EXPECT_TRUE(m.PermuteLevelSlots(list, 2));
  EXPECT_EQ(list, (std::vector<int>{3, 1}));
}

TEST_F(MeshTreeTest, RandomPermutationsFollowTheSeed) {
  std::set<std::vector<int>> orders;
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    MeshLayout l = ring(6);
    l.in.iteration = 60;
    l.in.randomSeed = seed;
    std::vector<int> first, again;
    for (std::vector<int>* list : {&first, &again}) {
      MeshHelper& m = prepared(l);
      *list = {1, 2, 3, 4, 5, 6};
      for (int i = 1; i <= 6; ++i) m.node(i).level = 1;
      m.PermuteLevelSlots(*list, 1);
    }
    EXPECT_EQ(first, again) << seed;
    orders.insert(first);
  }
  EXPECT_GT(orders.size(), 5u);

  // A level of one node keeps its slot.
  MeshLayout one = ring(1);
  one.in.iteration = 60;
  MeshHelper& m = prepared(one);
  m.node(1).level = 1;
  std::vector<int> list = {1};
  EXPECT_TRUE(m.PermuteLevelSlots(list, 1));
  EXPECT_EQ(list, std::vector<int>{1});
}

// Applied slots move the node records and their children's parent slots.
TEST_F(MeshTreeTest, AppliedSlotsMoveRecordsAndChildren) {
  MeshLayout l(150, 50, 50);
  l.node(200, 200);
  const int e = l.node(300, 200);
  const int n = l.node(200, 100);
  const int x = l.node(200, 0);
  ASSERT_EQ(tree(l, 1), 0);
  ASSERT_EQ(slots(), 0);
  ASSERT_EQ(mesh().node(n).slot, 2);
  ASSERT_EQ(mesh().node(x).parentSlot, 2);
  mesh().ApplyLevelSlots({2, 1}, 1);
  EXPECT_EQ(mesh().node(e).slot, 2);
  EXPECT_EQ(mesh().node(n).slot, 1);
  EXPECT_EQ(mesh().slotRecord(1).index, n);
  EXPECT_EQ(mesh().slotRecord(2).index, e);
  EXPECT_EQ(mesh().node(x).parentSlot, 1);
  EXPECT_EQ(mesh().CollectLevelSlots(1), (std::vector<int>{2, 1}));
}

}  // namespace
