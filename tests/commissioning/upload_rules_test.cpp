// The rules of the configuration upload, as tables.
#include <gtest/gtest.h>

#include <QList>

#include "commissioning/UploadRules.h"
#include "design/DeviceTypes.h"
#include "support/TestEnv.h"

// The result is the larger of the ini value and the highest version that one of the listed types
// demands. With 25 in the ini an indicator (22) leaves 25, while a sounder (33) raises it to 33.
// The gateway and the photo type demand nothing, and a negative ini value counts as 0.
TEST(UploadRules, MinimumGatewayVersion) {
  struct Case {
    QList<int> types;
    int ini;
    int minimum;
  };
  const Case cases[] = {
      {{kTypeGateway, kTypePhoto}, 0, 0},    {{kTypeGateway}, -5, 0},
      {{kTypeIndicator}, 0, 22},             {{kTypeIoUnsupervised}, 0, 33},
      {{kTypeIoSupervised}, 0, 33},          {{kTypeSounder}, 0, 33},
      {{kTypeSounderStrobe}, 0, 34},         {{kTypeIndicator, kTypeSounderStrobe}, 0, 34},
      {{kTypePhoto}, 40, 40},                {{kTypeSounderStrobe}, 40, 40},
      {{kTypeIndicator}, 25, 25},            {{kTypeSounder}, 25, 33},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MinimumGatewayVersion(c.types.constData(), int(c.types.size()), c.ini), c.minimum)
        << c.types.size() << " " << c.ini;
  }
}

TEST(UploadRules, GatewayFirmwareOfTheBrand) {
  struct Case {
    int brand, version;
    bool accepted;
  };
  // The accepted versions depend on the brand and need not be one unbroken range: brand 4 takes 17
  // and 18, refuses 19 and 31, and takes 32 again. Brand 10 refuses 17, which brand 4 accepts.
  const Case cases[] = {{47, 18, true}, {4, 17, true},  {4, 18, true},   {47, 16, false},
                        {4, 19, false}, {4, 31, false}, {4, 32, true},   {10, 17, false},
                        {10, 31, false}, {10, 32, true}, {0, 255, true}};
  for (const Case& c : cases)
    EXPECT_EQ(GatewayFirmwareAccepted(c.brand, c.version), c.accepted) << c.brand << " " << c.version;
}

TEST(UploadRules, SyncWordStepAndTexts) {
  struct Case {
    int channel;
    int sync[3];
    bool check;
    SyncWordStep step;
  };
  // On channel 0 a zero in the sync word, first or last, asks for a new one whether or not
  // checking is on; the check flag decides only when all three parts are set. On channel 5 nothing
  // is done, even for a word of zeros.
  const Case cases[] = {
      {0, {0, 0x22, 0x33}, true, SyncWordStep::Assign}, {0, {1, 2, 0}, false, SyncWordStep::Assign},
      {0, {1, 2, 3}, true, SyncWordStep::Check},        {0, {1, 2, 3}, false, SyncWordStep::None},
      {5, {0, 0, 0}, true, SyncWordStep::None},         {5, {1, 2, 3}, true, SyncWordStep::None},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseSyncWordStep(c.channel, c.sync, c.check), c.step);
  // With 0 as the first argument the parts 1, 2, 3 are ignored and a fixed text comes back.
  // Otherwise each part is written as two upper-case hex digits, so 10 becomes $0A.
  EXPECT_EQ(ReachSyncText(0, 1, 2, 3), "$11:$22:$33");
  EXPECT_EQ(ReachSyncText(7, 0x0A, 0xB0, 0xFF), "$0A:$B0:$FF");
  const int serial[4] = {12, 3, 200, 7};
  EXPECT_EQ(SerialNumberText(serial), "012.003.200.007");
}

