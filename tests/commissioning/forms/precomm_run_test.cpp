// The pre-commissioning run from the COMMISSIONING page through the
// simulated gateway: the command sequence, the log, the marks, the download
// flags, the ends of each step and the hand-over state the VdS tool reads.
#include "PreCommWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QTimer>

#include "commissioning/forms/dlgGtwPreCommU.h"
#include "commissioning/forms/dlgGtwPrecWizardU.h"
#include "platform/ProgramTimer.h"
#include "design/frmHelperDeviceStatus.h"

namespace {

class PreCommRun : public PreCommWindow {
 protected:
  // The VdS tool's call: Tag 3 or 4, the manual button as sender.
  void startAsVdsTool(int tag) {
    setTag(w().btnVDS, tag);
    w().btnPreCommManual->click();
  }
  // Sums the flags of the rows whose type is not 0, so three nodes waiting for their download give
  // 3 and none gives 0.
  int nodeDownloads() const {
    return int(scalar("SELECT SUM(download) FROM devices WHERE type <> 0"));
  }
};

}  // namespace

TEST_F(PreCommRun, WholeRunAtUserLevelZero) {
  cfgUSRLVL = 0;
  serveWholeRun();
  int asked = 0;
  // Counts its calls and confirms if asked, so an unwanted question would let the run go on and be
  // caught by the count.
  w().nodeSettingsChoice = [&](int&, int&, int&, int&) { return ++asked > 0; };
  startAsVdsTool(3);
  ASSERT_TRUE(waitForRunEnd());
  EXPECT_EQ(asked, 0);  // no dialog at user level 0
  EXPECT_EQ(tagOf(w().btnVDS), 1);

  const QList<QByteArray> texts = sent();
  const QByteArray restart = "NODE-WCFG-RESTART 11 22 33 00 01 01 08";
  const qsizetype at = texts.indexOf(restart);
  // A missing command gives -1, which fails here as well as 0 does, so the look at the entry
  // before it stays within the list.
  ASSERT_GT(at, 0);
  EXPECT_NE(texts.at(at - 1), ".");  // no wake-up before the restart
  QByteArray missing;
  // Checks order, not completeness: other commands may lie between the expected ones, and the
  // first one not found is returned for the message. The search begins at the restart, so the
  // upload before it plays no part.
  EXPECT_TRUE(inOrder(texts.mid(at),
                      {restart, ".", ".", "KEY-SYNC 11 22 33",
                       startRequest(2, 0, "$11:$22:$33"), ".", ".", "NET-SENSING 00 11 22 33",
                       ".", ".", ".", ".", networkSensing(), ".", ".", "NET-LEAVE"},
                      &missing))
      << missing.constData();
  EXPECT_TRUE(texts.mid(at).contains(QByteArray("NET-JOIN 02 ") + Hex2(network.sync[0]) + ' ' +
                                     Hex2(network.sync[1]) + ' ' + Hex2(network.sync[2]) +
                                     " 05 06 FF FF FF FF 3E 02"));
  // One listening for the pre-commissioning and one for the commissioning that follows it.
  EXPECT_EQ(sniffer.starts(), 2);

  QString gap;
  EXPECT_TRUE(inOrder(logLines(),
                      {"Starting gateway pre-commissioning...", "", "Devices list:",
                       "#N Address Slot Type", "", "Mark devices as not configured...",
                       "Writing network information on gateway...", "Configuration uploaded!",
                       "Restarting gateway...", "Set gateway time...",
                       "Starting pre-commissioning...",
                       "Starting gateway pre-commissioning sensing...",
                       "Slot 01 (device #2 Address: 11) has been configured.",
                       "Slot 03 (device #4 Address: 5) has been configured.",
                       "Pre-commissioning executed.", "All devices pre-commissioned!",
                       "Pre-commissioning executed!", "", "Start gateway commissioning sensing...",
                       "Checking network...", "Commissioning executed.",
                       "All devices commissioned!"},
                      &gap))
      << gap.toStdString() << "\n" << logLines().join('\n').toStdString();
  EXPECT_EQ(logLines().mid(2, 6).size(), 6);
  // The table's first row stands at index 4 of the log: the start line, an empty line, the title
  // and the column heads come before it.
  EXPECT_EQ(logLines().at(4), " 1 001     00   " + DeviceTypeShortName(kTypeGateway));

  // The run leaves the three nodes marked for download, while the marks below cover all four
  // devices, the gateway included.
  EXPECT_EQ(nodeDownloads(), 3);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(gPreCommissioned[i]) << i;
    EXPECT_TRUE(gCommissioned[i]) << i;
  }
  EXPECT_TRUE(gCommSensing);
  EXPECT_FALSE(gPreCommSensing);
  ASSERT_FALSE(ui().texts().isEmpty());
  EXPECT_TRUE(ui().texts().last().startsWith("All devices commissioned!"));
  EXPECT_EQ(w().pbOperation->value(), 0);  // ended
}

