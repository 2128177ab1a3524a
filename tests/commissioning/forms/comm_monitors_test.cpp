// The two sensing monitors over lines put into the capture ring, tick by
// tick: silence limits, slot marks, download flags, progress, the warning
// about a device the gateway keeps failing to configure, and the ends.
#include "PreCommWindow.h"

#include "commissioning/CommissioningRuns.h"
#include "commissioning/CommissioningGlobals.h"
#include "dongle/CaptureRing.h"
#include "platform/ProgramTimer.h"

namespace {

class CommMonitors : public PreCommWindow {
 protected:
  void SetUp() override {
    PreCommWindow::SetUp();
    if (HasFatalFailure()) return;
    serve({sim::SimSniffer::Listening{}});  // sensing that hears nothing
    gProjectDb->execSql("UPDATE devices SET download = 0");
  }
  // Pre-commissioning sensing as the run starts it; the timer ticks only
  // when the test calls its handler.
  void startPreComm() {
    w().EnableCommissioningControls(false);
    ASSERT_TRUE(w().StartPreCommSensing(0x11, 0x22, 0x33, 0));
    w().tmrCapturePreCommSniffing->start(1000000);
    ASSERT_TRUE(Clock::waitFor(60000, [] { return gRingState != 0; }));  // see startComm
    gPreCommIdleTicks = 0;  // ticks the timer ran on its own before do not count
    dongle.clearLog();
  }
  void startComm() {
    ASSERT_TRUE(w().RunCommissioning(network.sync[0], network.sync[1], network.sync[2], 5,
                                     false, 1));
    w().tmrCaptureCommSniffing->start(1000000);
    // The sensing answer's marker may reach the pump after the start returned
    // (a loaded machine); it empties the ring, so lines are pushed after it.
    ASSERT_TRUE(Clock::waitFor(60000, [] { return gRingState != 0; }));
    gCommIdleTicks = 0;  // the start's progress display let the timer tick on its own
    dongle.clearLog();
  }
  static void push(const QByteArray& line) {
    gCaptureRing[gRingWrite] = line;
    gRingWrite = (gRingWrite + 1) % kCaptureRingSize;
  }
  void preTicks(int n) {
    for (int i = 0; i < n; ++i) w().tmrCapturePreCommSniffingTimer();
  }
  void commTicks(int n) {
    for (int i = 0; i < n; ++i) w().tmrCaptureCommSniffingTimer();
  }
  int download(int address) const {
    return int(scalar("SELECT download FROM devices WHERE loop_add = ? AND type <> 0", {address}));
  }
};

}  // namespace

TEST_F(CommMonitors, PreCommissioningEndsAfterItsSilenceEvenWithLinesWaiting) {
  startPreComm();
  EXPECT_TRUE(gPreCommissioned[0]);  // the gateway from the start
  push("not a frame line");
  preTicks(300);
  EXPECT_TRUE(w().tmrCapturePreCommSniffing->isActive());
  push(sim::slotConfiguredLine(1));
  preTicks(1);
  EXPECT_FALSE(w().tmrCapturePreCommSniffing->isActive());
  EXPECT_FALSE(gPreCommissioned[1]);  // the waiting line was not read
  QString gap;
  EXPECT_TRUE(inOrder(logLines(),
                      {"", "WARNING: pre-commissioning sensing incomplete!", "",
                       "Pre-commissioning executed!", "", "Start gateway commissioning sensing..."},
                      &gap))
      << gap.toStdString();
  EXPECT_FALSE(logLines().join('\n').contains("has been configured"));
  EXPECT_TRUE(w().tmrCaptureCommSniffing->isActive());
  EXPECT_TRUE(gCommSensing);
  w().StopCommissioning();
}

