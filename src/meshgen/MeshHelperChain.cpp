// The chain topology, the tool's fall-back shape: the nodes that are not
// remote indicators in one tour from the gateway, each under the node two
// places before it with the node one place before it as its second parent (a
// ladder of short links); a ranking walk checks that the parent relations can
// be ordered; remote indicators keep the parents the design gives them.
#include <algorithm>

#include "meshgen/MeshHelper.h"

namespace {

constexpr long long kVisitCap = 16777216;
constexpr int kRevisitCap = 125;
constexpr int kChainChildLimit = 4;

}  // namespace

int MeshHelper::TourAttenuationCost(int a, int b) {
  double db = -1.0;
  return LinkAttenuation(m_chain[a], m_chain[b], db);
}

int MeshHelper::TourLinkCost(int a, int b) {
  const int c = LinkCost(m_chain[a], m_chain[b]);
  return c > m_maxCost ? kMeshNoLink : c;
}

int MeshHelper::FarthestOutside() const {
  int unreachable = -1, farthest = -1, greatest = -1;
  for (int k = 0; k < int(m_chain.size()); ++k) {
    if (m_tourSuccessor[k] != -1) continue;
    if (m_tourDistance[k] == kMeshNoLink)
      unreachable = k;
    else if (m_tourDistance[k] > greatest) {
      greatest = m_tourDistance[k];
      farthest = k;
    }
  }
  return unreachable >= 0 ? unreachable : farthest;
}

void MeshHelper::InsertIntoTour(int k) {
  // Sums in 64 bits: an increase that does not fit an int is no candidate.
  long long best = kMeshNoLink;
  int bestA = 0, bestB = 0;
  int a = m_tourStart;
  for (int e = 0; e <= m_tourStep && a >= 0; ++e) {
    const int b = m_tourSuccessor[a];
    if (b < 0) break;
    const long long ka = TourAttenuationCost(k, a);
    const long long kb = TourAttenuationCost(k, b);
    long long increase = kMeshNoLink;
    if (ka != kMeshNoLink && kb != kMeshNoLink)
      increase = a == b ? ka + kb : ka + kb - TourAttenuationCost(b, a);
    if (increase < best) {
      best = increase;
      bestA = a;
      bestB = b;
    }
    a = b;
  }
  m_tourSuccessor[k] = bestB;
  m_tourSuccessor[bestA] = k;
  m_tourLength += best;
  for (int j = 0; j < int(m_chain.size()); ++j) {
    if (m_tourSuccessor[j] != -1) continue;
    m_tourDistance[j] = std::min(m_tourDistance[j], TourAttenuationCost(k, j));
  }
}

bool MeshHelper::BuildTour(std::vector<int>& tour) {
  const int m = int(m_chain.size());
  m_tourStart = 0;
  m_tourLength = 0;
  m_tourStep = 0;
  std::fill(std::begin(m_tourSuccessor), std::end(m_tourSuccessor), -1);
  m_tourSuccessor[0] = 0;
  for (int k = 0; k < m; ++k) m_tourDistance[k] = TourAttenuationCost(0, k);
  tour.assign(m, 0);
  bool marked[kMaxDevices] = {};

  if (m_chainVariant == 0) {
    // Farthest insertion into a cycle that starts as the gateway alone.
    for (m_tourStep = 0; m_tourStep <= m - 2; ++m_tourStep) {
      const int k = FarthestOutside();
      if (k < 0) return false;
      InsertIntoTour(k);
    }
    for (int i = 0, pos = 0; i < m && pos >= 0; ++i) {
      tour[i] = pos;
      marked[pos] = true;
      pos = m_tourSuccessor[pos];
    }
    for (int k = 0; k < m; ++k)
      if (!marked[k]) return false;
  } else {
    // Nearest neighbour from the gateway.
    marked[0] = true;
    for (int i = 0; i + 1 < m; ++i) {
      int k = -1, best = kMeshNoLink;
      for (int j = 0; j < m; ++j)
        if (!marked[j] && m_tourDistance[j] <= best) {
          best = m_tourDistance[j];
          k = j;
        }
      tour[i + 1] = k;
      marked[k] = true;
      for (int j = 0; j < m; ++j)
        if (!marked[j]) m_tourDistance[j] = TourAttenuationCost(k, j);
    }
  }

  // Every rung of the ladder within its length.
  if (TourLinkCost(tour[0], tour[1]) >= m_maxPrimaryPx) return false;
  if (TourLinkCost(tour[0], tour[2]) >= m_maxPrimaryPx) return false;
  if (TourLinkCost(tour[1], tour[2]) >= m_maxSecondaryPx) return false;
  for (int k = m - 1; k >= 2; --k) {
    if (TourLinkCost(tour[k], tour[k - 1]) >= m_maxSecondaryPx) return false;
    if (TourLinkCost(tour[k], tour[k - 2]) >= m_maxPrimaryPx) return false;
  }
  return true;
}

