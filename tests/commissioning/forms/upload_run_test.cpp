// The upload run of the COMMISSIONING page: one device or all devices of the
// design, through the simulated gateway, up to the hand-over to the writing
// step; its log, progress, summary boxes, Stop and failures.
#include <QProgressBar>
#include <QLabel>

#include <stdexcept>

#include "support/CommissioningWindow.h"
#include "dongle/frmHelperQueries.h"

namespace {

const QString kRule = QStringLiteral("------------------------------------");

// Replaces the window's finishUpload hook, so a run can be followed device by device without a
// real write. A test that does not call recordHandOvers keeps whatever hook the window already
// has.
class UploadRun : public CommissioningWindow {
 protected:
  void SetUp() override {
    CommissioningWindow::SetUp();
    cfgABKGTW = true;  // the backup without a question
  }
  // Hands every upload over to a writing step that records it.
  void recordHandOvers(const std::function<bool(UploadContext&)>& result = {}) {
    // The state is recorded before the callback runs, so a hand-over is listed even when the
    // callback returns false, throws or clicks Stop. Without a callback the device counts as
    // written.
    w().finishUpload = [this, result](UploadContext& c) {
      handOvers.append(c.deviceIndex);
      progress.append(w().pbOperation->value());
      busy.append(gBusy);
      reached.append(QString::fromLatin1(c.reachSyncText));
      return result ? result(c) : true;
    };
  }
  // The four lists grow by one entry per hand-over, so the same position in each describes the
  // same device.
  QList<int> handOvers;
  QList<int> progress;
  QList<bool> busy;
  QStringList reached;
};

}  // namespace

// The refusal has to come before the log is touched: an all-devices run empties the log when it
// starts, yet "before" is still there.
TEST_F(UploadRun, NeedsTheDongle) {
  gComPort = -1;
  w().memCfgCommLog->setPlainText("before");
  w().UploadConfiguration(0, false, false, true, 0, 0x11, 0x22, 0x33);
  EXPECT_EQ(ui().texts(), QStringList{"Dongle is not connected"});
  EXPECT_EQ(w().memCfgCommLog->toPlainText(), "before");
  EXPECT_FALSE(gBusy);
  EXPECT_TRUE(wire().isEmpty());
}

TEST_F(UploadRun, DeviceOfAConfigurationWithoutSyncWord) {
  addDevices({{kTypePhoto, 3}});
  gProjectDb->execSql("UPDATE configurations SET sync2 = 0");
  // The sync word was changed straight in the database, so the page is opened afterwards to work
  // from the changed row.
  openCommissioningPage();
  recordHandOvers();
  w().memCfgCommLog->setPlainText("before");
  w().UploadConfiguration(1, false, true, false, 0, 0x11, 0x22, 0x33);
  // A run for one device appends to the log after an empty line and keeps the older text.
  EXPECT_EQ(logLines(), (QStringList{"before", "", "Sync word not assigned to configuration!"}));
  EXPECT_TRUE(ui().messages().isEmpty());
  EXPECT_TRUE(wire().isEmpty());
  EXPECT_TRUE(handOvers.isEmpty());
  EXPECT_EQ(scalar("SELECT download FROM devices WHERE loop_add = 3"), 1);  // left as it was
  EXPECT_FALSE(gBusy);
}

TEST_F(UploadRun, OneDeviceIsHandedOverWithItsLogHeader) {
  addDevices({{kTypePhoto, 3}, {kTypeMcp, 4}});
  recordHandOvers();
  w().memCfgCommLog->setPlainText("before");
  w().UploadConfiguration(2, true, false, false, 9, 0x01, 0xA2, 0x33);
  // The heading counts from one with the gateway at index 0, so index 2 becomes #3 although that
  // device has loop address 4.
  EXPECT_EQ(logLines(), (QStringList{"before", "", kRule, "Upload configuration to device #3", kRule}));
  EXPECT_EQ(handOvers, QList<int>{2});
  // The busy flag is set during the hand-over and must be down again once the call returns, as
  // checked below.
  EXPECT_EQ(busy, QList<bool>{true});
  EXPECT_EQ(reached, QStringList{"$01:$A2:$33"});
  EXPECT_TRUE(wire().isEmpty());  // a device's checks need no exchange
  EXPECT_TRUE(ui().messages().isEmpty());  // the result box is the writing step's
  EXPECT_FALSE(gBusy);
  EXPECT_EQ(w().pbOperation->value(), 0);
}

