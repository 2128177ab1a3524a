// Device edits of the selected configuration: add with the automatic loop
// address and the device limits, delete with the device's links, type
// change, field edits and the download flags of pre-commissioning.
#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "platform/TextFile.h"
#include "project/ProjectDb.h"
#include "project/ProjectRecords.h"
#include "project/ProjectValues.h"
#include "design/frmHelperDesign.h"
#include "design/frmHelperDevices.h"
#include "project/frmHelperProject.h"

namespace {

constexpr int kNewDevicePower = 32;

bool canWrite(int cfgId) { return IsProjectOpen() && cfgId != kNoId; }

// The masters word of an R. Indicator once device number `deleted` is gone:
// a master naming it is dropped (the second master moving up), the numbers
// of the devices after it move down with their positions.
int mastersAfterDelete(int word, int deleted) {
  if (word <= 0) return word;
  auto renumber = [deleted](int number) {
    if (number == deleted) return 0;
    if (number > deleted && number <= kMaxDevices) return number - 1;
    return number;
  };
  const int first = word & 0xFF;
  const int second = (word >> 8) & 0xFF;
  int newFirst = renumber(first);
  int newSecond = renumber(second);
  if (first != 0 && newFirst == 0) {
    newFirst = newSecond;
    newSecond = 0;
  }
  return (word & ~0xFFFF) | newFirst | (newSecond << 8);
}

}  // namespace

int AutoLoopAddress(int type) {
  int address = 0;
  if (cfgAUTOLA) {
    if (type == kTypeIndicator) {
      for (int i = 0; i < gDeviceCount; ++i)
        if (gDevType[i] == kTypeIndicator) address = qMax(address, gDevAddress[i]);
      if (address != kMaxIndicatorAddress) ++address;
    } else {
      // The type of the last device of the family in id order decides the
      // step: an I/O module or a sounder-strobe before it takes two addresses.
      const bool sensor = IsSensorType(type);
      int lastType = -1;
      for (int i = 0; i < gDeviceCount; ++i) {
        if (IsSensorType(gDevType[i]) != sensor) continue;
        address = qMax(address, gDevAddress[i]);
        lastType = gDevType[i];
      }
      if (address != kMaxLoopAddress) ++address;
      if ((IsIoModuleType(lastType) || lastType == kTypeSounderStrobe) &&
          address != kMaxLoopAddress)
        ++address;
    }
  }
  return address == 0 ? 1 : address;
}

void AddDevice(int cfgId, int type, int x, int y) {
  if (!canWrite(cfgId)) return;
  if (gDeviceCount >= kMaxDevices) {
    ShowWarning(QStringLiteral("The maximum number of nodes is 49!"));
    return;
  }
  int fireNodes = 0;
  for (int i = 0; i < gDeviceCount; ++i)
    if (gDevType[i] != kTypeIndicator) ++fireNodes;
  if (fireNodes >= kMaxFireNodes && type != kTypeIndicator) {
    ShowWarning(QStringLiteral("The maximum number of fire alarm system nodes is 32!"));
    return;
  }
  const int address = AutoLoopAddress(type);
  // A sounder's notes start as the installer's template for its settings.
  QString info;
  if (type == kTypeSounder)
    info = Translate(QStringLiteral("Volume (1,2,3):")) + QStringLiteral(" ?") + kCrLf +
           Translate(QStringLiteral("Tone (1-38):")) + QStringLiteral(" ?");
  ProjectWrite w;
  w.exec("INSERT INTO devices (id_cfg, type, x, y, info, loop_add, download, orientation, "
         "position, power, location) VALUES (?, ?, ?, ?, ?, ?, 0, 0, 0, ?, ?)",
         {cfgId, type, x, y, dbText(info), address, kNewDevicePower, dbText(QString())});
  w.touchConfiguration(cfgId);
  w.commit();
  LoadDesign(cfgId);
}

void DeleteDevice(int cfgId, int deviceId) {
  if (!canWrite(cfgId) || gDeviceCount <= 1) return;
  if (deviceId == gDevId[0]) {
    ShowWarning(QStringLiteral("Gateway cannot be deleted!"));
    return;
  }
  const int position = DeviceIndexById(deviceId);
  ProjectWrite w;
  w.exec("DELETE FROM devices WHERE id = ?", {deviceId});
  w.exec("DELETE FROM links WHERE id_father = ?1 OR id_child = ?1", {deviceId});
  // Masters are device numbers, which follow the positions: without this an
  // indicator would silently repeat another device after the delete.
  if (position >= 0) {
    for (int i = 0; i < gDeviceCount; ++i) {
      if (i == position || gDevType[i] != kTypeIndicator) continue;
      const int word = mastersAfterDelete(gDevOrientation[i], position + 1);
      if (word != gDevOrientation[i])
        w.exec("UPDATE devices SET orientation = ? WHERE id = ?", {word, gDevId[i]});
    }
  }
  w.touchConfiguration(cfgId);
  w.commit();
  LoadDesign(cfgId);
}

void ChangeDeviceType(int cfgId, int deviceId, int /*oldType*/, int newType) {
  if (!canWrite(cfgId) || gDeviceCount == 0) return;
  ProjectWrite w;
  w.exec("UPDATE devices SET download = 0, type = ? WHERE id = ?", {newType, deviceId});
  w.touchConfiguration(cfgId);
  w.commit();
  LoadDesign(cfgId);
}

void EditDevice(int cfgId, int deviceId, const QString& info, int x, int y,
                            int loopAddress, int infoPosition, int power, int download,
                            const QString& location, int orientation) {
  if (!canWrite(cfgId) || gDeviceCount == 0) return;
  ProjectWrite w;
  bool touch = false;
  if (download != kKeepNumber)
    w.exec("UPDATE devices SET download = ? WHERE id = ?", {download, deviceId});
  if (info != kKeepText() && loopAddress != kKeepNumber && infoPosition != kKeepNumber &&
      power != kKeepNumber && location != kKeepText()) {
    w.exec("UPDATE devices SET info = ?, loop_add = ?, position = ?, power = ?, "
           "orientation = ?, location = ? WHERE id = ?",
           {dbText(info), loopAddress, infoPosition, power, orientation, dbText(location),
            deviceId});
    touch = true;
  } else if (infoPosition != kKeepNumber) {
    w.exec("UPDATE devices SET position = ? WHERE id = ?", {infoPosition, deviceId});
  }
  if (x != kKeepNumber && y != kKeepNumber) {
    w.exec("UPDATE devices SET x = ?, y = ? WHERE id = ?", {x, y, deviceId});
    touch = true;
  }
  if (touch) w.touchConfiguration(cfgId);
  w.commit();
  LoadDesign(cfgId);
}

void SetDownloadFlags(const int ids[], int count) {
  if (!IsProjectOpen()) return;
  ProjectWrite w;
  for (int i = 0; i < count; ++i) w.exec("UPDATE devices SET download = 1 WHERE id = ?", {ids[i]});
  w.commit();
  for (int i = 0; i < count; ++i) {
    const int position = DeviceIndexById(ids[i]);
    if (position >= 0) gDevDownload[position] = 1;
  }
}

void ClearDownloadFlags(int cfgId) {
  if (!canWrite(cfgId)) return;
  ProjectWrite w;
  w.exec("UPDATE devices SET download = 0 WHERE id_cfg = ?", {cfgId});
  w.commit();
  LoadDesign(cfgId);
}
