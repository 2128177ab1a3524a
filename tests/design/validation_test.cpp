/*
 * Checks CheckMasters, which validates the loaded design's addresses, links and indicator masters.
 * The tests describe a design as short strings, build() stores and reloads it, and CheckMasters
 * then works on the global arrays. With false (lock mode) it reports the reason for a refusal in a
 * message and puts slot numbers in the gVal results; with true (generator mode) it stays silent,
 * leaves the last device out and writes the slots into gDevSlot.
 */
#include <QRegularExpression>

#include "support/DesignTestSupport.h"
#include "design/frmHelperMeshValidation.h"

namespace {

// A fixture design: devices "name:type:address[:masters]" in id order (after
// the gateway at address 1) and its links by name.
struct MeshCase {
  const char* name;
  const char* devices;
  // Comma-separated parent>child:type, where G is the gateway, 0 a primary link and 1 a secondary
  // one.
  const char* links;
  const char* reason;  // "" = a valid mesh
};

// GoogleTest finds this overload by argument lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const MeshCase& c, std::ostream* os) { *os << c.name; }

class MeshTest : public DesignTest {
 protected:
  // Devices must exist before addLinks can refer to them by name, and the reload brings the stored
  // rows into the arrays. A missing masters field counts as 0. Rows are added to whatever the
  // configuration already holds.
  void build(const QString& devices, const QString& links) {
    for (const QString& d : devices.split(u' ', Qt::SkipEmptyParts)) {
      const QStringList f = d.split(u':');
      named(f.at(0), f.at(1).toInt(), f.at(2).toInt(), f.size() > 3 ? f.at(3).toInt() : 0);
    }
    addLinks(links);
    reload();
  }
  // The slots of the named devices, in device order: "A=1 B=2".
  QString slots() {
    QStringList out;
    // The gateway has no entry in gValSlot, so device i is found at index i - 1.
    for (int i = 1; i < gDeviceCount; ++i)
      out << QStringLiteral("%1=%2").arg(name(gDevId[i])).arg(gValSlot[i - 1]);
    return out.join(u' ');
  }
};

class MeshRules : public MeshTest, public ::testing::WithParamInterface<MeshCase> {};

TEST_P(MeshRules, GiveTheirReasonInLockMode) {
  const MeshCase& c = GetParam();
  build(QLatin1String(c.devices), QLatin1String(c.links));
  const bool valid = CheckMasters(false);
  const QString reason = QString::fromUtf8(c.reason);
  EXPECT_EQ(valid, reason.isEmpty());
  // Compares the whole list: a valid mesh must show no message at all, an invalid one exactly one.
  EXPECT_EQ(ui().texts(), reason.isEmpty() ? QStringList()
                                           : QStringList{"Invalid configuration layout:\n\n" + reason});
}

// A valid core to hang cases on: A under the gateway, B with A as backup.
#define CORE "A:4:2 B:7:3"
// These are macros because the cases extend them by joining adjacent string literals; an added
// device therefore starts with a space and an added link with a comma.
#define CORE_LINKS "G>A:0,G>B:0,A>B:1"

// Addresses collide only within a family: types 4 and 7 may share address 2, but a type 4 device
// may not take the gateway's 1. Types 9 and 10 also occupy the next address, so a module at 5
// clashes with one at 6, and one at 159 is refused for 160 although nothing else is there.
// Duplicate, unreached and one-parent lists show addresses, while the link messages show the
// device number with the gateway as #1, so A is #2 and B is #3.
INSTANTIATE_TEST_SUITE_P(
    Table, MeshRules,
    ::testing::Values(
        MeshCase{"Valid", CORE, CORE_LINKS, ""},
        MeshCase{"MissingNodes", "", "", "Missing nodes!"},
        MeshCase{"FamiliesDoNotCollide", "A:4:2 B:7:2", "G>A:0,G>B:0,A>B:1", ""},
        MeshCase{"RepeaterAtTheGatewaysAddress", "A:4:1 B:7:3", CORE_LINKS,
                 "Duplicated device address: 1 "},
        MeshCase{"SecondAddressOfAModule", "A:9:5 B:11:6", CORE_LINKS,
                 "Duplicated device address: 6(multiaddress) "},
        MeshCase{"SecondAddressBeyondTheRange", "A:10:159 B:7:3", CORE_LINKS,
                 "Duplicated device address: 160(multiaddress) "},
        MeshCase{"ListOrder", "A:7:9 B:7:9 C:8:4 D:8:4 E:4:30 F:5:30 H:9:29", "",
                 "Duplicated device address: 30 30(multiaddress) 9 4 "},
        MeshCase{"NotReachedFromTheGateway", CORE " C:7:4 D:7:5", CORE_LINKS ",C>D:0",
                 "Devices are not descendants of the gateway: \r\n\r\n4 5 "},
        MeshCase{"ALoop", CORE " C:7:4", CORE_LINKS ",B>C:0,C>B:0", "Invalid mesh!"},
        MeshCase{"ALinkIntoTheGateway", CORE, CORE_LINKS ",B>G:1", "Invalid mesh!"},
        MeshCase{"TheGatewayUnderItself", CORE, CORE_LINKS ",G>G:1", "Invalid mesh!"},
        MeshCase{"FirstSlotWithABackup", "A:4:2", "G>A:0,G>A:1",
                 "Invalid mesh: backup node is not present!"},
        MeshCase{"FirstSlotWithoutPrimary", "A:4:2", "G>A:1",
                 "Invalid mesh: backup node is not present!"},
        // Listed in slot order: D (depth 1) before C (depth 2).
        MeshCase{"NodesWithOneParent", CORE " C:7:4 D:7:5", CORE_LINKS ",A>C:0,G>D:0",
                 "Nodes without primary and secondary parent:\r\n\r\n5 4 "},
        MeshCase{"IndicatorOnOneNode", CORE " R:8:1", CORE_LINKS ",B>R:0", ""},
        MeshCase{"IndicatorOnTheGateway", CORE " R:8:1", CORE_LINKS ",G>R:0",
                 "Nodes without primary and secondary parent:\r\n\r\n4 "},
        MeshCase{"IndicatorWithSecondaryLinkOnly", CORE " R:8:1", CORE_LINKS ",B>R:1", ""},
        MeshCase{"PrimaryParentAfterSecondary", CORE " C:7:4", CORE_LINKS ",B>C:0,A>C:1",
                 "The link between devices: #2 -  #4 must be a primary link.\r\n"
                 "The link between devices: #3 -  #4 must be a secondary link.\r\n\r\n"
                 "Switch the two links."},
        MeshCase{"IndicatorParentsSwitched", CORE " R:8:1", CORE_LINKS ",B>R:0,A>R:1",
                 "Invalid mesh. Please delete and recreate following links:\r\n\r\n"
                 " #2 -  #4\r\n #3 -  #4"},
        MeshCase{"IndicatorMastersNeedBothLinks", CORE " R:8:1:2", CORE_LINKS ",B>R:0",
                 "Invalid mesh! Some remote indicators links are missing or some additional "
                 "masters are not valid."},
        MeshCase{"IndicatorWithMastersAndLinks", CORE " C:7:4 R:8:1:4", CORE_LINKS
                 ",G>C:0,A>C:1,A>R:0,B>R:1", ""}));

TEST_F(MeshTest, ThirteenDuplicatesBreakTheLineAfterTheTwelfth) {
  QString devices;
  // Each pass adds two type 7 devices with the same address, as arg() replaces every %1. Addresses
  // 2 to 14 give 13 duplicates, one more than fits on a line.
  for (int a = 2; a <= 14; ++a) devices += QStringLiteral("S%1:7:%1 T%1:7:%1 ").arg(a);
  build(devices, QString());
  CheckMasters(false);
  ASSERT_EQ(ui().texts().size(), 1);
  EXPECT_EQ(ui().texts().first(),
            "Invalid configuration layout:\n\nDuplicated device address: "
            "2 3 4 5 6 7 8 9 10 11 12 13 \r\n14 ");
}

TEST_F(MeshTest, ValidMeshNumbersTheSlotsByDepth) {
  // Every parent ends up with a lower slot than its children: A feeds B and C, B feeds C and D,
  // and C feeds D. The gateway is not counted among the four nodes.
  build("A:4:2 B:7:3 C:7:4 D:7:5", "G>A:0,G>B:0,A>B:1,A>C:0,B>C:1,B>D:0,C>D:1");
  ASSERT_TRUE(CheckMasters(false));
  EXPECT_EQ(slots(), "A=1 B=2 C=3 D=4");
  EXPECT_EQ(gValGwAddress, 1);
  EXPECT_EQ(gValNodeCount, 4);
  EXPECT_EQ(gDevSlot[1], -1);  // lock mode leaves the design's slots alone
}

struct MasterCase {
  const char* name;
  int masters;
};

void PrintTo(const MasterCase& c, std::ostream* os) { *os << c.name; }

class InvalidMasters : public MeshTest, public ::testing::WithParamInterface<MasterCase> {};

TEST_P(InvalidMasters, AreNamedBeforeAnythingElse) {
  // R is device #6, after the gateway, A, B, C and Q. No link leaves the gateway, so the design
  // breaks the reachability rule too; getting only the master message shows that masters are
  // checked first.
  build("A:4:2 B:7:3 C:7:4 Q:8:2 R:8:1:" + QString::number(GetParam().masters),
        "B>R:0,A>R:1");
  EXPECT_FALSE(CheckMasters(false));
  EXPECT_EQ(ui().texts(), QStringList{"Invalid master for device: #6"});
  ui().clear();
  EXPECT_FALSE(CheckMasters(true));  // silent
  EXPECT_TRUE(ui().messages().isEmpty());
}

// Masters are device numbers, the second one multiplied by 256: 4 + 2 * 256 names C (#4), which is
// acceptable, and A (#2), which is already a parent of R. Number 5 is the indicator Q, and 9 lies
// past the six devices.
INSTANTIATE_TEST_SUITE_P(Table, InvalidMasters,
                         ::testing::Values(MasterCase{"TheGateway", 1}, MasterCase{"ItsParent", 3},
                                           MasterCase{"SecondIsItsParent", 4 + 2 * 256},
                                           MasterCase{"AnIndicator", 5},
                                           MasterCase{"BeyondTheDesign", 9}));

TEST_F(MeshTest, GeneratorModeLeavesTheLastDeviceOutAndWritesTheSlots) {
  // N is last and has no links, as this mode requires. The repeated address would be refused in
  // lock mode but does not matter here.
  build(CORE " C:7:3 N:7:9", CORE_LINKS ",G>C:0,A>C:1");  // C repeats B's address
  clearModified();
  ASSERT_TRUE(CheckMasters(true));
  EXPECT_TRUE(ui().messages().isEmpty());
  EXPECT_EQ(gValNodeCount, 3);
  EXPECT_EQ(gDevSlot[0], 0);
  EXPECT_EQ(gDevSlot[1], 1);
  EXPECT_EQ(gDevSlot[2], 2);
  EXPECT_EQ(gDevSlot[3], 3);
  EXPECT_EQ(gDevSlot[4], 1);  // the left-out device gets its model entry's reset value
  // The slots change in memory without marking the project as modified.
  EXPECT_FALSE(gProjectModified);
}

TEST_F(MeshTest, GeneratorModeRefusesSilently) {
  build("A:4:2", "G>A:0");  // fewer than three devices
  EXPECT_FALSE(CheckMasters(true));
  gProjectDb->execSql("DELETE FROM devices WHERE id <> ?", {gateway()});
  build(CORE " N:7:9", CORE_LINKS ",A>N:0");  // the new device is linked already
  EXPECT_FALSE(CheckMasters(true));
  // N is now unlinked, which removes the previous reason for refusal, but A and B have lost their
  // path from the gateway.
  gProjectDb->execSql("DELETE FROM links");
  reload();
  EXPECT_FALSE(CheckMasters(true));  // nothing reaches the nodes
  EXPECT_TRUE(ui().messages().isEmpty());
  // A refusal must leave the slots unwritten.
  EXPECT_EQ(gDevSlot[1], -1);
}

TEST_F(MeshTest, TheIndicatorRepairStaysInMemory) {
  build(CORE " R:8:1", CORE_LINKS ",B>R:1");
  ASSERT_TRUE(CheckMasters(false));
  // Index 3 is B>R, after the three core links. An indicator whose only link is secondary has it
  // turned into a primary one in the array, while the stored link keeps type 1.
  EXPECT_EQ(gLinkType[3], kPrimaryLink);
  EXPECT_EQ(linksByName(), CORE_LINKS ",B>R:1");
}

}  // namespace