TEST_F(PreCommRun, UserLevelOneAsksForTheNodeSettings) {
  cfgUSRLVL = 1;
  QList<int> offered;
  w().nodeSettingsChoice = [&](int& ch, int& s1, int& s2, int& s3) {
    offered = {ch, s1, s2, s3};
    return false;  // CANCEL
  };
  // A text of the test's own, so that finding it unchanged shows that CANCEL comes before the log
  // is cleared.
  w().memCfgCommLog->setPlainText("before");
  startAsVdsTool(3);
  EXPECT_EQ(offered, QList<int>({5, network.sync[0], network.sync[1], network.sync[2]}));
  EXPECT_EQ(tagOf(w().btnVDS), 2);
  EXPECT_TRUE(wire().isEmpty());
  EXPECT_EQ(w().memCfgCommLog->toPlainText(), "before");
  EXPECT_FALSE(gBusy);

  // Confirmed with a custom identity: the gateway reaches the nodes there.
  w().nodeSettingsChoice = [&](int& ch, int& s1, int& s2, int& s3) {
    ch = 7;
    s1 = 0x0A;
    s2 = 0x0B;
    s3 = 0x0C;
    return true;
  };
  serveWholeRun();
  startAsVdsTool(3);
  ASSERT_TRUE(waitForRunEnd());
  EXPECT_EQ(tagOf(w().btnVDS), 1);
  QByteArray missing;
  EXPECT_TRUE(inOrder(sent(),
                      {"NODE-WCFG-RESTART 11 22 33 00 01 01 08", "KEY-SYNC 11 22 33",
                       startRequest(2, 7, "$0A:$0B:$0C"), "NET-SENSING 07 0A 0B 0C",
                       networkSensing()},
                      &missing))
      << missing.constData();
}

// The real node-settings dialog: it opens on the configuration's identity,
// and its CANCEL abandons the run before any radio traffic.
TEST_F(PreCommRun, NodeSettingsDialogOpensOnTheConfigurationsIdentity) {
  cfgUSRLVL = 1;
  w().nodeSettingsChoice = nullptr;
  QList<int> shown;
  bool driven = false;
  // The call that opens the dialog does not return until it is closed, so the work is queued
  // beforehand and carried out by the dialog's own event loop.
  QTimer::singleShot(0, [&] {
    auto* dialog = dynamic_cast<TdlgGtwPreComm*>(QApplication::activeModalWidget());
    ASSERT_TRUE(dialog);
    // Indexes count from 0 and the lists start at 1, so channel 5 sits at index 4.
    shown = {dialog->cboChannel->currentIndex() + 1, dialog->cboSync1->currentIndex() + 1,
             dialog->cboSync2->currentIndex() + 1, dialog->cboSync3->currentIndex() + 1};
    dialog->btnCancel->click();
    // An assertion inside the lambda leaves only the lambda. The flag shows the test that the
    // steps were carried out to the end.
    driven = true;
  });
  startAsVdsTool(3);
  EXPECT_TRUE(driven);
  EXPECT_EQ(shown, QList<int>({5, network.sync[0], network.sync[1], network.sync[2]}));
  EXPECT_EQ(tagOf(w().btnVDS), 2);
  EXPECT_TRUE(wire().isEmpty());
  EXPECT_FALSE(gBusy);
}

// Next on the wizard's last page starts the run, with the nodes on the
// identity of un-commissioned devices.
TEST_F(PreCommRun, WizardsLastPageStartsTheRun) {
  serveWholeRun();
  bool driven = false;
  QTimer::singleShot(0, [&] {
    auto* wizard = dynamic_cast<TdlgGtwPrecWizard*>(QApplication::activeModalWidget());
    ASSERT_TRUE(wizard);
    // Goes straight to the last page; the way there is covered by the wizard's own tests. Next
    // then closes it with a start.
    wizard->Step = 15;
    wizard->btnNext->click();
    driven = true;
  });
  w().btnPreComm->click();
  EXPECT_TRUE(driven);
  ASSERT_TRUE(waitForRunEnd());
  QByteArray missing;
  EXPECT_TRUE(inOrder(sent(),
                      {"NODE-WCFG-RESTART 11 22 33 00 01 01 08", "KEY-SYNC 11 22 33",
                       startRequest(2, 0, "$11:$22:$33"), "NET-SENSING 00 11 22 33"},
                      &missing))
      << missing.constData();
  EXPECT_TRUE(logLines().contains("Starting gateway pre-commissioning..."));
}

