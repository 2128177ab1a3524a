// The build operation: preparation, the two measuring modes, the generation
// with its two attempts and two repeater trials, and the output assembly.
#include <algorithm>
#include <chrono>
#include <cmath>

#include "meshgen/MeshGenGlobals.h"
#include "meshgen/MeshHelper.h"

namespace {

constexpr double kFreeSpaceAt1m = 31.14;

// A non-negative length in pixels from a double, held to the int range.
int truncToInt(double v) {
  if (!(v < 2147483648.0)) return kMeshNoLink;  // also infinity and NaN
  if (v <= -2147483648.0) return -kMeshNoLink - 1;
  return int(v);
}

std::uint32_t clockSeed() {
  const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
  return std::uint32_t(ticks) ^ std::uint32_t(std::uint64_t(ticks) >> 32);
}

}  // namespace

MeshBuildInput::MeshBuildInput() {
  std::fill(std::begin(nodeX), std::end(nodeX), -1);
  std::fill(std::begin(nodeY), std::end(nodeY), -1);
  std::fill(std::begin(nodeZ), std::end(nodeZ), -1);
  std::fill(std::begin(nodeFloor), std::end(nodeFloor), 0);
  std::fill(std::begin(nodeLowMounted), std::end(nodeLowMounted), false);
  std::fill(std::begin(nodePreferGateway), std::end(nodePreferGateway), false);
  std::fill(std::begin(remoteIndicator), std::end(remoteIndicator), false);
  std::fill(std::begin(wallX1), std::end(wallX1), -1);
  std::fill(std::begin(wallY1), std::end(wallY1), -1);
  std::fill(std::begin(wallX2), std::end(wallX2), -1);
  std::fill(std::begin(wallY2), std::end(wallY2), -1);
  std::fill(std::begin(wallAttenuation), std::end(wallAttenuation), kWallNone);
  std::fill(std::begin(wallFloor), std::end(wallFloor), -1);
  std::fill(std::begin(floorAttenuation), std::end(floorAttenuation), -1.0);
  std::fill(std::begin(floorHeight), std::end(floorHeight), -1.0);
  std::fill(std::begin(linkFather), std::end(linkFather), -1);
  std::fill(std::begin(linkChild), std::end(linkChild), -1);
}

void MeshBuildOutput::clear() {
  for (int* list : {primChild, primParent, secChild, secParent})
    std::fill(list, list + kMeshListSize, -1);
  std::fill(std::begin(primAtt), std::end(primAtt), -1.0);
  std::fill(std::begin(secAtt), std::end(secAtt), -1.0);
  outRepeaterX = outRepeaterY = outRepeaterFloor = -1;
}

int MeshHelper::Prepare(const MeshBuildInput& in) {
  m_gatewayFour = in.gatewayFour;
  m_passNumber = in.iteration;
  m_chainVariant = in.chainVariant;
  m_floorCount = in.floorCount;
  m_metresPerPixel = in.metresPerPixel;
  m_max2Slp = in.max2Slp;
  m_maxChildren = in.maxChildren;
  m_random.seed(in.randomSeed ? *in.randomSeed : clockSeed());
  gMaxAttenuationCost = std::min(
      std::pow(10.0, (in.maxAttes - kFreeSpaceAt1m) / 20.0) / in.metresPerPixel, 2147483647.0);
  m_coefficient = std::max(in.coefficient, 20);

  if (in.nodeCount < 1 || in.nodeCount > kMaxDevices) return kMeshBadParameters;
  if (in.maxCostPx < 1 || in.maxPrimaryLength < 1 || in.maxSecondaryLength < 1)
    return kMeshBadParameters;
  // Without a scale no length can be converted.
  if (!(in.metresPerPixel > 0.0) || !std::isfinite(in.metresPerPixel)) return kMeshBadParameters;

  m_nodeCount = in.nodeCount;
  m_maxCost = in.maxCostPx;
  m_maxPrimaryPx = truncToInt(in.maxPrimaryLength / in.metresPerPixel);
  m_maxSecondaryPx = truncToInt(in.maxSecondaryLength / in.metresPerPixel);
  if (gCapToMaxAttenuation)
    m_maxCost = m_maxPrimaryPx = m_maxSecondaryPx = truncToInt(gMaxAttenuationCost);
  if (in.chainMode && in.chainVariant == 2) m_maxCost = kMeshNoLink;

  PrepareWalls(in);

  m_linkCount = 0;
  for (int k = 0; k < kMaxLinks; ++k) {
    m_linkFather[k] = in.linkFather[k];
    m_linkChild[k] = in.linkChild[k];
    if (in.linkFather[k] >= 0) m_linkCount = k + 1;
  }
  std::copy(std::begin(in.floorAttenuation), std::end(in.floorAttenuation), m_floorAtt);
  for (int i = 0; i < kMaxDevices; ++i) {
    const bool used = i < m_nodeCount;
    m_nodeX[i] = used ? in.nodeX[i] : -1;
    m_nodeY[i] = used ? in.nodeY[i] : -1;
    m_nodeZ[i] = used ? in.nodeZ[i] : -1;
    m_nodeFloor[i] = in.nodeFloor[i];
    m_lowMounted[i] = in.nodeLowMounted[i];
    m_preferGateway[i] = in.nodePreferGateway[i];
    m_remoteIndicator[i] = in.remoteIndicator[i];
  }
  ResetNodes();
  ResetSlots();
  return kMeshDone;
}

