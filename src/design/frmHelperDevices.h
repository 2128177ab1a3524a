#pragma once
#include <QString>

// --- device edits and addressing (design/frmHelperDevices.cpp) ---
void AddDevice(int cfgId, int type, int x, int y);
// The loop address a new device of the type gets from the loaded design.
int AutoLoopAddress(int type);
void DeleteDevice(int cfgId, int deviceId);
void ChangeDeviceType(int cfgId, int deviceId, int oldType, int newType);
// kKeepNumber / kKeepText() keep a field (orientation goes with info,
// loop address, position, power and location).
void EditDevice(int cfgId, int deviceId, const QString& info, int x, int y, int loopAddress,
                int infoPosition, int power, int download, const QString& location,
                int orientation);
void SetDownloadFlags(const int ids[], int count);
void ClearDownloadFlags(int cfgId);
