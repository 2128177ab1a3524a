// The walks over the validation model's links: the descendant count of the
// model builders and of the gateway check, and the rank walk that numbers
// the slots.
#include "design/MeshValidation.h"
#include "design/frmHelperMeshQueries.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

// The longest path (grown by each link taken, siblings included) the
// descendant walk follows before it calls the mesh a loop.
constexpr int kPathLimit = 128;

bool isNode(int node) { return node >= 0 && node < gValNodeCount; }

// A node's place in the walks' lists: the gateway comes after the nodes.
size_t listIndex(int node) { return node == kValGatewayNode ? size_t(gValNodeCount) : size_t(node); }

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

void MarkDescendants(int node, int counts[], bool& loopFlag, int counter) {
  if (loopFlag || node < kValGatewayNode || node >= gValNodeCount) return;
  std::vector<std::vector<int>> children(size_t(gValNodeCount) + 1);
  for (int i = 0; i < gValLinkCount; ++i) {
    const int father = gValLinkFather[i];
    const int child = gValLinkChild[i];
    if ((!isNode(child) && child != kValGatewayNode) || (father != kValGatewayNode && !isNode(father)))
      continue;
    children[listIndex(father)].push_back(child);
  }

  // A path is measured by the places of its links among their fathers'
  // links (the k-th link of a father adds k); a path longer than the limit,
  // or any path round a loop, makes the mesh a loop. A mesh of 49 nodes can
  // hold billions of paths, so none is followed one by one: the longest
  // below each node and the number of paths to it come from one pass over
  // the nodes in order, each node's children before it.
  const size_t start = listIndex(node);
  std::vector<char> state(children.size(), 0);  // 0 not reached, 1 open, 2 done
  std::vector<int> longest(children.size(), 0);
  std::vector<size_t> finished;                 // children before fathers
  struct Open {
    size_t node;
    size_t next;
  };
  std::vector<Open> open{{start, 0}};
  state[start] = 1;
  while (!open.empty()) {
    Open& top = open.back();
    const std::vector<int>& below = children[top.node];
    if (top.next == below.size()) {
      int& own = longest[top.node];
      for (size_t k = 0; k < below.size(); ++k) own = std::max(own, int(k) + 1 + longest[size_t(below[k])]);
      state[top.node] = 2;
      finished.push_back(top.node);
      open.pop_back();
      continue;
    }
    // The gateway is every device's ancestor: a link into it closes a loop,
    // whichever node the walk started from.
    if (below[top.next] == kValGatewayNode) {
      loopFlag = true;
      return;
    }
    const auto child = size_t(below[top.next++]);
    if (state[child] == 1) {
      loopFlag = true;
      return;
    }
    if (state[child] == 0) {
      state[child] = 1;
      open.push_back({child, 0});
    }
  }
  if (counter + longest[start] > kPathLimit) {
    loopFlag = true;
    return;
  }
  // Every path is counted, up to the largest count an int holds.
  std::vector<qint64> paths(children.size(), 0);
  paths[start] = 1;
  for (auto it = finished.rbegin(); it != finished.rend(); ++it)
    for (const int child : children[*it])
      paths[size_t(child)] = std::min<qint64>(paths[size_t(child)] + paths[*it], INT_MAX);
  paths[start] = 0;  // no path leads back to where the walk starts
  for (int n = 0; n < gValNodeCount; ++n)
    counts[n] = int(std::min<qint64>(qint64(counts[n]) + paths[size_t(n)], INT_MAX));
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
  // steps then bounds its time.
  for (int i = 0; i < gValLinkCount; ++i) {
    const int father = gValLinkFather[i];
    const int child = gValLinkChild[i];
    const bool primary = gValLinkPrimary[i] != 0;
    if (isNode(child)) (primary ? m_primaryParent : m_secondaryParent)[size_t(child)] = father;
    if (father != kValGatewayNode && !isNode(father)) continue;
    (primary ? m_primaryChildren : m_secondaryChildren)[listIndex(father)].push_back(child);
  }
  m_loop = HasLoop();
}

qint64 RankWalk::rank(int node) const { return isNode(node) ? m_rank[size_t(node)] : 0; }

void RankWalk::RankNodes(int node, int depth) {
  // The children of every node reached are walked in turn, each with its
  // own children before the next; the stack is the walk's own, as deep as
  // the links make it.
  struct Open {
    size_t node;
    int depth;
    size_t next;  // the primary children, then the secondary ones
  };
  // A loop would send the walk round it until its budget is spent, its
  // stack growing all the while: none is walked.
  if (m_loop) return;
  std::vector<Open> open;
  // One step of the walk on reaching a node: its rank, and its children to
  // walk next (or a restart from its secondary parent instead).
  const auto reach = [this, &open](int at, int atDepth) {
    for (;;) {
      ++m_steps;
      if (at < kValGatewayNode || at >= gValNodeCount || m_steps >= kStepBudget) return;
      if (at != kValGatewayNode) {
        const size_t n = size_t(at);
        const int p = m_primaryParent[n];
        const int s = m_secondaryParent[n];
        if (isNode(p) && isNode(s) && rank(p) > 0 && rank(s) > 0 && rank(p) > rank(s)) {
          if (m_rewalks[n] > kRewalkLimit) {
            m_steps = kStepBudget;  // the whole walk winds down
            return;
          }
          ++m_rewalks[n];
          at = s;
          atDepth = m_lastDepth[size_t(p)];
          continue;
        }
        const qint64 key = m_order + qint64(atDepth) * 16777216;
        if (m_rank[n] < key) {
          m_rank[n] = key;
          m_lastDepth[n] = atDepth;
        }
        ++m_order;
      }
      open.push_back({listIndex(at), atDepth, 0});
      return;
    }
  };
  reach(node, depth);
  while (!open.empty()) {
    Open& top = open.back();
    const std::vector<int>& primary = m_primaryChildren[top.node];
    const std::vector<int>& secondary = m_secondaryChildren[top.node];
    if (top.next == primary.size() + secondary.size()) {
      open.pop_back();
      continue;
    }
    const int child = top.next < primary.size() ? primary[top.next] : secondary[top.next - primary.size()];
    ++top.next;
    reach(child, top.depth + 1);
  }
}

bool RankWalk::HasLoop() const {
  // Depth first over both kinds of link from every node not yet reached; a
  // link back into the open path, or into the gateway (the ancestor of
  // every device), closes a loop.
  std::vector<char> state(m_primaryChildren.size(), 0);  // 0 not reached, 1 open, 2 done
  struct Open {
    size_t node;
    size_t next;
  };
  std::vector<Open> open;
  for (size_t root = 0; root < state.size(); ++root) {
    if (state[root] != 0) continue;
    state[root] = 1;
    open.push_back({root, 0});
    while (!open.empty()) {
      Open& top = open.back();
      const std::vector<int>& primary = m_primaryChildren[top.node];
      const std::vector<int>& secondary = m_secondaryChildren[top.node];
      if (top.next == primary.size() + secondary.size()) {
        state[top.node] = 2;
        open.pop_back();
        continue;
      }
      const int child = top.next < primary.size() ? primary[top.next] : secondary[top.next - primary.size()];
      ++top.next;
      if (child == kValGatewayNode) return true;
      if (!isNode(child)) continue;
      const size_t at = listIndex(child);
      if (state[at] == 1) return true;
      if (state[at] == 0) {
        state[at] = 1;
        open.push_back({at, 0});
      }
    }
  }
  return false;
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
