// The design loader: the whole design of one configuration read into the
// model's tables, and the lookups from a device id, slot or loop address to a
// position of the device table.
#include "app/frmHelperU.h"
#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "project/ProjectDb.h"

namespace {

const QString kId = QStringLiteral("id");

// A project file written by other means may hold more rows than the model
// has room for: the loader stops at the capacity, and what lies beyond is not
// part of the design the program shows and edits.
template <typename Read>
int readRows(TfrmHelper& h, ProjectQuery& q, int capacity, const QString& keyColumn, Read read) {
  int count = 0;
  for (; !q.eof() && count < capacity; q.next()) {
    if (h.FieldIsNull(keyColumn)) break;
    read(count);
    ++count;
  }
  return count;
}

void loadLinks(TfrmHelper& h, int cfgId) {
  ProjectQuery q("SELECT * FROM links WHERE id_cfg = ?", {cfgId});
  gLinkCount = readRows(h, q, kMaxLinks, QStringLiteral("id_father"), [&](int i) {
    gLinkFather[i] = h.FieldInt(QStringLiteral("id_father"));
    gLinkChild[i] = h.FieldInt(QStringLiteral("id_child"));
    gLinkType[i] = h.FieldInt(QStringLiteral("type"));
    gLinkAtten[i] = h.FieldInt(QStringLiteral("attenuation"));
  });
}

void loadWalls(TfrmHelper& h, int cfgId) {
  ProjectQuery q("SELECT * FROM walls WHERE id_cfg = ?", {cfgId});
  gWallCount = readRows(h, q, kMaxWalls, kId, [&](int i) {
    gWallId[i] = h.FieldInt(kId);
    gWallX1[i] = h.FieldInt(QStringLiteral("x1"));
    gWallY1[i] = h.FieldInt(QStringLiteral("y1"));
    gWallX2[i] = h.FieldInt(QStringLiteral("x2"));
    gWallY2[i] = h.FieldInt(QStringLiteral("y2"));
    gWallAtten[i] = h.FieldInt(QStringLiteral("attenuation"));
    gWallType[i] = h.FieldInt(QStringLiteral("type"));
    gWallText[i] = h.FieldBase64Text(QStringLiteral("description"));
  });
}

void loadFloors(TfrmHelper& h, int cfgId) {
  ProjectQuery q("SELECT * FROM cfg_floors WHERE id_cfg = ?", {cfgId});
  gFloorCount = readRows(h, q, kMaxFloors, kId, [&](int i) {
    gFloorId[i] = h.FieldInt(kId);
    gFloorX1[i] = h.FieldInt(QStringLiteral("x1"));
    gFloorY1[i] = h.FieldInt(QStringLiteral("y1"));
    gFloorX2[i] = h.FieldInt(QStringLiteral("x2"));
    gFloorY2[i] = h.FieldInt(QStringLiteral("y2"));
    gFloorXRef[i] = h.FieldInt(QStringLiteral("xref"));
    gFloorYRef[i] = h.FieldInt(QStringLiteral("yref"));
    gFloorNumber[i] = h.FieldInt(QStringLiteral("number"));
    gFloorHeight[i] = h.FieldInt(QStringLiteral("height"));
    gFloorAtten[i] = h.FieldInt(QStringLiteral("attenuation"));
    gFloorInfo[i] = h.FieldBase64Text(QStringLiteral("info"));
  });
}

// One metric reference per configuration; when a file holds several rows the
// last one read wins.
void loadMetricReference(TfrmHelper& h, int cfgId) {
  ProjectQuery q("SELECT * FROM cfg_metrics WHERE id_cfg = ?", {cfgId});
  for (; !q.eof(); q.next()) {
    if (h.FieldIsNull(QStringLiteral("id_cfg"))) break;
    gRulerX1 = h.FieldInt(QStringLiteral("x1"));
    gRulerX2 = h.FieldInt(QStringLiteral("x2"));
    gRulerY1 = h.FieldInt(QStringLiteral("y1"));
    gRulerY2 = h.FieldInt(QStringLiteral("y2"));
    gRulerLength = h.FieldInt(QStringLiteral("lenght"));
  }
}

// Devices in ascending id, each with its slot of the saved mesh (-1 without
// a saved row; the gateway is always slot 0).
void loadDevices(TfrmHelper& h, int cfgId) {
  ProjectQuery q(
      "SELECT d.*, IFNULL(s.slot, -1) AS slot FROM devices d "
      "LEFT OUTER JOIN cfg_nodes_saved s ON d.id = s.id_device "
      "WHERE d.id_cfg = ? ORDER BY d.id",
      {cfgId});
  gDeviceCount = readRows(h, q, kMaxDevices, kId, [&](int i) {
    gDevId[i] = h.FieldInt(kId);
    gDevType[i] = h.FieldInt(QStringLiteral("type"));
    gDevX[i] = h.FieldInt(QStringLiteral("x"));
    gDevY[i] = h.FieldInt(QStringLiteral("y"));
    gDevAddress[i] = h.FieldInt(QStringLiteral("loop_add"));
    gDevDownload[i] = h.FieldInt(QStringLiteral("download"));
    gDevOrientation[i] = h.FieldInt(QStringLiteral("orientation"));
    gDevPosition[i] = h.FieldInt(QStringLiteral("position"));
    gDevPower[i] = h.FieldInt(QStringLiteral("power"));
    gDevInfo[i] = h.FieldBase64Text(QStringLiteral("info"));
    gDevLocation[i] = h.FieldBase64Text(QStringLiteral("location"));
    gDevSlot[i] = gDevType[i] == kTypeGateway ? 0 : h.FieldInt(QStringLiteral("slot"));
  });
}

}  // namespace

void TfrmHelper::LoadDesign(int cfgId) {
  if (!IsProjectOpen()) return;
  resetDesignModel();
  loadLinks(*this, cfgId);
  loadWalls(*this, cfgId);
  loadFloors(*this, cfgId);
  loadMetricReference(*this, cfgId);
  loadDevices(*this, cfgId);
  if (gDesignView) gDesignView->designLoaded();
}

int TfrmHelper::DeviceIndexById(int id) {
  for (int i = 0; i < gDeviceCount; ++i)
    if (gDevId[i] == id) return i;
  return -1;
}

int TfrmHelper::DeviceSlotById(int id) {
  const int i = DeviceIndexById(id);
  return i < 0 ? kNoSlotForId : gDevSlot[i];
}

int TfrmHelper::DeviceIndexBySlot(int slot) {
  for (int i = 0; i < gDeviceCount; ++i)
    if (gDevSlot[i] == slot) return i;
  return -1;
}

int TfrmHelper::DeviceSlotByLoopAddress(int address, int kind) {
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
