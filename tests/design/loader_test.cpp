/*
 * Tests how a configuration is read from the project database into the global arrays, and the
 * lookups over them by id, slot and loop address. The tests insert rows, partly by plain SQL to
 * create states the program itself would not write, then reload and compare the arrays. They also
 * cover the capacities of the arrays, the reset of places no longer used and a load without an
 * open project. Since the arrays are shared globals, a smaller design must not leave values of the
 * larger one behind.
 */
#include "support/DesignTestSupport.h"
#include "design/frmHelperDesign.h"

namespace {

class DesignLoader : public DesignTest {};

TEST_F(DesignLoader, NewConfigurationHoldsItsGatewayAlone) {
  EXPECT_EQ(gDeviceCount, 1);
  EXPECT_EQ(gDevId[0], gateway());
  EXPECT_EQ(gDevType[0], kTypeGateway);
  EXPECT_EQ(gDevX[0], 100);
  EXPECT_EQ(gDevAddress[0], 1);
  EXPECT_EQ(gDevPower[0], 32);
  EXPECT_EQ(gDevSlot[0], 0);  // without a saved row
  // Counts are not negative, so a sum of zero proves that all three are zero.
  EXPECT_EQ(gLinkCount + gWallCount + gFloorCount, 0);
  // -1 is the reset value of the ruler, meaning that none is stored.
  for (int v : {gRulerX1, gRulerY1, gRulerX2, gRulerY2, gRulerLength}) EXPECT_EQ(v, -1);
  EXPECT_EQ(DesignDeviceCountText(), "1 / 50");
  reload();
  EXPECT_EQ(view().loads, 1);
}

TEST_F(DesignLoader, ReadsEveryTableOfTheConfigurationAndDecodesTexts) {
  const int a = device(kTypePhoto, 3, 5, 40, 50);
  // The helper sets address, orientation and coordinates; the remaining columns are filled here
  // with values unlike the defaults. Texts go through dbText, so the line break and the umlaut
  // must survive storing and decoding.
  gProjectDb->execSql("UPDATE devices SET info = ?, location = ?, position = 2, power = 7, "
                      "download = 1 WHERE id = ?",
                      {dbText("Smoke\r\nhall"), dbText("Büro"), a});
  link(gateway(), a, kPrimaryLink, 1234);
  // The negative attenuation and the large type number must arrive unchanged, without being
  // clipped or mapped.
  gProjectDb->execSql("INSERT INTO walls (x1, y1, x2, y2, id_cfg, attenuation, type, description) "
                      "VALUES (1, 2, 3, 4, ?, -2, 1003, ?)",
                      {cfg(), dbText("Brick")});
  gProjectDb->execSql("INSERT INTO cfg_floors (x1, y1, x2, y2, xref, yref, id_cfg, attenuation, "
                      "number, height, info) VALUES (0, 0, 90, 80, 5, 6, ?, 9, 2, 300, ?)",
                      {cfg(), dbText("Ground")});
  // Two metric rows (only written by other programs): the last one wins.
  for (int len : {100, 250})
    gProjectDb->execSql("INSERT INTO cfg_metrics (id_cfg, x1, y1, x2, y2, lenght) "
                        "VALUES (?, 1, 2, 3, 4, ?)",
                        {cfg(), len});
  // Another configuration's rows stay out.
  gProjectDb->execSql("INSERT INTO devices (id_cfg, type, loop_add) VALUES (?, 1, 9)", {cfg() + 1});
  reload();

  ASSERT_EQ(gDeviceCount, 2);
  EXPECT_EQ(gDevId[1], a);
  EXPECT_EQ(gDevX[1], 40);
  EXPECT_EQ(gDevY[1], 50);
  EXPECT_EQ(gDevOrientation[1], 5);
  EXPECT_EQ(gDevPosition[1], 2);
  EXPECT_EQ(gDevPower[1], 7);
  EXPECT_EQ(gDevDownload[1], 1);
  EXPECT_EQ(gDevInfo[1], "Smoke\r\nhall");
  EXPECT_EQ(gDevLocation[1], "Büro");
  // A device without a saved row has slot -1; the gateway alone gets 0 in that case.
  EXPECT_EQ(gDevSlot[1], -1);
  ASSERT_EQ(gLinkCount, 1);
  EXPECT_EQ(gLinkAtten[0], 1234);
  ASSERT_EQ(gWallCount, 1);
  EXPECT_EQ(gWallAtten[0], -2);
  EXPECT_EQ(gWallType[0], 1003);
  EXPECT_EQ(gWallText[0], "Brick");
  ASSERT_EQ(gFloorCount, 1);
  EXPECT_EQ(gFloorXRef[0], 5);
  EXPECT_EQ(gFloorNumber[0], 2);
  EXPECT_EQ(gFloorInfo[0], "Ground");
  EXPECT_EQ(gRulerLength, 250);
  EXPECT_EQ(DesignDeviceCountText(), "2 / 50");
}

TEST_F(DesignLoader, SlotsComeFromTheSavedMesh) {
  const int a = device(kTypePhoto, 3);
  const int b = device(kTypeMcp, 4);
  gProjectDb->execSql("INSERT INTO cfg_nodes_saved (id_cfg, id_device, slot) VALUES (?, ?, 7)",
                      {cfg(), b});
  gProjectDb->execSql("INSERT INTO cfg_nodes_saved (id_cfg, id_device, slot) VALUES (?, ?, 9)",
                      {cfg(), gateway()});
  reload();
  EXPECT_EQ(gDevSlot[0], 0);  // the gateway is slot 0 whatever is saved
  EXPECT_EQ(gDevSlot[1], -1);
  EXPECT_EQ(gDevSlot[2], 7);
  EXPECT_EQ(DeviceSlotById(b), 7);
  // -1 means a known device without a slot, while an unknown id returns kNoSlotForId, so callers
  // can tell the two apart.
  EXPECT_EQ(DeviceSlotById(a), -1);
  EXPECT_EQ(DeviceSlotById(9999), kNoSlotForId);
  EXPECT_EQ(DeviceIndexBySlot(7), 2);
  EXPECT_EQ(DeviceIndexBySlot(-1), 1);  // the first device without a slot
  // No device has slot 3, and -1 is then the failure result. As an argument, -1 is a real slot
  // value and finds a device.
  EXPECT_EQ(DeviceIndexBySlot(3), -1);
  EXPECT_EQ(DeviceIndexById(a), 1);
  EXPECT_EQ(DeviceIndexById(-5), -1);
}

TEST_F(DesignLoader, LoopAddressLookupKnowsIndicatorsAndKinds) {
  const int indicator = device(kTypeIndicator, 5);
  const int module = device(kTypeIoSupervised, 5);
  const int photo = device(kTypePhoto, 5);
  // The three devices share loop address 5 and get slots 11, 12 and 13, so the slot returned tells
  // which one was found.
  int slot = 11;
  for (int id : {indicator, module, photo})
    gProjectDb->execSql("INSERT INTO cfg_nodes_saved (id_cfg, id_device, slot) VALUES (?, ?, ?)",
                        {cfg(), id, slot++});
  reload();
  // Indicators are also found at their address plus 160: 5 + 160 = 165, with either kind. With
  // kind 1 the plain address 5 matches indicator and module, and the earlier position wins; kind 0
  // matches sensors, hence the photo detector in slot 13.
  EXPECT_EQ(DeviceSlotByLoopAddress(165, 0), 11);
  EXPECT_EQ(DeviceSlotByLoopAddress(165, 1), 11);
  EXPECT_EQ(DeviceSlotByLoopAddress(5, 1), 11);  // the indicator stands first
  EXPECT_EQ(DeviceSlotByLoopAddress(5, 0), 13);
  EXPECT_EQ(DeviceSlotByLoopAddress(1, 1), 0);  // the gateway
  // The gateway counts as a module, so a search for a sensor at address 1 finds nothing.
  EXPECT_EQ(DeviceSlotByLoopAddress(1, 0), -1);
  EXPECT_EQ(DeviceSlotByLoopAddress(166, 1), -1);
}

TEST_F(DesignLoader, StopsAtTheCapacitiesAndClearsWhatLiesBeyondTheNewCounts) {
  // A file written by other means: more rows than the model holds.
  for (int i = 0; i < 60; ++i) device(kTypeIndicator, i + 1);
  // Like the other tables here, this one gets more rows than its array holds; the loader must stop
  // at the capacity and not write past the end.
  for (int i = 0; i < 300; ++i) link(gateway(), 1000 + i, kPrimaryLink);
  for (int i = 0; i < 300; ++i)
    gProjectDb->execSql("INSERT INTO walls (x1, id_cfg, description) VALUES (?, ?, ?)",
                        {i, cfg(), dbText("w")});
  for (int i = 0; i < 12; ++i)
    gProjectDb->execSql("INSERT INTO cfg_floors (x1, id_cfg, number) VALUES (?, ?, ?)", {i, cfg(), i});
  reload();
  EXPECT_EQ(gDeviceCount, kMaxDevices);
  EXPECT_EQ(gLinkCount, kMaxLinks);
  EXPECT_EQ(gWallCount, kMaxWalls);
  EXPECT_EQ(gFloorCount, kMaxFloors);
  EXPECT_EQ(gDevAddress[kMaxDevices - 1], 49);  // ids ascending: the gateway, then 1..49
  EXPECT_EQ(gWallText[kMaxWalls - 1], "w");

  // A smaller design over the larger one leaves the reset values behind it.
  gProjectDb->execSql("DELETE FROM devices WHERE id <> ?", {gateway()});
  gProjectDb->execSql("DELETE FROM links");
  // The wall with x1 = 0 stays, so index 1 is the first place that has to be reset.
  gProjectDb->execSql("DELETE FROM walls WHERE x1 > 0");
  gProjectDb->execSql("DELETE FROM cfg_floors");
  reload();
  EXPECT_EQ(gDeviceCount, 1);
  EXPECT_EQ(gWallCount, 1);
  EXPECT_EQ(gLinkCount, 0);
  EXPECT_EQ(gDevId[1], -1);
  EXPECT_EQ(gDevSlot[1], -1);
  // The last index is checked as well as the first one behind the new count, because the reset has
  // to cover the whole rest of the array.
  EXPECT_EQ(gDevAddress[kMaxDevices - 1], -1);
  EXPECT_EQ(gLinkFather[0], -1);
  EXPECT_EQ(gLinkChild[kMaxLinks - 1], -1);
  EXPECT_EQ(gWallText[1], "");
  EXPECT_EQ(gWallX1[kMaxWalls - 1], -1);
  EXPECT_EQ(gFloorNumber[0], -1);
}

// The NULL father stands between two good links. Reading ends at that row instead of skipping it,
// so the third link is not loaded and the count is 1.
TEST_F(DesignLoader, ARowWithoutItsKeyEndsItsTable) {
  const int a = device(kTypePhoto, 3);
  link(gateway(), a, kPrimaryLink);
  gProjectDb->execSql("INSERT INTO links (id_father, id_child, type, id_cfg) VALUES (NULL, 5, 0, ?)",
                      {cfg()});
  link(a, 99, kSecondaryLink);
  reload();
  EXPECT_EQ(gLinkCount, 1);
}

TEST_F(DesignLoader, WithoutAProjectTheModelStaysAsItWas) {
  device(kTypePhoto, 3);
  reload();
  resetProjectGlobals();  // closes the database
  LoadDesign(cfg());
  // The load returns before it clears anything: both devices remain, and the view is not told to
  // load a second time.
  EXPECT_EQ(gDeviceCount, 2);
  EXPECT_EQ(view().loads, 1);
}

}  // namespace
