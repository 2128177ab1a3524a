// The un-commissioning tool's probe and device actions through the simulated
// network: the order of identities asked, the time-outs, the remembered
// channel, remote indicators at their radio addresses, un-commissioning with
// and without verification, the channel shift and the default-identity guard.
#include "UncToolSupport.h"

#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "dongle/RadioTables.h"

namespace {

using sim::uncDevice;

// The table is indexed without a range check, so the channel must be a valid index.
int kNominalWords(int channel) { return kNominalChannelWords[channel]; }

TEST_F(UncToolTest, ProbeAsksTheDefaultIdentityThenTheCountedChannels) {
  // A sensor answering only on backup 2 of the lists.
  sim::SimDevice d = uncDevice(1, 7, identity(0x0A, 0x0B, 0x0C, 5, {6, 9}));
  // The device belongs to channel 5 with backups 6 and 9, but it is deaf on 5 and its first backup
  // is cleared. Only a request on 9 can reach it.
  d.mainChannelDeaf = true;
  d.backupChannels[0] = 0;  // not on backup 1 either
  d.backupChannels[1] = 9;
  add(d);
  lists(0x0A, 0x0B, 0x0C, {5, 6, 9, 0, 0});
  watchTimeouts();
  // The values start different from the expected results, so the checks below show that the probe
  // itself sets them even when nothing answers.
  int remembered = -1;
  bool tamper = true, wrongType = true;
  int kind = 0, configured = 0;
  EXPECT_EQ(radio.ProbeAddress(1, 7, remembered, tamper, wrongType, kind, configured), 0);
  // Channel 0 is the default identity, 5 the main channel and 6 the first backup. Channel 9 is in
  // the lists but is not asked without the VdS variant.
  EXPECT_EQ(probeChannels(sent()), (QList<int>{0, 5, 6}));
  const QList<ProbeFrame> frames = probeFrames(sent());
  EXPECT_EQ(frames.at(0).sync[0], 0x11);
  EXPECT_EQ(frames.at(1).sync[0], 0x0A);
  for (const ProbeFrame& p : frames) {
    // A wait of 4 for 500 ms makes one unit 125 ms.
    EXPECT_EQ(p.wait, 4);  // 500 ms on the wire
    EXPECT_EQ(p.address, 7);
  }
  EXPECT_TRUE(timeouts.contains(500));
  // The time-out is a global shared with other commands, so the probe has to put it back to 0
  // after its 500 ms.
  EXPECT_EQ(gCmdTimeout, 0);
  // Even a probe without an answer leaves the last channel asked in `remembered`.
  EXPECT_EQ(remembered, 6);
  EXPECT_EQ(kind, -1);
  EXPECT_EQ(configured, -1);
  EXPECT_FALSE(tamper);
  EXPECT_FALSE(wrongType);

  // With the VdS variant backup 2 counts: found there.
  dongle.clearLog();
  host.o.vds = true;
  remembered = -1;
  // The result tells which identity answered: 2 for the one from the lists, 1 for the default one,
  // 0 for none.
  EXPECT_EQ(radio.ProbeAddress(1, 7, remembered, tamper, wrongType, kind, configured), 2);
  EXPECT_EQ(probeChannels(sent()), (QList<int>{0, 5, 6, 9}));
  EXPECT_EQ(remembered, 9);
  EXPECT_EQ(kind, kTypeKindCode[1]);
}

TEST_F(UncToolTest, ProbeOnTheDefaultIdentityAsksNothingElse) {
  add(uncDevice(7, 30));
  lists(0x0A, 0x0B, 0x0C, {5, 6});
  // A remembered channel of 5 does not displace the default request, and the answer on the default
  // identity sets it to 0.
  int remembered = 5;
  bool tamper = false, wrongType = false;
  int kind = -1, configured = -1;
  EXPECT_EQ(radio.ProbeAddress(1, 30, remembered, tamper, wrongType, kind, configured), 1);
  EXPECT_EQ(probeChannels(sent()), QList<int>{0});
  EXPECT_EQ(remembered, 0);
  EXPECT_EQ(kind, kTypeKindCode[7]);
}

TEST_F(UncToolTest, StopAfterTheDefaultRequestEndsTheProbe) {
  add(uncDevice(1, 7, identity(0x0A, 0x0B, 0x0C, 5)));
  lists(0x0A, 0x0B, 0x0C, {5, 6});
  // The stop takes effect once the first SEND is logged. The device would answer on channel 5, so
  // the result 0 shows that the listed channels were not reached.
  stopWhen([this] { return count("SEND") > 0; });
  int remembered = -1;
  bool tamper = false, wrongType = false;
  int kind = -1, configured = -1;
  EXPECT_EQ(radio.ProbeAddress(1, 7, remembered, tamper, wrongType, kind, configured), 0);
  EXPECT_LE(probeChannels(sent()).size(), 1);
  EXPECT_EQ(gCmdTimeout, 0);
}

TEST_F(UncToolTest, TheRememberedChannelIsAskedFirstForTheNextAddress) {
  const sim::SimIdentity network = identity(0x21, 0x22, 0x23, 3, {9});
  for (int address : {4, 5}) {
    sim::SimDevice d = uncDevice(1, address, network);
    // Both devices hear only channel 9. Address 4 takes 0, 3 and 9 to find; for address 5 the
    // remembered 9 comes right after the default request, so channel 3 is skipped.
    d.mainChannelDeaf = true;
    add(d);
  }
  // The first index of the model's tables runs opposite to the first argument of ProbeAddress:
  // sensors are 1 there and row 0 here, modules are 0 there and row 1 here.
  model.inConfiguration[0][4] = model.inConfiguration[0][5] = true;
  host.o.filter = true;
  lists(0x21, 0x22, 0x23, {3, 9});
  radio.Run(true);
  EXPECT_EQ(probeChannels(sent()), (QList<int>{0, 3, 9, 0, 9}));
  EXPECT_EQ(model.addrState[0][4], kAddrConfigured);
  EXPECT_EQ(model.addrState[0][5], kAddrConfigured);
}

TEST_F(UncToolTest, RemoteIndicatorsAreProbedAtTheirRadioAddress) {
  add(uncDevice(8, 12));
  int remembered = -1;
  bool tamper = false, wrongType = false;
  int kind = -1, configured = -1;
  EXPECT_EQ(radio.ProbeAddress(8, 12, remembered, tamper, wrongType, kind, configured), 1);
  ASSERT_EQ(probeFrames(sent()).size(), 1);
  // On the air the address is 12 + 160 = 172, while the progress caption keeps the 12 that the
  // user knows.
  EXPECT_EQ(probeFrames(sent()).at(0).address, 172);
  EXPECT_TRUE(host.bar.captions.contains("Address: 12"));
}

TEST_F(UncToolTest, WizardModeComparesTheKindCodeAndKeepsTamper) {
  gDeviceCount = 3;
  // Two devices of different families share address 20, so the address alone cannot tell which
  // configured type to compare with; the family argument has to decide.
  gDevType[0] = 0, gDevAddress[0] = 1;
  gDevType[1] = 9, gDevAddress[1] = 20;
  gDevType[2] = 7, gDevAddress[2] = 20;
  sim::SimDevice module = uncDevice(9, 20);
  sim::setKindCode(module, kTypeKindCode[10]);  // the other variant
  module.raw[0x01] = 0x80;                      // tamper
  add(module);
  add(uncDevice(7, 20));
  radio.wizardMode = true;
  int remembered = -1;
  bool tamper = false, wrongType = false;
  int kind = -1, configured = -1;
  // The device answers and counts as found although its kind code is that of type 10 where type 9
  // is configured. The mismatch is reported through `wrongType` and the model, not through the
  // result.
  EXPECT_EQ(radio.ProbeAddress(0, 20, remembered, tamper, wrongType, kind, configured), 1);
  EXPECT_EQ(configured, 9);
  EXPECT_EQ(kind, kTypeKindCode[10]);
  EXPECT_TRUE(wrongType);
  EXPECT_TRUE(tamper);
  EXPECT_TRUE(model.wrongType[1][20]);
  EXPECT_TRUE(model.tamper[1][20]);
  // The photo sensor at the same address is the sensor family's device.
  EXPECT_EQ(radio.ProbeAddress(1, 20, remembered, tamper, wrongType, kind, configured), 1);
  EXPECT_EQ(configured, 7);
  EXPECT_FALSE(wrongType);
  EXPECT_FALSE(model.wrongType[0][20]);
  // The gateway is never compared.
  add(uncDevice(0, 1));
  EXPECT_EQ(radio.ProbeAddress(0, 1, remembered, tamper, wrongType, kind, configured), 1);
  EXPECT_EQ(configured, 0);
  EXPECT_FALSE(model.wrongType[1][1]);
}

TEST_F(UncToolTest, UncommissionRestartsWaitsAndVerifies) {
  add(uncDevice(5, 33, identity(0x31, 0x32, 0x33, 4, {8})));
  lists(0x31, 0x32, 0x33, {4, 8});
  watchTimeouts();
  // With -1 no channel is known and those of the lists are used. The result 1 stands for a device
  // verified on the default identity afterwards.
  EXPECT_EQ(radio.ProcessDevice(0, 33, -1), 1);
  QList<QByteArray> words;
  for (const QByteArray& text : sent())
    if (text != ".") words << text.left(text.indexOf(' ') > 0 ? text.indexOf(' ') : text.size());
  EXPECT_EQ(words, (QList<QByteArray>{"NODE-UNCOMM", "NODE-WCFG-RESTART", "SEND"}));
  // The sync word, channel 4, then 01 where ProcessDevice was given 0 (the next test has 00 for
  // 1), and the address 33 as 0x21.
  EXPECT_EQ(count("NODE-UNCOMM 31 32 33 04 01 21"), 1);
  EXPECT_EQ(count("NODE-WCFG-RESTART 31 32 33 04 01 21"), 1);
  EXPECT_TRUE(sent().last().startsWith("SEND 00 00 00 11 22 33"));  // verified on the default identity
  // The 7000 has to be cleared before the verifying probe sets its 500. The closing return to 0 is
  // not in this list and is checked separately.
  EXPECT_EQ(timeouts, (QList<int>{7000, 0, 500}));
  EXPECT_EQ(gCmdTimeout, 0);
  EXPECT_TRUE(host.bar.captions.contains("Waiting..."));
  EXPECT_TRUE(host.bar.positions.contains(50));
  EXPECT_EQ(device(33).restarts, 1);
  EXPECT_EQ(device(33).channel, 0);
  EXPECT_TRUE(ui.messages().isEmpty());  // every operation quiet
}

TEST_F(UncToolTest, UncommissionFallsBackToTheBackupChannels) {
  sim::SimDevice d = uncDevice(1, 9, identity(0x31, 0x32, 0x33, 4, {8}));
  d.mainChannelDeaf = true;
  add(d);
  lists(0x31, 0x32, 0x33, {4, 8});
  host.o.quickScan = true;
  // 0 is no failure here: the restart counted below shows that the device was un-commissioned.
  EXPECT_EQ(radio.ProcessDevice(1, 9, -1), 0);  // quick: not verified
  EXPECT_EQ(count("NODE-UNCOMM 31 32 33 04 00 09"), 1);
  EXPECT_EQ(count("NODE-UNCOMM 31 32 33 08 00 09"), 1);
  // The restart goes out only on channel 8, where the device answered, and not on the deaf channel
  // 4.
  EXPECT_EQ(count("NODE-WCFG-RESTART 31 32 33 08 00 09"), 1);
  EXPECT_EQ(count("SEND"), 0);  // no wait, no verification
  EXPECT_EQ(device(9).restarts, 1);
  // A known channel is the only one tried.
  dongle.clearLog();
  // No device has address 77, so the single request on channel 4 stays unanswered and no restart
  // follows.
  EXPECT_EQ(radio.ProcessDevice(1, 77, 4), 0);
  EXPECT_EQ(count("NODE-UNCOMM"), 1);
  EXPECT_EQ(count("NODE-WCFG-RESTART"), 0);
  EXPECT_EQ(gCmdTimeout, 0);
}

TEST_F(UncToolTest, StopDuringTheWaitEndsWithoutVerification) {
  add(uncDevice(5, 33, identity(0x31, 0x32, 0x33, 4)));
  lists(0x31, 0x32, 0x33, {4});
  stopWhen([this] { return host.bar.captions.contains("Waiting..."); });
  EXPECT_EQ(radio.ProcessDevice(0, 33, -1), 0);
  EXPECT_EQ(count("SEND"), 0);
  EXPECT_EQ(gCmdTimeout, 0);
}

TEST_F(UncToolTest, TheDefaultIdentityIsNeverUncommissioned) {
  add(uncDevice(5, 33));
  lists(0x11, 0x22, 0x33, {0, 4});
  // The guard answers -1, distinct from the 0 of an attempt that was not confirmed.
  EXPECT_EQ(radio.ProcessDevice(0, 33, -1), -1);
  EXPECT_EQ(ui.texts(), QStringList{"Invalid sync word and channel!"});
  ui.clear();
  radio.Uncommission();  // main channel 0 with the default sync word
  EXPECT_EQ(ui.texts(),
            QStringList{"Sync word and channel must be different from the default ones!"});
  host.o.vds = true;  // all five must be set then
  lists(0x11, 0x22, 0x33, {3, 4, 5, 6, 0});
  ui.clear();
  radio.Uncommission();
  EXPECT_EQ(ui.texts().size(), 1);
  EXPECT_TRUE(host.enables.isEmpty());
  // The log is not cleared within this test, so this covers all three refused attempts.
  EXPECT_TRUE(sent().isEmpty());
}

TEST_F(UncToolTest, ShiftMovesChannelsOneToSeventeenAndVerifies) {
  add(uncDevice(1, 14));
  host.o.shiftMode = true;
  watchTimeouts();
  EXPECT_EQ(radio.ProcessDevice(1, 14, 0), kAddrChannelsShifted);
  const sim::SimDevice d = device(14);
  // Channel 0 keeps its word; it is the channel on which this device is being reached.
  EXPECT_EQ(sim::bankAWord(d, 0), kNominalWords(0));
  // 32 words for 2000 Hz make one word 62.5 Hz. Channels 5 and 17 stand for the shifted range, 17
  // being its upper end.
  EXPECT_EQ(sim::bankAWord(d, 5), kNominalWords(5) - 32);  // -2000 Hz
  EXPECT_EQ(sim::bankAWord(d, 17), kNominalWords(17) - 32);
  // No 500 ms probe follows in this mode: the check is made by reading the channel words back.
  EXPECT_FALSE(timeouts.contains(500));
  EXPECT_EQ(gCmdTimeout, 0);
  EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(UncToolTest, AnAlreadyShiftedDeviceAsksFirst) {
  sim::SimDevice d = uncDevice(1, 14);
  sim::fillNominalBankA(d, -32);
  add(d);
  host.o.shiftMode = true;
  ui.answer(mrNo);
  // Declining gives the same result as a shift carried out, so the result alone does not tell
  // whether anything was written.
  EXPECT_EQ(radio.ProcessDevice(1, 14, 0), kAddrChannelsShifted);  // green, nothing written
  EXPECT_EQ(ui.texts(),
            QStringList{"The device channels freq are already shifted. Apply shift ?"});
  EXPECT_EQ(sim::bankAWord(device(14), 5), kNominalWords(5) - 32);
  // Without the warning it is shifted again.
  host.o.warnShifted = false;
  EXPECT_EQ(radio.ProcessDevice(1, 14, 0), kAddrChannelsShifted);
  // The shift adds to what the device holds: -32 from before and -32 now make -64.
  EXPECT_EQ(sim::bankAWord(device(14), 5), kNominalWords(5) - 64);
  // A shift of 0 always asks and puts the channels back on their spacing.
  host.o.warnShifted = true;
  host.o.shiftText = "0";
  ui.clear();
  ui.answer(mrYes);
  EXPECT_EQ(radio.ProcessDevice(1, 14, 0), kAddrChannelsShifted);
  EXPECT_EQ(ui.texts().size(), 1);
  // A shift of 0 is not added to the current words, which would leave -64, but restores the
  // nominal ones.
  EXPECT_EQ(sim::bankAWord(device(14), 5), kNominalWords(5));
}

TEST_F(UncToolTest, AShiftThatDoesNotReadBackFails) {
  sim::SimDevice d = uncDevice(1, 14);
  // The device drops the written words, so what is read back still holds the old values and the
  // result is 0 instead of kAddrChannelsShifted.
  d.bankAWriteLost = true;
  add(d);
  host.o.shiftMode = true;
  EXPECT_EQ(radio.ProcessDevice(1, 14, 0), 0);
  EXPECT_EQ(gCmdTimeout, 0);
}

}  // namespace
