// A device's upload end to end through the simulated network: where it is
// looked for, a module's kind, the image with and without restart, the
// read-back, and the configured mark.
#include "UploadWriteWindow.h"
#include "commissioning/UploadTables.h"
#include "platform/ProgramTimer.h"
#include "support/PackedChannels.h"
#include "dongle/frmHelperFrames.h"
#include "dongle/frmHelperQueries.h"

namespace {

const QString kPowerCycle =
    "Configuration uploaded!\r\n\r\nPower OFF and ON device to apply new configuration!";
const QString kRestarted =
    "Configuration uploaded! Device has been restarted with new configuration!";
constexpr int kCfgChannel = 5;

// Fixture for uploads to one device. It keeps the configuration's sync word both as numbers, for
// image records and simulated nodes, and as text, for the expected request lines. Those lines come
// from the frame builders, so the tests pin the order, the identity and the count of what is sent.
class UploadDevice : public UploadWriteWindow {
 protected:
  void SetUp() override {
    UploadWriteWindow::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so without this check the
    // rest would run on a half-built window.
    if (HasFatalFailure()) return;
    int s[3] = {0, 0, 0};
    MakeSyncWord(12, 3, 200, 7, s[0], s[1], s[2]);
    cfgSync = {s[0], s[1], s[2]};
    cfgText = SyncWordText(s[0], s[1], s[2]);
  }
  // Device #index + 1 at its link identity (channel 0: the factory one).
  bool uploadDevice(int index, bool restart, int channel = 0, const QList<int>& sync = {0x11, 0x22, 0x33}) {
    return w().UploadConfigurationToDevice(index, restart, false, channel, kUploadManual, 255,
                                           sync.at(0), sync.at(1), sync.at(2), false);
  }
  // The line a search sends: the first bank B request alone, where a read-back sends the whole
  // list. It is built with gCmdTimeout at 1000, the value expected of a search, and the old value
  // is put back so that lines built afterwards keep theirs.
  QByteArray searchRead(int type, int address, int channel, const QByteArray& sync) const {
    const int saved = gCmdTimeout;
    gCmdTimeout = 1000;
    const QByteArray read = line(BuildBankReadRequests(
        'B', RadioAddress(type, address), KindOf(type), channel, channel, sync).at(0));
    gCmdTimeout = saved;
    return read;
  }
  // The image of a device at slot `slot` directly under the gateway.
  QByteArray imageLine(int type, int address, int slot, int channel, const QByteArray& sync,
                       int image[44]) const {
    NodeConfigRecord r;
    for (int k = 0; k < 3; ++k) r.sync[k] = cfgSync.at(k);
    r.mainChannel = kCfgChannel;
    // Read from the project because a test may have changed the backup channels before the upload.
    r.backupList = int(scalar("SELECT bk_channel FROM configurations"));
    r.powerIndex = 17;
    r.superframeType = 2;
    r.slot = slot;
    r.parentCount = 1;
    r.parentSlots[0] = 0;
    r.parentDegrees[0] = 1;
    r.parentSlots[1] = 255;
    r.parentDegrees[1] = 255;
    for (int& d : r.descendants) d = 255;
    for (int& c : r.childSlots) c = 255;
    return line(BuildConfigRequest(r, RadioAddress(type, address), KindOf(type),
                                               channel, channel, sync, image));
  }
  QList<int> cfgSync;
  QByteArray cfgText;
};

}  // namespace

TEST_F(UploadDevice, NewDeviceOnTheFactoryIdentity) {
  layOut({{kTypePhoto, 3, 1}, {kTypeMcp, 4, 2}});
  addNode(kTypeMcp, 4);
  EXPECT_TRUE(uploadDevice(2, false));
  int image[44];
  // The fill covers the 22 registers after the 44-byte image, 44 to 65. In the expected sequence
  // one wake-up precedes the search and two precede the image; the fill and the read-back follow
  // without any.
  const QList<int> fill(22, 0xFF);
  QList<QByteArray> expected{".", searchRead(kTypeMcp, 4, 0, "$11:$22:$33"), ".", ".",
                             imageLine(kTypeMcp, 4, 2, 0, "$11:$22:$33", image),
                             line(BuildBankWriteRequest('B', 44, 4, 1, 0, 0,
                                                                    "$11:$22:$33", 22,
                                                                    fill.constData()))};
  for (const QByteArray& r : BuildBankReadRequests('B', 4, 1, 0, 0, "$11:$22:$33"))
    expected.append(line(r));
  EXPECT_EQ(sent(), expected);
  EXPECT_EQ(boxes(), QStringList{kPowerCycle});
  EXPECT_TRUE(logLines().last().startsWith("Power OFF and ON device"));
  const sim::SimDevice d = node(4);
  // banks[1] is bank B, the one the image and the fill are written to. Register 44 is the first of
  // the fill.
  for (int i = 0; i < 44; ++i) EXPECT_EQ(d.banks[1][i], image[i]) << i;
  EXPECT_EQ(d.banks[1][44], 0xFF);
  EXPECT_EQ(d.restarts, 0);
  // The target's mark alone.
  EXPECT_EQ(download(deviceId(4)), 1);
  EXPECT_EQ(download(deviceId(3)), 0);
  EXPECT_EQ(download(gatewayId), 0);
}

