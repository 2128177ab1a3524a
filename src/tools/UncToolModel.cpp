/*
 * Keeps the address tables of the tool and turns them into the look of single cells. The grid
 * index ties the parts together: a device type gives a grid, a grid gives the family code for the
 * radio, and the code leads back to the grid. CellLook picks one cell's values out of the tables
 * and hands them to UncCellLookOf, which works on its arguments alone.
 */
#include "tools/UncToolModel.h"

#include <algorithm>

#include "design/DeviceTypes.h"

int UncGridOfType(int type) {
  if (IsSensorType(type)) return 0;
  return type == kTypeIndicator ? 2 : 1;
}

int UncFamilyCode(int grid) {
  if (grid == 0) return kTypePtir;
  return grid == 2 ? kTypeIndicator : kTypeGateway;
}

int UncGridOfFamilyCode(int familyCode) {
  if (familyCode == kTypePtir) return 0;
  return familyCode == kTypeIndicator ? 2 : 1;
}

int UncGridAddressCount(int grid) { return grid == 2 ? kUncRemoteAddresses : kUncAddresses; }

// Indicator 5 becomes 165 and 89 becomes 249, while 90 would be 250 and gives 255. An address
// already at or above the offset is passed through, so applying this twice does not shift it
// again.
int UncRadioAddress(int familyCode, int address) {
  if (familyCode != kTypeIndicator || address >= kIndicatorFrameOffset) return address;
  const int radio = address + kIndicatorFrameOffset;
  return radio > 249 ? 255 : radio;
}

QColor UncStateColour(int state) {
  switch (state) {
    case kAddrUncommissioned:
      return QColor(0, 255, 0);
    case kAddrConfigured:
      return QColor(255, 0, 0);
    case kAddrChannelsShifted:
      return QColor(0, 128, 0);
    default:
      return QColor(255, 206, 0);
  }
}

QColor UncWrongTypeColour() { return QColor(0, 0, 128); }
QColor UncTamperColour() { return QColor(255, 255, 0); }
QColor UncSelectionColour() { return QColor(0, 0, 255); }

UncCellLook UncCellLookOf(int grid, int address, int state, bool filterOn, bool inConfiguration,
                          bool selected, bool wrongType, bool tamper) {
  UncCellLook look;
  const bool blank = grid == 2 && address >= kUncRemoteAddresses;
  const bool shown = !blank && !(filterOn && !inConfiguration);
  look.fill = shown ? UncStateColour(state) : QColor(Qt::white);
  look.frame = selected;
  // The remote grid keeps no marks.
  look.wrongTypeMark = grid != 2 && wrongType;
  look.tamperMark = grid != 2 && tamper;
  // A cell hidden by the filter turns white but keeps its number.
  look.number = !blank;
  return look;
}

// With VdS, channel 30 in {10, 20, 30, 40, 50} gives {30, 40, 50, 10, 20}. If a channel occurs
// twice, the last match is the one moved to the front.
void RotateChannels(int channel, bool vds, int slots[5]) {
  const int n = vds ? 5 : 2;
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (slots[i] == channel) at = i;
  if (at <= 0) return;
  std::rotate(slots, slots + at, slots + n);
}

UncToolModel::UncToolModel() {
  SetAllUnknown();
  ClearConfiguration();
}

void UncToolModel::SetAllUnknown() {
  // The rows lie one after another in memory, so one fill covers all 3 * 160 states.
  std::fill(&addrState[0][0], &addrState[0][0] + kUncGrids * kUncAddresses, int(kAddrUnknown));
  std::fill(&wrongType[0][0], &wrongType[0][0] + 2 * kUncAddresses, false);
  std::fill(&tamper[0][0], &tamper[0][0] + 2 * kUncAddresses, false);
}

void UncToolModel::ClearConfiguration() {
  std::fill(&inConfiguration[0][0], &inConfiguration[0][0] + kUncGrids * kUncAddresses, false);
}

void UncToolModel::MarkConfiguration(int count, const int* types, const int* addresses) {
  for (int i = 0; i < count; ++i) {
    const int address = addresses[i];
    // Skipped because it would index outside the table.
    if (address < 0 || address >= kUncAddresses) continue;
    inConfiguration[UncGridOfType(types[i])][address] = true;
  }
}

void UncToolModel::MarkAllConfigured() {
  for (auto& grid : addrState)
    for (int& state : grid)
      if (state != kAddrUncommissioned) state = kAddrConfigured;
  // Clearing the grid is enough to deselect, since IsSelected needs all three values to match.
  selGrid = -1;
}

// Column 3 in row 2 is address 43. A position outside the tables gets the look of a blank remote
// cell: white, without number or marks.
UncCellLook UncToolModel::CellLook(int grid, int col, int row, bool filterOn) const {
  const int address = col + kUncColumns * row;
  if (grid < 0 || grid >= kUncGrids || address < 0 || address >= kUncAddresses)
    return UncCellLookOf(2, kUncRemoteAddresses, kAddrUnknown, false, false, false, false, false);
  // The mark tables have two rows, so this must be tested before they are indexed with the grid.
  const bool marks = grid < 2;
  return UncCellLookOf(grid, address, addrState[grid][address], filterOn,
                       inConfiguration[grid][address], IsSelected(grid, col, row),
                       marks && wrongType[grid][address], marks && tamper[grid][address]);
}
