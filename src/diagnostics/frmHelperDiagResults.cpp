// One device's diagnostic registers turned into the program-wide result
// arrays: what it reports against the design and the mesh saved when the
// configuration was locked, and the quality of the links it reports.
#include <algorithm>

#include "app/Settings.h"
#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "dongle/RadioTables.h"
#include "editor/map/MapGlobals.h"
#include "project/ProjectRecords.h"
#include "app/frmHelperRadioValues.h"
#include "design/frmHelperDesign.h"
#include "diagnostics/frmHelperDiagResults.h"
#include "design/frmHelperSavedMesh.h"

namespace {

constexpr int kUnusable = 252;  // raw levels from here on mean no level
constexpr int kPowerFactor = 10000;
constexpr int kNoSavedRow = -99999;

constexpr int kStatusBit7 = 0x80;
constexpr int kBatteryLow = 0x40;
constexpr int kAttached = 0x20;
constexpr int kReedActive = 0x10;
constexpr int kBatteryLowMark = 4;
constexpr int kReedMark = 3;

// The saved mesh row of a node, as the expected register 64.
struct SavedNode {
  int slot = kNoSavedRow;
  int nrParent = 0;
  int parentSlots[3] = {};
  int parentDegrees[3] = {};
  int nrChild = 0;
  int childSlots[5] = {};
  int descendants[9] = {};
  int childDegree = 0;

  bool found() const { return slot != kNoSavedRow; }
  void expectedRegister64(int out[17]) const {
    out[0] = parentSlots[1];
    out[1] = parentDegrees[1];
    out[2] = parentSlots[2];
    out[3] = parentDegrees[2];
    for (int c = 1; c <= 4; ++c) out[3 + c] = childSlots[c];
    out[8] = childDegree;
    for (int w = 1; w <= 8; ++w) out[8 + w] = descendants[w];
  }
};

bool differs(int expected, int reported) { return expected != -1 && expected != reported; }

// The reported register 64 against the saved one: degrees and children
// whole; an R. Indicator's first four descendants in their low 7 bits and its
// last four not at all.
bool meshDiffers(const int expected[17], const int reported[17], bool indicator) {
  for (int v = 0; v < 17; ++v) {
    if (v >= 13 && indicator) continue;
    const bool low7 = v >= 9 && indicator;
    const int e = expected[v] == -1 || !low7 ? expected[v] : expected[v] & 0x7F;
    if (differs(e, low7 ? reported[v] & 0x7F : reported[v])) return true;
  }
  return false;
}

// One direction's quality byte on link k, sent by a device of power index
// `power`: the weaker level wins, unusable stays unusable; a primary link
// keeps the lower quality class, a secondary one the higher.
void updateLink(int k, int q, int power) {
  const int raw = QualityValueX4(q);
  const int level = ClassifyRssi(raw, QualityClassOrZero(q));
  int& rssi = gDiagLinkRssi[k];
  if (raw >= kUnusable)
    rssi = -1;
  else if (rssi == -2 || (rssi >= 0 && rssi < raw))
    rssi = raw;
  int& quality = gDiagLinkQuality[k];
  const int old = quality >= kPowerFactor ? quality % kPowerFactor : quality;
  const bool primary = gLinkType[k] == kPrimaryLink;
  if (quality == -1 || (primary && level < old) || (!primary && level > old))
    quality = level + kPowerFactor * power;
}

// The power index a link's quality value carries. A project may hold any
// whole number there: an index past the power table stays past it (read
// back as the default level) without overflowing the value it is folded into.
int powerOfSlot(int slot) {
  const int i = DeviceIndexBySlot(slot);
  return i >= 0 ? std::clamp(gDevPower[i], -1, kPowerLevels) : 0;
}

void updateLinksBetween(int fatherSlot, int childSlot, int q, int power) {
  for (int k = 0; k < gLinkCount && k < kMaxLinks; ++k)
    if (DeviceSlotById(gLinkFather[k]) == fatherSlot &&
        DeviceSlotById(gLinkChild[k]) == childSlot)
      updateLink(k, q, power);
}

}  // namespace

