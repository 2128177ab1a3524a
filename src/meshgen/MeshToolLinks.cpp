// The two measuring runs of the mesh tool: the predicted attenuation of every
// designed link, and the two parents of the newest device.
#include <algorithm>
#include <vector>

#include "app/frmHelperU.h"
#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "meshgen/MeshTool.h"
#include "meshgen/MeshToolView.h"
#include "design/frmHelperDesign.h"
#include "design/frmHelperLinks.h"
#include "design/frmHelperMeshValidation.h"

namespace {

QString tr(const char* text) { return Translate(QString::fromLatin1(text)); }

// Predicted attenuations of this much or more are no parent's.
constexpr double kParentAttenuationLimit = 200.0;

struct LinkIds {
  int father;
  int child;
};

// The measuring builds: coefficient 20, no iteration, limit or chain.
void measuringBuild(MeshBuildInput& b, bool evaluateLinks, bool costsToLast) {
  b.coefficient = 20;
  b.iteration = 0;
  b.maxChildren = 0;
  b.chainVariant = 0;
  b.chainMode = false;
  b.evaluateLinks = evaluateLinks;
  b.gatewayFour = false;
  b.costsToLast = costsToLast;
}

// The entry with the lowest attenuation below the limit among the candidates
// (flag not 0), the first of equal ones; -1 when none.
int lowestAttenuation(const MeshBuildOutput& out, int skip) {
  int best = -1;
  for (int i = 0; i < kMeshListSize; ++i) {
    if (i == skip || out.primChild[i] == 0 || out.primAtt[i] == -1.0) continue;
    if (out.primAtt[i] >= kParentAttenuationLimit) continue;
    if (best < 0 || out.primAtt[i] < out.primAtt[best]) best = i;
  }
  return best;
}

// The slots of the devices come back however the run ends.
struct SlotsKept {
  int slots[kMaxDevices];
  SlotsKept() { std::copy(std::begin(gDevSlot), std::end(gDevSlot), std::begin(slots)); }
  ~SlotsKept() { std::copy(std::begin(slots), std::end(slots), std::begin(gDevSlot)); }
};

}  // namespace

void MeshTool::evaluate() {
  MeshBuildOutput out;
  std::vector<LinkIds> primary, secondary;
  for (int l = 0; l < gLinkCount; ++l) {
    const int father = DeviceIndexById(gLinkFather[l]);
    const int child = DeviceIndexById(gLinkChild[l]);
    if (father < 0 || child < 0) continue;  // no link between devices of this design
    auto& ids = gLinkType[l] == kPrimaryLink ? primary : secondary;
    const int k = int(ids.size());
    (gLinkType[l] == kPrimaryLink ? out.primChild : out.secChild)[k] = father;
    (gLinkType[l] == kPrimaryLink ? out.primParent : out.secParent)[k] = child;
    ids.push_back({gLinkFather[l], gLinkChild[l]});
  }
  ProgressView* progress = m_view.progressView();
  ProgressSet(5, progress);
  gCapToMaxAttenuation = false;
  measuringBuild(m_input->build, true, false);
  int result = kMeshBadParameters;
  if (!buildGuarded(out, result)) return;
  // Limits or a scale the generator refuses leave every attenuation unknown:
  // nothing is stored and the export does not go on.
  if (result != kMeshDone) {
    ShowWarning(tr("Operation failed: not possible to calculate a mesh."));
    return;
  }
  ProgressSet(10, progress);
  const int p = int(primary.size()), s = int(secondary.size());
  for (int k = 0; k < p; ++k) {
    SetLinkAttenuation(m_cfgId, primary[k].father, primary[k].child, out.primAtt[k]);
    ProgressSet(50 + 25 * k / p, progress);
  }
  for (int k = 0; k < s; ++k) {
    SetLinkAttenuation(m_cfgId, secondary[k].father, secondary[k].child, out.secAtt[k]);
    ProgressSet(75 + 25 * k / s, progress);
  }
  ProgressSet(15, progress);
  InsertLink(m_cfgId, 0, 0, -1, -1.0);
  m_view.showStopButton(false);
  gMeshToolMarker = 0;
}

void MeshTool::findParents() {
  const SlotsKept kept;
  if (!CheckMasters(true)) {
    ShowWarning(tr("This option cannot be used with this mesh!"));
    return;
  }
  const int n = gDeviceCount;
  int children[kMaxDevices] = {};
  for (int l = 0; l < gLinkCount; ++l) {
    const int father = DeviceIndexById(gLinkFather[l]);
    if (father >= 0) ++children[father];
  }
  MeshBuildOutput out;
  out.primChild[0] = children[0] < kMaxGatewayChildren ? 1 : 0;
  for (int i = 1; i <= n - 2; ++i)
    out.primChild[i] = children[i] < kMaxNodeChildren && gDevType[i] != kTypeIndicator ? 1 : 0;
  measuringBuild(m_input->build, false, true);
  int result = kMeshBadParameters;
  if (!buildGuarded(out, result)) return;
  const int best = result == kMeshDone ? lowestAttenuation(out, -1) : -1;
  const int second = best < 0 ? -1 : lowestAttenuation(out, best);
  if (second < 0) {
    ShowWarning(tr("Not possible to find parents for this node!"));
    return;
  }
  auto slotOf = [](int i) { return i == 0 ? 0 : gDevSlot[i]; };
  const bool bestIsPrimary = slotOf(best) < slotOf(second);
  const int newest = gDevId[n - 1];
  InsertLink(m_cfgId, gDevId[best], newest, bestIsPrimary ? kPrimaryLink : kSecondaryLink,
                        -1.0);
  InsertLink(m_cfgId, gDevId[second], newest,
                        bestIsPrimary ? kSecondaryLink : kPrimaryLink, -1.0);
  InsertLink(m_cfgId, 0, 0, -1, -1.0);
  m_view.repaintMap();
  ShowInfo(tr("Links added!"));
}
