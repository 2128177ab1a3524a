#pragma once
#include <QString>

class QColor;

// --- device type names and status texts (design/frmHelperDeviceStatus.cpp) ---
QString DeviceTypeName(int type);
QString DeviceTypeShortName(int type);
// The translated text of a status value reported by a device of that type
// (mode below 2: the first table, else the second) and its colour.
QString DeviceStatusText(int value, int type, int mode, QColor& colour);
