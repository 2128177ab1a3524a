// The slot numbering: level by level, counter-clockwise around the gateway
// (screen coordinates, y growing downwards), each level optionally permuted
// from one pass of the tool to the next; then a repair of the parent slots and
// a validation of the whole numbering.
#include <algorithm>
#include <cmath>

#include "meshgen/MeshGenGlobals.h"
#include "meshgen/MeshHelper.h"

namespace {

constexpr int kDeepestNumberedLevel = 48;
constexpr double kOnAxis = 99.9;  // angle of a node on the quadrant's closing axis
constexpr double kNoAngle = 100.0;

// The node's angle within the quadrant (1 to 4), false when it lies outside.
bool quadrantAngle(int quadrant, const MeshNode& g, const MeshNode& n, double& angle) {
  const double dx = double(n.x) - g.x, dy = double(n.y) - g.y;
  switch (quadrant) {
    case 1:  // east to north
      if (n.x < g.x || n.y > g.y) return false;
      angle = n.x == g.x ? kOnAxis : std::atan(-dy / dx);
      return true;
    case 2:  // north to west
      if (n.x > g.x || n.y > g.y) return false;
      angle = n.y == g.y ? kOnAxis : std::atan(-dx / -dy);
      return true;
    case 3:  // west to south
      if (n.x > g.x || n.y < g.y) return false;
      angle = n.x == g.x ? kOnAxis : std::atan(dy / -dx);
      return true;
    default:  // south to east
      if (n.x < g.x || n.y < g.y) return false;
      angle = n.y == g.y ? kOnAxis : std::atan(dx / dy);
      return true;
  }
}

}  // namespace

int MeshHelper::QuadrantWinner(int quadrant, const bool* candidate) const {
  double best = kNoAngle;
  int winner = -1;
  for (int i = 0; i < m_nodeCount; ++i) {
    double angle = 0.0;
    if (!candidate[i] || !quadrantAngle(quadrant, m_nodes[0], m_nodes[i], angle)) continue;
    if (angle < best) {
      best = angle;
      winner = i;
    }
  }
  return winner;
}

// The first node of a level: the quadrants in order, the first holding a
// candidate gives it. childBound < 0: no bound on the child count.
int MeshHelper::FirstNodeOfLevel(int level, int childBound) const {
  bool candidate[kMaxDevices] = {};
  for (int i = 0; i < m_nodeCount; ++i) {
    const MeshNode& n = m_nodes[i];
    candidate[i] =
        !n.remoteIndicator && n.level == level && (childBound < 0 || n.childCount < childBound);
  }
  for (int quadrant = 1; quadrant <= 4; ++quadrant) {
    const int w = QuadrantWinner(quadrant, candidate);
    if (w >= 0) return w;
  }
  return -1;
}

// The node takes the next slot; its record is copied; its children that are
// not remote indicators and have no parent slot yet take that slot.
void MeshHelper::GiveSlot(int node) {
  if (m_slotCounter >= kMaxDevices) return;
  const int s = m_slotCounter++;
  m_nodes[node].slot = s;
  m_slots[s] = m_nodes[node];
  for (int c = 0; c < m_nodeCount; ++c) {
    MeshNode& child = m_nodes[c];
    if (c == node || child.remoteIndicator || child.primaryParent != node || child.parentSlotSet)
      continue;
    child.parentSlot = s;
    child.parentSlotSet = 1;
  }
}

void MeshHelper::SweepLevel(int level, int firstNode, bool* visited, bool toGateway) {
  for (int quadrant = 1; quadrant <= 4; ++quadrant) {
    for (int round = 0; round < m_nodesPerLevel[level]; ++round) {
      bool candidate[kMaxDevices] = {};
      for (int i = 1; i < m_nodeCount; ++i)
        candidate[i] = !m_nodes[i].remoteIndicator && m_nodes[i].level == level && !visited[i] &&
                       i != firstNode;
      const int w = QuadrantWinner(quadrant, candidate);
      if (w < 0) break;
      if (toGateway) {
        m_nodes[w].primaryParent = 0;
        m_nodes[w].parentSlot = 0;
      }
      GiveSlot(w);
      visited[w] = true;
    }
  }
}

std::vector<int> MeshHelper::CollectLevelSlots(int level) const {
  std::vector<int> slots;
  for (int i = 0; i < m_nodeCount; ++i)
    if (!m_nodes[i].remoteIndicator && m_nodes[i].level == level) slots.push_back(m_nodes[i].slot);
  return slots;
}

bool MeshHelper::PermuteLevelSlots(std::vector<int>& slots, int level) {
  if (m_passNumber == 0 || level < 1) return false;
  const int half = m_max2Slp / 2;
  const int quarter = m_max2Slp / 4;
  const int count = int(slots.size());
  if (m_passNumber <= half) {
    // Early passes start again from the numbering that last gave every slot a
    // secondary parent: the remembered slots of the nodes the list is for (an
    // R. Indicator's slot is given apart and never joins them).
    int k = 0;
    for (int i = 0; i < m_nodeCount && k < count; ++i) {
      const MeshNode& n = m_nodes[i];
      if (!n.remoteIndicator && n.level == level && gRememberedSlot[i] != -1)
        slots[k++] = gRememberedSlot[i];
    }
    if (k > 0) return true;
  }
  if (m_passNumber > quarter) {
    for (int sweep = 0; sweep < 3; ++sweep)
      for (int k = 0; k + 1 < count; ++k)
        if ((m_random() >> 31) & 1u) std::swap(slots[k], slots[k + 1]);
    return true;
  }
  const int phase = half > 0 ? m_passNumber % half : 0;
  if ((phase * 13 + gGenRun) % 10 > 4)
    for (int k = 0; k + 1 < count; ++k) std::swap(slots[k], slots[k + 1]);
  return true;
}