TEST_F(UploadRun, AllDevicesInIndexOrderWithProgress) {
  addDevices({{kTypePhoto, 3}, {kTypeMcp, 4}, {kTypePtir, 5}});
  w().memCfgCommLog->setPlainText("an earlier run");
  // With QV_SHOT_DIR set, the page is grabbed while device 2 is handed over.
  const QByteArray shots = qgetenv("QV_SHOT_DIR");
  recordHandOvers([&](UploadContext& c) {
    if (c.deviceIndex == 2 && !shots.isEmpty())
      w().grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/upload_run.png"));
    return true;
  });
  // The bar shows (index + 1) * 100 / 4 at each hand-over, which gives 50, 75 and 100 for devices
  // 1 to 3. The entry of index 0 is left out of the comparison because the gateway's own reads
  // move the bar too.
  w().UploadConfiguration(0, false, false, true, 0, 0x11, 0x22, 0x33);
  EXPECT_EQ(handOvers, (QList<int>{0, 1, 2, 3}));
  // The gateway's reads show their own progress on the same bar.
  EXPECT_EQ(progress.mid(1), (QList<int>{50, 75, 100}));
  // The run shows a single box at its end, not one per device.
  EXPECT_EQ(ui().texts(), QStringList{"Operation successful! Please see log on the left for details."});
  EXPECT_EQ(ui().messages().first().kind, 5);
  const QStringList log = logLines();
  // Unlike the upload of one device, a run over all devices starts with an emptied log.
  EXPECT_FALSE(log.contains("an earlier run"));
  EXPECT_EQ(log.count("Upload configuration to gateway..."), 1);
  EXPECT_TRUE(log.contains("Upload configuration to device #4"));
  EXPECT_FALSE(gBusy);
  EXPECT_TRUE(w().lblProgress->text().isEmpty());
}

TEST_F(UploadRun, CustomSettingsLeaveTheGatewayOut) {
  addDevices({{kTypePhoto, 3}, {kTypeMcp, 4}});
  recordHandOvers();
  w().UploadConfiguration(0, false, false, true, 12, 0x01, 0x02, 0x03);
  EXPECT_EQ(handOvers, (QList<int>{1, 2}));
  // The skipped gateway still counts in the total of three: device 1 gives 2 * 100 / 3 = 66 in
  // whole numbers, device 2 gives 100.
  EXPECT_EQ(progress, (QList<int>{66, 100}));
  EXPECT_EQ(reached, (QStringList{"$01:$02:$03", "$01:$02:$03"}));
  EXPECT_TRUE(wire().isEmpty());
  EXPECT_EQ(ui().texts(), QStringList{"Operation successful! Please see log on the left for details."});
}

TEST_F(UploadRun, DesignOfTheGatewayAlone) {
  recordHandOvers();
  w().UploadConfiguration(0, false, false, true, 0, 0x11, 0x22, 0x33);
  EXPECT_EQ(handOvers, QList<int>{0});
  EXPECT_FALSE(wire().isEmpty());  // the gateway's checks went through the dongle
}

TEST_F(UploadRun, FailedDeviceDoesNotStopTheRun) {
  addDevices({{kTypePhoto, 3}, {kTypeMcp, 4}});
  // Only device 1 reports failure. Device 2 must still be handed over, and the one failure is
  // enough to turn the final box into the failed one.
  recordHandOvers([](UploadContext& c) { return c.deviceIndex != 1; });
  w().UploadConfiguration(0, false, false, true, 0, 0x11, 0x22, 0x33);
  EXPECT_EQ(handOvers, (QList<int>{0, 1, 2}));
  EXPECT_EQ(ui().texts(), QStringList{"Operation failed! Please see log on the left for details."});
  EXPECT_EQ(ui().messages().first().kind, 2);
}

TEST_F(UploadRun, StopBetweenDevicesStartsNoFurtherDevice) {
  addDevices({{kTypePhoto, 3}, {kTypeMcp, 4}, {kTypePtir, 5}});
  recordHandOvers([this](UploadContext& c) {
    if (c.deviceIndex != 1) return true;
    // Emptied right before the click, so that the wire count at the end covers what was sent from
    // the Stop onwards and not the gateway's earlier checks.
    dongle.clearLog();
    w().btnStopPreComm->click();  // while device 1 is written
    return false;
  });
  w().UploadConfiguration(0, false, false, true, 0, 0x11, 0x22, 0x33);
  EXPECT_EQ(handOvers, (QList<int>{0, 1}));
  const QStringList log = logLines();
  EXPECT_EQ(log.mid(log.size() - 3),
            (QStringList{"Operation interrupted by user.", "", "Operation interrupted by user."}));
  // Device 1 also returned false, but the interruption takes precedence over the failure in the
  // final text.
  EXPECT_EQ(ui().texts(),
            QStringList{"Operation interrupted by user! Please see log on the left for details."});
  EXPECT_EQ(wire().size(), 2);  // the Stop's wake-up characters
  EXPECT_FALSE(gBusy);
}

