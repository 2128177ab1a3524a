// Secondary parents and the repeater suggestion: the constraint on a
// secondary parent, the exclusion of the first failing pair, the retry order,
// the remembered slots, and where a repeater is proposed.
#include <functional>

#include "MeshGenTestSupport.h"

namespace {

class MeshSecondaryTest : public MeshGenTest {
 protected:
  // The layout prepared, every node a gateway child (level 1), node i in slot i.
  MeshHelper& numbered(const MeshLayout& l) {
    MeshHelper& m = prepared(l);
    int primChild[kMeshListSize], primParent[kMeshListSize];
    EXPECT_EQ(m.BuildPrimaryTree(1, primChild, primParent), 0);
    for (int i = 0; i < l.in.nodeCount; ++i) {
      EXPECT_EQ(m.node(i).level, i == 0 ? 100 : 1) << i;
      m.node(i).slot = i;
      m.node(i).parentSlot = i == 0 ? -1 : 0;
      m.slotRecord(i) = m.node(i);
    }
    return m;
  }
};

// Four gateway children on a line, 100 px apart: each slot's nearest earlier
// slot is the one before it.
MeshLayout line() {
  MeshLayout l(1000, 100, 100);
  l.node(0, 0);
  for (int i = 1; i <= 4; ++i) l.node(100 * i, 0);
  return l;
}

struct ConstraintCase {
  const char* name;
  std::function<void(MeshHelper&)> before;  // state changes before the level-1 call
  int slot4Parent;  // >= 0: slot 4 then becomes a level-2 slot under this parent slot
  std::function<void(MeshHelper&)> beforeLevel2;
  int result;
  int slot4Secondary;
};

TEST_F(MeshSecondaryTest, ASecondaryParentLiesBetweenTheParentSlotAndTheSlot) {
  const auto none = [](MeshHelper&) {};
  const ConstraintCase cases[] = {
      {"the nearest earlier slot", none, -1, none, 0, 3},
      {"a candidate with four children is skipped",
       [](MeshHelper& m) { m.slotRecord(3).savedChildCount = 4; }, -1, none, 0, 2},
      {"an R. Indicator is no candidate",
       [](MeshHelper& m) { m.slotRecord(3).remoteIndicator = true; }, -1, none, 0, 2},
      {"only slots above the parent slot", none, 2, none, 0, 3},
      {"no slot between the parent slot and the slot", none, 3, none, 4, -1},
      {"not the slot's own secondary child", none, 0,
       [](MeshHelper& m) { m.slotRecord(3).secondaryParentSlot = 4; }, 0, 2},
  };
  for (const ConstraintCase& c : cases) {
    MeshHelper& m = numbered(line());
    c.before(m);
    int result = m.AssignSecondaryParents(1);
    if (c.slot4Parent >= 0) {
      ASSERT_EQ(result, 0) << c.name;
      m.slotRecord(4).level = 2;
      m.slotRecord(4).parentSlot = c.slot4Parent;
      c.beforeLevel2(m);
      result = m.AssignSecondaryParents(2);
    }
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_EQ(m.slotRecord(4).secondaryParentSlot, c.slot4Secondary) << c.name;
    EXPECT_EQ(m.node(4).secondaryParentSlot, c.slot4Secondary) << c.name;
    EXPECT_EQ(m.slotRecord(1).secondaryParentSlot, -1) << c.name;  // slot 1 takes none
  }
}

// Slots 3 and 4 lie beyond the secondary length (144 px) of every earlier slot.
TEST_F(MeshSecondaryTest, OnlyTheFirstFailingSlotsPrimaryPairIsExcluded) {
  MeshLayout l(1000, 100, 18);
  l.node(0, 0);
  for (const int x : {100, 200, 500, 800}) l.node(x, 0);
  MeshHelper& m = numbered(l);
  EXPECT_EQ(m.AssignSecondaryParents(1), 3);
  EXPECT_EQ(m.slotRecord(2).secondaryParentSlot, 1);
  EXPECT_EQ(m.slotRecord(3).secondaryParentSlot, -1);
  EXPECT_EQ(m.slotRecord(4).secondaryParentSlot, -1);
  ASSERT_EQ(gExclCount, 1);
  EXPECT_EQ(gExclFather[0], 0);
  EXPECT_EQ(gExclChild[0], 3);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(gRememberedSlot[i], -1) << i;
  EXPECT_EQ(m.AssignSecondaryParents(1), 3);
  EXPECT_EQ(gExclCount, 1);  // no second entry of the same pair
}

// Slot 1 has room for one more child. Slot 2 can only take slot 1, and so
// can slot 3 (slot 2 is too far from it). The first pass gives slot 1 to
// slot 2; the retry lets slot 3 choose first.
TEST_F(MeshSecondaryTest, TheRetryLetsTheSlotsLeftWithoutParentChooseFirst) {
  MeshLayout l(400, 100, 15);  // secondary 120 px
  l.node(0, 0);
  l.node(100, 0);
  l.node(50, 80);
  l.node(180, -20);
  l.node(120, 60);
  MeshHelper& m = numbered(l);
  m.slotRecord(1).savedChildCount = 3;
  EXPECT_EQ(m.AssignSecondaryParents(1), 2);
  EXPECT_EQ(m.slotRecord(3).secondaryParentSlot, 1);
  EXPECT_EQ(m.slotRecord(2).secondaryParentSlot, -1);
  EXPECT_EQ(m.slotRecord(4).secondaryParentSlot, 2);
  EXPECT_EQ(m.slotRecord(1).childCount, 4);
  ASSERT_EQ(gExclCount, 1);  // from the first pass only
  EXPECT_EQ(gExclChild[0], 3);
}

// East, north and west under the gateway; (120, 100) beyond its cap under
// north, with west as its secondary parent.
TEST_F(MeshSecondaryTest, ACompleteCallRemembersTheSlotsOfItsLevelsOnly) {
  MeshLayout l(110, 500, 500);
  l.node(200, 200);
  const int e = l.node(260, 200);
  const int n = l.node(200, 140);
  const int w = l.node(140, 200);
  const int x = l.node(120, 100);
  MeshHelper& m = prepared(l);
  int primChild[kMeshListSize], primParent[kMeshListSize];
  ASSERT_EQ(m.BuildPrimaryTree(1, primChild, primParent), 0);
  ASSERT_EQ(m.AssignSlots(primChild, primParent), 0);
  ASSERT_EQ(m.node(x).slot, 4);
  ASSERT_EQ(m.maxLevel(), 2);

  EXPECT_EQ(m.AssignSecondaryParents(1), 0);
  EXPECT_EQ(gRememberedSlot[e], -1);  // slot 1
  EXPECT_EQ(gRememberedSlot[n], 2);
  EXPECT_EQ(gRememberedSlot[w], 3);
  EXPECT_EQ(gRememberedSlot[x], -1);

  clearRememberedSlots();
  EXPECT_EQ(m.AssignSecondaryParents(2), 0);
  EXPECT_EQ(gRememberedSlot[n], -1);
  EXPECT_EQ(gRememberedSlot[w], -1);
  EXPECT_EQ(gRememberedSlot[x], 4);
  EXPECT_EQ(m.slotRecord(4).secondaryParentSlot, 3);
  EXPECT_EQ(m.slotRecord(3).secondaryParentSlot, 2);
  EXPECT_EQ(m.slotRecord(2).secondaryParentSlot, 1);
}

// --- repeater suggestion --------------------------------------------------------------

struct SuggestCase {
  const char* name;
  int node, slot, level, parentSlot, primaryParent;  // the slot without secondary parent
  int x, y, z, floor;
};

TEST_F(MeshSecondaryTest, TheRepeaterIsProposedNearTheFirstSlotWithoutSecondaryParent) {
  const SuggestCase cases[] = {
      // Midpoint with the node of the slot before (truncated toward zero).
      {"level 1", 2, 2, 1, 0, 0, 48, 25, 5, 0},
      // Mean with its parent and the node of the slot before the parent
      // slot: for parent slot 1 that is the gateway.
      {"level 2 under slot 1", 3, 2, 2, 1, 1, 53, 30, 10, 1},
      {"level 2 under slot 3", 3, 4, 2, 3, 4, 85, 33, 23, 2},
      // Midpoint with the gateway; -1.5 becomes -1.
      {"level 3", 2, 2, 3, 1, 1, -1, 25, 5, 0},
  };
  for (const SuggestCase& c : cases) {
    MeshLayout l;
    l.node(0, 0, 0, 0);
    l.node(100, 0, 0, 0);
    l.node(-3, 51, 10, 1);
    l.node(60, 90, 30, 2);
    l.node(200, -40, 30, 3);
    MeshHelper& m = prepared(l);
    // Every other node in slots 1..4 in node order, each with a secondary parent.
    int slot = 1;
    for (int i = 1; i <= 4; ++i) {
      if (i == c.node) continue;
      if (slot == c.slot) ++slot;
      m.node(i).slot = slot;
      m.slotRecord(slot) = m.node(i);
      m.slotRecord(slot).secondaryParentSlot = 1;
      ++slot;
    }
    m.node(c.node).slot = c.slot;
    m.node(c.node).primaryParent = c.primaryParent;
    m.slotRecord(c.slot) = m.node(c.node);
    m.slotRecord(c.slot).level = c.level;
    m.slotRecord(c.slot).parentSlot = c.parentSlot;
    int x = -7, y = -7, z = -7, floor = -7;
    m.SuggestRepeater(x, y, z, floor);
    EXPECT_EQ(x, c.x) << c.name;
    EXPECT_EQ(y, c.y) << c.name;
    EXPECT_EQ(z, c.z) << c.name;
    EXPECT_EQ(floor, c.floor) << c.name;

    // Every slot with a secondary parent: only the floor is chosen.
    m.slotRecord(c.slot).secondaryParentSlot = 1;
    x = 7, y = 8, z = 29;
    m.SuggestRepeater(x, y, z, floor);
    EXPECT_EQ(x, 7) << c.name;
    EXPECT_EQ(y, 8) << c.name;
    EXPECT_EQ(z, 29) << c.name;
    EXPECT_EQ(floor, 2) << c.name;
  }
}

}  // namespace
