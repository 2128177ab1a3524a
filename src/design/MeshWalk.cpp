// The walks over the validation model's links: the descendant count of the
// model builders and of the gateway check, and the rank walk that numbers
// the slots.
#include "design/MeshValidation.h"
#include "design/frmHelperMeshQueries.h"

#include <vector>

namespace {

// The longest path (grown by each link taken, siblings included) the
// descendant walk follows before it calls the mesh a loop.
constexpr int kPathLimit = 128;

bool isNode(int node) { return node >= 0 && node < gValNodeCount; }

}  // namespace

int LastParent(int node, bool primary) {
  int father = kNoParent;
  for (int i = 0; i < gValLinkCount; ++i)
    if (gValLinkChild[i] == node && (gValLinkPrimary[i] != 0) == primary) father = gValLinkFather[i];
  return father;
}

int ValSlotOf(int node) {
  if (node == kValGatewayNode) return 0;
  return isNode(node) ? gValSlot[node] : kValNone;
}

namespace {

using ChildLists = std::vector<std::vector<int>>;

// The descendant walk proper, over each father's node children in link
// order (the gateway's in the last list). The counter is passed down by
// value, so it bounds the length of a path and the fan-out along it.
void markFrom(const ChildLists& children, int node, int counts[], bool& loopFlag, int counter) {
  const size_t at = node == kValGatewayNode ? size_t(gValNodeCount) : size_t(node);
  for (int child : children[at]) {
    ++counts[child];
    ++counter;
    if (counter > kPathLimit) {
      loopFlag = true;
      return;
    }
    if (!loopFlag) markFrom(children, child, counts, loopFlag, counter);
  }
}

}  // namespace

void MarkDescendants(int node, int counts[], bool& loopFlag, int counter) {
  if (loopFlag || node < kValGatewayNode || node >= gValNodeCount) return;
  // A mesh of 49 nodes can hold millions of paths: the links of each father
  // are listed once instead of searched at every step.
  ChildLists children(size_t(gValNodeCount) + 1);
  for (int i = 0; i < gValLinkCount; ++i) {
    const int father = gValLinkFather[i];
    const int child = gValLinkChild[i];
    if (!isNode(child) || (father != kValGatewayNode && !isNode(father))) continue;
    children[father == kValGatewayNode ? size_t(gValNodeCount) : size_t(father)].push_back(child);
  }
  markFrom(children, node, counts, loopFlag, counter);
}

// --- rank walk ---------------------------------------------------------------------

RankWalk::RankWalk()
    : m_rank(size_t(gValNodeCount), 0),
      m_rewalks(size_t(gValNodeCount), 0),
      m_lastDepth(size_t(gValNodeCount), 0),
      m_primaryParent(size_t(gValNodeCount), kNoParent),
      m_secondaryParent(size_t(gValNodeCount), kNoParent),
      m_primaryChildren(size_t(gValNodeCount) + 1),
      m_secondaryChildren(size_t(gValNodeCount) + 1) {
  // The lists the walk asks for at every step, taken once: its budget of
  // calls then bounds its time.
  for (int i = 0; i < gValLinkCount; ++i) {
    const int father = gValLinkFather[i];
    const int child = gValLinkChild[i];
    const bool primary = gValLinkPrimary[i] != 0;
    if (isNode(child)) (primary ? m_primaryParent : m_secondaryParent)[size_t(child)] = father;
    if (father != kValGatewayNode && !isNode(father)) continue;
    const size_t at = father == kValGatewayNode ? size_t(gValNodeCount) : size_t(father);
    (primary ? m_primaryChildren : m_secondaryChildren)[at].push_back(child);
  }
}

qint64 RankWalk::rank(int node) const { return isNode(node) ? m_rank[size_t(node)] : 0; }

void RankWalk::RankNodes(int node, int depth) {
  ++m_steps;
  if (node < kValGatewayNode || node >= gValNodeCount || m_steps >= kStepBudget) return;
  if (node != kValGatewayNode) {
    const size_t n = size_t(node);
    const int p = m_primaryParent[n];
    const int s = m_secondaryParent[n];
    if (isNode(p) && isNode(s) && rank(p) > 0 && rank(s) > 0 && rank(p) > rank(s)) {
      if (m_rewalks[n] > kRewalkLimit) {
        m_steps = kStepBudget;  // the whole walk winds down
        return;
      }
      ++m_rewalks[n];
      RankNodes(s, m_lastDepth[size_t(p)]);
      return;
    }
    const qint64 key = m_order + qint64(depth) * 16777216;
    if (m_rank[n] < key) {
      m_rank[n] = key;
      m_lastDepth[n] = depth;
    }
    ++m_order;
  }
  const size_t at = node == kValGatewayNode ? size_t(gValNodeCount) : size_t(node);
  for (int child : m_primaryChildren[at]) RankNodes(child, depth + 1);
  for (int child : m_secondaryChildren[at]) RankNodes(child, depth + 1);
}

bool RankWalk::RankOrderOk(int node) const {
  if (!isNode(node)) return true;
  const int p = m_primaryParent[size_t(node)];
  const int s = m_secondaryParent[size_t(node)];
  if (p == kValGatewayNode || s == kValGatewayNode) return true;
  if (s == kNoParent) return true;
  const qint64 own = rank(node);
  if (p == kNoParent) return rank(s) < own;
  return rank(p) < own && rank(s) < own;
}