TEST_F(PreCommRun, ShortRunEndsAsDoneAfterTheRestart) {
  // Only the commissioning is given to the sniffer, as the short run never listens for a
  // pre-commissioning. It is still reported as executed and goes on to commissioning sensing,
  // without setting the clock or sending the start request.
  serve({sim::commissioningListening(nodes(), 3)});
  startAsVdsTool(4);
  ASSERT_TRUE(waitForRunEnd());
  EXPECT_EQ(tagOf(w().btnVDS), 1);
  const QStringList lines = logLines();
  const qsizetype at = lines.indexOf("Restarting gateway...");
  ASSERT_GE(at, 0);
  EXPECT_EQ(lines.mid(at, 5),
            (QStringList{"Restarting gateway...", "Skipped by user!", "Pre-commissioning executed!",
                         "", "Start gateway commissioning sensing..."}));
  EXPECT_FALSE(sent().contains("KEY-SYNC 11 22 33"));
  EXPECT_FALSE(lines.contains("Set gateway time..."));
  EXPECT_EQ(sniffer.starts(), 1);  // commissioning sensing only
}

TEST_F(PreCommRun, EveryStepCanFailTheRun) {
  // One row for each step, in the order of the run. The step's own line must be in the log and the
  // next step's must not, which places the failure exactly. For the restart, that is "Restarting
  // gateway..." without "Set gateway time...".
  struct Case {
    const char* name;
    std::function<void()> fault;
    const char* reached;     // the step's line
    const char* notReached;  // the next step's line
  };
  const Case cases[] = {
      {"upload", [this] { upload.refuseMemoryWrite(0x0000, -1); },
       "Writing network information on gateway...", "Restarting gateway..."},
      {"restart", [this] { dongle.scriptReply("NODE-WCFG-RESTART", sim::SimDongle::error("NO ANSWER")); },
       "Restarting gateway...", "Set gateway time..."},
      {"clock",
       [this] { dongle.withNetwork([](sim::SimNetwork& n) { n.device(kGateway)->clockLateSeconds = 100; }); },
       "Set gateway time...", "Starting pre-commissioning..."},
      {"start request", [this] { dongle.scriptReply("KEY-SYNC", sim::SimDongle::error("BUSY")); },
       "Starting pre-commissioning...", "Starting gateway pre-commissioning sensing..."},
      {"sensing", [this] { serve({sim::SimSniffer::Listening{{}, 2, 0, "BUSY"}}); },
       "Starting gateway pre-commissioning sensing...", "Pre-commissioning executed!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    upload.clearFaults();
    serveWholeRun();
    dongle.withNetwork([](sim::SimNetwork& n) { n.device(kGateway)->clockLateSeconds = 0; });
    // The fault is set after the good answers and resets above. Set earlier, the clock's 100
    // seconds would be put back to 0 and that case would not fail.
    c.fault();
    // Puts every flag up first, so that the 0 expected afterwards shows that a failed run takes
    // them down.
    gProjectDb->execSql("UPDATE devices SET download = 1");
    ui().clear();
    startAsVdsTool(3);
    ASSERT_TRUE(waitForRunEnd());
    EXPECT_EQ(tagOf(w().btnVDS), 2);
    EXPECT_EQ(ui().texts().last(), "Pre-commissioning failed. Please see log on the left for details.");
    EXPECT_EQ(nodeDownloads(), 0);
    EXPECT_TRUE(w().btnPreCommManual->isEnabled());
    const QStringList lines = logLines();
    EXPECT_TRUE(lines.contains(c.reached));
    EXPECT_FALSE(lines.contains(c.notReached));
    EXPECT_TRUE(lines.last() == "Operation failed!" || lines.last().startsWith("Operation failed:"))
        << lines.join('\n').toStdString();
    if (QByteArray(c.name) == "clock") {
      // A clock that stays wrong is set three times before the run gives up.
      EXPECT_EQ(lines.count("Set gateway time..."), 3);
    }
    // A capture timer left running would go on working on a run that has already been reported as
    // failed.
    EXPECT_FALSE(w().tmrCapturePreCommSniffing->isActive());
  }
}

TEST_F(PreCommRun, RefusalsBeforeTheRunTellTheVdsTool) {
  // A row whose cells are not numbers: before any radio traffic.
  w().sgCfgs->setCell(3, w().sgCfgs->row(), "x1");
  startAsVdsTool(3);
  EXPECT_EQ(tagOf(w().btnVDS), 2);
  EXPECT_EQ(ui().texts(),
            QStringList{"The selected configuration has no valid channel, sync word or id!"});
  EXPECT_TRUE(wire().isEmpty());
  openCommissioningPage();

  ui().clear();
  const int com = gComPort;
  gComPort = -1;
  startAsVdsTool(4);
  EXPECT_EQ(tagOf(w().btnVDS), 2);
  EXPECT_EQ(ui().texts(), QStringList{"Dongle is not connected"});
  gComPort = com;

  // The wizard closed: nothing changes, the idle Tag stays.
  ui().clear();
  // Closing the wizard is not a failed run: the Tag has to stay 0, whereas both refusals above
  // turn it to 2.
  setTag(w().btnVDS, 0);
  bool closed = false;
  QTimer::singleShot(0, [&] {
    auto* wizard = dynamic_cast<TdlgGtwPrecWizard*>(QApplication::activeModalWidget());
    ASSERT_TRUE(wizard);
    wizard->btnOk->click();  // CLOSE
    closed = true;
  });
  w().btnPreComm->click();
  EXPECT_TRUE(closed);
  EXPECT_EQ(tagOf(w().btnVDS), 0);
  EXPECT_TRUE(wire().isEmpty());
  EXPECT_FALSE(gBusy);
}

TEST_F(PreCommRun, MapMarksTheDevicesWhileTheyArePreCommissioned) {
  // A slow gateway: the map shows the first devices marked, the others not yet.
  QList<sim::SimCommNode> slow = nodes();
  slow[1].failures = 3;
  serve({sim::preCommissioningListening(slow, 150), sim::commissioningListening(nodes(), 3)});
  const int spots[4][2] = {{300, 120}, {120, 320}, {420, 360}, {700, 280}};
  for (int i = 0; i < 4; ++i)
    gProjectDb->execSql("UPDATE devices SET x = ?, y = ? WHERE id = ?",
                        {spots[i][0], spots[i][1], gDevId[i]});
  // The page is opened again after the positions were written to the database, so that it loads
  // them.
  openCommissioningPage();
  w().resize(1280, 800);
  startAsVdsTool(3);
  // Waits for a moment in the middle of the run: device 1 is marked and sensing is still on. With
  // device 3 not yet marked at that point, the marks are shown to come one by one and not all at
  // the end.
  ASSERT_TRUE(Clock::waitFor(400000, [] { return gPreCommissioned[1] && gPreCommSensing; }));
  EXPECT_FALSE(gPreCommissioned[3]);
  EXPECT_TRUE(gBusy);
  EXPECT_TRUE(w().btnStopPreComm->isVisible());
  EXPECT_FALSE(w().btnPreCommManual->isEnabled());
  const QByteArray shots = qgetenv("QV_SHOT_DIR");
  if (!shots.isEmpty()) {
    QApplication::processEvents();
    w().grab().save(QString::fromLocal8Bit(shots) + "/commissioning-run.png");
  }
  ASSERT_TRUE(waitForRunEnd());
  EXPECT_EQ(tagOf(w().btnVDS), 1);
}

TEST_F(PreCommRun, StopWhileTheGatewayRestartRuns) {
  serveWholeRun();
  dongle.scriptReply("NODE-WCFG-RESTART", "");  // the gateway does not answer
  ProgramTimer poll;
  // The run is busy inside the click that starts it, so STOP has to come from a timer. It waits
  // until the restart command is in the log, which puts the press within that step, and stops
  // itself first so that STOP is pressed once.
  QObject::connect(&poll, &ProgramTimer::timeout, &w(), [&] {
    if (!sent().contains("NODE-WCFG-RESTART 11 22 33 00 01 01 08")) return;
    poll.stop();
    w().btnStopPreComm->click();
  });
  poll.start(20);
  startAsVdsTool(3);
  ASSERT_TRUE(waitForRunEnd());
  EXPECT_EQ(tagOf(w().btnVDS), 2);
  ASSERT_FALSE(ui().texts().isEmpty());
  EXPECT_EQ(ui().texts().last(), "Pre-commissioning failed. Please see log on the left for details.");
  EXPECT_TRUE(logLines().contains("Operation interrupted by user."));
  EXPECT_EQ(logLines().last(), "Operation failed!");
  // An interrupted restart ends the whole run: no start request follows and the sniffer is never
  // started.
  EXPECT_FALSE(sent().contains("KEY-SYNC 11 22 33"));
  EXPECT_EQ(sniffer.starts(), 0);
}
