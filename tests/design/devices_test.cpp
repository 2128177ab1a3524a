/*
 * Tests adding, deleting, retyping, editing and flagging the devices of a design, along with the
 * limits and messages involved. A test writes rows to the project database with device() and
 * link(), calls reload() to bring them into the gDev arrays, runs an operation, then compares
 * arrays, database rows, messages and the modified marks. Index 0 of the arrays is the gateway, so
 * the first device a test creates stands at index 1. The reload must come before the operation,
 * since device() by itself does not refresh the arrays.
 */
#include <QPair>

#include "support/DesignTestSupport.h"
#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "design/frmHelperAddresses.h"
#include "design/frmHelperDesign.h"
#include "design/frmHelperDevices.h"

namespace {

// --- automatic loop addresses ------------------------------------------------

struct AddressCase {
  const char* name;
  std::vector<QPair<int, int>> devices;  // (type, address) after the gateway at address 1
  int newType;
  int expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// AddressCase. Without it a failing case would be reported as a dump of the struct's bytes.
void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.name; }

class AutomaticAddress : public DesignTest, public ::testing::WithParamInterface<AddressCase> {};

// Places the existing devices, adds one of the new type and reads it back at the last index. The
// values after the address are the defaults of a new device: power 32, no download flag and an
// empty orientation word.
TEST_P(AutomaticAddress, FollowsTheFamilyOfTheNewType) {
  const AddressCase& c = GetParam();
  for (const auto& d : c.devices) device(d.first, d.second);
  reload();
  AddDevice(cfg(), c.newType, 300, 200);
  // Fatal on purpose: after a refusal the last index would hold an older device and the checks
  // below would compare the wrong row.
  ASSERT_TRUE(ui().messages().isEmpty());
  const int last = gDeviceCount - 1;
  EXPECT_EQ(gDevType[last], c.newType);
  EXPECT_EQ(gDevAddress[last], c.expected);
  EXPECT_EQ(gDevX[last], 300);
  EXPECT_EQ(gDevY[last], 200);
  EXPECT_EQ(gDevPower[last], 32);
  EXPECT_EQ(gDevDownload[last], 0);
  EXPECT_EQ(gDevOrientation[last], 0);
}

// Sensors continue from the highest sensor address: 3, 9 and 5 give 10, whatever order they stand
// in. Modules count the gateway and the indicators too, so the first module gets 2 and an
// indicator at 60 leads to 61. Some module types take two steps: 7 and 4 give 7 + 2 = 9, and 12
// gives 14. Indicators look at indicators alone, so 12 and 4 give 13 despite a module at 40. At
// the top the number stays within its range: 159 for sensors and modules, 89 for indicators.
INSTANTIATE_TEST_SUITE_P(
    Table, AutomaticAddress,
    ::testing::Values(
        AddressCase{"FirstSensor", {}, kTypePhoto, 1},
        AddressCase{"GatewayCountsForModules", {}, kTypeMcp, 2},
        AddressCase{"FirstIndicator", {}, kTypeIndicator, 1},
        AddressCase{"HighestSensorNotLast", {{7, 3}, {1, 9}, {2, 5}}, kTypeThermalRor, 10},
        AddressCase{"OtherFamilyIgnored", {{5, 40}, {7, 3}}, kTypePtir, 4},
        AddressCase{"LastModuleStepsTwice", {{4, 7}, {9, 4}}, kTypeMcp, 9},
        AddressCase{"LastSupervisedModule", {{10, 12}}, kTypeRepeater, 14},
        AddressCase{"LastSounderStrobe", {{12, 20}}, kTypeSounder, 22},
        AddressCase{"SensorsNeverStepTwice", {{9, 30}, {7, 3}}, kTypePhoto, 4},
        AddressCase{"IndicatorsOwnNumbering", {{8, 12}, {5, 40}, {8, 4}}, kTypeIndicator, 13},
        AddressCase{"IndicatorsCountAsModules", {{8, 60}}, kTypeMcp, 61},
        AddressCase{"HighestSensorStays", {{7, 159}}, kTypePhoto, 159},
        AddressCase{"ModuleAtTheTopStays", {{9, 158}}, kTypeMcp, 159},
        AddressCase{"HighestIndicatorStays", {{8, 89}}, kTypeIndicator, 89}));

// With the setting on, the photo detector at 30 would lead to 31.
TEST_F(DesignTest, WithoutAutomaticAddressesEveryDeviceStartsAtOne) {
  cfgAUTOLA = false;
  device(kTypePhoto, 30);
  reload();
  AddDevice(cfg(), kTypePhoto, 0, 0);
  EXPECT_EQ(gDevAddress[gDeviceCount - 1], 1);
}

// --- limits ----------------------------------------------------------------------

TEST_F(DesignTest, DeviceLimitsRefuseWithTheirMessages) {
  // The gateway and 32 fire-alarm nodes, then 16 R. Indicators: 49 devices.
  for (int i = 0; i < 32; ++i) device(kTypePhoto, i + 1);
  for (int i = 0; i < 16; ++i) device(kTypeIndicator, i + 1);
  reload();
  ASSERT_EQ(gDeviceCount, 49);
  // Adding the fixture rows may leave the mark set, so it is cleared here for the check that a
  // refusal leaves the project unmodified.
  clearModified();
  // There is still room in the total of 50 devices, so this refusal comes from the separate limit
  // of 32 nodes that are neither gateway nor indicator.
  AddDevice(cfg(), kTypeMcp, 5, 5);
  EXPECT_EQ(ui().texts(), QStringList{"The maximum number of fire alarm system nodes is 32!"});
  EXPECT_EQ(gDeviceCount, 49);
  EXPECT_FALSE(gProjectModified);

  ui().clear();
  // An indicator does not count towards the 32, so it takes the last free place. Its address
  // follows the 16 indicators, giving 17.
  AddDevice(cfg(), kTypeIndicator, 5, 5);
  EXPECT_TRUE(ui().messages().isEmpty());
  EXPECT_EQ(gDeviceCount, 50);
  EXPECT_EQ(gDevAddress[49], 17);

  // Now both limits are reached for a photo detector, yet it gets the message about 49 nodes: the
  // total is tested before the limit of 32.
  for (int type : {kTypeIndicator, kTypePhoto}) {
    ui().clear();
    AddDevice(cfg(), type, 5, 5);
    EXPECT_EQ(ui().texts(), QStringList{"The maximum number of nodes is 49!"});
  }
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM devices WHERE id_cfg = ?", {cfg()}), 50);
}

TEST_F(DesignTest, AddDeviceTouchesTheConfigurationAndMarksTheProject) {
  clearConfigurationDate();
  clearModified();
  AddDevice(cfg(), kTypeSounder, 1, 2);
  EXPECT_TRUE(configurationTouched());
  EXPECT_TRUE(gProjectModified);
  // A sounder starts with a text template for its settings, while the sounder strobe added next
  // starts with an empty text.
  EXPECT_EQ(gDevInfo[1], "Volume (1,2,3): ?\r\nTone (1-38): ?");
  AddDevice(cfg(), kTypeSounderStrobe, 1, 2);
  EXPECT_EQ(gDevInfo[2], "");
  // One reload of the view for either add.
  EXPECT_EQ(view().loads, 2);
}

TEST_F(DesignTest, EditsWithoutProjectOrConfigurationDoNothing) {
  AddDevice(kNoId, kTypePhoto, 1, 2);
  // The row count is queried here because the reset below closes the database; after it, the
  // model's count is what remains to check.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM devices"), 1);
  resetProjectGlobals();
  AddDevice(cfg(), kTypePhoto, 1, 2);
  DeleteDevice(cfg(), 1);
  EXPECT_TRUE(ui().messages().isEmpty());
  EXPECT_EQ(gDeviceCount, 1);
}

// --- delete ----------------------------------------------------------------------

TEST_F(DesignTest, DeleteRemovesTheDeviceWithItsLinksButNeverTheGateway) {
  const int a = device(kTypeRepeater, 2);
  const int b = device(kTypePhoto, 3);
  const int c = device(kTypePhoto, 4);
  link(gateway(), a, kPrimaryLink);
  link(a, b, kPrimaryLink);
  link(gateway(), b, kSecondaryLink);
  link(gateway(), c, kPrimaryLink);
  reload();

  // The refusal is tested with four devices present, because with the gateway alone the call ends
  // before it gets to this message.
  DeleteDevice(cfg(), gateway());
  EXPECT_EQ(ui().texts(), QStringList{"Gateway cannot be deleted!"});
  EXPECT_EQ(gDeviceCount, 4);

  ui().clear();
  clearConfigurationDate();
  DeleteDevice(cfg(), a);
  EXPECT_TRUE(ui().messages().isEmpty());
  EXPECT_EQ(gDeviceCount, 3);
  // Both links that touch the deleted repeater are gone. The secondary link from the gateway to b
  // keeps type 1: losing its primary parent does not promote it.
  EXPECT_EQ(storedLinks(), (QStringList{QStringLiteral("%1>%2:1").arg(gateway()).arg(b),
                                        QStringLiteral("%1>%2:0").arg(gateway()).arg(c)}));
  EXPECT_TRUE(configurationTouched());
}

// The check for a single device comes before the gateway check, so even the refusal message stays
// away.
TEST_F(DesignTest, DeleteWithASingleDeviceDoesNothing) {
  DeleteDevice(cfg(), gateway());
  EXPECT_TRUE(ui().messages().isEmpty());
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM devices"), 1);
}

// Masters are device numbers (positions + 1): a delete renumbers the devices
// behind it, so the indicators' masters follow, and a master that is gone is
// dropped instead of naming another device.
TEST_F(DesignTest, DeleteRenumbersTheMastersOfIndicators) {
  const int a = device(kTypePhoto, 2);    // number 2
  const int b = device(kTypeMcp, 3);      // number 3
  const int c = device(kTypePhoto, 4);    // number 4
  // The orientation word of an indicator packs two device numbers, the first master in the low
  // byte and the second in the next: 3 + 4 * 256 = 1027. A zero byte means no master.
  const int r1 = device(kTypeIndicator, 1, 3 + 4 * 256);  // masters 3;4
  const int r2 = device(kTypeIndicator, 2, 2 + 3 * 256);  // masters 2;3
  const int r3 = device(kTypeIndicator, 3, 4);            // master 4
  reload();
  DeleteDevice(cfg(), b);
  // Reads the stored word, so the renumbering is checked in the database and not just in the
  // arrays.
  auto word = [](int id) { return scalar("SELECT orientation FROM devices WHERE id = ?", {id}); };
  EXPECT_EQ(word(r1), 3);  // 3 gone, 4 became 3 and moved up
  EXPECT_EQ(word(r2), 2);  // 2 kept, 3 gone
  EXPECT_EQ(word(r3), 3);
  // The model shows the same masters on the same devices.
  QString text;
  QString labels[2];
  int numbers[2];
  // The indicators moved up one position with the delete, so r1 is looked up by its id. The master
  // number 3 minus 1 is index 2, where c now stands.
  MastersText(gDevOrientation[DeviceIndexById(r1)], text, labels, numbers);
  EXPECT_EQ(text, "3");
  EXPECT_EQ(gDevId[numbers[0] - 1], c);
  Q_UNUSED(a);
}

// --- type change, edits and download flags ---------------------------------------

TEST_F(DesignTest, TypeChangeClearsTheDownloadFlagAndKeepsTheAddress) {
  const int a = device(kTypePhoto, 7);
  gProjectDb->execSql("UPDATE devices SET download = 1 WHERE id = ?", {a});
  reload();
  ChangeDeviceType(cfg(), a, kTypePhoto, kTypeMcp);
  EXPECT_EQ(gDevType[1], kTypeMcp);
  EXPECT_EQ(gDevDownload[1], 0);
  EXPECT_EQ(gDevAddress[1], 7);
}

// One call of EditDevice with the fields it is given and the whole row expected afterwards.
// Numbers equal to kKeepNumber and texts equal to "$$$$" mean that the field is not given.
struct EditCase {
  const char* name;
  QString info;
  int x, y, address, position, power, download;
  QString location;
  bool touches;
  const char* expected;  // info|x|y|address|position|power|download|location|orientation
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class DeviceEdits : public DesignTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(DeviceEdits, WriteOnlyTheFieldsGiven) {
  const EditCase& c = GetParam();
  // The starting row has address 7, orientation 2 and position (10, 20). The edit below passes
  // orientation 5 in every case, so a 2 in the result shows that the dialog fields were not
  // written.
  const int a = device(kTypePhoto, 7, 2, 10, 20);
  reload();
  clearConfigurationDate();
  EditDevice(cfg(), a, c.info, c.x, c.y, c.address, c.position, c.power, c.download,
                      c.location, 5);
  // Each arg() call fills the lowest place marker left, so the calls must stand in the field order
  // of EditCase::expected.
  const QString got = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                          .arg(gDevInfo[1])
                          .arg(gDevX[1])
                          .arg(gDevY[1])
                          .arg(gDevAddress[1])
                          .arg(gDevPosition[1])
                          .arg(gDevPower[1])
                          .arg(gDevDownload[1])
                          .arg(gDevLocation[1])
                          .arg(gDevOrientation[1]);
  EXPECT_EQ(got, QLatin1String(c.expected));
  EXPECT_EQ(configurationTouched(), c.touches);
  EXPECT_TRUE(gProjectModified);
}

const int K = kKeepNumber;
// The fields are written in groups. A move needs both x and y, so 70 with no y leaves (10, 20).
// The dialog fields need both texts: with either one kept, address 12 and power 20 are dropped and
// 7 and 32 remain. The download flag is written on its own and does not touch the configuration
// date, unlike a move or a full dialog edit.
INSTANTIATE_TEST_SUITE_P(
    Table, DeviceEdits,
    ::testing::Values(
        EditCase{"Move", "$$$$", 70, 80, K, K, K, K, "$$$$", true, "|70|80|7|0|32|0||2"},
        EditCase{"Dialog", "note", K, K, 12, 3, 20, K, "room", true, "note|10|20|12|3|20|0|room|5"},
        EditCase{"PositionOnly", "$$$$", K, K, 12, 1, 20, K, "room", false,
                 "|10|20|7|1|32|0||2"},
        EditCase{"LocationKept", "note", K, K, 12, 1, 20, K, "$$$$", false, "|10|20|7|1|32|0||2"},
        EditCase{"DownloadOnly", "$$$$", K, K, K, K, K, 1, "$$$$", false, "|10|20|7|0|32|1||2"},
        EditCase{"HalfAMove", "$$$$", 70, K, K, K, K, K, "$$$$", false, "|10|20|7|0|32|0||2"}));

TEST_F(DesignTest, DownloadFlagsReachDatabaseAndModel) {
  const int a = device(kTypePhoto, 2);
  const int b = device(kTypePhoto, 3);
  reload();
  view().loads = 0;
  clearConfigurationDate();
  // The id in the middle belongs to no device: it must be passed over without stopping the ids
  // after it.
  const int ids[] = {a, 4242, b};
  SetDownloadFlags(ids, 3);
  EXPECT_EQ(gDevDownload[1], 1);
  EXPECT_EQ(gDevDownload[2], 1);
  EXPECT_EQ(gDevDownload[0], 0);
  EXPECT_EQ(view().loads, 0);  // not reloaded
  // The sum of 2 matches the two known ids, so no other row was flagged.
  EXPECT_EQ(scalar("SELECT SUM(download) FROM devices"), 2);
  EXPECT_FALSE(configurationTouched());
  EXPECT_TRUE(gProjectModified);

  ClearDownloadFlags(cfg());
  EXPECT_EQ(gDevDownload[1], 0);
  EXPECT_EQ(scalar("SELECT SUM(download) FROM devices"), 0);
  EXPECT_FALSE(configurationTouched());
}

}  // namespace
