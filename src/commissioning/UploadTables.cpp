/*
 * Turns an upload's context, the design arrays and the saved mesh into register values, record
 * structs and byte lists; no command is queued here. LoadSavedMeshRow fills the row type that
 * GatewayRecord, NodeRecord and GatewaySlotRecord copy from, and CollectSlots builds the entry
 * list that IndicatorRule judges. The saved-mesh arrays are used from element 1 while the records
 * start at 0, hence the + 1 in the copy loops.
 */
#include "commissioning/UploadTables.h"

#include <QSet>

#include "app/frmHelperU.h"
#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "app/frmHelperChannelList.h"
#include "design/frmHelperMeshQueries.h"
#include "design/frmHelperSavedMesh.h"

namespace {

constexpr int kVdsSuperframe = 1;
constexpr int kStandardSuperframe = 2;
constexpr int kNodeListMarker = 20;

// Registers 0-24 of both images come from the configuration alike.
template <typename Record>
Record radioFields(const UploadContext& c, int powerIndex) {
  Record r;
  for (int k = 0; k < 3; ++k) r.sync[k] = c.cfgSync[k];
  r.mainChannel = c.cfgChannel;
  r.backupList = c.cfgBackupChannels;
  r.powerIndex = powerIndex;
  r.superframeType = c.superframeType;
  return r;
}

}  // namespace

bool SuperframeAccepted(bool vdsVersion, int superframeType, int backupList) {
  const int channels = ChannelListCount(backupList);
  // The two variants split at the same count, so no configuration suits both: three channels with
  // type 1 pass only for VdS, two channels with type 2 only for the standard version.
  if (vdsVersion) return superframeType == kVdsSuperframe && channels > 2;
  return superframeType == kStandardSuperframe && channels <= 2;
}

bool IndicatorRule(const QList<IndicatorEntry>& entries) {
  QSet<int> seen;
  for (const IndicatorEntry& e : entries) {
    if (e[0] == -1) break;  // the gateway's table ends at an entry without a primary parent
    if (e[1] != -1) return false;
    // A set per entry lets a slot repeated within one entry count once instead of clashing with
    // itself. Skipping -1 keeps empty places from matching each other. Example: {3, -1, 5, -1}
    // followed by {4, -1, 5, -1} share slot 5, so the result is false.
    QSet<int> own;
    for (const int slot : e)
      if (slot != -1) own.insert(slot);
    for (const int slot : own)
      if (seen.contains(slot)) return false;
    seen.unite(own);
  }
  return true;
}

int GatewayFlagsByte(int readFlags, bool syncf, int commissioningDelay, int loopPowerMode,
                     bool indicatorRule, int andMask, int orValue) {
  // Example: 0xD0 read, SYNCF on, delay 2, mode 1, rule true and no mask give 0xF0, 0xF4, 0xF5 and
  // finally 0xFD.
  int flags = readFlags & 0xFF;
  flags = syncf ? (flags | 0x20) : (flags & ~0x20);
  if (commissioningDelay >= 0 && commissioningDelay <= 3)
    flags = (flags & ~0x06) | (commissioningDelay << 1);
  flags = (flags & ~0x01) | (loopPowerMode & 0x01);
  flags = indicatorRule ? (flags | 0x08) : (flags & ~0x08);
  // This comes last, so the mask and OR value can override every bit set above, those kept as read
  // included.
  if (andMask > 0) flags = (flags & andMask) | orValue;
  return flags & 0xFF;
}

int Fc0bValue(int setting, bool oldGatewayReuse) {
  // With reuse even a setting of 0 becomes 128, which is above 0 and so counts as a value to
  // write.
  return oldGatewayReuse ? (setting | 0x80) : setting;
}

int NodeCountValue(int deviceCount, bool cvzis, bool hasIndicator, bool allPrimaryFromGateway) {
  if (cvzis && !hasIndicator && allPrimaryFromGateway) return 0;
  // Five devices give 4; the lower bound keeps an empty design at 0 instead of -1.
  return qMax(0, deviceCount - 1);
}

QList<int> GatewayNodeList(int deviceCount) {
  QList<int> list(kNodeListBytes, 0);
  // The second condition stops after device 56, whose four bytes end exactly at byte 224; further
  // devices get no entry.
  for (int i = 1; i < deviceCount && 4 * i <= kNodeListBytes; ++i) {
    const int at = 4 * (i - 1);
    list[at] = i;
    list[at + 1] = i;
    list[at + 2] = kNodeListMarker;
    list[at + 3] = 0xFF;
  }
  return list;
}

QList<int> ImageFillBytes(int count, int fillByte, bool reuse) {
  QList<int> bytes(count, fillByte & 0xFF);
  // The count check matters because an empty list has no first byte to replace.
  if (reuse && count > 0) bytes[0] = 0;
  return bytes;
}