void MeshHelper::ResetNodes() {
  for (int i = 0; i < kMaxDevices; ++i) {
    MeshNode& n = m_nodes[i];
    n = MeshNode();
    n.index = i;
    n.x = m_nodeX[i];
    n.y = m_nodeY[i];
    n.z = m_nodeZ[i];
    n.floor = m_nodeFloor[i];
    n.ceiling = !m_lowMounted[i];
    n.remoteIndicator = m_remoteIndicator[i];
  }
  m_maxLevel = 0;
  m_root = 0;
  m_firstNode = -1;
  std::fill(std::begin(m_nodesPerLevel), std::end(m_nodesPerLevel), 0);
}

void MeshHelper::ResetSlots() {
  for (MeshNode& s : m_slots) {
    s = MeshNode();
    s.level = 0;
    s.floor = -1;
  }
  for (MeshNode& n : m_nodes) {
    n.slot = -1;
    n.parentSlotSet = 0;
  }
  m_slotCounter = 0;
  m_nodes[m_root].slot = 0;
  m_nodes[m_root].level = 100;
}

int MeshHelper::NodeHoldingSlot(int s) const {
  for (int i = 0; i < m_nodeCount; ++i)
    if (m_nodes[i].slot == s) return i;
  return -1;
}

int MeshHelper::Build(const MeshBuildInput& in, MeshBuildOutput& out) {
  if (Prepare(in) != kMeshDone) return kMeshBadParameters;
  out.outRepeaterX = out.outRepeaterY = -1;
  const int n = m_nodeCount;

  if (in.costsToLast) {
    for (int i = 0; i < n; ++i) {
      if (out.primChild[i] == 0) continue;
      double db = -1.0;
      if (LinkAttenuation(i, n - 1, db) <= m_maxCost) out.primAtt[i] = db;
    }
    return kMeshDone;
  }
  if (in.evaluateLinks) {
    // The lists hold the two ends of each link, up to the first -1; an end
    // that is no node of the build leaves its entry as it was.
    const auto evaluate = [&](const int* ends1, const int* ends2, double* att) {
      for (int k = 0; k < kMeshListSize && ends1[k] != -1 && ends2[k] != -1; ++k) {
        if (ends1[k] < 0 || ends1[k] >= n || ends2[k] < 0 || ends2[k] >= n) continue;
        LinkAttenuation(ends1[k], ends2[k], att[k]);
      }
    };
    evaluate(out.primChild, out.primParent, out.primAtt);
    evaluate(out.secChild, out.secParent, out.secAtt);
    return kMeshDone;
  }
  if (in.chainMode) {
    const int result = ChainTopology();
    if (result != kMeshDone) return result;
    AssembleOutput(out, n, false, m_chainRecord);
    return kMeshDone;
  }
  return Generate(out);
}

void MeshHelper::TakePrimaries(Record& r) const {
  for (int i = 0; i < kMaxDevices; ++i) r.primary[i] = m_nodes[i].primaryParent;
}

void MeshHelper::TakeSecondaries(Record& r) const {
  for (int i = 1; i < m_nodeCount; ++i) {
    const int s = m_nodes[i].slot;
    const int t = s >= 0 ? m_slots[s].secondaryParentSlot : -1;
    r.secondary[i] = t >= 0 ? NodeHoldingSlot(t) : -1;
  }
}

bool MeshHelper::SecondaryLevels(int& failedSlot) {
  for (int level = 1; level <= m_maxLevel; ++level) {
    failedSlot = AssignSecondaryParents(level);
    if (failedSlot != 0) return false;
  }
  return true;
}

// One attempt or trial: the tree, the numbering and the secondary levels,
// into record r. Kind of failure in `stage`.
MeshHelper::Stage MeshHelper::Attempt(int childLimit, Record& r, MeshBuildOutput& out,
                                      int& failedSlot) {
  failedSlot = 0;
  if (BuildPrimaryTree(childLimit, out.primChild, out.primParent) != 0) return Stage::Tree;
  TakePrimaries(r);
  if (AssignSlots(out.primChild, out.primParent) != 0) return Stage::Slots;
  TakePrimaries(r);
  const bool complete = SecondaryLevels(failedSlot);
  TakeSecondaries(r);
  return complete ? Stage::Complete : Stage::Secondary;
}