// Ranks the nodes along the parent relations of `r` from the gateway, depth
// first (on an explicit stack: the walk may re-enter a node up to the
// re-visit cap). False when it reached the visit cap or re-visited a node 125
// times; the walk stops as soon as either happens, since counts only grow.
bool MeshHelper::RankWalk(const Record& r, long long* rank) {
  const int n = m_nodeCount;
  // Per node its primary children, then its secondary children, in node order.
  int children[kMaxDevices][2 * kMaxDevices];
  int childCount[kMaxDevices] = {};
  for (int v = 0; v < n; ++v) {
    for (int c = 0; c < n; ++c)
      if (r.primary[c] == v) children[v][childCount[v]++] = c;
    for (int c = 0; c < n; ++c)
      if (r.secondary[c] == v) children[v][childCount[v]++] = c;
  }
  int depth[kMaxDevices] = {};
  int revisits[kMaxDevices] = {};
  std::fill(rank, rank + kMaxDevices, 0);
  long long visits = 0, order = 1;
  struct Frame {
    int node;
    int depth;
    int next;
  };
  std::vector<Frame> stack(256);
  int top = 0;  // frames in use

  // Each turn visits one node: it ranks the node and leaves a frame for its
  // children, unless it hands over to the visit of the node's secondary parent.
  int v = 0, d = 0;
  for (;;) {
    if (++visits >= kVisitCap) return false;
    bool handedOver = false;
    if (v != 0) {
      const int p = r.primary[v], s = r.secondary[v];
      if (p > 0 && s >= 0 && rank[p] > 0 && rank[s] > 0 && rank[p] > rank[s]) {
        if (++revisits[v] >= kRevisitCap) return false;
        d = depth[p];
        v = s;
        handedOver = true;
      } else {
        const long long val = order + d * kVisitCap;
        if (rank[v] < val) {
          rank[v] = val;
          depth[v] = d;
        }
        ++order;
      }
    }
    if (handedOver) continue;
    if (top == int(stack.size())) stack.resize(stack.size() * 2);
    stack[top++] = {v, d, 0};
    // The next child of the deepest frame that has one.
    while (top > 0 && stack[top - 1].next == childCount[stack[top - 1].node]) --top;
    if (top == 0) return true;
    Frame& f = stack[top - 1];
    v = children[f.node][f.next++];
    d = f.depth + 1;
  }
}

int MeshHelper::ChainTopology() {
  const int n = m_nodeCount;
  if (n == 2) return kMeshChainFailed;
  m_chain.assign(1, 0);
  for (int i = 1; i < n; ++i)
    if (!m_remoteIndicator[i]) m_chain.push_back(i);
  const int m = int(m_chain.size());
  if (m < 3) return kMeshChainFailed;
  std::vector<int> tour;
  if (!BuildTour(tour) && m_chainVariant != 2) return kMeshChainFailed;

  Record& r = m_chainRecord;
  std::fill(std::begin(r.primary), std::end(r.primary), -1);
  std::fill(std::begin(r.secondary), std::end(r.secondary), -1);
  int children[kMaxDevices] = {};
  const int first = m_chain[tour[1]];
  r.primary[first] = 0;
  m_nodes[first].slot = 1;
  for (int k = 2; k < m; ++k) {
    const int v = m_chain[tour[k]];
    const int p = m_chain[tour[k - 2]], s = m_chain[tour[k - 1]];
    r.primary[v] = p;
    r.secondary[v] = s;
    ++children[p];
    ++children[s];
  }
  long long rank[kMaxDevices];
  if (!RankWalk(r, rank)) return kMeshChainFailed;

  // Remote indicators: the designed parents, the earlier-ranked as primary.
  for (int i = 1; i < n; ++i) {
    if (!m_remoteIndicator[i]) continue;
    int p = -1, s = -1;
    for (int k = 0; k < kMaxLinks; ++k) {
      if (m_linkChild[k] != i) continue;
      const int f = m_linkFather[k];
      if (f >= 0 && f < kSecondaryFather && f < n)
        p = f;
      else if (f >= kSecondaryFather && f - kSecondaryFather < n)
        s = f - kSecondaryFather;
    }
    if (p >= 0 && s >= 0 && rank[p] > rank[s]) std::swap(p, s);
    if (p < 0 || children[p] >= kChainChildLimit) return kMeshChainFailed;
    r.primary[i] = p;
    ++children[p];
    if (s >= 0) {
      if (children[s] >= kChainChildLimit) return kMeshChainFailed;
      r.secondary[i] = s;
      ++children[s];
    }
  }
  return kMeshDone;
}
