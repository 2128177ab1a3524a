// The configuration report's design tables: devices, links in display
// order, the masters of the remote indicators, floors and walls.
#include "design/DeviceTypes.h"
#include "reports/ConfigReportCells.h"
#include "reports/ConfigReportFixture.h"
#include "design/frmHelperBuilding.h"
#include "design/frmHelperDesign.h"

using namespace ConfigReport;

namespace {

// The index holds while the area has no picture pages, since those come before the configuration
// page and would push the design page back.
constexpr int kDesignPage = 3;

// The masters table is printed only while gOtype7Set is on, so it is switched on before each test
// and a test that wants the table absent turns it off.
class ConfigReportDesign : public ConfigReportTest {
 protected:
  void SetUp() override {
    ConfigReportTest::SetUp();
    gOtype7Set = true;
  }
  // The rows of the n-th table of the design page.
  QVector<QStringList> rowsOf(int n) const { return tables(kDesignPage).at(n)->rows; }
};

TEST_F(ConfigReportDesign, DevicesLinksMastersFloorsAndWalls) {
  const int a = named("A", kTypeRepeater, 2);
  named("B", kTypePhoto, 3, 3);
  named("IO", kTypeIoSupervised, 12);
  named("R", kTypeIndicator, 5, 0x0703);
  // In the link list the number after the colon is 0 for a primary and 1 for a secondary link. R
  // gets one of each, from A and from B, which fills both of its master columns.
  named("R2", kTypeIndicator, 6);
  // Written out of display order.
  addLinks("A>R:0,G>B:0,A>IO:1,G>A:0,B>R:1,G>IO:0,A>B:1");
  gProjectDb->execSql("UPDATE devices SET location = ?, info = ? WHERE id = ?",
                      {dbText(QStringLiteral("Lobby")), dbText(QStringLiteral("by the door")), a});
  // The texts were written straight to the database, so the design must be read again before the
  // report, which takes device rows from the global arrays.
  reload();
  AddFloor(cfg(), 10, 10, 300, 300);
  // The arguments are floor number 2, attenuation 9 and height 250, which is in centimetres and
  // prints as 2.5 m.
  EditFloor(cfg(), gFloorId[0], 2, 9, 250, QStringLiteral("First floor"));
  AddWall(cfg(), 1, 2, 3, 4, 1006, 12, QStringLiteral("Stairwell"));
  AddWall(cfg(), 5, 6, 7, 8, 1000, 1, QStringLiteral("Fire door"));
  // The stored attenuation -2 stands for an infinite one and prints as a word instead of a number.
  EditWall(cfg(), gWallId[1], 1000, -2, QStringLiteral("Fire door"));
  build();

  EXPECT_EQ(texts(kDesignPage),
            QStringList({"DEVICES INFORMATION", "LINKS INFORMATION",
                         "LINKS INFORMATION: R. Indicator", "FLOORS INFORMATION",
                         "WALLS INFORMATION"}));
  ASSERT_EQ(tables(kDesignPage).size(), 5);

  const QVector<QStringList> devices = rowsOf(0);
  EXPECT_EQ(devices.at(0), QStringList({"N.", "Type", "Device address", "Power (dBm)", "Location",
                                        "Information", "Orientation"}));
  // Six devices and the header: the gateway is row 1, so A, the first device added, is row 2.
  ASSERT_EQ(devices.size(), 7);
  EXPECT_EQ(devices.at(2), QStringList({"2", "Repeater", "2 M", "14.60", "Lobby", "by the door",
                                        "top"}));
  EXPECT_EQ(devices.at(4).at(2), "I/O 12/13 M");
  EXPECT_EQ(devices.at(5).mid(2, 1), QStringList({"5 R"}));
  EXPECT_EQ(tables(kDesignPage).at(0)->rowHeight, 40);

  // By father, primary before secondary, by child.
  const QVector<QStringList> links = rowsOf(1);
  EXPECT_EQ(links.at(0), QStringList({"N.", "Device parent:", "Device child:", "Link type"}));
  // A's primary link to R comes before its secondary links to B and IO, although R has the highest
  // number of the three children.
  const QStringList expected[] = {{"G", "A", "$bPRIMARY"},  {"G", "B", "$bPRIMARY"},
                                  {"G", "IO", "$bPRIMARY"}, {"A", "R", "$bPRIMARY"},
                                  {"A", "B", "$fSECONDARY"}, {"A", "IO", "$fSECONDARY"},
                                  {"B", "R", "$fSECONDARY"}};
  ASSERT_EQ(links.size(), 8);
  // The expected cells are built from the device names through their ids and indexes, so the check
  // does not depend on the ids the database handed out. Row 0 is the header, hence i + 1.
  for (int i = 0; i < 7; ++i) {
    const int father = DeviceIndexById(id(expected[i].at(0)));
    const int child = DeviceIndexById(id(expected[i].at(1)));
    EXPECT_EQ(links.at(i + 1), QStringList({QString::number(i + 1), DeviceCell(father),
                                             DeviceCell(child), expected[i].at(2)}))
        << i;
  }
  EXPECT_EQ(tables(kDesignPage).at(1)->rowHeight, 52);

  // R: its two fathers and the masters 3 and 7 of its word; R2 has no links.
  const QVector<QStringList> masters = rowsOf(2);
  EXPECT_EQ(masters.at(0), QStringList({"N.", "Device:", "Master 1:", "Master 2:",
                                        "Additional masters:"}));
  const int r = DeviceIndexById(id("R"));
  // A is the primary father and becomes master 1, B the secondary and becomes master 2. The
  // additional masters are the bytes of 0x0703, the low byte first: 3, then 7.
  EXPECT_EQ(masters.at(1),
            QStringList({"1", DeviceCell(r), DeviceCell(DeviceIndexById(id("A"))),
                         DeviceCell(DeviceIndexById(id("B"))), "3;7"}));
  // An indicator without links keeps its row, but all five cells stay empty, the number included.
  EXPECT_EQ(masters.at(2), QStringList(5));

  EXPECT_EQ(rowsOf(3), (QVector<QStringList>{
                           {"N.", "Floor:", "Height (m):", "Attenuation (dB):", "Description:"},
                           {"1", "2", "2.5", "9", "First floor"}}));
  EXPECT_EQ(rowsOf(4), (QVector<QStringList>{{"N.", "Attenuation:", "Type:", "Description:"},
                                             {"1", "12", "Concrete 4'' / 102 mm", "Stairwell"},
                                             {"2", "infinite", "Glass 0.25'' / 6 mm", "Fire door"}}));
}

TEST_F(ConfigReportDesign, AnEmptyDesignSaysSoAndIndicatorsWithoutLinksLeaveEmptyRows) {
  named("R", kTypeIndicator, 5, 0x0302);
  build();
  EXPECT_EQ(texts(kDesignPage),
            QStringList({"DEVICES INFORMATION", "LINKS INFORMATION", "Configuration has no links.",
                         "LINKS INFORMATION: R. Indicator", "FLOORS INFORMATION",
                         "Configuration has no floors.", "WALLS INFORMATION",
                         "Configuration has no walls."}));
  // With no links there is only a text and no links table, so the masters table moves up to index
  // 1. It holds the header and one row, left empty although the indicator's word 0x0302 names
  // masters.
  EXPECT_EQ(rowsOf(1).size(), 2);
  EXPECT_EQ(rowsOf(1).at(1), QStringList(5));
  // Without the R. Indicator offered, no masters table.
  gOtype7Set = false;
  // The switch is read while the report is built, so the change takes effect only with a new
  // build.
  build();
  EXPECT_FALSE(texts(kDesignPage).contains("LINKS INFORMATION: R. Indicator"));
  EXPECT_EQ(tables(kDesignPage).size(), 1);
}

TEST_F(ConfigReportDesign, ALockedConfigurationPrefixesTheSlot) {
  named("A", kTypeRepeater, 2);
  addLinks("G>A:0");
  // Locking comes before the build because it reloads the design, and the slots are printed from
  // there. It also needs the link from the gateway to A, as the masters are checked first.
  lock();
  build();
  // The gateway has slot 0 and the repeater slot 1. Neither has information text, so the prefix
  // ends in its blank.
  EXPECT_EQ(rowsOf(0).at(1).at(5), "[Slot: 0] ");
  EXPECT_EQ(rowsOf(0).at(2).at(5), "[Slot: 1] ");
}

}  // namespace