void MeshHelper::ApplyLevelSlots(const std::vector<int>& slots, int level) {
  size_t k = 0;
  for (int i = 0; i < m_nodeCount && k < slots.size(); ++i) {
    MeshNode& n = m_nodes[i];
    if (n.remoteIndicator || n.level != level) continue;
    const int s = slots[k++];
    if (s < 0 || s >= kMaxDevices) continue;
    n.slot = s;
    m_slots[s] = n;
    for (int c = 0; c < m_nodeCount; ++c)
      if (c != i && m_nodes[c].primaryParent == i) m_nodes[c].parentSlot = s;
  }
}

void MeshHelper::PermuteLevel(int level) {
  std::vector<int> slots = CollectLevelSlots(level);
  if (PermuteLevelSlots(slots, level)) ApplyLevelSlots(slots, level);
}

// Nodes left without slot take a parent that holds one; sameLevelRule: only a
// parent one level up. The number of nodes still without slot.
int MeshHelper::NumberLeftovers(bool sameLevelRule) {
  int left = 0;
  for (int i = 0; i < m_nodeCount; ++i) {
    MeshNode& n = m_nodes[i];
    if (n.remoteIndicator || n.slot != -1) continue;
    int parent = -1;
    for (int j = 0; j < m_nodeCount && parent < 0; ++j) {
      const MeshNode& p = m_nodes[j];
      if (j == i || p.remoteIndicator) continue;
      if (sameLevelRule && p.level != n.level - 1) continue;
      if (p.slot == m_slotCounter - 1 || p.childCount >= 3) continue;
      if (LinkCost(i, j) < m_maxCost && IsPairAllowed(j, i)) parent = j;
    }
    if (parent < 0) {
      ++left;
      continue;
    }
    n.primaryParent = parent;
    n.parentSlot = m_nodes[parent].slot;
    ++m_nodes[parent].childCount;
    GiveSlot(i);
  }
  return left;
}

int MeshHelper::AssignSlots(int* primChild, int* primParent) {
  const int n = m_nodeCount;
  int first = -1;
  for (int bound = 0; bound <= 3 && first < 0; ++bound) first = FirstNodeOfLevel(1, bound);
  if (first < 0) return kSlotsInvalid;
  m_firstNode = first;

  // Slot 1: the first node, under the gateway.
  m_slots[0] = m_nodes[0];
  m_slotCounter = 1;
  m_nodes[first].level = 1;
  m_nodes[first].parentSlot = 0;
  GiveSlot(first);
  bool visited[kMaxDevices] = {};
  visited[first] = true;
  SweepLevel(1, first, visited, true);
  PermuteLevel(1);

  // The preferred node takes slot 1 from its holder.
  for (int i = 1; i < n; ++i) {
    const MeshNode& p = m_nodes[i];
    if (p.remoteIndicator || p.level != 1 || i == first || !m_preferGateway[i]) continue;
    const int holder = NodeHoldingSlot(1);
    const int former = p.slot;
    if (holder >= 0 && holder != i && former >= 0) {
      m_nodes[i].slot = 1;
      m_nodes[holder].slot = former;
      std::swap(m_slots[1], m_slots[former]);
      m_slots[1].slot = 1;
      m_slots[former].slot = former;
    }
    break;
  }

  m_maxLevel = kDeepestNumberedLevel;
  for (int level = 2; level <= kDeepestNumberedLevel; ++level) {
    if (m_nodesPerLevel[level] == 0) {
      m_maxLevel = level - 1;
      break;
    }
    const int lead = FirstNodeOfLevel(level, -1);
    if (lead < 0) continue;
    GiveSlot(lead);
    std::fill(std::begin(visited), std::end(visited), false);
    visited[lead] = true;
    SweepLevel(level, lead, visited, false);
    PermuteLevel(level);
  }

  NumberLeftovers(true);
  NumberLeftovers(false);
  for (int i = 0; i < n; ++i) {
    MeshNode& ri = m_nodes[i];
    if (!ri.remoteIndicator || ri.slot != -1) continue;
    ri.parentSlot = ri.primaryParent >= 0 ? m_nodes[ri.primaryParent].slot : -1;
    GiveSlot(i);
  }
  for (int i = 0; i < n; ++i) {
    primChild[i] = i;
    primParent[i] = m_nodes[i].primaryParent;
  }

  // Parent slot repair: the slot copies follow the nodes' parent slots, and a
  // node under another node takes that node's final slot.
  for (int i = 0; i < n; ++i) {
    MeshNode& node = m_nodes[i];
    const int s = node.slot;
    if (s < 0 || s >= kMaxDevices) continue;
    if (node.parentSlot > 0 && node.parentSlot != m_slots[s].parentSlot)
      m_slots[s].parentSlot = node.parentSlot;
    if (node.primaryParent > 0 && node.primaryParent < kMaxDevices)
      node.parentSlot = m_slots[s].parentSlot = m_nodes[node.primaryParent].slot;
  }

  bool held[kMaxDevices] = {};
  for (int i = 0; i < n; ++i) {
    const MeshNode& node = m_nodes[i];
    if (node.slot <= node.parentSlot || node.level < 1) return kSlotsInvalid;
    if (node.slot < 0 || node.slot >= n || held[node.slot]) return kSlotsInvalid;
    held[node.slot] = true;
  }
  return 0;
}
