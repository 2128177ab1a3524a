// What every mesh the generator reports as found must satisfy, over a seeded
// set of random designs (node counts up to the model's limit, walls, passes
// of the tool with their slot permutations and exclusions).
#include <random>
#include <set>
#include <sstream>

#include "MeshGenTestSupport.h"

namespace {

MeshLayout randomLayout(std::mt19937& rng) {
  MeshLayout l(300 + int(rng() % 500), 40 + int(rng() % 80), 40 + int(rng() % 80));
  l.in.maxChildren = 2 + int(rng() % 3);
  l.in.iteration = rng() % 3 == 0 ? 0 : int(rng() % 96);
  l.in.gatewayFour = rng() % 5 == 0;
  l.in.randomSeed = std::uint32_t(rng());
  const int n = 3 + int(rng() % (kMaxDevices - 2));
  const int side = 200 + int(rng() % 800);
  for (int i = 0; i < n; ++i) l.node(int(rng() % side), int(rng() % side));
  const int walls = int(rng() % 20);
  for (int w = 0; w < walls; ++w)
    l.wall(int(rng() % side), int(rng() % side), int(rng() % side), int(rng() % side),
           1.0 + rng() % 12);
  return l;
}

// The node's slot, the gateway's being 0.
int slotOf(int node) { return node == 0 ? 0 : gGenSlot[node]; }

// Empty when the mesh holds; else what is wrong.
std::string violations(const MeshBuildOutput& out, int n) {
  std::ostringstream bad;
  std::set<int> held = {0};
  int children[kMaxDevices] = {};
  for (int i = 1; i < n; ++i) {
    const int slot = gGenSlot[i], p = out.primParent[i], s = out.secParent[i];
    if (slot < 1 || slot >= n || !held.insert(slot).second)
      bad << "node " << i << " slot " << slot << "; ";
    if (out.primChild[i] != i || out.secChild[i] != i) bad << "node " << i << " not listed; ";
    if (p < 0 || p >= n || p == i || slotOf(p) >= slot)
      bad << "node " << i << " primary " << p << "; ";
    else if (p > 0)
      ++children[p];
    if (s == kSlotOneMarker) {
      if (slot != 1) bad << "marker on node " << i << "; ";
      continue;
    }
    if (s < 0 || s >= n || s == i || s == p) {
      bad << "node " << i << " secondary " << s << "; ";
      continue;
    }
    if (!(slotOf(p) < slotOf(s) && slotOf(s) < slot)) bad << "node " << i << " secondary slot; ";
    if (out.secParent[s] == i) bad << "nodes " << i << " and " << s << " mutual; ";
    if (s > 0) ++children[s];
  }
  for (int p = 1; p < n; ++p)
    if (children[p] > kMaxNodeChildren)
      bad << "node " << p << " has " << children[p] << " children; ";
  return bad.str();
}

TEST_F(MeshGenTest, EveryMeshFoundHoldsTheMeshRules) {
  std::mt19937 rng(2024);
  int found = 0, large = 0;
  for (int k = 0; k < 500; ++k) {
    resetMeshGenGlobals();
    const MeshLayout l = randomLayout(rng);
    // Some builds as later runs of the tool, with pairs already excluded.
    if (k % 4 == 3) {
      gGenRun = 1 + k % 7;
      for (int e = 0; e < 6; ++e) {
        gExclFather[e] = int(rng() % l.in.nodeCount);
        gExclChild[e] = int(rng() % l.in.nodeCount);
      }
      gExclCount = 6;
    }
    MeshBuildOutput out;
    const int result = build(l, out);
    ASSERT_NE(result, kMeshBadParameters);
    if (result != kMeshDone) continue;
    ++found;
    large += l.in.nodeCount >= 30;
    EXPECT_EQ(violations(out, l.in.nodeCount), "") << "design " << k;
  }
  EXPECT_GT(found, 80);
  EXPECT_GT(large, 40);
}

}  // namespace
