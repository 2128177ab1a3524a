/*
 * Keeps the per-type tables of the radio devices and restores them from one constant table of
 * built-in values. Names, label offsets and palette entries can be changed at run time, while the
 * kind codes are constant. A static object performs the first reset at program start, after the
 * name tables are constructed.
 */
#include "design/DeviceTypes.h"

namespace {

struct BuiltInType {
  const char* longName;
  const char* shortName;
  int kindCode;
};

// The row number is the type code, so rows must stay in the order of the kType constants.
constexpr BuiltInType kBuiltIn[kDeviceTypeCount] = {
    {"Gateway", "Gateway", 0},
    {"PTIR", "PTIR", 96},
    {"Thermal S", "Thermal S", 115},
    {"Thermal ROR", "Thermal ROR", 116},
    {"Repeater", "Repeater", 222},
    {"MCP", "MCP", 195},
    {"DKM", "DKM", 205},
    {"Photo", "Photo", 84},
    {"R. Indicator", "R. Indicator", 221},
    {"I/O Module Unsupervised", "I/O Mod. Uns.", 227},
    {"I/O Module Supervised", "I/O Mod. Sup.", 228},
    {"Sounder", "Sounder", 214},
    {"Sounder-strobe", "Sounder-str", 215},
};

constexpr int kindCode(int t) { return kBuiltIn[t].kindCode; }

struct InitialValues {
  InitialValues() { resetDeviceTypes(); }
};

}  // namespace

QString gTypeLongName[kDeviceTypeCount];
QString gTypeShortName[kDeviceTypeCount];
// Listed one by one from the built-in table; a new type needs an entry here too, or its code would
// silently be 0.
const int kTypeKindCode[kDeviceTypeCount] = {
    kindCode(0), kindCode(1), kindCode(2),  kindCode(3),  kindCode(4),  kindCode(5), kindCode(6),
    kindCode(7), kindCode(8), kindCode(9), kindCode(10), kindCode(11), kindCode(12)};
int gTypeLabelX[kDeviceTypeCount];
int gTypeLabelY[kDeviceTypeCount];
int gOfferedTypes[kPaletteSize];
int gOfferedTypeCount = 0;
bool gOtype7Set = false;
bool gModulesOffered = false;
bool gSounderOffered = false;
bool gSounderStrobeOffered = false;

// An out-of-range type gives an empty name, so a type of -1 can be passed without reading outside
// the table.
QString BuiltInTypeLongName(int type) {
  if (type < 0 || type >= kDeviceTypeCount) return QString();
  return QLatin1String(kBuiltIn[type].longName);
}

QString BuiltInTypeShortName(int type) {
  if (type < 0 || type >= kDeviceTypeCount) return QString();
  return QLatin1String(kBuiltIn[type].shortName);
}

void resetDeviceTypes() {
  for (int t = 0; t < kDeviceTypeCount; ++t) {
    gTypeLongName[t] = BuiltInTypeLongName(t);
    gTypeShortName[t] = BuiltInTypeShortName(t);
    gTypeLabelX[t] = 0;
    gTypeLabelY[t] = 0;
  }
  // Fills the 12 positions with types 0 to 11, but the count of 0 below means that none of them is
  // offered yet.
  for (int p = 0; p < kPaletteSize; ++p) gOfferedTypes[p] = p;
  gOfferedTypeCount = 0;
  gOtype7Set = gModulesOffered = gSounderOffered = gSounderStrobeOffered = false;
}

// The tables hold their built-in values before any code runs.
static InitialValues gInitialValues;
