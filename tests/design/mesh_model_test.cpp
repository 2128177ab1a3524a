// The model builders and queries of the mesh, on validation models and
// designs written by hand.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "design/MeshValidation.h"
#include "support/TestEnv.h"
#include "design/frmHelperMeshQueries.h"

namespace {

struct Node {
  int type;
  int slot;
};
struct Link {
  int father;  // -1 gateway
  int child;
  bool primary;
};

class MeshModel : public ::testing::Test {
 protected:
  void model(const std::vector<Node>& nodes, const std::vector<Link>& links) {
    resetValidationModel();
    gValNodeCount = int(nodes.size());
    gDeviceCount = gValNodeCount + 1;
    gDevType[0] = kTypeGateway;
    for (size_t n = 0; n < nodes.size(); ++n) {
      gValNodeType[n] = nodes[n].type;
      gValSlot[n] = nodes[n].slot;
      gDevType[n + 1] = nodes[n].type;
      gDevOrientation[n + 1] = 0;
    }
    gValLinkCount = int(links.size());
    for (size_t i = 0; i < links.size(); ++i) {
      gValLinkFather[i] = links[i].father;
      gValLinkChild[i] = links[i].child;
      gValLinkPrimary[i] = links[i].primary ? 1 : 0;
    }
  }
  TestEnv m_env;
};

TEST_F(MeshModel, GatewayChildrenAndTheirLinkKinds) {
  // A (slot 1) only under the gateway; B (slot 2) primary under the gateway
  // with A as backup.
  model({{kTypeRepeater, 1}, {kTypePhoto, 2}}, {{-1, 0, true}, {-1, 1, true}, {0, 1, false}});
  BuildGatewayModel();
  EXPECT_EQ(gValGwNrChild, 2);
  EXPECT_EQ(gValGwNodesOnNet, 2);
  EXPECT_EQ(gValGwSlotChild[1], 1);
  EXPECT_EQ(gValGwSlotChild[2], 2);
  EXPECT_EQ(gValGwSlotChild[3], 255);
  EXPECT_EQ(gValGwSlotChild[32], 255);
  EXPECT_EQ(gValGwDegree[1], 3 * 64 + 0 * 16);
  for (int w = 2; w <= 8; ++w) EXPECT_EQ(gValGwDegree[w], 0);

  BuildNodeModel(0);
  EXPECT_EQ(gValNrParent[0], 1);
  EXPECT_EQ(gValSlotParent[0][1], 0);
  EXPECT_EQ(gValSlotParent[0][2], 255);
  EXPECT_EQ(gValParentDeg[0][1], 0);
  EXPECT_EQ(gValParentDeg[0][2], 255);
  EXPECT_EQ(gValNrChild[0], 1);
  EXPECT_EQ(gValSlotChild[0][1], 2);
  EXPECT_EQ(gValSlotChild[0][2], 255);
  EXPECT_EQ(gValChildDeg[0], 1 * 64);  // B is A's secondary child only
  EXPECT_EQ(gValDescendant[0][1], 64);  // slot 2 is bit 6 of word 1

  BuildNodeModel(1);
  EXPECT_EQ(gValNrParent[1], 2);
  EXPECT_EQ(gValSlotParent[1][1], 0);
  EXPECT_EQ(gValSlotParent[1][2], 1);
  EXPECT_EQ(gValParentDeg[1][1], 1);  // second of the gateway's children by slot
  EXPECT_EQ(gValParentDeg[1][2], 0);
  EXPECT_EQ(gValNrChild[1], 0);
  EXPECT_EQ(gValChildDeg[1], 0);
}

TEST_F(MeshModel, TheFifthGatewayChildOpensTheSecondDegreeWord) {
  std::vector<Node> nodes;
  std::vector<Link> links;
  for (int n = 0; n < 5; ++n) {
    nodes.push_back({kTypePhoto, 5 - n});  // slots in reverse node order
    links.push_back({-1, n, true});
  }
  model(nodes, links);
  BuildGatewayModel();
  EXPECT_EQ(gValGwNrChild, 5);
  for (int c = 1; c <= 5; ++c) EXPECT_EQ(gValGwSlotChild[c], c);
  EXPECT_EQ(gValGwDegree[1], 255);  // four only children
  EXPECT_EQ(gValGwDegree[2], 3 * 64);
}

TEST_F(MeshModel, DescendantBitmapAndPositionsAmongChildren) {
  // P (slot 3) has children in slots 1 and 9 (each linked twice from P).
  std::vector<Node> nodes(10, Node{kTypePhoto, 0});
  for (int n = 0; n < 10; ++n) nodes[size_t(n)].slot = n + 1;
  model(nodes, {{2, 0, true}, {2, 8, true}, {2, 0, false}, {-1, 2, true}});
  BuildNodeModel(2);
  const std::vector<int> words(gValDescendant[2] + 1, gValDescendant[2] + 9);
  EXPECT_EQ(words, (std::vector<int>{128, 128, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(gValNrChild[2], 2);
  EXPECT_EQ(gValChildDeg[2], 3 * 64 + 3 * 16);  // both links from P; slot 9 its only parent
  BuildNodeModel(8);
  EXPECT_EQ(gValParentDeg[8][1], 2);  // P's children by slot: 1, 1, 9
}

TEST_F(MeshModel, IndicatorWordsNameParentsAndMasters) {
  // R (node 2) under a repeater in slot 3 and a photo detector in slot 5.
  model({{kTypeRepeater, 3}, {kTypePhoto, 5}, {kTypeIndicator, 7}, {kTypeMcp, 9}},
        {{0, 2, true}, {1, 2, false}});
  BuildNodeModel(2);
  EXPECT_EQ(std::vector<int>(gValDescendant[2] + 1, gValDescendant[2] + 9),
            (std::vector<int>{131, 5, 255, 255, 255, 255, 255, 255}));

  // Masters: device numbers 5 (the MCP, node 3) and 3 (the photo, node 1).
  gDevOrientation[3] = 5 + 3 * 256;
  int words[5] = {0, 255, 255, 255, 255};
  ASSERT_TRUE(IndicatorParents(2, words, true));
  EXPECT_EQ(std::vector<int>(words + 1, words + 5), (std::vector<int>{131, 5, 137, 5}));
  int plain[5] = {0, 255, 255, 255, 255};
  ASSERT_TRUE(IndicatorParents(2, plain, false));
  EXPECT_EQ(std::vector<int>(plain + 1, plain + 5), (std::vector<int>{3, 5, 9, 5}));

  // With masters both links must be there, and a master must name a node.
  gValLinkCount = 1;
  int missing[5] = {0, 255, 255, 255, 255};
  EXPECT_FALSE(IndicatorParents(2, missing, true));
  EXPECT_THROW(BuildNodeModel(2), EInvalidMesh);
  gValLinkCount = 2;
  gDevOrientation[3] = 60;
  int noMaster[5] = {0, 255, 255, 255, 255};
  EXPECT_FALSE(IndicatorParents(2, noMaster, true));
  EXPECT_FALSE(IndicatorParents(-1, noMaster, true));
}

TEST_F(MeshModel, ALoopIsAnInvalidMeshNotAHang) {
  model({{kTypePhoto, 1}, {kTypePhoto, 2}}, {{-1, 0, true}, {0, 1, true}, {1, 0, true}});
  int counts[kMaxNodes] = {};
  bool loop = false;
  MarkDescendants(-1, counts, loop, 0);
  EXPECT_TRUE(loop);
  try {
    BuildNodeModel(0);
    FAIL() << "no error";
  } catch (const EInvalidMesh& e) {
    EXPECT_EQ(e.message(), "Invalid mesh!");
  }
}

TEST_F(MeshModel, DescendantCountsArePaths) {
  // A diamond: the gateway reaches C along two paths.
  model({{kTypePhoto, 1}, {kTypePhoto, 2}, {kTypePhoto, 3}},
        {{-1, 0, true}, {-1, 1, true}, {0, 2, true}, {1, 2, false}, {0, 5, true}});
  int counts[kMaxNodes] = {};
  bool loop = false;
  MarkDescendants(-1, counts, loop, 0);
  EXPECT_FALSE(loop);
  EXPECT_EQ(std::vector<int>(counts, counts + 3), (std::vector<int>{1, 1, 2}));
  EXPECT_EQ(NodeBySlot(3), 2);
  EXPECT_EQ(NodeBySlot(4), -1);
}

// A path is measured by the places of its links among their fathers'
// links; past 128, or round a loop, the mesh is a loop.
TEST_F(MeshModel, PathsPastTheLimitOrRoundALoopMakeALoop) {
  const auto fan = [](int links) { return std::vector<Link>(size_t(links), Link{-1, 0, true}); };
  const struct {
    const char* name;
    std::vector<Link> links;
    bool loop;
    int countOfFirst;
  } cases[] = {
      {"128 links from the gateway", fan(128), false, 128},
      {"129 links from the gateway", fan(129), true, 0},
      {"a node its own child", {{-1, 0, true}, {0, 0, false}}, true, 0},
      {"a loop below the gateway", {{-1, 0, true}, {0, 1, true}, {1, 0, false}}, true, 0},
      {"a link into the gateway", {{-1, 0, true}, {0, 1, true}, {1, -1, false}}, true, 0},
      {"the gateway its own child", {{-1, 0, true}, {-1, -1, true}}, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    model({{kTypePhoto, 1}, {kTypePhoto, 2}}, c.links);
    int counts[kMaxNodes] = {};
    bool loop = false;
    MarkDescendants(-1, counts, loop, 0);
    EXPECT_EQ(loop, c.loop);
    EXPECT_EQ(counts[0], c.countOfFirst);
  }
}

// The gateway is every device's ancestor: a walk from a device that reaches
// a link into the gateway has gone round a loop.
TEST_F(MeshModel, ALinkIntoTheGatewayIsALoopFromAnyStart) {
  model({{kTypePhoto, 1}, {kTypePhoto, 2}, {kTypePhoto, 3}},
        {{-1, 0, true}, {0, 1, true}, {1, -1, false}, {-1, 2, true}});
  for (const int start : {-1, 0, 1}) {
    SCOPED_TRACE(start);
    int counts[kMaxNodes] = {};
    bool loop = false;
    MarkDescendants(start, counts, loop, 0);
    EXPECT_TRUE(loop);
  }
  int counts[kMaxNodes] = {};
  bool loop = false;
  MarkDescendants(2, counts, loop, 0);  // nothing below the third node
  EXPECT_FALSE(loop);
}

// Links that close a loop end the rank walk before it starts: it would go
// round them until its budget of 2^24 steps is spent, its stack growing
// with every step. Restarts from a secondary parent are no loop.
TEST_F(MeshModel, TheRankWalkTakesNoStepRoundALoop) {
  const struct {
    const char* name;
    std::vector<Link> links;
    bool loop;
  } cases[] = {
      {"a link into the gateway", {{-1, 0, true}, {0, 1, true}, {1, -1, false}, {-1, 1, false}}, true},
      {"the gateway its own child", {{-1, 0, true}, {-1, 1, true}, {0, 1, false}, {-1, -1, false}}, true},
      {"two nodes under each other", {{-1, 0, true}, {0, 1, true}, {1, 0, false}}, true},
      {"a valid mesh", {{-1, 0, true}, {-1, 1, true}, {0, 1, false}}, false},
      {"primary parent after the secondary one", {{-1, 0, true}, {0, 1, true}, {-1, 1, false}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    model({{kTypePhoto, 1}, {kTypePhoto, 2}}, c.links);
    RankWalk walk;
    walk.RankNodes(kValGatewayNode, 0);
    EXPECT_EQ(walk.loopFound(), c.loop);
    EXPECT_FALSE(walk.budgetSpent());
    if (c.loop) {
      EXPECT_EQ(walk.steps(), 0);
    } else {
      EXPECT_GT(walk.rank(0), 0);
      EXPECT_GT(walk.rank(1), walk.rank(0));
    }
  }
}

// A mesh of 49 nodes, each with its primary parent just before it and its
// secondary parent two before, holds billions of paths: they are counted at
// once, and a count beyond an int stops at the largest.
TEST_F(MeshModel, BillionsOfPathsAreCountedWithoutWalkingThem) {
  std::vector<Node> nodes;
  std::vector<Link> links = {{-1, 0, true}, {-1, 1, false}};
  for (int n = 0; n < kMaxNodes; ++n) {
    nodes.push_back({kTypePhoto, n + 1});
    if (n >= 1) links.push_back({n - 1, n, true});
    if (n >= 2) links.push_back({n - 2, n, false});
  }
  model(nodes, links);
  int counts[kMaxNodes] = {};
  bool loop = false;
  MarkDescendants(-1, counts, loop, 0);
  EXPECT_FALSE(loop);
  // 1, 2, 3, 5, 8 ...: the Fibonacci numbers.
  EXPECT_EQ(std::vector<int>(counts, counts + 5), (std::vector<int>{1, 2, 3, 5, 8}));
  EXPECT_EQ(counts[44], 1836311903);
  EXPECT_EQ(counts[45], INT_MAX);
  EXPECT_EQ(counts[kMaxNodes - 1], INT_MAX);
}

// --- queries of the design ------------------------------------------------------------

// Links of a design given as father position, child position and type.
void design(const std::vector<Link>& links, int devices = 5) {
  resetDesignModel();
  gDeviceCount = devices;
  for (int i = 0; i < devices; ++i) {
    gDevId[i] = 100 + i;
    gDevSlot[i] = i == 0 ? 0 : 10 + i;
  }
  gLinkCount = int(links.size());
  for (size_t i = 0; i < links.size(); ++i) {
    gLinkFather[i] = links[i].father < 0 ? 999 : 100 + links[i].father;
    gLinkChild[i] = 100 + links[i].child;
    gLinkType[i] = links[i].primary ? kPrimaryLink : kSecondaryLink;
  }
}

TEST(SortLinks, ByFatherThenPrimaryFirstThenByChild) {
  TestEnv env;
  const struct {
    std::vector<Link> links;
    std::vector<int> order;
  } cases[] = {
      {{{0, 2, false}, {0, 3, true}, {1, 2, true}}, {1, 0, 2}},
      {{{1, 3, true}, {1, 2, true}, {1, 4, false}, {0, 1, true}}, {3, 1, 0, 2}},
      {{{2, 3, true}, {2, 3, true}}, {0, 1}},     // equal keys keep link order
      {{{0, 1, true}, {-1, 1, true}}, {1, 0}},  // a father not in the design counts as position -1
      {{}, {}}};
  for (const auto& c : cases) {
    design(c.links);
    std::vector<int> order(c.links.size(), -1);
    SortLinks(order.data(), int(order.size()));
    EXPECT_EQ(order, c.order);
  }
}

TEST(GetParents, SlotsOfAnIndicatorsParentsAndMasters) {
  TestEnv env;
  // R at position 4 (slot 14): primary from 1, secondary from 2; masters 4 and 2 (positions 3, 1).
  design({{1, 4, true}, {3, 4, false}, {2, 4, false}, {0, 1, true}});
  gDevOrientation[4] = 4 + 2 * 256;
  int entries[4] = {-7, -7, -7, -7};
  GetParents(4, entries);
  EXPECT_EQ(std::vector<int>(entries, entries + 4), (std::vector<int>{11, 13, 13, 11}));

  gDevOrientation[4] = 0;
  design({});
  int none[4] = {-7, -7, -7, -7};
  GetParents(4, none);
  EXPECT_EQ(std::vector<int>(none, none + 4), (std::vector<int>{-7, -7, -7, -7}));
}

}  // namespace