TEST_F(UploadRun, ControlsComeBackAfterAnException) {
  addDevices({{kTypePhoto, 3}});
  // The exception leaves from inside the hand-over, while the run is busy. Its text is shown
  // without the "Operation failed:" prefix, and the flag, buttons and bar must be restored on this
  // path as well.
  recordHandOvers([](UploadContext&) -> bool { throw std::runtime_error("disk full"); });
  w().UploadConfiguration(1, false, false, false, 0, 0x11, 0x22, 0x33);
  EXPECT_EQ(ui().texts(), QStringList{"disk full"});
  EXPECT_FALSE(gBusy);
  EXPECT_TRUE(w().btnPreComm->isEnabled());
  EXPECT_FALSE(w().btnStopPreComm->isVisible());
  EXPECT_EQ(w().pbOperation->value(), 0);
}

TEST_F(UploadRun, ConfiguredMarkStaysClearedWhenTheChecksFail) {
  // Set to 1 first, so that the 0 found afterwards proves the mark was cleared by the run and not
  // put back when the checks failed.
  gProjectDb->execSql("UPDATE devices SET download = 1");
  // Version 20 gets past the minimum version, since the brand code is still read after it, and is
  // then refused by the rule for that brand.
  dongle.withNetwork([](sim::SimNetwork& net) { net.device(1)->version = 20; });
  w().UploadConfiguration(0, false, true, false, 0, 0x11, 0x22, 0x33);
  EXPECT_EQ(scalar("SELECT download FROM devices WHERE id = ?", {gatewayId}), 0);
  EXPECT_EQ(ui().texts(), QStringList{"Operation failed: Version check failed!"});
  EXPECT_EQ(logLines().last(), "Operation failed: Version check failed!");
  // Nothing but the version and the brand code was asked of the gateway.
  EXPECT_EQ(wire().size(), 2);
  EXPECT_FALSE(gBusy);
}

TEST_F(UploadRun, FailuresOfAnAllDevicesRunGoToTheLogOnly) {
  dongle.withNetwork([](sim::SimNetwork& net) { net.device(1)->version = 20; });
  w().UploadConfiguration(0, false, false, true, 0, 0x11, 0x22, 0x33);
  EXPECT_EQ(logLines().last(), "Operation failed: Version check failed!");
  // The box keeps to the general text, whereas the same failure in an upload of the gateway alone
  // names its cause in the box too.
  EXPECT_EQ(ui().texts(), QStringList{"Operation failed! Please see log on the left for details."});
}

TEST_F(UploadRun, AssignedSyncWordReachesTheWritingStepAndTheSitePage) {
  gProjectDb->execSql("UPDATE configurations SET sync1 = 0, sync2 = 0, sync3 = 0");
  openCommissioningPage();
  QByteArray target;
  QList<QByteArray> queued;
  recordHandOvers([&](UploadContext& c) {
    target = c.targetSyncText;
    // The queue is copied during the hand-over, to see it exactly as the writing step receives it.
    for (int i = 0; i < gDongle->commands.count; ++i) queued.append(gDongle->commands.command[i]);
    return true;
  });
  w().UploadConfiguration(0, false, false, false, 0, 0x11, 0x22, 0x33);
  int s[3] = {0, 0, 0};
  // These four numbers are the simulated gateway's serial number, from which the expected sync
  // word is derived.
  MakeSyncWord(12, 3, 200, 7, s[0], s[1], s[2]);
  EXPECT_EQ(target, SyncWordText(s[0], s[1], s[2]));
  EXPECT_EQ(w().sgCfgs->cell(3, w().sgCfgs->row()).toInt(), s[0]);
  EXPECT_EQ(w().edtCfgSync3->text().toInt(nullptr, 16), s[2]);
  EXPECT_FALSE(gProjectModified);
  ASSERT_EQ(queued.size(), 2);
  // The queued frame still goes out on $11:$22:$33, where the gateway can be reached now. The
  // newly assigned word is only the target and does not address this frame.
  EXPECT_TRUE(queued.at(0).contains("SEND 00 00 00 11 22 33 "));
  EXPECT_EQ(queued.at(1), "*50");
}