TEST_F(CommMonitors, SlotsProgressFlagsAndTheEnd) {
  startPreComm();
  push(sim::slotConfiguredLine(5));  // slots 4 and 5 belong to no device
  preTicks(1);
  EXPECT_EQ(QList<bool>({gPreCommissioned[1], gPreCommissioned[2], gPreCommissioned[3]}),
            QList<bool>({true, true, true}));
  EXPECT_FALSE(gPreCommissioned[4]);
  EXPECT_EQ(w().pbOperation->value(), 66);
  EXPECT_EQ(QList<int>({download(11), download(12), download(5)}), QList<int>({1, 1, 1}));
  push(sim::slotConfiguredLine(3));
  preTicks(1);
  EXPECT_EQ(w().pbOperation->value(), 64);
  EXPECT_EQ(logLines().last(), "Slot 03 (device #4 Address: 5) has been configured.");

  push(sim::preCommDoneLine());
  push(sim::slotConfiguredLine(1));  // after the end: not read
  preTicks(1);
  EXPECT_FALSE(w().tmrCapturePreCommSniffing->isActive());
  QString gap;
  EXPECT_TRUE(inOrder(logLines(),
                      {"Pre-commissioning executed.", "All devices pre-commissioned!",
                       "Pre-commissioning executed!"},
                      &gap))
      << gap.toStdString();
  EXPECT_TRUE(w().tmrCaptureCommSniffing->isActive());
  w().StopCommissioning();
}

TEST_F(CommMonitors, OneWarningForADeviceTheGatewayKeepsFailing) {
  startPreComm();
  const sim::SimCommNode mcp{2, 12, true, 0, false};
  for (int k = 0; k < 19; ++k) push(sim::configuringLine(mcp));
  preTicks(1);
  EXPECT_TRUE(ui().texts().isEmpty());
  EXPECT_EQ(gPreCommProblemCount[2], 19);
  // The 20th report; what the ring holds behind it is read after the box.
  push(sim::configuringLine(mcp));
  push(sim::slotConfiguredLine(1));
  preTicks(1);
  EXPECT_EQ(ui().texts(), QStringList{DeviceProblemText(2)});
  EXPECT_TRUE(gPreCommissioned[1]);
  EXPECT_EQ(gPreCommProblemCount[2], kProblemBoxShown);
  for (int k = 0; k < 5; ++k) push(sim::configuringLine(mcp));
  preTicks(1);
  EXPECT_EQ(ui().texts().size(), 1);  // later reports reach only the log
  EXPECT_EQ(logLines().count("Gateway is trying to configure slot 02 (device #3 Address: 12) ..."),
            25);
  w().StopPreCommSensing(false);
}

TEST_F(CommMonitors, CommissioningMarksTimesOutAndCompletes) {
  startComm();
  EXPECT_TRUE(gCommissioned[0]);
  commTicks(1);
  EXPECT_EQ(w().pbOperation->value(), 25);  // the gateway: 100 / 4
  push(sim::dataLine(2));
  push(sim::dataLine(9));  // a slot of no design device
  commTicks(1);
  EXPECT_EQ(QList<bool>({gCommissioned[1], gCommissioned[2], gCommissioned[3]}),
            QList<bool>({true, true, true}));  // 9 marks 1..3, the rest has no device
  commTicks(1);
  EXPECT_EQ(w().pbOperation->value(), 100);

  commTicks(1199);
  EXPECT_TRUE(w().tmrCaptureCommSniffing->isActive());
  setTag(w().btnVDS, 3);
  commTicks(1);  // the 1201st silent tick
  EXPECT_FALSE(w().tmrCaptureCommSniffing->isActive());
  EXPECT_EQ(logLines().last(), "Operation failed with a timeout!");
  EXPECT_EQ(ui().texts().last(), "Operation failed with a timeout!");
  EXPECT_EQ(tagOf(w().btnVDS), 2);
  EXPECT_FALSE(gBusy);
  EXPECT_TRUE(dongle.commandTexts().contains("NET-LEAVE"));

  startComm();
  ui().clear();
  setTag(w().btnVDS, 3);
  push(sim::commDoneLine());
  commTicks(1);
  EXPECT_EQ(logLines().mid(logLines().size() - 2),
            (QStringList{"Commissioning executed.", "All devices commissioned!"}));
  EXPECT_EQ(ui().texts(),
            QStringList{"All devices commissioned!\r\n\r\nThe mesh will be ready when gateway RF "
                        "LED is blinking only blue.\r\n\r\nWarning: to perform a diagnostic, wait "
                        "15 minutes to have valid links quality data."});
  EXPECT_EQ(tagOf(w().btnVDS), 1);
  EXPECT_FALSE(gBusy);
  EXPECT_FALSE(w().btnStopPreComm->isEnabled());
}
