// The primary tree search: the designed links first, then the gateway's
// children, then level by level the cheapest attachment under the child
// limit; and the list of primary pairs excluded for the tool's later runs.
#include <algorithm>

#include "meshgen/MeshGenGlobals.h"
#include "meshgen/MeshHelper.h"

namespace {

constexpr int kDeepestLevel = 49;

}  // namespace

int MeshHelper::BuildPrimaryTree(int childLimit, int* primChild, int* primParent) {
  const int n = m_nodeCount;
  const auto isNode = [n](int i) { return i >= 0 && i < n; };

  // Designed links: a primary link fixes the parent; either kind counts as a
  // child of its father (the gateway's children are counted apart).
  bool gatewayDesigned[kMaxDevices] = {};
  for (int k = 0; k < m_linkCount; ++k) {
    int father = m_linkFather[k];
    const int child = m_linkChild[k];
    if (father < 0 || !isNode(child)) continue;
    const bool primary = father < kSecondaryFather;
    if (!primary) father -= kSecondaryFather;
    if (!isNode(father)) continue;
    if (primary) {
      m_nodes[child].primaryParent = father;
      if (father == 0) gatewayDesigned[child] = true;
    }
    if (father != 0) {
      ++m_nodes[father].childCount;
      ++m_nodes[father].savedChildCount;
    }
  }

  const auto gatewayCost = [&](int i) {
    if (i == 0) return 0;
    return gatewayDesigned[i] ? 1 : LinkCost(i, 0);
  };
  const auto levelUnder = [&](int parent, int level) {
    for (int q = 0; q < n; ++q)
      if (m_nodes[q].primaryParent == parent && q != parent) m_nodes[q].level = level;
  };

  // The preferred node is offered to the gateway first.
  int gatewayChildren = 0;
  for (int i = 1; i < n; ++i) {
    if (!m_preferGateway[i] || m_nodes[i].remoteIndicator) continue;
    const int c = gatewayCost(i);
    if (c > 0) {
      if (m_nodes[i].primaryParent == 0) {
        m_nodes[i].level = 1;
        levelUnder(i, 2);
      } else if (m_nodes[i].primaryParent < 1 && c < m_maxCost) {
        m_nodes[i].level = 1;
        m_nodes[i].primaryParent = 0;
        gatewayChildren = 1;
      }
    }
    break;
  }

  // Every node the gateway reaches within the maximum cost.
  for (int i = 0; i < n && gatewayChildren < kMaxGatewayChildren; ++i) {
    if (m_nodes[i].remoteIndicator) continue;
    const int c = gatewayCost(i);
    if (c <= 0) continue;
    if (m_nodes[i].primaryParent == 0) {
      m_nodes[i].level = 1;
      levelUnder(i, 2);
    } else if (m_nodes[i].primaryParent < 1 && c < m_maxCost &&
               (gatewayChildren < 4 || !m_gatewayFour)) {
      m_nodes[i].level = 1;
      m_nodes[i].primaryParent = 0;
      ++gatewayChildren;
    }
  }

  // Level by level, one cheapest attachment per round. A round that attaches
  // nothing and adds nothing to the wall-loss cache leaves the state as it
  // found it, so the rounds after it would repeat it exactly; they are
  // skipped. (A round that filled the cache is repeated: the cached whole-dB
  // loss can be lower than the exact one of the first evaluation.)
  for (int level = 1; level <= kDeepestLevel; ++level) {
    for (int round = 0; round < n; ++round) {
      const long long fillsBefore = m_cacheFills;
      int best = kMeshNoLink, bestParent = -1, bestChild = -1;
      for (int p = 0; p < n; ++p) {
        MeshNode& parent = m_nodes[p];
        if (parent.level != level) continue;
        levelUnder(p, level + 1);
        if (parent.childCount >= childLimit || parent.remoteIndicator) continue;
        for (int q = 0; q < n; ++q) {
          if (q == p || m_nodes[q].level >= 1) continue;
          if (m_nodes[q].primaryParent < 1) {
            const int c = LinkCost(p, q);
            if (c < m_maxPrimaryPx && c < best && IsPairAllowed(p, q)) {
              best = c;
              bestParent = p;
              bestChild = q;
            }
          } else if (m_nodes[q].primaryParent == p) {
            m_nodes[q].level = level + 1;
          }
        }
      }
      if (bestParent < 0) {
        if (m_cacheFills == fillsBefore) break;
        continue;
      }
      m_nodes[bestChild].level = level + 1;
      m_nodes[bestChild].primaryParent = bestParent;
      ++m_nodes[bestParent].childCount;
      ++m_nodes[bestParent].savedChildCount;
    }
  }

  bool complete = true;
  for (int i = 0; i < n; ++i) {
    const bool reached = m_nodes[i].level >= 1;
    primChild[i] = reached ? i : -1;
    primParent[i] = reached ? m_nodes[i].primaryParent : -1;
    complete = complete && reached;
  }
  if (!complete) return 1;
  std::fill(std::begin(m_nodesPerLevel), std::end(m_nodesPerLevel), 0);
  for (int i = 0; i < n; ++i)
    if (m_nodes[i].level >= 1 && m_nodes[i].level <= kDeepestLevel)
      ++m_nodesPerLevel[m_nodes[i].level];
  return 0;
}

bool MeshHelper::IsPairAllowed(int father, int child) const {
  if (gGenRun == 0) return true;
  const int count = std::min(std::max(gExclCount, 0), kMaxExclPairs);
  for (int k = 0; k < count; ++k)
    if (gExclFather[k] == father && gExclChild[k] == child) return false;
  return true;
}

void MeshHelper::ExcludePair(int father, int child) {
  const int count = std::min(std::max(gExclCount, 0), kMaxExclPairs);
  for (int k = 0; k < count; ++k)
    if (gExclFather[k] == father && gExclChild[k] == child) return;
  if (count >= kMaxExclPairs) return;
  gExclFather[count] = father;
  gExclChild[count] = child;
  gExclCount = count + 1;
}
