// The commissioning run from the map's device dialog and after
// pre-commissioning: command and sensing mode, the gateway clock, the
// network join of newer dongles, the sensing identity and Stop.
#include "PreCommWindow.h"
#include "platform/ProgramTimer.h"

namespace {

// Each run starts with the simulated sniffer hearing nothing, so no captured line can end it; the
// tests stop it themselves or make it fail before sensing.
class CommissioningRun : public PreCommWindow {
 protected:
  void SetUp() override {
    PreCommWindow::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be checked
    // again here before the dongle is used.
    if (HasFatalFailure()) return;
    serve({sim::SimSniffer::Listening{}});
  }
  // The join carries the simulated network's own sync word, not the one a test passes to
  // RunCommissioning.
  QByteArray join() const {
    return QByteArray("NET-JOIN 02 ") + Hex2(network.sync[0]) + ' ' + Hex2(network.sync[1]) + ' ' +
           Hex2(network.sync[2]) + " 05 06 FF FF FF FF 3E 02";
  }
  QByteArray cfgSyncText() const {
    return SyncWordText(network.sync[0], network.sync[1], network.sync[2]);
  }
};

}  // namespace

// Two sync words are in play: the key line repeats the 11 22 33 passed in, while the start request
// and the join carry the network's.
TEST_F(CommissioningRun, CommandModeSetsTheClockAndStartsTheGateway) {
  cfgSGTWTIMS = 0;
  ASSERT_TRUE(w().RunCommissioning(0x11, 0x22, 0x33, 0, true, cfgCOMMSP));
  EXPECT_TRUE(gGatewayCommissioning);
  EXPECT_TRUE(w().tmrCaptureCommSniffing->isActive());
  EXPECT_TRUE(gBusy);
  QByteArray missing;
  EXPECT_TRUE(inOrder(sent(),
                      {".", ".", "KEY-SYNC 11 22 33", startRequest(1, 5, cfgSyncText()), join(),
                       networkSensing()},
                      &missing))
      << missing.constData();
  QString gap;
  EXPECT_TRUE(inOrder(logLines(),
                      {"Set gateway time...", "Checking network...",
                       "Start gateway commissioning sensing...", "", "Devices list:"},
                      &gap))
      << gap.toStdString() << logLines().join('\n').toStdString();
  EXPECT_TRUE(w().StopCommissioning());
  // NET-LEAVE must come after the sensing has been stopped, with one more wake-up character than a
  // dongle that never joined gets.
  EXPECT_TRUE(inOrder(sent(), {networkSensing(), ".", ".", ".", "NET-LEAVE"}, &missing));
  EXPECT_FALSE(gBusy);
  EXPECT_TRUE(gGatewayCommissioning);  // the stop leaves it
}

TEST_F(CommissioningRun, ClockSkippedBySettingAndInSensingMode) {
  cfgSGTWTIMS = 1;
  ASSERT_TRUE(w().RunCommissioning(0x11, 0x22, 0x33, 0, true, 1));
  EXPECT_FALSE(logLines().contains("Set gateway time..."));
  // The first four lines are compared exactly, so a clock request slipping in before the key would
  // fail here.
  EXPECT_EQ(sent().mid(0, 4), (QList<QByteArray>{".", ".", "KEY-SYNC 11 22 33",
                                                 startRequest(1, 5, cfgSyncText())}));
  w().StopCommissioning();

  // Sensing mode on other settings: no key, no start, no clock; the
  // configuration's identity for the sensing.
  cfgSGTWTIMS = 0;
  // The previous stop left the flag set; clearing it lets the check below show that sensing mode
  // sets it too.
  gGatewayCommissioning = false;
  dongle.clearLog();
  w().memCfgCommLog->clear();
  // Sync word 1 2 3 and channel 9 must not reach the wire: the join expected below still has the
  // network's values.
  ASSERT_TRUE(w().RunCommissioning(1, 2, 3, 9, false, 1));
  EXPECT_TRUE(gGatewayCommissioning);
  EXPECT_EQ(sent().mid(0, 4), (QList<QByteArray>{".", ".", join(), networkSensing()}));
  EXPECT_FALSE(logLines().contains("Devices list:"));
  w().StopCommissioning();
}

TEST_F(CommissioningRun, OlderDongleNeitherJoinsNorLeaves) {
  const struct {
    int usbsc;
    int version;
  } cases[] = {{0, 1006}, {1, 1004}};
  for (const auto& c : cases) {
    cfgUSBSC = c.usbsc;
    gDongleFwVersion = c.version;
    dongle.clearLog();
    w().memCfgCommLog->clear();
    ASSERT_TRUE(w().RunCommissioning(0x11, 0x22, 0x33, 0, false, 1));
    w().StopCommissioning();
    // The whole wire is compared, so a stray NET-JOIN or NET-LEAVE fails either pair of settings.
    EXPECT_EQ(sent(), (QList<QByteArray>{".", ".", networkSensing(), ".", "."}));
    EXPECT_FALSE(logLines().contains("Checking network..."));
  }
}

TEST_F(CommissioningRun, ClockFailingThreeTimes) {
  // A clock 100 seconds late makes each attempt fail, and the run gives up after the third.
  dongle.withNetwork([](sim::SimNetwork& n) { n.device(kGateway)->clockLateSeconds = 100; });
  setTag(w().btnVDS, 3);
  EXPECT_FALSE(w().RunCommissioning(0x11, 0x22, 0x33, 0, true, 1));
  EXPECT_EQ(logLines().count("Set gateway time..."), 3);
  EXPECT_EQ(logLines().last(), "Operation failed: Error setting gateway time!");
  EXPECT_EQ(ui().texts(), QStringList{"Operation failed: Error setting gateway time!"});
  EXPECT_EQ(tagOf(w().btnVDS), 2);
  EXPECT_FALSE(gBusy);
  // The clock comes before the key, so its failure ends the run with the gateway not started.
  EXPECT_FALSE(sent().contains("KEY-SYNC 11 22 33"));
}

TEST_F(CommissioningRun, StopWhileTheJoinRuns) {
  dongle.setNetwork(1, 2, 3, {});  // another network: the join goes on waiting
  // RunCommissioning blocks until it ends, so Stop has to be pressed from a timer that fires while
  // the join is still waiting.
  ProgramTimer::singleShot(300, &w(), [this] {
    ui().answer(mrYes);  // only the sensing
    w().btnStopPreComm->click();
  });
  setTag(w().btnVDS, 3);
  EXPECT_FALSE(w().RunCommissioning(0x11, 0x22, 0x33, 0, false, 1));
  EXPECT_EQ(ui().texts().last(), "Operation failed: Operation interrupted by user.");
  EXPECT_EQ(tagOf(w().btnVDS), 2);
  EXPECT_FALSE(gBusy);
  EXPECT_FALSE(sent().contains(networkSensing()));
  // The dongle is told to leave even though its join never completed.
  EXPECT_EQ(sent().last(), "NET-LEAVE");
}
