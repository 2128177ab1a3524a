// The design loader: the whole design of one configuration read into the
// model's tables, and the lookups from a device id, slot or loop address to a
// position of the device table.
#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "project/ProjectDb.h"
#include "design/frmHelperDesign.h"
#include "project/frmHelperProject.h"

namespace {

const QString kId = QStringLiteral("id");

// A project file written by other means may hold more rows than the model
// has room for: the loader stops at the capacity, and what lies beyond is not
// part of the design the program shows and edits.
template <typename Read>
int readRows(ProjectQuery& q, int capacity, const QString& keyColumn, Read read) {
  int count = 0;
  for (; !q.eof() && count < capacity; q.next()) {
    if (FieldIsNull(keyColumn)) break;
    read(count);
    ++count;
  }
  return count;
}

void loadLinks(int cfgId) {
  ProjectQuery q("SELECT * FROM links WHERE id_cfg = ?", {cfgId});
  gLinkCount = readRows(q, kMaxLinks, QStringLiteral("id_father"), [&](int i) {
    gLinkFather[i] = FieldInt(QStringLiteral("id_father"));
    gLinkChild[i] = FieldInt(QStringLiteral("id_child"));
    gLinkType[i] = FieldInt(QStringLiteral("type"));
    gLinkAtten[i] = FieldInt(QStringLiteral("attenuation"));
  });
}

void loadWalls(int cfgId) {
  ProjectQuery q("SELECT * FROM walls WHERE id_cfg = ?", {cfgId});
  gWallCount = readRows(q, kMaxWalls, kId, [&](int i) {
    gWallId[i] = FieldInt(kId);
    gWallX1[i] = FieldInt(QStringLiteral("x1"));
    gWallY1[i] = FieldInt(QStringLiteral("y1"));
    gWallX2[i] = FieldInt(QStringLiteral("x2"));
    gWallY2[i] = FieldInt(QStringLiteral("y2"));
    gWallAtten[i] = FieldInt(QStringLiteral("attenuation"));
    gWallType[i] = FieldInt(QStringLiteral("type"));
    gWallText[i] = FieldBase64Text(QStringLiteral("description"));
  });
}

void loadFloors(int cfgId) {
  ProjectQuery q("SELECT * FROM cfg_floors WHERE id_cfg = ?", {cfgId});
  gFloorCount = readRows(q, kMaxFloors, kId, [&](int i) {
    gFloorId[i] = FieldInt(kId);
    gFloorX1[i] = FieldInt(QStringLiteral("x1"));
    gFloorY1[i] = FieldInt(QStringLiteral("y1"));
    gFloorX2[i] = FieldInt(QStringLiteral("x2"));
    gFloorY2[i] = FieldInt(QStringLiteral("y2"));
    gFloorXRef[i] = FieldInt(QStringLiteral("xref"));
    gFloorYRef[i] = FieldInt(QStringLiteral("yref"));
    gFloorNumber[i] = FieldInt(QStringLiteral("number"));
    gFloorHeight[i] = FieldInt(QStringLiteral("height"));
    gFloorAtten[i] = FieldInt(QStringLiteral("attenuation"));
    gFloorInfo[i] = FieldBase64Text(QStringLiteral("info"));
  });
}

// One metric reference per configuration; when a file holds several rows the
// last one read wins.
void loadMetricReference(int cfgId) {
  ProjectQuery q("SELECT * FROM cfg_metrics WHERE id_cfg = ?", {cfgId});
  for (; !q.eof(); q.next()) {
    if (FieldIsNull(QStringLiteral("id_cfg"))) break;
    gRulerX1 = FieldInt(QStringLiteral("x1"));
    gRulerX2 = FieldInt(QStringLiteral("x2"));
    gRulerY1 = FieldInt(QStringLiteral("y1"));
    gRulerY2 = FieldInt(QStringLiteral("y2"));
    gRulerLength = FieldInt(QStringLiteral("lenght"));
  }
}

// Devices in ascending id, each with its slot of the saved mesh (-1 without
// a saved row; the gateway is always slot 0).
void loadDevices(int cfgId) {
  ProjectQuery q(
      "SELECT d.*, IFNULL(s.slot, -1) AS slot FROM devices d "
      "LEFT OUTER JOIN cfg_nodes_saved s ON d.id = s.id_device "
      "WHERE d.id_cfg = ? ORDER BY d.id",
      {cfgId});
  gDeviceCount = readRows(q, kMaxDevices, kId, [&](int i) {
    gDevId[i] = FieldInt(kId);
    gDevType[i] = FieldInt(QStringLiteral("type"));
    gDevX[i] = FieldInt(QStringLiteral("x"));
    gDevY[i] = FieldInt(QStringLiteral("y"));
    gDevAddress[i] = FieldInt(QStringLiteral("loop_add"));
    gDevDownload[i] = FieldInt(QStringLiteral("download"));
    gDevOrientation[i] = FieldInt(QStringLiteral("orientation"));
    gDevPosition[i] = FieldInt(QStringLiteral("position"));
    gDevPower[i] = FieldInt(QStringLiteral("power"));
    gDevInfo[i] = FieldBase64Text(QStringLiteral("info"));
    gDevLocation[i] = FieldBase64Text(QStringLiteral("location"));
    gDevSlot[i] = gDevType[i] == kTypeGateway ? 0 : FieldInt(QStringLiteral("slot"));
  });
}

}  // namespace

void LoadDesign(int cfgId) {
  if (!IsProjectOpen()) return;
  resetDesignModel();
  loadLinks(cfgId);
  loadWalls(cfgId);
  loadFloors(cfgId);
  loadMetricReference(cfgId);
  loadDevices(cfgId);
  if (gDesignView) gDesignView->designLoaded();
}

int DeviceIndexById(int id) {
  for (int i = 0; i < gDeviceCount; ++i)
    if (gDevId[i] == id) return i;
  return -1;
}

int DeviceSlotById(int id) {
  const int i = DeviceIndexById(id);
  return i < 0 ? kNoSlotForId : gDevSlot[i];
}

int DeviceIndexBySlot(int slot) {
  for (int i = 0; i < gDeviceCount; ++i)
    if (gDevSlot[i] == slot) return i;
  return -1;
}

int DeviceSlotByLoopAddress(int address, int kind) {
  // Radio frames carry an R. Indicator's address + 160.
  if (address >= kIndicatorFrameOffset) {
    for (int i = 0; i < gDeviceCount; ++i)
      if (gDevType[i] == kTypeIndicator && gDevAddress[i] + kIndicatorFrameOffset == address)
        return gDevSlot[i];
    return -1;
  }
  for (int i = 0; i < gDeviceCount; ++i)
    if (gDevAddress[i] == address && AddressKind(gDevType[i]) == kind) return gDevSlot[i];
  return -1;
}
