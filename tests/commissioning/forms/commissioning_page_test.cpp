// The COMMISSIONING page: its controls while an operation runs, the capture
// state a loaded configuration starts from, and the Stop button in a
// listening phase and inside a dongle exchange.
#include "app/AppGlobals.h"
#include "platform/ProgramTimer.h"
#include "support/CommissioningWindow.h"

namespace {

const char kInterrupted[] = "Operation interrupted by user.";

class CommissioningPage : public CommissioningWindow {
 protected:
  // The controls the page switches off while an operation runs.
  QList<QWidget*> group() const {
    return {w().btnPreComm,  w().btnPreCommManual, w().btnCfgScreenshot, w().btnSaveSite,
            w().btnAbout,    w().btnShortGuidePdf, w().btnDongleInfo,    w().memCfgCommLog,
            w().btnhelp5};
  }
  void expectIdle() {
    for (QWidget* c : group()) EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_FALSE(w().btnStopPreComm->isEnabled());
    EXPECT_FALSE(w().btnStopPreComm->isVisible());
    EXPECT_FALSE(gBusy);
  }
  // A listening phase as the commissioning runs leave it.
  void listen(ProgramTimer* timer) {
    w().EnableCommissioningControls(false);
    timer->start(100000);
  }
};

}  // namespace

TEST_F(CommissioningPage, ControlsFollowTheRunningOperation) {
  ASSERT_EQ(w().pcCfg->activePage(), w().tsCfgCommissioning);
  expectIdle();
  EXPECT_EQ(tagOf(w().btnStopPreComm), 0);

  EXPECT_TRUE(w().EnableCommissioningControls(false));
  EXPECT_TRUE(gBusy);
  for (QWidget* c : group()) EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
  EXPECT_TRUE(w().btnStopPreComm->isEnabled());
  EXPECT_TRUE(w().btnStopPreComm->isVisible());
  EXPECT_FALSE(w().pcMainChanging());  // the tabs stay

  EXPECT_FALSE(w().EnableCommissioningControls(true));
  expectIdle();

  // While a configuration loads the Stop button goes off with the others.
  setTag(w().btnStopPreComm, kStopTagLoading);
  w().EnableCommissioningControls(false);
  EXPECT_FALSE(w().btnStopPreComm->isVisible());
  EXPECT_FALSE(w().btnStopPreComm->isEnabled());
  w().EnableCommissioningControls(true);
  EXPECT_TRUE(w().btnStopPreComm->isVisible());
  setTag(w().btnStopPreComm, 0);
}

// "Clear log" beside the log's title empties the log, also while a listening
// phase runs, and leaves that phase as it was.
TEST_F(CommissioningPage, ClearLogEmptiesTheLogAndLeavesARunAlone) {
  const QPushButton* clear = w().btnPreCommClear;
  EXPECT_TRUE(clear->isVisible());
  EXPECT_TRUE(clear->text().isEmpty());
  EXPECT_FALSE(clear->icon().isNull());
  // On the log's title row, right of its label, above the log.
  EXPECT_LT(clear->mapTo(&w(), QPoint(0, clear->height())).y(),
            w().memCfgCommLog->mapTo(&w(), QPoint(0, 0)).y() + 1);
  EXPECT_GT(clear->mapTo(&w(), QPoint(0, 0)).y(),
            w().btnStopPreComm->mapTo(&w(), QPoint(0, 0)).y());

  w().memCfgCommLog->appendPlainText(QStringLiteral("Starting gateway pre-commissioning..."));
  w().btnPreCommClear->click();
  EXPECT_TRUE(w().memCfgCommLog->toPlainText().isEmpty());

  listen(w().tmrCapturePreCommSniffing);
  w().memCfgCommLog->appendPlainText(QStringLiteral("Pre-commissioning sensing..."));
  EXPECT_TRUE(clear->isEnabled());
  w().btnPreCommClear->click();
  EXPECT_TRUE(w().memCfgCommLog->toPlainText().isEmpty());
  EXPECT_TRUE(w().tmrCapturePreCommSniffing->isActive());
  EXPECT_TRUE(w().btnStopPreComm->isVisible());
  EXPECT_TRUE(gBusy);
  EXPECT_TRUE(ui().texts().isEmpty());
  EXPECT_TRUE(wire().isEmpty());
  w().tmrCapturePreCommSniffing->stop();
  w().EnableCommissioningControls(true);
}

TEST_F(CommissioningPage, LoadingAConfigurationEmptiesTheCaptureState) {
  gCommissioned[2] = gPreCommissioned[1] = true;
  gCommSensing = true;
  gPreCommSensing = false;
  gSlotState[3] = 120;
  gSlotValue[3] = 320002;
  w().EnableCommissioningControls(false);
  openCommissioningPage();
  EXPECT_FALSE(gCommissioned[2]);
  EXPECT_FALSE(gPreCommissioned[1]);
  EXPECT_FALSE(gCommSensing);
  EXPECT_TRUE(gPreCommSensing);
  EXPECT_EQ(gSlotState[3], -2);
  EXPECT_EQ(gSlotValue[3], -1);
  expectIdle();
  EXPECT_EQ(tagOf(w().btnStopPreComm), 0);
}