TEST_F(UploadDevice, RestartAndReadBackOnTheConfigurationIdentity) {
  layOut({{kTypeIndicator, 42, 1}});
  // An R. Indicator at loop address 42 is reached at 42 + 160 = 0xCA.
  addNode(kTypeIndicator, 42);
  // The simulated device has to come up on the configuration's channel after its restart,
  // otherwise the read-back there would find nobody.
  upload.setRestartChannel(kCfgChannel);
  EXPECT_TRUE(uploadDevice(1, true));
  const QList<QByteArray> lines = sent();
  ASSERT_GE(lines.size(), 9);
  // Six lines come first: a wake-up, the search, two wake-ups, the image and the fill. The restart
  // still goes to the link identity 11 22 33, because the device changes over only when it
  // restarts.
  EXPECT_EQ(lines.at(6), "NODE-WCFG-RESTART 11 22 33 00 01 CA 08");
  QList<QByteArray> reads;
  for (const QByteArray& r :
       BuildBankReadRequests('B', 0xCA, 1, kCfgChannel, kCfgChannel, cfgText))
    reads.append(line(r));
  // From index 7 on there is nothing but the read-back, now on channel 5 with the configuration's
  // sync word.
  EXPECT_EQ(lines.mid(7), reads);
  const sim::SimDevice d = node(42);
  EXPECT_EQ(d.restarts, 1);
  EXPECT_EQ(d.channel, kCfgChannel);
  EXPECT_EQ(boxes(), QStringList{kRestarted});
  // The restart's pause stands before the read-back.
  QList<QByteArray> queued;
  // The pauses are visible in the queue but not among the sent lines, so their places are checked
  // here. Entries 0 and 1 are the wake-ups, 2 is the image, and 3 to 5 are the pauses behind it.
  for (int i = 0; i < gDongle->commands.count; ++i) queued.append(gDongle->commands.command[i]);
  const int restart = int(queued.indexOf("NODE-WCFG-RESTART 11 22 33 00 01 CA 08"));
  ASSERT_GE(restart, 0);
  EXPECT_EQ(queued.at(restart + 1), "*6000");
  EXPECT_EQ(queued.mid(0, 2), (QList<QByteArray>{".", "."}));
  EXPECT_EQ(queued.mid(3, 3), (QList<QByteArray>{"*50", "*50", "*50"}));
}

// The search tries the link identity, then main channel 5, then the backups in order. The device
// answers on 7, so 8 is not tried. Being found under the configuration's own sync word means it is
// already configured, and the upload ends before any image is sent.
TEST_F(UploadDevice, DeviceAlreadyRunningOnItsSecondBackupChannel) {
  gProjectDb->execSql("UPDATE configurations SET bk_channel = ?", {packedChannels({6, 7, 8})});
  layOut({{kTypePhoto, 12, 1}});
  addNode(kTypePhoto, 12, 7, cfgSync);
  EXPECT_FALSE(uploadDevice(1, false));
  EXPECT_EQ(boxes(), QStringList{"Operation failed: Device is already configured."});
  EXPECT_EQ(sent(), (QList<QByteArray>{".", searchRead(kTypePhoto, 12, 0, "$11:$22:$33"), ".",
                                       searchRead(kTypePhoto, 12, kCfgChannel, cfgText), ".",
                                       searchRead(kTypePhoto, 12, 6, cfgText), ".",
                                       searchRead(kTypePhoto, 12, 7, cfgText)}));
  EXPECT_EQ(download(deviceId(12)), 0);
}

TEST_F(UploadDevice, DeviceThatAnswersNowhereIsStillSentItsImage) {
  layOut({{kTypePhoto, 12, 1}});
  addNode(kTypePhoto, 12);
  dongle.withNetwork([](sim::SimNetwork& net) { net.device(12)->silent = true; });
  EXPECT_FALSE(uploadDevice(1, false));
  const QList<QByteArray> lines = sent();
  // Link identity, the channel and its one backup: three searches; then
  // three attempts of the image, each with its two wake-ups.
  EXPECT_EQ(lines.count("."), 3 + 3 * 2);
  int image[44];
  // After the fruitless searches the image goes to the link identity, channel 0, not to the last
  // channel tried.
  EXPECT_TRUE(lines.contains(imageLine(kTypePhoto, 12, 1, 0, "$11:$22:$33", image)));
  ASSERT_EQ(boxes().size(), 1);
  EXPECT_TRUE(boxes().first().startsWith("Operation failed: "));
  EXPECT_EQ(download(deviceId(12)), 0);
}

