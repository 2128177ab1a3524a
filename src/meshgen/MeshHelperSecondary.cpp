// Secondary parents: every slot but the first takes a second, independent
// parent among the slots numbered after its primary parent and before itself,
// level by level; a slot that finds none puts its primary link on the
// exclusion list and asks for a repeater near the problem.
#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "meshgen/MeshGenGlobals.h"
#include "meshgen/MeshHelper.h"

namespace {

constexpr int kSecondaryChildLimit = 4;

}  // namespace

// One pass over the slots in `order` whose level is `level` or more. With
// `exclude`, the primary pair of the first slot that finds no candidate is
// excluded for the tool's later runs.
void MeshHelper::SecondaryPass(const std::vector<int>& order, int level, bool exclude) {
  bool excluded = false;
  for (const int s : order) {
    MeshNode& rec = m_slots[s];
    if (rec.level < level) continue;
    const int holder = NodeHoldingSlot(s);
    if (rec.remoteIndicator) {
      // An indicator keeps the secondary link the design gives it.
      for (int k = 0; k < m_linkCount; ++k) {
        const int father = m_linkFather[k] - kSecondaryFather;
        if (m_linkFather[k] < kSecondaryFather || m_linkChild[k] != holder || holder < 0) continue;
        if (father >= 0 && father < kMaxDevices) {
          rec.secondaryParentSlot = m_nodes[father].slot;
          m_nodes[holder].secondaryParentSlot = rec.secondaryParentSlot;
        }
        break;
      }
      m_hasSecondary[s] = true;
      continue;
    }
    int best = kMeshNoLink, winner = -1;
    for (int t = std::max(1, rec.parentSlot + 1); t < s; ++t) {
      const MeshNode& cand = m_slots[t];
      if (cand.childCount >= kSecondaryChildLimit || cand.remoteIndicator ||
          cand.secondaryParentSlot == s)
        continue;
      const int c = SlotLinkCost(t, s);
      if (c < best && c < m_maxCost) {
        best = c;
        winner = t;
      }
    }
    if (winner >= 0) {
      ++m_slots[winner].childCount;
      rec.secondaryParentSlot = winner;
      m_hasSecondary[s] = true;
      if (holder >= 0) m_nodes[holder].secondaryParentSlot = winner;
    } else if (exclude && !excluded && holder >= 0) {
      ExcludePair(m_nodes[holder].primaryParent, holder);
      excluded = true;
    }
  }
}

int MeshHelper::FailedSlot(int total) const {
  for (int s = 2; s <= total && s < kMaxDevices; ++s)
    if (!m_hasSecondary[s] && !m_slots[s].remoteIndicator) return s;
  return 0;
}

int MeshHelper::AssignSecondaryParents(int level) {
  const int n = m_nodeCount;
  int total = 0;
  for (int l = 1; l <= level && l <= kMaxDevices; ++l) total += m_nodesPerLevel[l];
  total = std::min(total, kMaxDevices - 1);

  // Levels below keep what earlier calls gave them; this level and those
  // beyond start afresh.
  for (int s = 1; s < n; ++s) {
    MeshNode& rec = m_slots[s];
    if (rec.level < level) {
      m_hasSecondary[s] = rec.secondaryParentSlot != -1 || rec.remoteIndicator;
      continue;
    }
    m_hasSecondary[s] = false;
    rec.secondaryParentSlot = -1;
    const int holder = NodeHoldingSlot(s);
    if (holder > 0) m_nodes[holder].secondaryParentSlot = -1;
    if (rec.level == 1) rec.parentSlot = 0;
  }
  m_hasSecondary[0] = m_hasSecondary[1] = true;
  for (int s = 0; s < n; ++s)
    if (m_slots[s].level >= level) m_slots[s].childCount = m_slots[s].savedChildCount;

  // Saved for the retry.
  MeshNode savedSlots[kMaxDevices];
  std::copy(std::begin(m_slots), std::end(m_slots), savedSlots);
  int savedNodeSecondary[kMaxDevices], savedNodeParentSlot[kMaxDevices];
  for (int i = 0; i < kMaxDevices; ++i) {
    savedNodeSecondary[i] = m_nodes[i].secondaryParentSlot;
    savedNodeParentSlot[i] = m_nodes[i].parentSlot;
  }
  bool savedHas[kMaxDevices];
  std::copy(std::begin(m_hasSecondary), std::end(m_hasSecondary), savedHas);

  std::vector<int> order;
  for (int s = 2; s <= total; ++s) order.push_back(s);
  SecondaryPass(order, level, true);
  int failed = FailedSlot(total);
  if (failed != 0) {
    // Retry: the slots left without a parent choose first.
    order.clear();
    for (int s = 2; s <= total; ++s)
      if (!m_hasSecondary[s]) order.push_back(s);
    for (int s = 2; s <= total; ++s)
      if (m_hasSecondary[s]) order.push_back(s);
    std::copy(std::begin(savedSlots), std::end(savedSlots), m_slots);
    for (int i = 0; i < kMaxDevices; ++i) {
      m_nodes[i].secondaryParentSlot = savedNodeSecondary[i];
      m_nodes[i].parentSlot = savedNodeParentSlot[i];
    }
    std::copy(std::begin(savedHas), std::end(savedHas), m_hasSecondary);
    SecondaryPass(order, level, false);
    failed = FailedSlot(total);
  }
  if (failed == 0) {
    for (int s = 2; s <= total; ++s) {
      const int holder = NodeHoldingSlot(s);
      if (m_slots[s].level >= level && holder >= 0) gRememberedSlot[holder] = s;
    }
  }
  return failed;
}

void MeshHelper::SuggestRepeater(int& x, int& y, int& z, int& floor) const {
  for (int s = 2; s < m_nodeCount; ++s) {
    const MeshNode& rec = m_slots[s];
    if (rec.secondaryParentSlot != -1) continue;
    const MeshNode& n = m_nodes[std::max(0, NodeHoldingSlot(s))];
    const auto holder = [&](int slot) -> const MeshNode& {
      return m_nodes[std::max(0, NodeHoldingSlot(slot))];
    };
    // The mean of two or three points, truncated toward zero.
    const auto mean = [&](std::initializer_list<const MeshNode*> points) {
      long long sx = 0, sy = 0, sz = 0;
      for (const MeshNode* p : points) sx += p->x, sy += p->y, sz += p->z;
      const long long k = (long long)points.size();
      x = int(sx / k);
      y = int(sy / k);
      z = int(sz / k);
    };
    if (rec.level == 1)
      mean({&n, &holder(s - 1)});
    else if (rec.level == 2)
      mean({&n, &m_nodes[std::max(0, n.primaryParent)], &holder(rec.parentSlot - 1)});
    else
      mean({&n, &m_nodes[0]});
    break;
  }
  // The floor of the node whose height is nearest.
  long long bestGap = -1;
  for (int i = 0; i < m_nodeCount; ++i) {
    const long long gap = std::llabs((long long)m_nodes[i].z - z);
    if (bestGap < 0 || gap < bestGap) {
      bestGap = gap;
      floor = m_nodes[i].floor;
    }
  }
}