TEST(UploadRules, LocationMarkers) {
  struct Case {
    const char* location;
    int loopPower;
    int delay;  // with a computed delay of 2
  };
  // Position does not decide between loop power markers: [*LP0] wins although [*LP1] stands before
  // it, and [*-LP] wins although it stands last. Markers are found inside other text, but only in
  // upper case.
  const Case cases[] = {
      {"", kNoMarker, kNoMarker},
      {"Entrance hall", kNoMarker, kNoMarker},
      {"[*LP1] [*LP0]", 0, kNoMarker},
      {"x[*LP1]x", 1, kNoMarker},
      {"[*LP0][*-LP]", 2, kNoMarker},
      {"[*lp0] [*dl3]", kNoMarker, kNoMarker},
      {"[*DL2] [*DL]", kNoMarker, 2},
      {"[*DL3] [*DL1]", kNoMarker, 1},
      {"[*-DL] [*DL3]", kNoMarker, 3},
      {"[*-DL]", kNoMarker, 0},
      {"[*LP1][*DL2]", 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.location);
    EXPECT_EQ(LoopPowerMarker(QString::fromLatin1(c.location)), c.loopPower);
    EXPECT_EQ(DelayMarker(QString::fromLatin1(c.location), 2), c.delay);
  }
  // A second computed delay shows that [*DL] returns the number passed in, since 2 in the table
  // could also have come from [*DL2].
  EXPECT_EQ(DelayMarker(QStringLiteral("[*DL]"), 3), 3);
}

TEST(UploadRules, CommissioningDelay) {
  struct Case {
    int devices;
    bool vds;
    int loopPower;
    int delay;
  };
  // The number beside a row is the raw delay, which is rounded up and kept between 1 and 3: 1.02
  // gives 2, 4.08 is cut to 3, and no devices still give 1. Loop power 0 doubles the raw value,
  // 2.04 against 1.02 for 25 devices.
  const Case cases[] = {
      {10, false, 1, 1},  // 0.41
      {25, false, 0, 3},  // 2.04
      {40, true, 1, 2},   // 1.17
      {50, false, 0, 3},  // 4.08, lowered
      {24, false, 1, 1},  // 0.98
      {25, false, 1, 2},  // 1.02
      {48, true, 1, 2},   // 1.4
      {1, false, 2, 1},   {0, false, 1, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ComputedDelay(c.devices, c.vds, c.loopPower), c.delay) << c.devices;
  // The pair for 4 returns the computed delay passed as the second argument, here 2, while 1 to 3
  // stand for themselves. Values outside 1 to 5 give -1.
  const int fdpn[][2] = {{-1, -1}, {0, -1}, {1, 1}, {2, 2}, {3, 3}, {4, 2}, {5, kAskDelay}, {6, -1}};
  for (const auto& f : fdpn) EXPECT_EQ(DelayByFdpn(f[0], 2), f[1]) << f[0];
}

TEST(UploadRules, BackupChoice) {
  EXPECT_EQ(ChooseBackup(true, true, true, 0), BackupChoice::None);
  EXPECT_EQ(ChooseBackup(false, true, true, 0), BackupChoice::Always);
  EXPECT_EQ(ChooseBackup(true, false, true, 0), BackupChoice::Always);
  EXPECT_EQ(ChooseBackup(false, false, true, 1), BackupChoice::Ask);
  EXPECT_EQ(ChooseBackup(false, false, false, 0), BackupChoice::Ask);
}

TEST(UploadRules, SummaryOfAnAllDevicesRun) {
  // The interruption outranks the result: the second argument reports success, yet the summary is
  // an error.
  const RunSummary interrupted = AllDevicesSummary(true, true);
  EXPECT_TRUE(interrupted.error);
  EXPECT_EQ(interrupted.text,
            "Operation interrupted by user! Please see log on the left for details.");
  const RunSummary success = AllDevicesSummary(false, true);
  EXPECT_FALSE(success.error);
  EXPECT_EQ(success.text, "Operation successful! Please see log on the left for details.");
  const RunSummary failure = AllDevicesSummary(false, false);
  EXPECT_TRUE(failure.error);
  EXPECT_EQ(failure.text, "Operation failed! Please see log on the left for details.");
}

TEST(UploadRules, StopQuestionIsJoinedFromItsSentences) {
  TestEnv env;
  EXPECT_EQ(StopSensingQuestion(),
            "The gateway is commissioning the mesh.\r\n\r\n"
            "Choosing YES you will only stop the sensing of the process but\r\n"
            "the gateway will continue the commissioning.\r\n\r\n"
            "To stop the commissioning process power off the gateway.\r\n\r\n"
            "Do you want to stop the sensing?");
}