int MeshHelper::Generate(MeshBuildOutput& out) {
  Record a, b;
  std::fill(std::begin(a.primary), std::end(a.primary), -1);
  std::fill(std::begin(a.secondary), std::end(a.secondary), -1);
  b = a;
  m_recordA = false;
  int suggestedFloor[2] = {-1, -1};
  for (int k = 0; k < 2; ++k) {
    m_suggestion[k] = MeshPoint();
    m_suggestionMade[k] = false;
  }
  // A failed secondary level leaves a suggestion where a repeater could help.
  const auto suggest = [&](int failedSlot, int k) {
    if (failedSlot <= 0) return;
    gGenFailNode = NodeHoldingSlot(failedSlot);
    MeshPoint& at = m_suggestion[k];
    SuggestRepeater(at.x, at.y, at.z, suggestedFloor[k]);
    m_suggestionMade[k] = true;
    out.outRepeaterFloor = suggestedFloor[k];
  };

  int failed = 0;
  Stage stage = Attempt(1, a, out, failed);
  bool need = stage != Stage::Complete;
  if (stage == Stage::Secondary) suggest(failed, 0);
  bool selectA = !need;

  if (need) {
    need = false;
    ResetNodes();
    ResetSlots();
    stage = Attempt(m_maxChildren, b, out, failed);
    if (stage == Stage::Tree) return kMeshNoTree;
    if (stage == Stage::Slots) {
      for (int* list : {out.primChild, out.primParent, out.secChild, out.secParent})
        std::fill(list + 1, list + kMaxDevices, -1);
      return kMeshSlotsFailed;
    }
    if (stage == Stage::Secondary) {
      suggest(failed, 1);
      need = true;
    }
  }

  // Trials: the attempt again with a repeater, node N, at a suggestion.
  const int n0 = m_nodeCount;
  int code = -1;
  bool trialPassed = false;
  const auto trial = [&](int k, int childLimit, Record& r) {
    // The cache row and column of node N belong to no node of the design:
    // what they hold was cached for a repeater at another position.
    for (int i = 0; i < kMaxDevices; ++i)
      gWallLossCache[n0][i] = gWallLossCache[i][n0] = kWallLossUnknown;
    m_nodeX[n0] = m_suggestion[k].x;
    m_nodeY[n0] = m_suggestion[k].y;
    m_nodeZ[n0] = m_suggestion[k].z;
    m_nodeCount = n0 + 1;
    ResetNodes();
    ResetSlots();
    need = false;
    int unused = 0;
    const Stage s = Attempt(childLimit, r, out, unused);
    if (s == Stage::Tree || s == Stage::Slots) {
      code = kMeshNoRepeater;
    } else if (s == Stage::Secondary) {
      need = true;
      out.outRepeaterX = out.outRepeaterY = -1;
    } else {
      trialPassed = true;
      out.outRepeaterX = m_suggestion[k].x;
      out.outRepeaterY = m_suggestion[k].y;
      if (m_suggestionMade[k]) out.outRepeaterFloor = suggestedFloor[k];
    }
    return s == Stage::Complete;
  };
  if (need && m_nodeCount < kMaxDevices && trial(0, 1, a)) selectA = true;
  m_nodeCount = n0;
  if (code < 0 && need && m_nodeCount < kMaxDevices) trial(1, m_maxChildren, b);

  int result = kMeshDone;
  if (code >= 0)
    result = code;
  else if (need)
    result = kMeshNoRepeater;
  else if (trialPassed)
    result = kMeshRepeater;
  m_recordA = selectA;
  AssembleOutput(out, n0, true, selectA ? a : b);
  return result;
}

void MeshHelper::AssembleOutput(MeshBuildOutput& out, int n0, bool generation, const Record& r) {
  for (int* list : {out.primChild, out.primParent, out.secChild, out.secParent})
    std::fill(list + 1, list + kMaxDevices, -1);
  for (int i = 1; i < n0; ++i) {
    out.primChild[i] = out.secChild[i] = i;
    out.primParent[i] = r.primary[i];
    out.secParent[i] = r.secondary[i];
  }
  out.secChild[0] = 0;
  for (int i = 1; i < n0; ++i) gGenSlot[i] = m_nodes[i].slot;

  // A remote indicator's primary parent is the one with the lower slot. A
  // parent without slot (a chain numbers only slot 1) gives no order.
  const auto slotOf = [&](int node) { return node == 0 ? 0 : m_nodes[node].slot; };
  for (int i = 1; i < n0; ++i) {
    if (!m_remoteIndicator[i]) continue;
    const int p = out.primParent[i], s = out.secParent[i];
    if (p < 0 || s < 0 || p >= kMaxDevices || s >= kMaxDevices) continue;
    if (slotOf(p) >= 0 && slotOf(s) >= 0 && slotOf(s) < slotOf(p))
      std::swap(out.primParent[i], out.secParent[i]);
  }
  if (generation) {
    const int first = NodeHoldingSlot(1);
    if (first > 0 && first < n0) out.secParent[first] = kSlotOneMarker;
  }
}
