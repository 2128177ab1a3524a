#pragma once
#include <QList>
#include <QString>

struct DeviceTypeCount;  // project/ProjectRecords.h

// --- configurations (project/frmHelperConfigurations.cpp, frmHelperDuplicate.cpp) ---
// Sets `_date` of the configuration to now inside the caller's transaction;
// false (nothing written) for kNoId.
bool TouchSelectedConfiguration(int cfgId);
void AddConfiguration(int areaId, int channel, int backup, int power, int sync1, int sync2,
                      int sync3, const QString& notes, const QString& name);
// kKeepNumber / kKeepText() keep a column; `_date` always becomes now.
void EditConfiguration(int cfgId, int channel, int backup, int power, int sync1, int sync2,
                       int sync3, const QString& notes, const QString& name);
bool DuplicateConfiguration(int areaId, int cfgId);
bool DeleteConfiguration(int cfgId);
QList<DeviceTypeCount> CountDevicesByType(int cfgId);