void ApplyDeviceDiagnostic(int cfgId, int device, const int registers1to19[19],
                                       const int gatewayBlock[46], const int register64[17],
                                       const int register36[4], const int registers30to35[6]) {
  Q_UNUSED(register36);
  if (device < 0 || device >= kMaxDevices || device >= gDeviceCount) return;
  if (device == 0) {
    if (cfgId == kNoId) return;
    int nrChild = 0, nodesOnNet = 0;
    int children[kMaxGatewayChildren + 1] = {};
    int degrees[9] = {};
    LoadGatewaySaved(gDevId[0], cfgId, nrChild, nodesOnNet, children, degrees);
    for (int c = 1; c <= qMin(nrChild, kMaxGatewayChildren); ++c) {
      for (int k = 0; k < gLinkCount && k < kMaxLinks; ++k) {
        if (DeviceSlotById(gLinkFather[k]) != 0 || DeviceSlotById(gLinkChild[k]) != children[c])
          continue;
        const int raw = QualityValueX4(gatewayBlock[c - 1]);
        if (raw < kUnusable) gDiagLinkRssi[k] = raw;
        gDiagLinkQuality[k] = -1;
      }
    }
    return;
  }

  for (int* value : {gDiagCfgMismatch, gDiagStatusBit7, gDiagStatusWord, gDiagBattery,
                     gDiagTamper, gDiagReed, gDiagReplyByte4})
    value[device] = -1;
  if (cfgId == kNoId) return;

  const int type = gDevType[device];
  const bool indicator = type == kTypeIndicator;
  SavedNode saved;
  LoadNodeSaved(gDevId[device], cfgId, saved.slot, saved.nrParent, saved.parentSlots,
                saved.parentDegrees, saved.nrChild, saved.childSlots, saved.descendants,
                saved.childDegree);
  const int slot = gDevSlot[device];
  // Without a saved mesh there is nothing to compare with: the mismatch
  // stays unknown and the device has no saved parents or children.
  if (saved.found()) {
    int expected64[17];
    saved.expectedRegister64(expected64);
    const int expected30 = gDevAddress[device] + (indicator ? kIndicatorFrameOffset : 0);
    const int expected32 = type >= 0 && type < kDeviceTypeCount ? kTypeKindCode[type] : -1;
    const bool mismatch = saved.slot != slot || differs(expected30, registers30to35[0]) ||
                          differs(expected32, registers30to35[2]) ||
                          meshDiffers(expected64, register64, indicator);
    gDiagCfgMismatch[device] = mismatch ? 1 : 0;
  } else {
    saved.nrParent = saved.nrChild = 0;
  }

  const int status = registers1to19[0] & 0xFF;
  gDiagStatusBit7[device] = (status & kStatusBit7) ? 1 : 0;
  gDiagTamper[device] = (status & kAttached) ? 0 : kDiagDetached;
  gDiagReed[device] = (status & kReedActive) ? kReedMark : 0;
  gDiagStatusWord[device] = registers1to19[1];
  gDiagReplyByte4[device] = registers30to35[4];

  const int t = cfgBATT0;
  const bool low = (status & kBatteryLow) || (!indicator && registers1to19[8] <= t) ||
                   registers1to19[9] <= t || (!indicator && registers1to19[10] <= t) ||
                   registers1to19[11] <= t;
  gDiagBattery[device] = low ? kBatteryLowMark : 0;

  for (int p = 1; p <= qMin(saved.nrParent, 2); ++p)
    updateLinksBetween(saved.parentSlots[p], slot, registers1to19[12 + p],
                       powerOfSlot(saved.parentSlots[p]));
  for (int c = 1; c <= qMin(saved.nrChild, 4); ++c)
    updateLinksBetween(slot, saved.childSlots[c], registers1to19[14 + c],
                       powerOfSlot(saved.childSlots[c]));
}