int ImagePowerIndex(int devicePower, int setting) { return setting > 0 ? setting : devicePower; }

GatewayConfigRecord GatewayRecord(const UploadContext& c, int powerIndex) {
  GatewayConfigRecord r = radioFields<GatewayConfigRecord>(c, powerIndex);
  const SavedMeshRow& m = c.savedMesh;
  // The clamp keeps the count within the 32 child slots copied below.
  r.childCount = qBound(0, m.nrChild, 32);
  for (int i = 0; i < 32; ++i) r.childSlots[i] = m.slotChildren[i + 1];
  for (int i = 0; i < 4; ++i) r.degrees[i] = m.degrees[i + 1];
  r.nodesOnNet = m.nodesOnNet;
  return r;
}

NodeConfigRecord NodeRecord(const UploadContext& c, const SavedMeshRow& m, int powerIndex) {
  NodeConfigRecord r = radioFields<NodeConfigRecord>(c, powerIndex);
  r.slot = m.slot;
  r.childCount = m.nrChild;
  for (int i = 0; i < 4; ++i) r.childSlots[i] = m.childSlots[i + 1];
  r.childDegree = m.childDegree;
  r.parentCount = m.nrParent;
  for (int p = 0; p < 2; ++p) {
    r.parentSlots[p] = m.parentSlots[p + 1];
    r.parentDegrees[p] = m.parentDegrees[p + 1];
  }
  for (int d = 0; d < 8; ++d) r.descendants[d] = m.descendants[d + 1];
  return r;
}

QList<int> GatewaySlotRecord(int type, int loopAddress, int powerIndex, const SavedMeshRow& m) {
  QList<int> record(kSlotRecordBytes, 0);
  record[0] = RadioAddress(type, loopAddress);
  record[1] = type >= 0 && type < kDeviceTypeCount ? kTypeKindCode[type] : 0;
  record[11] = powerIndex;
  record[12] = m.parentSlots[1];
  record[13] = m.parentDegrees[1];
  record[14] = m.parentSlots[2];
  record[15] = m.parentDegrees[2];
  for (int c = 0; c < 4; ++c) record[16 + c] = m.childSlots[c + 1];
  record[20] = m.childDegree;
  for (int d = 0; d < 8; ++d) record[21 + d] = m.descendants[d + 1];
  record[29] = type;
  // Reduces each value to one byte; an empty slot held as -1 goes out as 255.
  for (int& b : record) b &= 0xFF;
  return record;
}

bool LoadSavedMeshRow(int deviceIndex, int deviceId, int cfgId, SavedMeshRow& m) {
  m = SavedMeshRow();
  if (!frmHelper) return false;
  // The readers leave their outputs alone without a row: a value no stored
  // row holds tells that apart.
  constexpr int kNone = -1;
  if (deviceIndex == 0) {
    // The marker goes into the field that is tested after the read, so it must be set before the
    // call. The row was reset above, so without a stored row the other fields keep their defaults.
    m.nrChild = kNone;
    LoadGatewaySaved(deviceId, cfgId, m.nrChild, m.nodesOnNet, m.slotChildren,
                                m.degrees);
    return m.nrChild != kNone;
  }
  m.slot = kNone;
  LoadNodeSaved(deviceId, cfgId, m.slot, m.nrParent, m.parentSlots, m.parentDegrees,
                           m.nrChild, m.childSlots, m.descendants, m.childDegree);
  return m.slot != kNone;
}

bool CollectSlots(QList<IndicatorEntry>& entries) {
  entries.clear();
  for (int slot = 1; slot < gDeviceCount; ++slot) {
    int found = -1;
    // The first device holding the slot wins. Two devices on one slot still end in false, because
    // n - 1 devices then cannot cover all n - 1 slots.
    for (int i = 1; i < gDeviceCount && found < 0; ++i)
      if (gDevSlot[i] == slot) found = i;
    if (found < 0) return false;
    if (gDevType[found] != kTypeIndicator) continue;
    // Prefilled with -1, the value IndicatorRule reads as no parent or master.
    IndicatorEntry e{-1, -1, -1, -1};
    GetParents(found, e.data());
    entries.append(e);
  }
  return true;
}

bool DesignHasIndicator() {
  for (int i = 0; i < gDeviceCount; ++i)
    if (gDevType[i] == kTypeIndicator) return true;
  return false;
}

bool AllPrimaryLinksFromGateway() {
  // A design without primary links passes, since nothing contradicts the rule.
  for (int i = 0; i < gLinkCount; ++i)
    if (gLinkType[i] == kPrimaryLink && gLinkFather[i] != gDevId[0]) return false;
  return true;
}
