// The un-commissioning tool's data: channel rotation, how a cell looks, the
// families of the device types and what the model's operations change.
#include <gtest/gtest.h>

#include "design/DeviceTypes.h"
#include "tools/UncToolModel.h"

namespace {

// One row of the rotation table. The vds flag decides how many slots take part: all five when set,
// otherwise the first two, with the rest left as they were.
struct RotateCase {
  int channel;
  bool vds;
  std::array<int, 5> in;
  std::array<int, 5> out;
};

class Rotate : public ::testing::TestWithParam<RotateCase> {};

// RotateChannels works in place on a plain array, while the parameter is constant, so the input is
// copied first. All five slots are compared, including those that should not move.
TEST_P(Rotate, MovesTheChannelFirst) {
  const RotateCase& c = GetParam();
  int slots[5];
  for (int i = 0; i < 5; ++i) slots[i] = c.in[i];
  RotateChannels(c.channel, c.vds, slots);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(slots[i], c.out[i]) << "slot " << i;
}

// The slots before the channel move behind the others in their old order: 7 at index 2 turns 2, 5,
// 7, 9, 11 into 7, 9, 11, 2, 5. Channel 0 counts as a real channel, not as an empty slot. In the
// last row 5 stands at index 0 and 2; the later one wins, otherwise nothing would move.
INSTANTIATE_TEST_SUITE_P(
    Table, Rotate,
    ::testing::Values(RotateCase{7, true, {2, 5, 7, 9, 11}, {7, 9, 11, 2, 5}},
                      RotateCase{11, true, {2, 5, 7, 9, 11}, {11, 2, 5, 7, 9}},
                      RotateCase{2, true, {2, 5, 7, 9, 11}, {2, 5, 7, 9, 11}},    // first
                      RotateCase{4, true, {2, 5, 7, 9, 11}, {2, 5, 7, 9, 11}},    // absent
                      RotateCase{5, false, {2, 5, 7, 9, 11}, {5, 2, 7, 9, 11}},   // only two count
                      RotateCase{7, false, {2, 5, 7, 9, 11}, {2, 5, 7, 9, 11}},   // past n
                      RotateCase{0, false, {3, 0, 0, 0, 0}, {0, 3, 0, 0, 0}},
                      RotateCase{5, true, {5, 3, 5, 0, 0}, {5, 0, 0, 5, 3}}));  // the last one

// The fields up to tamper are the inputs, those from fill on the expected look; name only labels a
// failure.
struct LookCase {
  const char* name;
  int grid;
  int address;
  int state;
  bool filter;
  bool inConfiguration;
  bool selected;
  bool wrongType;
  bool tamper;
  QColor fill;
  bool frame;
  bool wrongMark;
  bool tamperMark;
  bool number;
};

class CellLook : public ::testing::TestWithParam<LookCase> {};

// The look depends on the arguments alone, so each row can be checked without a model or a painted
// grid.
TEST_P(CellLook, Decides) {
  const LookCase& c = GetParam();
  const UncCellLook look = UncCellLookOf(c.grid, c.address, c.state, c.filter, c.inConfiguration,
                                         c.selected, c.wrongType, c.tamper);
  EXPECT_EQ(look.fill, c.fill) << c.name;
  EXPECT_EQ(look.frame, c.frame) << c.name;
  EXPECT_EQ(look.wrongTypeMark, c.wrongMark) << c.name;
  EXPECT_EQ(look.tamperMark, c.tamperMark) << c.name;
  EXPECT_EQ(look.number, c.number) << c.name;
}

// The two greens must stay distinct: the bright one stands for uncommissioned, the dark one for
// shifted channels.
const QColor kAmber(255, 206, 0), kLime(0, 255, 0), kRed(255, 0, 0), kGreen(0, 128, 0),
    kWhite(255, 255, 255);

// The filter outranks the state: a configured cell outside the configuration turns white instead
// of red, yet keeps its number and its wrong-type mark. A state without a colour of its own, such
// as 3, falls back to amber. The remote grid ends at address 89; from 90 the cell is blank, even
// if marked as in the configuration, and remotes show neither mark.
INSTANTIATE_TEST_SUITE_P(
    Table, CellLook,
    ::testing::Values(
        LookCase{"unknown", 0, 5, 0, false, false, false, false, false, kAmber, false, false, false, true},
        LookCase{"uncommissioned", 1, 5, 1, false, false, false, false, false, kLime, false, false, false, true},
        LookCase{"configured", 2, 5, 2, false, false, false, false, false, kRed, false, false, false, true},
        LookCase{"shifted", 0, 5, 4, false, false, false, false, false, kGreen, false, false, false, true},
        LookCase{"other value", 0, 5, 3, false, false, false, false, false, kAmber, false, false, false, true},
        LookCase{"filtered out", 0, 5, 2, true, false, false, false, false, kWhite, false, false, false, true},
        LookCase{"filtered in", 0, 5, 2, true, true, false, false, false, kRed, false, false, false, true},
        LookCase{"selected", 1, 7, 1, false, false, true, false, false, kLime, true, false, false, true},
        LookCase{"both marks", 1, 7, 1, false, false, false, true, true, kLime, false, true, true, true},
        LookCase{"marks filtered", 0, 7, 1, true, false, false, true, false, kWhite, false, true, false, true},
        LookCase{"remote 89", 2, 89, 1, false, false, false, false, false, kLime, false, false, false, true},
        LookCase{"remote blank", 2, 90, 1, false, true, false, false, false, kWhite, false, false, false, false},
        LookCase{"remote no marks", 2, 9, 1, false, false, false, true, true, kLime, false, false, false, true}));

// Three numberings meet here and must not be mixed: the device type, the grid that shows it and
// the family code used for radio addresses. Grid 0 has code 1 and grid 1 has code 0.
TEST(UncToolModel, FamiliesOfTypesAndRadioAddresses) {
  for (int type : {1, 2, 3, 7}) EXPECT_EQ(UncGridOfType(type), 0) << type;
  for (int type : {0, 4, 5, 6, 9, 10, 11, 12}) EXPECT_EQ(UncGridOfType(type), 1) << type;
  EXPECT_EQ(UncGridOfType(8), 2);
  EXPECT_EQ(UncFamilyCode(0), 1);
  EXPECT_EQ(UncFamilyCode(1), 0);
  EXPECT_EQ(UncFamilyCode(2), 8);
  EXPECT_EQ(UncRadioAddress(8, 12), 172);
  EXPECT_EQ(UncRadioAddress(8, 89), 249);
  // One past the last remote: the plain sum would be 250, but the result is 255. The other
  // families keep their address unchanged.
  EXPECT_EQ(UncRadioAddress(8, 90), 255);
  EXPECT_EQ(UncRadioAddress(0, 12), 12);
  EXPECT_EQ(UncRadioAddress(1, 159), 159);
}

// The two arrays run in parallel. Address 20 occurs twice, for types 9 and 1, and must be marked
// in both grids without either replacing the other.
TEST(UncToolModel, ConfigurationMarksOnlyEachDevicesOwnAddress) {
  UncToolModel m;
  const int types[] = {0, 9, 1, 8, 11};
  const int addresses[] = {1, 20, 20, 12, 159};
  m.MarkConfiguration(5, types, addresses);
  EXPECT_TRUE(m.inConfiguration[1][1]);
  EXPECT_TRUE(m.inConfiguration[1][20]);
  EXPECT_FALSE(m.inConfiguration[1][21]);  // an I/O module's second address
  EXPECT_TRUE(m.inConfiguration[0][20]);
  EXPECT_TRUE(m.inConfiguration[2][12]);
  // Address 12 belongs to a remote, so the mark stays in grid 2.
  EXPECT_FALSE(m.inConfiguration[1][12]);
  EXPECT_TRUE(m.inConfiguration[1][159]);
  // The arguments are grid, column and row: row 1 * 20 + column 1 = 21. White comes from the
  // filter, while amber on the next line means shown but still unknown.
  EXPECT_EQ(m.CellLook(1, 1, 1, true).fill, kWhite);   // address 21 of the modules
  EXPECT_EQ(m.CellLook(1, 0, 1, true).fill, kAmber);   // address 20
  EXPECT_EQ(m.CellLook(1, 2, 1, true).fill, kWhite);   // address 22
}

// Shifted and unknown cells both become configured; only the uncommissioned state survives.
TEST(UncToolModel, MarkAllConfiguredKeepsUncommissionedAndDropsTheSelection) {
  UncToolModel m;
  m.addrState[0][3] = kAddrUncommissioned;
  m.addrState[1][4] = kAddrChannelsShifted;
  m.addrState[2][150] = kAddrUnknown;
  m.selGrid = 1;
  m.selCol = 4;
  m.selRow = 0;
  m.MarkAllConfigured();
  EXPECT_EQ(m.addrState[0][3], kAddrUncommissioned);
  EXPECT_EQ(m.addrState[1][4], kAddrConfigured);
  EXPECT_EQ(m.addrState[2][150], kAddrConfigured);  // all 160 of each grid
  EXPECT_EQ(m.addrState[0][0], kAddrConfigured);
  // Column 4 in row 0 is the cell selected above, so a selection left in place would still draw
  // its frame.
  EXPECT_FALSE(m.CellLook(1, 4, 0, false).frame);

  m.wrongType[1][4] = true;
  m.tamper[0][2] = true;
  // Unlike MarkAllConfigured this spares no state, and it also clears both marks, which would
  // otherwise outlive the answers they came from.
  m.SetAllUnknown();
  EXPECT_EQ(m.addrState[0][3], kAddrUnknown);
  EXPECT_FALSE(m.wrongType[1][4]);
  EXPECT_FALSE(m.tamper[0][2]);
}

}  // namespace
