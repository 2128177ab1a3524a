#pragma once
#include <QString>

#include "platform/TextFile.h"

// The cells that both presentations of a diagnostic's results show: the
// live LINKS and DEVICES tables of the continuous diagnostic and the status
// tables of the diagnostic report. Each is computed once here from values
// (the design model and the diagnostic result arrays as they stand) and
// returned as a colour code and a text; each table adds its own wording:
// the live tables write "code text" (a blank after the code), the report
// "codetext".
namespace DiagCells {

struct Cell {
  QString code;  // "$g", "$r", "$y", "$b", "$f", "$o" or "" (no colour)
  QString text;
  bool operator==(const Cell& o) const { return code == o.code && text == o.text; }
  // "$g OK" (live tables: the code, a blank, the text).
  QString live() const { return code + u' ' + text; }
  // "$gOK" (report tables).
  QString report() const { return code + text; }
};

// --- values of a link ---
// A link's quality value of the result arrays: the quality level, plus
// 10000 x the transmitting device's power index when one is known.
struct LinkQuality {
  int level = -1;
  double powerDbm = -1.0;  // -1: the default power level
};
LinkQuality DecodeLinkQuality(int value);

// "PRIMARY" in blue for type 0, else "SECONDARY" in magenta.
Cell LinkTypeCell(int linkType);
// The quality name; green for 3, amber for 2, red for anything else.
Cell QualityCell(int level);
// The attenuation of a raw level at a transmit power (no colour), or
// "UNKNOWN" in orange for a level below 0.
Cell AttenuationCell(int rssi, double powerDbm);
// "DETACHED" in orange.
Cell DetachedCell();

// --- values of a device ---
// " 12 M", " I/O 12/13 M" without the leading blank: the loop address and
// the family letter; an I/O module shows its two addresses.
QString AddressText(int type, int address);
// "/" in green for the types without one; else ACTIVE (3, blue), OK (0,
// green) or UNKNOWN (orange).
Cell ReedCell(int type, int reed);
// "/" in green for an R. Indicator; else OK (0, green), ACTIVE (1, orange)
// or UNKNOWN (orange).
Cell AntiTamperCell(int type, int statusBit7);
// OK (0, green), ERRORS (1, orange), UNKNOWN (orange).
Cell ConfigurationCell(int mismatch);
// The device's status register: its value and its text in the text's
// colour; "UNKNOWN" in orange when there is no value (-1).
Cell StatusRegisterCell(int value, int type, int mode);

// The battery percentage of a register value between the bounds: values at
// or below `lo` give 0, at or above `hi` 100. Bounds that leave no range
// (hi not above lo) give 0 at or below lo and 100 above it.
int BatteryPercent(int value, int lo, int hi);

// The battery cell: the state (OK for 0, BATTERY LOW for 4, else UNKNOWN),
// two line breaks and the percentages of registers 9 to 12 (10 and 12 for
// an R. Indicator), "% " between them and "%" after the last. `registers`
// are registers 1..19 of the device's slot (nullptr: none read, every value
// -1). Orange when the state is not OK or a value is at or below the lower
// bound, else green.
struct BatteryCell {
  Cell cell;
  bool stateBad = false;  // the state is not OK
};
BatteryCell BatteryStatusCell(int type, int batteryState, const int* registers, int lo, int hi);

// The colour code of a status text's colour ("$o" for one outside the five).
QString StatusColourCode(int red, int green, int blue);

}  // namespace DiagCells