TEST_F(CommissioningPage, StopWhileListeningAsksFirst) {
  listen(w().tmrCaptureCommSniffing);
  gGatewayCommissioning = true;
  setTag(w().btnVDS, 4);
  ui().answer(mrNo);
  w().btnStopPreComm->click();
  EXPECT_EQ(ui().texts(), QStringList{StopSensingQuestion()});
  EXPECT_TRUE(w().memCfgCommLog->toPlainText().isEmpty());
  EXPECT_TRUE(w().tmrCaptureCommSniffing->isActive());
  EXPECT_TRUE(w().btnStopPreComm->isVisible());
  EXPECT_TRUE(gGatewayCommissioning);
  EXPECT_EQ(tagOf(w().btnVDS), 4);
  EXPECT_TRUE(gBusy);

  ui().clear();
  ui().answer(mrYes);
  w().btnStopPreComm->click();
  EXPECT_EQ(ui().texts(), QStringList{StopSensingQuestion()});
  EXPECT_EQ(logLines(), QStringList{kInterrupted});
  EXPECT_FALSE(w().tmrCaptureCommSniffing->isActive());
  EXPECT_FALSE(gGatewayCommissioning);
  EXPECT_EQ(tagOf(w().btnVDS), 2);
  expectIdle();
}

TEST_F(CommissioningPage, StopDuringPreCommissioningEndsTheRunAsFailed) {
  listen(w().tmrCapturePreCommSniffing);
  ui().answer(mrYes);
  w().btnStopPreComm->click();
  EXPECT_EQ(logLines(), (QStringList{kInterrupted, "Stopping gateway pre-commissioning sensing...",
                                     "Operation stopped.", "Operation failed!"}));
  EXPECT_EQ(ui().texts(), (QStringList{StopSensingQuestion(),
                                       "Pre-commissioning failed. Please see log on the left for "
                                       "details."}));
  EXPECT_FALSE(w().tmrCapturePreCommSniffing->isActive());
  EXPECT_EQ(tagOf(w().btnVDS), 2);
  expectIdle();
}

TEST_F(CommissioningPage, StopOfACommissioningGatewayWithoutCaptureWakesTheDongle) {
  w().EnableCommissioningControls(false);
  gGatewayCommissioning = true;
  ui().answer(mrYes);
  w().btnStopPreComm->click();
  EXPECT_EQ(ui().texts(), QStringList{StopSensingQuestion()});
  const QList<sim::WireLine> lines = wire();
  ASSERT_EQ(lines.size(), 2);
  for (const sim::WireLine& line : lines) {
    EXPECT_EQ(line.text, ".");
    EXPECT_FALSE(line.prefixed);
  }
  EXPECT_TRUE(gUserAbort);  // what ends the operation that runs
  EXPECT_FALSE(gDongle->IsReceivePumpOn());
  EXPECT_FALSE(w().btnStopPreComm->isVisible());
  EXPECT_EQ(tagOf(w().btnVDS), 2);
}

TEST_F(CommissioningPage, StopInsideAnUploadExchangeInterruptsIt) {
  dongle.setReplyDelayMs(300);
  bool pressed = false;
  // Stop is pressed once the gateway was asked for its version.
  ProgramTimer stop;
  stop.setInterval(5);
  QObject::connect(&stop, &ProgramTimer::timeout, [&] {
    if (dongle.commandTexts().isEmpty()) return;
    stop.stop();
    pressed = w().btnStopPreComm->isVisible();
    w().btnStopPreComm->click();
  });
  stop.start();
  w().UploadConfiguration(0, false, false, false, 0, 0x11, 0x22, 0x33);
  EXPECT_TRUE(pressed);
  // No question: nothing listened.
  EXPECT_EQ(ui().texts(), QStringList{"Operation failed: Operation interrupted by user"});
  const QStringList log = logLines();
  ASSERT_GE(log.size(), 3);
  EXPECT_EQ(log.mid(log.size() - 3),
            (QStringList{"Check gateway version...", kInterrupted,
                         "Operation failed: Operation interrupted by user"}));
  // The version request, the Stop's two wake-up characters, then the one the
  // interrupted exchange sends as it ends; no request after it.
  const QList<sim::WireLine> lines = wire();
  ASSERT_GE(lines.size(), 3);
  EXPECT_TRUE(lines.at(0).text.startsWith("SEND 80 "));
  for (int i = 1; i < lines.size(); ++i) {
    EXPECT_EQ(lines.at(i).text, ".");
    EXPECT_FALSE(lines.at(i).prefixed);
  }
  EXPECT_LE(lines.size(), 4);
  EXPECT_EQ(tagOf(w().btnVDS), 2);
  expectIdle();
  EXPECT_FALSE(gDongle->IsReceivePumpOn());
}
