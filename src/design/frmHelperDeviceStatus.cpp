// Words for device numbers: the long and short names of the device types, and
// the text and colour of a status value as a device reports it. Devices that
// report a mode below 2 (or none) use the first code table, the others the
// second; a code a table does not list for the type is "Unknown".
#include <QColor>

#include "app/frmHelperU.h"
#include "design/DeviceTypes.h"
#include "design/frmHelperDeviceStatus.h"

namespace {

// Stands for the drift codes 40..49 ("100% Drift" .. "10% Drift").
const char* const kDrift = "";

// Both ends count as inside, so the ranges listed side by side in statusColour must not share a
// value.
constexpr bool in(int v, int from, int to) { return v >= from && v <= to; }

const char* normal() { return "Normal"; }
const char* internalFault() { return "Internal fault"; }
const char* rfTrouble() { return "Generic RF trouble"; }

// PTIR and photo detectors: their smoke chamber's codes.
const char* chamberCode(int v) {
  // Null means the code is not one of these, which lets the caller's firstOf go on to its next
  // candidate.
  if (v == 9) return "Repeater mode";
  if (v == 11) return "Low chamber Trouble";
  if (v == 12) return "Freeze condition";
  if (v == 39) return "Light Sat";
  // Only a marker is returned for these ten codes; DeviceStatusText works out the percentage,
  // since it still has the value.
  if (in(v, 40, 49)) return kDrift;
  return nullptr;
}

// Matches single codes, not ranges: 130 gives null here and ends as "Unknown", though statusColour
// still paints it red.
const char* ptirAlarm(int v) {
  switch (v) {
    case 120: return "Alarm_1 : 1%/ft";
    case 140: return "Alarm_2 : 2%/ft";
    case 150: return "Alarm_3 : 3%/ft < D1";
    case 160: return "Alarm_4 : 3%/ft D1..D2";
    case 170: return "Alarm_5 : 3%/ft > D2";
    case 200: return "Alarm_6 : Thermal";
    default: return nullptr;
  }
}

const char* testCode(int v) {
  if (v == 253) return "Remote test";
  if (v == 254) return "Magnet test";
  return nullptr;
}

// The arguments are all evaluated before the call, so they must be plain lookups; their order
// matters only if two of them name the same code. Null when none does.
const char* firstOf(std::initializer_list<const char*> texts) {
  for (const char* t : texts)
    if (t) return t;
  return nullptr;
}

// Older firmware: types 0 to 7.
const char* tableA(int type, int v) {
  // Without this check a later type would still pick up the shared fault codes further down.
  if (!in(type, kTypeGateway, kTypePhoto)) return nullptr;
  const char* own = nullptr;
  switch (type) {
    case kTypeGateway:
    case kTypeRepeater:
      if (v == 50) own = normal();
      break;
    case kTypePtir:
      own = firstOf({chamberCode(v), v == 50 ? normal() : nullptr, ptirAlarm(v), testCode(v)});
      break;
    case kTypeThermalS:
    case kTypeThermalRor:
      // The range stops at 252 so that 253 and 254 reach testCode; 255 gets no text here and falls
      // through to the shared power-up code.
      own = in(v, 39, 252) ? normal() : testCode(v);
      break;
    case kTypeMcp:
    case kTypeDkm:
      if (v == 2) own = "Contact is open";
      if (v == 50 || v == 62) own = normal();
      if (v == 137 || v == 150) own = "Alarm";
      break;
    case kTypePhoto:
      own = firstOf({chamberCode(v), v == 13 ? internalFault() : nullptr,
                     v == 50 ? normal() : nullptr, testCode(v)});
      break;
    default:
      break;
  }
  // The type's own text has to win over the shared codes: 2 on a kTypeMcp is "Contact is open",
  // while the range 1..8 below would call it an internal fault.
  if (own) return own;
  // 9 is left out because chamberCode uses it for repeater mode; on the other types of this table
  // it stays unknown.
  if (in(v, 1, 8) || v == 10) return internalFault();
  switch (v) {
    case 17: return "Battery fault";
    case 18: return "Tamper fault";
    case 19: return rfTrouble();
    case 37: return "Battery not available";
    case 38: return "Battery warning";
    case 255: return "Device at power-up";
    default: return nullptr;
  }
}

// The internal-fault codes of the second table, per type 1..12.
bool internalFaultB(int type, int v) {
  switch (type) {
    case kTypePtir:
    case kTypePhoto:
      return in(v, 1, 8) || v == 10;
    case kTypeThermalS:
    case kTypeThermalRor:
      return in(v, 1, 10) || v == 13;
    case kTypeRepeater:
      return in(v, 1, 5) || v == 8;
    case kTypeMcp:
    case kTypeDkm:
      // 2 is missing from this set because tableB gives it to these two types as "Contact is
      // open".
      return v == 1 || in(v, 3, 5) || v == 8;
    case kTypeIndicator:
    case kTypeIoUnsupervised:
    case kTypeIoSupervised:
      return in(v, 1, 5);
    case kTypeSounder:
    case kTypeSounderStrobe:
      return in(v, 1, 10);
    default:
      return false;
  }
}

const char* ioModuleCode(int v) {
  // Three groups by input state (20..24 open, 25..28 with 50 normal, 108..112 short), each running
  // through the same five output states. The normal group ends at 50, not 29, so 29 has no text.
  switch (v) {
    case 12: return "External battery fault";
    case 20: return "Input: Open (Fault) ; Output: Open";
    case 21: return "Input: Open (Fault) ; Output: Short";
    case 22: return "Input: Open (Fault) ; Output: External supply low voltage";
    case 23: return "Input: Open (Fault) ; Output: Supervision not active";
    case 24: return "Input: Open (Fault) ; Output: Normal";
    case 25: return "Input: Normal ; Output: Open";
    case 26: return "Input: Normal ; Output: Short";
    case 27: return "Input: Normal ; Output: External supply low voltage";
    case 28: return "Input: Normal ; Output: Supervision not active";
    case 50: return "Input: Normal ; Output: Normal";
    case 108: return "Input: Short (Alarm) ; Output: Open";
    case 109: return "Input: Short (Alarm) ; Output: Short";
    case 110: return "Input: Short (Alarm) ; Output: External supply low voltage";
    case 111: return "Input: Short (Alarm) ; Output: Supervision not active";
    case 112: return "Input: Short (Alarm) ; Output: Normal";
    default: return nullptr;
  }
}

// Newer firmware: every type.
const char* tableB(int type, int v) {
  // The gateway is settled here and never reaches the shared codes at the end, which would read 17
  // as a battery fault and 18 as a tamper fault; for it both are RF trouble.
  if (type == kTypeGateway) {
    if (in(v, 1, 8) || v == 10) return internalFault();
    if (in(v, 17, 20) || v == 22 || in(v, 30, 35) || v == 48 || v == 49) return rfTrouble();
    return v == 50 ? normal() : nullptr;
  }
  if (!in(type, kTypePtir, kTypeSounderStrobe)) return nullptr;
  const char* own = nullptr;
  switch (type) {
    case kTypePtir:
      own = firstOf({chamberCode(v), v == 50 ? normal() : nullptr, ptirAlarm(v), testCode(v)});
      break;
    case kTypeThermalS:
    case kTypeThermalRor:
      // These two ranges match the green and red bands of statusColour, so text and colour agree;
      // 250 to 252 remain without a text.
      own = firstOf({in(v, 50, 99) ? normal() : nullptr, in(v, 100, 249) ? "Alarm" : nullptr,
                     testCode(v)});
      break;
    case kTypeRepeater:
    case kTypeIndicator:
      // Normal is 62 in this table but 50 for a repeater in tableA, so reading a device with the
      // wrong mode turns a normal state into "Unknown".
      if (v == 62) own = normal();
      break;
    case kTypeMcp:
    case kTypeDkm:
      if (v == 2) own = "Contact is open";
      if (v == 62) own = normal();
      if (v == 137) own = "Alarm";
      break;
    case kTypePhoto:
      own = firstOf({chamberCode(v), in(v, 50, 99) ? normal() : nullptr,
                     in(v, 100, 249) ? "Alarm" : nullptr, testCode(v)});
      break;
    case kTypeIoUnsupervised:
    case kTypeIoSupervised:
      own = ioModuleCode(v);
      break;
    case kTypeSounder:
    case kTypeSounderStrobe:
      if (v == 50) own = normal();
      if (v == 253) own = "Remote test";
      break;
    default:
      break;
  }
  if (own) return own;
  if (internalFaultB(type, v)) return internalFault();
  switch (v) {
    // The first table has this text at 37; here 37 is not listed.
    case 16: return "Battery not available";
    case 17: return "Battery fault";
    case 18: return "Tamper fault";
    case 19: return rfTrouble();
    case 38: return "Battery warning";
    default: return nullptr;
  }
}

// Depends on the value alone, not on type or mode, so a code without a text still gets a colour.
// The bands cover 0 to 255 without gaps; anything outside is white.
QColor statusColour(int v) {
  if (in(v, 0, 30)) return QColor(255, 128, 0);
  if (in(v, 31, 49)) return QColor(255, 255, 0);
  if (in(v, 50, 99)) return QColor(0, 255, 0);
  if (in(v, 100, 249)) return QColor(255, 0, 0);
  if (in(v, 250, 255)) return QColor(0, 0, 255);
  return QColor(255, 255, 255);
}

}  // namespace

QString DeviceTypeName(int type) {
  // The range check keeps an unexpected type number from indexing past the name table; the caller
  // gets an empty string instead.
  return type >= 0 && type < kDeviceTypeCount ? gTypeLongName[type] : QString();
}

QString DeviceTypeShortName(int type) {
  return type >= 0 && type < kDeviceTypeCount ? gTypeShortName[type] : QString();
}

QString DeviceStatusText(int value, int type, int mode, QColor& colour) {
  // Set before the text lookup so that the early return for an unknown code also leaves the caller
  // a valid colour.
  colour = statusColour(value);
  const char* text = mode < 2 ? tableA(type, value) : tableB(type, value);
  if (!text) return ::Translate(QStringLiteral("Unknown"));
  // Compares addresses, not characters: it works because chamberCode hands back kDrift itself. The
  // percentage falls by 10 per code, so 40 gives 100, 43 gives 100 - 30 = 70 and 49 gives 10.
  if (text == kDrift)
    return QStringLiteral("%1% ").arg(100 - (value - 40) * 10) + ::Translate(QStringLiteral("Drift"));
  return ::Translate(QString::fromLatin1(text));
}
