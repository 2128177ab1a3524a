#pragma once
#include <QColor>

// The data of the un-commissioning tool: for every loop address of the three
// address families (sensors, modules, remote indicators) what is known of the
// device there, which addresses the selected configuration uses, and the
// selected cell; plus the rules that decide how one cell of a grid looks.
// The dialog owns one model; the radio work (UncToolRadio.h) changes it.

// The state of one address.
enum AddressState : int {
  kAddrUnknown = 0,         // not probed, or no answer
  kAddrUncommissioned = 1,  // answered on the default identity
  kAddrConfigured = 2,      // answered on the identity of the lists
  kAddrChannelsShifted = 4  // its channel frequencies were shifted by the tool
};

constexpr int kUncGrids = 3;           // 0 sensors, 1 modules, 2 remote indicators
constexpr int kUncAddresses = 160;     // cells per grid
constexpr int kUncRemoteAddresses = 90;  // remote indicators 0..89; 90..99 are blank
constexpr int kUncColumns = 20;

// The grid a device type belongs to: sensors (1, 2, 3, 7) 0, remote
// indicators (8) 2, every other type (the gateway included) 1.
int UncGridOfType(int type);
// The device type the radio operations take for a grid: 1, 0 or 8.
int UncFamilyCode(int grid);
// The grid of a family code (0 for 1, 2 for 8, else 1).
int UncGridOfFamilyCode(int familyCode);
// Addresses a grid works on: 160, 160, 90.
int UncGridAddressCount(int grid);
// The address a radio frame carries: remote indicators answer at + 160 (255
// past 249); the others at their loop address.
int UncRadioAddress(int familyCode, int address);

// The sync word 11 22 33 on which every un-commissioned device answers.
constexpr bool IsDefaultSync(const int sync[3]) {
  return sync[0] == 0x11 && sync[1] == 0x22 && sync[2] == 0x33;
}

// Colours of the states, the marks and the selection frame.
QColor UncStateColour(int state);  // any unknown value is drawn as Unknown
QColor UncWrongTypeColour();
QColor UncTamperColour();
QColor UncSelectionColour();

// How one cell looks.
struct UncCellLook {
  QColor fill;                // white when the cell is not shown
  bool frame = false;         // selected: blue all round, the rest inset by 2 px
  bool wrongTypeMark = false;  // navy line from top left to bottom right
  bool tamperMark = false;     // yellow line from top right to bottom left
  bool number = true;          // the address number (not on blank remote cells)
};

// The one place that decides a cell's look from the model's values.
UncCellLook UncCellLookOf(int grid, int address, int state, bool filterOn, bool inConfiguration,
                          bool selected, bool wrongType, bool tamper);

// Moves the slot holding `channel` to the front of the n counted slots (5
// with the VdS variant, else 2), the slots before it to the back in their
// order; slots past n are left alone. Nothing moves when the channel is in
// none of them or already first.
void RotateChannels(int channel, bool vds, int slots[5]);

struct UncToolModel {
  int addrState[kUncGrids][kUncAddresses];
  bool inConfiguration[kUncGrids][kUncAddresses];
  bool wrongType[2][kUncAddresses];  // sensors, modules
  bool tamper[2][kUncAddresses];
  int selCol = -1;
  int selRow = -1;
  int selGrid = -1;

  UncToolModel();
  // Every address Unknown, every wrong-type and tamper flag false.
  void SetAllUnknown();
  void ClearConfiguration();
  // Marks the families' addresses of a design's devices (a second address of
  // an I/O module is not marked).
  void MarkConfiguration(int count, const int* types, const int* addresses);
  // Every address that is not Uncommissioned becomes Configured.
  void MarkAllConfigured();
  void ClearSelection() { selCol = selRow = selGrid = -1; }
  bool IsSelected(int grid, int col, int row) const {
    return selGrid == grid && selCol == col && selRow == row;
  }
  // The cell's look as the model stands.
  UncCellLook CellLook(int grid, int col, int row, bool filterOn) const;
};
