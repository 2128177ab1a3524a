#pragma once
#include <QString>

// The 13 device types of the radio system, indexed by their type code:
// 0 Gateway, 1 PTIR, 2 Thermal S, 3 Thermal ROR, 4 Repeater, 5 MCP, 6 DKM,
// 7 Photo, 8 R. Indicator, 9 and 10 I/O modules (unsupervised, supervised),
// 11 Sounder, 12 Sounder-strobe.
//
// The name tables start with the built-in names; start-up replaces them from
// the brand's device-definition file, together with the label offsets and the
// types the palette offers. Everything else only reads them.
constexpr int kDeviceTypeCount = 13;

// DeviceType codes.
constexpr int kTypeGateway = 0;
constexpr int kTypePtir = 1;
constexpr int kTypeThermalS = 2;
constexpr int kTypeThermalRor = 3;
constexpr int kTypeRepeater = 4;
constexpr int kTypeMcp = 5;
constexpr int kTypeDkm = 6;
constexpr int kTypePhoto = 7;
constexpr int kTypeIndicator = 8;  // R. Indicator
constexpr int kTypeIoUnsupervised = 9;
constexpr int kTypeIoSupervised = 10;
constexpr int kTypeSounder = 11;
constexpr int kTypeSounderStrobe = 12;

// The sensors (PTIR, thermal, photo) share one loop-address family; every
// other type, the gateway and the R. Indicator included, the other.
constexpr bool IsSensorType(int type) {
  return type == kTypePtir || type == kTypeThermalS || type == kTypeThermalRor ||
         type == kTypePhoto;
}
// An I/O module answers to its loop address and the next one.
constexpr bool IsIoModuleType(int type) {
  return type == kTypeIoUnsupervised || type == kTypeIoSupervised;
}
// The address kind radio frames carry: 0 for sensors, 1 for the rest.
constexpr int AddressKind(int type) { return IsSensorType(type) ? 0 : 1; }
// Radio frames carry an R. Indicator's loop address + 160.
constexpr int kIndicatorFrameOffset = 160;
// Loop addresses 1..159; R. Indicators have their own numbering 1..89.
constexpr int kMaxLoopAddress = 159;
constexpr int kMaxIndicatorAddress = 89;
constexpr int kPaletteSize = 12;  // positions of the offered-types list

extern QString gTypeLongName[kDeviceTypeCount];
extern QString gTypeShortName[kDeviceTypeCount];

// Kind code a device of each type reports about itself.
extern const int kTypeKindCode[kDeviceTypeCount];

// Offset of the address label on the map symbol (left + 32 + x, top + 25 + y).
extern int gTypeLabelX[kDeviceTypeCount];
extern int gTypeLabelY[kDeviceTypeCount];

// Type codes offered by the palette and the type lists, in palette order;
// positions 0 .. gOfferedTypeCount - 1 count, -1 = no type.
extern int gOfferedTypes[kPaletteSize];
extern int gOfferedTypeCount;
extern bool gOtype7Set;             // R. Indicator offered
extern bool gModulesOffered;        // an I/O module type offered
extern bool gSounderOffered;        // Sounder offered
extern bool gSounderStrobeOffered;  // Sounder-strobe offered

// The built-in long and short name of a type ("" outside 0..12).
QString BuiltInTypeLongName(int type);
QString BuiltInTypeShortName(int type);

// Names back to the built-in ones, offsets 0, palette positions k (as without
// a definition file), no type counted, flags off.
void resetDeviceTypes();