TEST_F(UploadDevice, ModuleKindIsCorrected) {
  layOut({{kTypeIoSupervised, 30, 1}});
  addNode(kTypeIoSupervised, 30);
  // Register 2 of bank C holds the module's kind. This type needs 228, so 227 makes the upload
  // write the register and read it again before it goes on to the image.
  dongle.withNetwork([](sim::SimNetwork& net) { net.device(30)->banks[2][2] = 227; });
  EXPECT_TRUE(uploadDevice(1, false));
  EXPECT_EQ(node(30).banks[2][2], 228);
  const int value = 228;
  const QByteArray write =
      line(BuildBankWriteRequest('C', 2, 30, 1, 0, 0, "$11:$22:$33", 1, &value));
  EXPECT_EQ(sent().count(write), 1);
  const QByteArray kindRead =
      line(BuildBankReadRequests('C', 30, 1, 0, 0, "$11:$22:$33").at(0));
  EXPECT_EQ(sent().count(kindRead), 2);  // read, written, read again
  EXPECT_EQ(boxes(), QStringList{kPowerCycle});

  // A module that keeps its wrong kind gets no image.
  ui().clear();
  dongle.clearLog();
  dongle.withNetwork([](sim::SimNetwork& net) { net.device(30)->banks[2][2] = 227; });
  // The scripted answer stands in for the module, so its register keeps 227. The upload must
  // believe the second read rather than the acknowledgement.
  dongle.scriptReply(write, "[OK]\r\n");  // acknowledged, not applied
  EXPECT_FALSE(uploadDevice(1, false));
  EXPECT_EQ(boxes(), QStringList{"Operation failed: Data not written correctly."});
  EXPECT_EQ(sent().count(kindRead), 2);
  int image[44];
  EXPECT_FALSE(sent().contains(imageLine(kTypeIoSupervised, 30, 1, 0, "$11:$22:$33", image)));
}

TEST_F(UploadDevice, ReadBackComparesTheImageBytesOnly) {
  layOut({{kTypeMcp, 4, 1}});
  addNode(kTypeMcp, 4);
  // Register 50 belongs to the fill, 44 to 65. It differs on each read, and the upload still
  // passes because the comparison stops at register 43.
  upload.differOnBankRead(4, 'B', 50, -1);
  EXPECT_TRUE(uploadDevice(1, false));

  ui().clear();
  dongle.clearLog();
  gProjectDb->execSql("UPDATE devices SET download = 0");
  // The search's read, then two read-backs differ; the third passes.
  upload.differOnBankRead(4, 'B', 43, 3);
  EXPECT_TRUE(uploadDevice(1, false));
  int image[44];
  EXPECT_EQ(sent().count(imageLine(kTypeMcp, 4, 1, 0, "$11:$22:$33", image)), 3);

  ui().clear();
  dongle.clearLog();
  // The success before this left the mark at 1. Without the reset the last check could not tell a
  // failed upload from that earlier one.
  gProjectDb->execSql("UPDATE devices SET download = 0");
  upload.differOnBankRead(4, 'B', 43, -1);
  EXPECT_FALSE(uploadDevice(1, false));
  EXPECT_EQ(boxes(), QStringList{"Operation failed: Data not written correctly."});
  EXPECT_EQ(sent().count(imageLine(kTypeMcp, 4, 1, 0, "$11:$22:$33", image)), 3);
  EXPECT_EQ(download(deviceId(4)), 0);
}

TEST_F(UploadDevice, DeviceWithoutSavedRowGetsNothing) {
  layOut({{kTypeMcp, 4, 0}});
  addNode(kTypeMcp, 4);
  // The saved row is checked before the search, so not even a wake-up goes out.
  EXPECT_FALSE(uploadDevice(1, false));
  EXPECT_EQ(boxes(), QStringList{"Operation failed: The configuration is not locked."});
  EXPECT_TRUE(sent().isEmpty());
}

TEST_F(UploadDevice, StopDuringTheSearchEndsTheUpload) {
  layOut({{kTypePhoto, 12, 1}});
  addNode(kTypePhoto, 12);
  dongle.withNetwork([](sim::SimNetwork& net) { net.device(12)->silent = true; });
  const QByteArray firstSearch = searchRead(kTypePhoto, 12, 0, "$11:$22:$33");
  // The dongle takes its time over the search (as a radio search does) and
  // program time is stepped, so Stop comes 2 ms after the search went out,
  // while it runs, however loaded the machine and however soon the program
  // reads an answer.
  dongle.setReplyDelayMs(300);
  ProgramTimer stop;
  stop.setInterval(2);
  // The timer polls until the search has been sent, and stops itself before the click so that Stop
  // is pressed once.
  QObject::connect(&stop, &ProgramTimer::timeout, [&] {
    if (!dongle.commandTexts().contains(firstSearch)) return;
    stop.stop();
    w().btnStopPreComm->click();
  });
  stop.start();
  w().UploadConfiguration(1, false, false, false, 0, 0x11, 0x22, 0x33);
  EXPECT_EQ(boxes(), QStringList{"Operation failed: Operation interrupted by user"});
  // No further identity was tried and no image sent.
  EXPECT_FALSE(sent().contains(searchRead(kTypePhoto, 12, kCfgChannel, cfgText)));
  int image[44];
  EXPECT_FALSE(sent().contains(imageLine(kTypePhoto, 12, 1, 0, "$11:$22:$33", image)));
  EXPECT_EQ(download(deviceId(12)), 0);
  // The busy flag must be released after an interruption too.
  EXPECT_FALSE(gBusy);
}
