// The rules of the map's device operations and of the VdS tool loop.
#include <gtest/gtest.h>

#include <QList>

#include "commissioning/DeviceOperationRules.h"
#include "design/DeviceTypes.h"

namespace {

TEST(DeviceOperationRules, RefusalsBeforeAnOperationStarts) {
  using R = ManualRefusal;
  // Device 0 is the gateway. The four flags stand in the order of the call: sync word assigned,
  // default settings, all devices, dongle present.
  struct Case {
    int action, device;
    bool assigned, defaultSettings, allDevices, dongle;
    R expected;
  };
  // For a gateway upload, only custom settings combined with all devices need the sync word;
  // changing either flag lifts the refusal. The first commissioning row lacks both the sync word
  // and the dongle and reports the sync word, which fixes the order of the two checks.
  const Case cases[] = {
      // UPLOAD: a device needs the sync word; the gateway only for custom settings to all nodes.
      {kActionUpload, 3, false, true, false, true, R::SyncWordNotAssigned},
      {kActionUpload, 3, true, true, false, true, R::None},
      {kActionUpload, 0, false, true, true, true, R::None},
      {kActionUpload, 0, false, true, false, true, R::None},
      {kActionUpload, 0, false, false, false, true, R::None},
      {kActionUpload, 0, false, false, true, true, R::SyncWordNotAssigned},
      // The upload checks the dongle itself.
      {kActionUpload, 3, true, true, false, false, R::None},
      // Commissioning command and sensing: sync word first, then the dongle.
      {kActionCommissioningCommand, 0, false, true, false, false, R::SyncWordNotAssigned},
      {kActionCommissioningCommand, 0, true, true, false, false, R::NoDongle},
      {kActionCommissioningCommand, 0, true, true, false, true, R::None},
      {kActionCommissioningSensing, 0, false, true, false, true, R::SyncWordNotAssigned},
      {kActionCommissioningSensing, 0, true, false, true, false, R::NoDongle},
      // The rest refuse nothing here.
      {kActionOk, 3, false, true, false, false, R::None},
      {kActionRssi, 3, false, true, false, false, R::None},
      {kActionRestart, 3, false, true, false, false, R::None},
      {kActionCancel, 3, false, true, false, false, R::None},
  };
  // All rows fail at the same place, so the inputs are printed to tell which one it was.
  for (const Case& c : cases)
    EXPECT_EQ(ManualActionRefusal(c.action, c.device, c.assigned, c.defaultSettings, c.allDevices,
                                  c.dongle),
              c.expected)
        << c.action << " device " << c.device << " assigned " << c.assigned << " default "
        << c.defaultSettings << " all " << c.allDevices << " dongle " << c.dongle;
}

TEST(DeviceOperationRules, CommunicationSettings) {
  // The lists hand over item indexes, and the value is the index plus one: 0x0A - 1 stands for
  // 0x0A, and channel index 4 for channel 5. With the first argument true the choices are ignored
  // and the factory values are returned.
  const int lists[3] = {0x0A - 1, 0xB0 - 1, 0xFF - 1};
  const CommSettings factory = ChosenCommSettings(true, 4, lists);
  EXPECT_EQ(factory.channel, 0);
  EXPECT_EQ(QList<int>({factory.sync[0], factory.sync[1], factory.sync[2]}),
            QList<int>({0x11, 0x22, 0x33}));
  const CommSettings custom = ChosenCommSettings(false, 4, lists);
  EXPECT_EQ(custom.channel, 5);
  EXPECT_EQ(QList<int>({custom.sync[0], custom.sync[1], custom.sync[2]}),
            QList<int>({0x0A, 0xB0, 0xFF}));
  const int none[3] = {-1, -1, -1};
  // Index -1, no item chosen, becomes channel 0 by the same plus one.
  EXPECT_EQ(ChosenCommSettings(false, -1, none).channel, 0);

  // These are values and not indexes, so channel 7 stays 7. Without an assigned sync word the
  // factory bytes take their place.
  const int grid[3] = {1, 2, 3};
  const CommSettings assigned = ConfigurationCommSettings(true, 7, grid);
  EXPECT_EQ(assigned.channel, 7);
  EXPECT_EQ(assigned.sync[2], 3);
  EXPECT_EQ(ConfigurationCommSettings(false, 7, grid).sync[2], 0x33);

  EXPECT_EQ(GatewayOptionsFor(true).secondItem, "ALL NODES");
  // With true the second item is preselected and the choice is locked, so the user cannot go back
  // to the first.
  EXPECT_TRUE(GatewayOptionsFor(true).forceSecond);
  EXPECT_FALSE(GatewayOptionsFor(true).enabled);
  EXPECT_EQ(GatewayOptionsFor(false).secondItem, "ALL DEVICES");
  EXPECT_TRUE(GatewayOptionsFor(false).enabled);

  // A channel of -1 asks for custom settings and opens on channel 1 with the factory sync byte.
  // Any real channel is kept with its sync bytes, even when some of them are 0.
  const PreCommOpening minusOne = PreCommOpeningFor(-1, 0, 0, 0);
  EXPECT_TRUE(minusOne.custom);
  EXPECT_EQ(minusOne.channel, 1);
  EXPECT_EQ(minusOne.sync[1], 0x22);
  const PreCommOpening kept = PreCommOpeningFor(5, 0, 0x0B, 0);
  EXPECT_FALSE(kept.custom);
  EXPECT_EQ(QList<int>({kept.channel, kept.sync[0], kept.sync[1], kept.sync[2]}),
            QList<int>({5, 0, 0x0B, 0}));
}

TEST(DeviceOperationRules, OfferedOperationsAndActivationStep) {
  // Only the two I/O modules (9 unsupervised, 10 supervised) take a module
  // configuration; every other type, the gateway included, is refused it.
  QList<int> offered;
  // Starts below the first type and includes the count itself, so values at both edges are tried
  // too.
  for (int type = -1; type <= kDeviceTypeCount; ++type)
    if (ConfigureModuleOffered(type)) offered << type;
  EXPECT_EQ(offered, QList<int>({9, 10}));
  // One step moves the top up by 20 but not above the second argument: 300 gives 280, while 35
  // would give 15 and is held at 24. A top already above the limit is brought down to it.
  EXPECT_EQ(ActivatedTop(300, 0), 280);
  EXPECT_EQ(ActivatedTop(35, 24), 24);
  EXPECT_EQ(ActivatedTop(10, 24), 24);
}

TEST(DeviceOperationRules, VdsLoopTags) {
  // The tag of a run is the requested tag plus 2, so 3 and 4 mark a run in progress.
  EXPECT_EQ(VdsRunTag(1), 3);
  EXPECT_EQ(VdsRunTag(2), 4);
  struct Case {
    bool busy;
    int tag;
    bool stop;
    bool lasts;
  };
  // Any one of three signs keeps the run alive: the busy flag, a tag of 3 or 4, or the stop flag.
  // Each row expecting true sets just one of them, so losing a sign would show up.
  const Case cases[] = {{false, 0, false, false}, {false, 1, false, false},
                        {false, 2, false, false}, {false, 3, false, true},
                        {false, 4, false, true},  {true, 1, false, true},
                        {false, 2, true, true}};
  for (const Case& c : cases)
    EXPECT_EQ(VdsRunLasts(c.busy, c.tag, c.stop), c.lasts) << c.busy << c.tag << c.stop;
  // Only 1 counts as success here; 3, the tag of a run still marked as going, is reported as
  // failed just like 2.
  EXPECT_EQ(VdsOutcomeLine(1), "All devices commissioned.");
  EXPECT_EQ(VdsOutcomeLine(2), "Operation failed.");
  EXPECT_EQ(VdsOutcomeLine(3), "Operation failed.");
}

}  // namespace
