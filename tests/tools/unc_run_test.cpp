// The un-commissioning tool's runs over the grids and its double-click
// actions through the simulated network: passes until every shown address
// answered or Stop, un-commission runs with and without verification, the
// single-pass shift run, the module variant, and the controls and the
// command time-out after every way out.
#include <stdexcept>

#include "UncToolSupport.h"

#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "dongle/frmHelperFrames.h"

namespace {

using sim::uncDevice;

// Fixture for whole runs of the tool. A test puts devices into the simulated network, marks and
// selects cells in the model, calls one radio entry point, then compares model states with the
// frames sent, the messages shown and the record of control switches. Those records grow until
// cleared, so a test with a second action clears what it wants to judge alone.
class UncRunTest : public UncToolTest {
 protected:
  // Only sets marks and never takes one back, so repeated calls add up. The marks matter to a run
  // once the filter option is on.
  void configured(int grid, std::initializer_list<int> addresses) {
    for (int a : addresses) model.inConfiguration[grid][a] = true;
  }
  // Splits an address into the cell that shows it, the reverse of row * kUncColumns + column. With
  // the 20 columns of the grids, address 25 becomes column 5, row 1.
  void select(int grid, int address) {
    model.selGrid = grid;
    model.selCol = address % kUncColumns;
    model.selRow = address / kUncColumns;
  }
  // Counts channel 0 alone because an address can also be probed on the listed channels within the
  // same pass. The result therefore tells how often the default identity was tried, not how many
  // frames went out.
  int probesOf(int address) const {
    int n = 0;
    for (const ProbeFrame& p : probeFrames(sent()))
      if (p.address == address && p.channel == 0) ++n;
    return n;
  }
  // The first recorded switch must be off and the last one on, which holds for one run only if
  // host.enables was empty before it. The emptiness check comes first because first() and last()
  // need an element; its failure leaves this helper, not the calling test.
  void expectControlsBack() {
    ASSERT_FALSE(host.enables.isEmpty());
    EXPECT_FALSE(host.enables.first());
    EXPECT_TRUE(host.enables.last());
    EXPECT_EQ(gCmdTimeout, 0);
    EXPECT_TRUE(gGridPaintEnabled);
    EXPECT_EQ(model.selGrid, -1);
  }
  // Leaves out the selection, which a double click keeps: tests click a second time without
  // selecting again.
  void expectControlsBackAfterDoubleClick() {
    ASSERT_FALSE(host.enables.isEmpty());
    EXPECT_FALSE(host.enables.first());
    EXPECT_TRUE(host.enables.last());
    EXPECT_EQ(gCmdTimeout, 0);
  }
};

// Two devices share address 8 but belong to different grids. Only the one in grid 0 is marked, so
// the filter must keep the module in grid 1 out of the run.
TEST_F(UncRunTest, ScanPassesUntilEveryShownAddressAnswered) {
  add(uncDevice(1, 3));
  add(uncDevice(7, 8, identity(0x0A, 0x0B, 0x0C, 5)));
  add(uncDevice(11, 8, identity(0x0A, 0x0B, 0x0C, 5)));  // a module, not shown
  add(uncDevice(8, 2));
  configured(0, {3, 8});
  configured(2, {2});
  host.o.filter = true;
  lists(0x0A, 0x0B, 0x0C, {5, 6});
  radio.Run(true);
  EXPECT_EQ(model.addrState[0][3], kAddrUncommissioned);
  EXPECT_EQ(model.addrState[0][8], kAddrConfigured);
  EXPECT_EQ(model.addrState[2][2], kAddrUncommissioned);
  EXPECT_EQ(model.addrState[1][8], kAddrUnknown);
  // Channel 6 is listed too but never tried for address 8, because channel 5 has already answered:
  // 1 + 2 + 1 frames.
  EXPECT_EQ(probeFrames(sent()).size(), 4);  // 3: default; 8: default, 5; remote 2
  // Remotes sit above the other devices on the radio: 160 + 2 = 162. Being last, it also shows
  // that grid 2 comes after grid 0.
  EXPECT_EQ(probeFrames(sent()).last().address, 162);
  EXPECT_TRUE(ui.messages().isEmpty());
  expectControlsBack();

  // Nothing left to probe: no request, and the run ends after its pause.
  dongle.clearLog();
  // Without this the first entry would still be the one from the run above.
  host.enables.clear();
  const qint64 start = Clock::nowMs();
  radio.Run(true);
  EXPECT_GE(Clock::nowMs() - start, 500);
  EXPECT_TRUE(sent().isEmpty());
  expectControlsBack();
}

// Address 6 would keep the run going for ever, so the stop condition watches the sent frames and
// ends it after three tries.
TEST_F(UncRunTest, AnAddressThatNeverAnswersIsProbedEveryPassUntilStop) {
  add(uncDevice(1, 4));
  configured(0, {4, 6});  // 6 never answers
  host.o.filter = true;
  lists(0x0A, 0x0B, 0x0C, {5});
  stopWhen([this] { return probesOf(6) >= 3; });
  radio.Run(true);
  EXPECT_GE(probesOf(6), 3);
  // Address 4 answered in the first pass and drops out of the later ones, while 6 is tried again
  // in each.
  EXPECT_EQ(probesOf(4), 1);
  EXPECT_EQ(model.addrState[0][4], kAddrUncommissioned);
  EXPECT_EQ(model.addrState[0][6], kAddrUnknown);
  EXPECT_EQ(ui.texts(), QStringList{"Scan stopped by user!"});
  expectControlsBack();
}

// Address 11 has no device behind it. It is marked uncommissioned beforehand, so any probe to it
// would show that the run does not pick its addresses by state.
TEST_F(UncRunTest, UncommissionRunVerifiesEachConfiguredDevice) {
  add(uncDevice(1, 10, identity(0x41, 0x42, 0x43, 2)));
  configured(0, {10, 11});
  model.addrState[0][10] = kAddrConfigured;
  model.addrState[0][11] = kAddrUncommissioned;  // skipped
  host.o.filter = true;
  lists(0x41, 0x42, 0x43, {2});
  radio.Uncommission();
  EXPECT_EQ(model.addrState[0][10], kAddrUncommissioned);
  EXPECT_EQ(count("NODE-UNCOMM"), 1);
  EXPECT_EQ(probesOf(11), 0);
  // Looks at the simulated device itself: it has left channel 2 for the default channel, so the
  // new state in the model is more than a guess.
  EXPECT_EQ(device(10).channel, 0);
  expectControlsBack();
}

// Without verification the run learns the result only by probing again. MarkAllConfigured turns
// every address into a candidate, and the filter cuts these down to 20 and 21.
TEST_F(UncRunTest, QuickUncommissionIsFoundByTheNextPass) {
  for (int a : {20, 21}) add(uncDevice(5, a, identity(0x41, 0x42, 0x43, 2)));
  configured(1, {20, 21});
  model.MarkAllConfigured();
  host.o.filter = true;
  host.o.quickScan = true;
  lists(0x41, 0x42, 0x43, {2});
  radio.Uncommission();
  EXPECT_EQ(model.addrState[1][20], kAddrUncommissioned);
  EXPECT_EQ(model.addrState[1][21], kAddrUncommissioned);
  EXPECT_EQ(count("NODE-UNCOMM"), 2);
  EXPECT_EQ(count("NODE-WCFG-RESTART"), 2);
  // In the first pass the default probe gets no answer, since the device still listens on channel
  // 2, where it is then found and un-commissioned.
  EXPECT_EQ(probesOf(20), 2);  // the second pass found it on the default identity
  EXPECT_FALSE(host.bar.captions.contains("Waiting..."));
  expectControlsBack();
}

// Here the uncommissioned devices are the ones to work on, and success gives them a state of their
// own.
TEST_F(UncRunTest, TheShiftRunTakesEachUncommissionedDeviceOnce) {
  add(uncDevice(1, 1));
  add(uncDevice(1, 2));
  sim::SimDevice lost = uncDevice(1, 3);
  lost.bankAWriteLost = true;  // stays uncommissioned: still one pass
  add(lost);
  for (int a : {1, 2, 3}) model.addrState[0][a] = kAddrUncommissioned;
  host.o.shiftMode = true;
  lists(0x11, 0x22, 0x33, {0, 0});
  radio.Uncommission();
  EXPECT_EQ(model.addrState[0][1], kAddrChannelsShifted);
  EXPECT_EQ(model.addrState[0][2], kAddrChannelsShifted);
  EXPECT_EQ(model.addrState[0][3], kAddrUncommissioned);
  // Device 3 still qualifies after its lost write, so a run that repeated until none was left
  // would not end. One probe each proves the single pass.
  for (int a : {1, 2, 3}) EXPECT_EQ(probesOf(a), 1) << a;
  expectControlsBack();
}

// Each of the three entry points must check the shift text itself, so each adds one copy of the
// message.
TEST_F(UncRunTest, AShiftThatIsNoWholeNumberIsRefusedBeforeAnythingIsSent) {
  add(uncDevice(1, 1));
  model.addrState[0][1] = kAddrUncommissioned;
  host.o.shiftMode = true;
  host.o.shiftText = "-2000.5";
  radio.Uncommission();
  select(0, 1);
  radio.DoubleClick();
  radio.Run(true);
  EXPECT_EQ(ui.texts(), QStringList(3, "The channel shift must be a whole number of Hz."));
  EXPECT_TRUE(sent().isEmpty());
  // The refusal comes before the controls are switched off, so there is nothing to switch back and
  // expectControlsBack would not fit here.
  EXPECT_TRUE(host.enables.isEmpty());
}

// The probe's result is kept even when the user declines: the cell turns configured, but no
// un-commission command leaves the tool.
TEST_F(UncRunTest, DoubleClickOnAConfiguredDeviceAsksFirst) {
  add(uncDevice(7, 40, identity(0x51, 0x52, 0x53, 7)));
  lists(0x51, 0x52, 0x53, {7});
  select(0, 40);
  ui.answer(mrNo);
  radio.DoubleClick();
  EXPECT_EQ(ui.texts(),
            QStringList{"The device at address: 40 is configured. Do you want to un-commission it?"});
  EXPECT_EQ(model.addrState[0][40], kAddrConfigured);
  EXPECT_EQ(count("NODE-UNCOMM"), 0);
  expectControlsBackAfterDoubleClick();

  ui.clear();
  ui.answer(mrYes);
  radio.DoubleClick();
  // Just the question again; a success adds no message of its own.
  EXPECT_EQ(ui.texts().size(), 1);
  EXPECT_EQ(model.addrState[0][40], kAddrUncommissioned);
  // The command carries the identity the device was found with: 07 is its channel and 28 is
  // address 40 in hexadecimal.
  EXPECT_EQ(count("NODE-UNCOMM 51 52 53 07 00 28"), 1);
}

TEST_F(UncRunTest, DoubleClickWarnsWhatItCouldNotDo) {
  // Nobody there.
  select(0, 50);
  radio.DoubleClick();
  EXPECT_EQ(ui.texts(), QStringList{"Not possible to retrieve device state!"});
  EXPECT_EQ(model.addrState[0][50], kAddrUnknown);

  // Quick scan: restarted, not verified: amber.
  add(uncDevice(7, 41, identity(0x51, 0x52, 0x53, 7)));
  lists(0x51, 0x52, 0x53, {7});
  host.o.quickScan = true;
  select(0, 41);
  ui.clear();
  ui.answer(mrYes);
  radio.DoubleClick();
  // Only the last text is compared because the question comes before it.
  EXPECT_EQ(ui.texts().last(), "Not possible to make device un-commissioned!");
  EXPECT_EQ(model.addrState[0][41], kAddrUnknown);
  // The device did restart, yet its state stays unknown: without verification the tool does not
  // claim a success it has not seen.
  EXPECT_EQ(device(41).restarts, 1);

  // Shift mode: a configured device is left alone, an uncommissioned one whose
  // write does not read back is reported.
  add(uncDevice(7, 42, identity(0x51, 0x52, 0x53, 7)));
  host.o.quickScan = false;
  host.o.shiftMode = true;
  select(0, 42);
  ui.clear();
  // Drops the frames of the earlier clicks, so that the count below covers this click alone: one
  // probe on the default channel and one on channel 7.
  dongle.clearLog();
  radio.DoubleClick();
  EXPECT_TRUE(ui.texts().isEmpty());
  EXPECT_EQ(model.addrState[0][42], kAddrConfigured);
  EXPECT_EQ(probeFrames(sent()).size(), 2);  // the probe alone
  sim::SimDevice lost = uncDevice(1, 43);
  lost.bankAWriteLost = true;
  add(lost);
  select(0, 43);
  radio.DoubleClick();
  EXPECT_EQ(ui.texts(), QStringList{"Not possible to shift device channels!"});
  EXPECT_EQ(model.addrState[0][43], kAddrUncommissioned);
  add(uncDevice(1, 44));
  select(0, 44);
  ui.clear();
  radio.DoubleClick();
  EXPECT_TRUE(ui.texts().isEmpty());
  EXPECT_EQ(model.addrState[0][44], kAddrChannelsShifted);
  EXPECT_EQ(gCmdTimeout, 0);
}

// The expected type comes from the design's device list, and the entry for address 25 is the
// second one. Types 9 and 10 share a grid and differ in the kind code the device holds in its
// third bank, which is what gets compared and rewritten.
TEST_F(UncRunTest, WizardModeSetsTheModuleVariantAndReadsItBack) {
  gDeviceCount = 2;
  gDevType[0] = 0, gDevAddress[0] = 1;
  gDevType[1] = 10, gDevAddress[1] = 25;
  sim::SimDevice module = uncDevice(9, 25);  // the unsupervised variant
  add(module);
  radio.wizardMode = true;
  select(1, 25);
  ui.answer(mrNo);
  radio.DoubleClick();
  EXPECT_EQ(ui.texts(), QStringList{"The module at address: 25 is not set as required by "
                                    "configuration. Do you want to set it?"});
  // Declining leaves the mark set, so the cell goes on showing the mismatch.
  EXPECT_TRUE(model.wrongType[1][25]);
  EXPECT_EQ(device(25).banks[2][2], kTypeKindCode[9]);

  ui.clear();
  ui.answer(mrYes);
  radio.DoubleClick();
  EXPECT_EQ(ui.texts().size(), 1);
  EXPECT_EQ(device(25).banks[2][2], kTypeKindCode[10]);
  EXPECT_EQ(model.addrState[1][25], kAddrUncommissioned);
  EXPECT_FALSE(model.wrongType[1][25]);

  // A device of another kind altogether is not offered the change.
  gDevType[1] = 9;
  dongle.withNetwork([](sim::SimNetwork& net) { sim::setKindCode(*net.device(25), 214); });
  ui.clear();
  radio.DoubleClick();
  EXPECT_TRUE(ui.texts().isEmpty());
  EXPECT_TRUE(model.wrongType[1][25]);
}

// The device works normally, but scripted errors replace its replies to one exact request. First
// the write of the kind code fails, then the read.
TEST_F(UncRunTest, AModuleThatCannotBeSetIsReported) {
  gDeviceCount = 1;
  gDevType[0] = 10, gDevAddress[0] = 25;
  add(uncDevice(9, 25));
  radio.wizardMode = true;
  select(1, 25);
  const int code = kTypeKindCode[10];
  // Bank 'C' at offset 2 is the place the tests read as banks[2][2]. The request has to equal the
  // tool's own byte for byte, or the scripted error would not apply.
  QByteArray write = BuildBankWriteRequest('C', 2, 25, 1, 0, 0, "$11:$22:$33", 1, &code);
  if (write.startsWith("$3")) write = write.mid(2);
  dongle.scriptReply(write, sim::SimDongle::error("NO ANSWER"), 3);
  ui.answer(mrYes);
  radio.DoubleClick();
  EXPECT_EQ(ui.texts().last(), "Not possible to set module!");
  EXPECT_EQ(device(25).banks[2][2], kTypeKindCode[9]);
  EXPECT_EQ(model.addrState[1][25], kAddrUncommissioned);  // the probe's answer
  EXPECT_TRUE(model.wrongType[1][25]);

  QByteArray read = BuildBankReadRequests('C', 25, 1, 0, 0, "$11:$22:$33").at(0);
  if (read.startsWith("$3")) read = read.mid(2);
  dongle.scriptReply(read, sim::SimDongle::error("NO ANSWER"), 3);
  ui.clear();
  ui.answer(mrYes);
  radio.DoubleClick();
  EXPECT_EQ(ui.texts().last(), "Not possible to retrieve device state!");
  // With no kind code read back, nothing confirms the change and the mark must stay.
  EXPECT_TRUE(model.wrongType[1][25]);
  EXPECT_EQ(gCmdTimeout, 0);
}

TEST_F(UncRunTest, ControlsComeBackAfterAnException) {
  add(uncDevice(1, 3));
  select(0, 3);
  int calls = 0;
  host.onOptions = [&calls] {
    // Equality makes it throw once per reset of the counter; later calls pass, so the run below
    // can still finish.
    if (++calls == 2) throw std::runtime_error("broken");
  };
  radio.DoubleClick();
  EXPECT_EQ(ui.texts(), QStringList{"broken"});
  expectControlsBackAfterDoubleClick();

  // In a run the address is dropped and the run goes on.
  calls = 0;
  host.enables.clear();
  configured(0, {3, 5});
  host.o.filter = true;
  // Both marked addresses need a device that answers, or this run, which has no stop condition,
  // would not end.
  add(uncDevice(1, 5));
  radio.Run(true);
  EXPECT_EQ(model.addrState[0][5], kAddrUncommissioned);
  // Both end up answered, so the address hit by the exception was tried again in a later pass.
  EXPECT_EQ(model.addrState[0][3], kAddrUncommissioned);
  expectControlsBack();
}

}  // namespace
