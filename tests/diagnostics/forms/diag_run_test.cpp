// The one-shot diagnostic end to end through the simulated gateway: the
// network state from the answer's tag or by listening, the network table
// checked against the design and the saved mesh, the event log, the gateway
// mark, the stored record, and the outcome of a run from code.
#include "support/DiagWindow.h"

#include "app/forms/ModalRunner.h"
#include "editor/forms/dlgEdit1U.h"
#include "app/frmHelperChannelList.h"
#include "platform/ProgramTimer.h"

namespace {

class DiagRun : public DiagWindow {};

TEST_F(DiagRun, ACompleteDiagnosticIsStoredWithItsRegistersAndTheGatewayMark) {
  start();
  const int id = newestRecord();
  ASSERT_GT(id, 0);
  EXPECT_TRUE(logHas(QStringLiteral("Diagnostic started..."))) << w().memDiagLog->toPlainText().toStdString();
  EXPECT_TRUE(logHas(QStringLiteral("The network is running...")))
      << w().memDiagLog->toPlainText().toStdString() << ui().texts().join('|').toStdString();
  EXPECT_TRUE(logHas(QStringLiteral("Information retrieved from gateway...")));
  EXPECT_FALSE(w().memDiagLog->toPlainText().contains(QStringLiteral("WARNING")))
      << w().memDiagLog->toPlainText().toStdString();
  EXPECT_FALSE(w().memDiagLog->toPlainText().contains(QStringLiteral("Missing")));
  // Joined, asked, marked (read, then written and read back), left.
  EXPECT_EQ(commandsStarting("NET-JOIN"), 1);
  EXPECT_EQ(commandsStarting("NET-LEAVE"), 1);
  EXPECT_EQ(seen().tableRequests, 1);
  EXPECT_EQ(seen().cycles.value(0), cfgTIMFSJ);
  EXPECT_EQ(seen().markReads, 1);
  EXPECT_EQ(seen().markWrites, 1);
  EXPECT_EQ(markByte(), 0x80);
  EXPECT_EQ(scalar("SELECT type FROM diagnostic WHERE id = ?", {id}), 1);
  EXPECT_EQ(registerRows(id), 7);  // the gateway and six nodes
  EXPECT_EQ(scalar("SELECT r1 FROM diagnostic_device_reg WHERE id_diag = ? AND slot = 0", {id}),
            (2 << 6) | 30);
  EXPECT_EQ(scalar("SELECT r30 FROM diagnostic_device_reg WHERE id_diag = ? AND slot = 3", {id}), 11);
  // The stored log is the memo up to the save; the reloaded grid shows it.
  auto t = gProjectDb->getTable("SELECT _log FROM diagnostic WHERE id = ?", {id});
  const QString log = dbFieldText(*t, QStringLiteral("_log"));
  EXPECT_TRUE(log.startsWith(QStringLiteral("Diagnostic started...")));
  EXPECT_TRUE(log.contains(QStringLiteral("Information retrieved from gateway... [0]")));
  EXPECT_TRUE(log.contains(QStringLiteral("Information retrieved from gateway... [128]")));
  EXPECT_EQ(w().memDiagLog->toPlainText(), log);
  // The end: box, controls back, the new record shown in the grid.
  ASSERT_FALSE(ui().texts().isEmpty());
  EXPECT_EQ(ui().texts().last(), QStringLiteral("Diagnostic ended."));
  EXPECT_TRUE(w().btnStartDiag->isEnabled());
  EXPECT_FALSE(w().btnStopDiag->isVisible());
  EXPECT_FALSE(gDiagRunning);
  EXPECT_EQ(w().sgDiagnostic->cell(0, 1), QString::number(id));
  EXPECT_EQ(w().sgDiagnostic->row(), 1);
  // The floor plan's results: every link reported, every node agrees.
  for (int k = 0; k < gLinkCount; ++k) EXPECT_GE(gDiagLinkRssi[k], 0) << k;
  for (int i = 1; i < gDeviceCount; ++i) {
    EXPECT_EQ(gDiagCfgMismatch[i], 0) << i;
    EXPECT_EQ(gDiagBattery[i], 0) << i;
  }
  const QByteArray shots = qgetenv("QV_SHOT_DIR");
  if (!shots.isEmpty()) {
    w().cboShowNodesInfo->setChecked(true);
    w().cboShowNodesInfoClick();
    w().repaintMap();
    w().grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/diagnostic_run.png"));
  }
}

TEST_F(DiagRun, TheMarkIsLeftAloneWhereItMayNotBeWritten) {
  // Already marked: read only, the record becomes type 1.
  dongle.withNetwork([](sim::SimNetwork& net) { net.device(kGateway)->banks[2][0] = 0x81; });
  start();
  EXPECT_EQ(seen().markReads, 1);
  EXPECT_EQ(seen().markWrites, 0);
  EXPECT_EQ(scalar("SELECT type FROM diagnostic WHERE id = ?", {newestRecord()}), 1);
  // An earlier marked record of this network: nothing read or written, the
  // new record marked at once.
  dongle.withNetwork([](sim::SimNetwork& net) { net.device(kGateway)->banks[2][0] = 0; });
  start();
  EXPECT_EQ(seen().markReads, 1);
  EXPECT_EQ(markByte(), 0);
  EXPECT_EQ(scalar("SELECT type FROM diagnostic WHERE id = ?", {newestRecord()}), 1);
  EXPECT_EQ(registerRows(newestRecord()), 7);
  // A firmware above 32 (told by the event summary that "Retrieve log"
  // asks for), no earlier mark: not marked.
  gProjectDb->execSql("UPDATE diagnostic SET type = 0");
  gateway([](sim::SimDiagnostic& g, sim::SimNetwork&) { g.firmware = 40; });
  w().chkDiagLog->setChecked(true);
  start();
  EXPECT_EQ(seen().markReads, 1);
  EXPECT_EQ(scalar("SELECT type FROM diagnostic WHERE id = ?", {newestRecord()}), 0);
  EXPECT_TRUE(logHas(QStringLiteral("[Gateway - Status: 64 ,Version: 40]")))
      << w().memDiagLog->toPlainText().toStdString();
}

TEST_F(DiagRun, NetworkStatesFromTheTag) {
  const struct {
    const char* tag;
    const char* text;
  } cases[] = {{"00", "The network is not running"},
               {"03", "The network is in pre-commissioning state"},
               {"0B", "The network is in scanning state"},
               {"0D", "The network is in IDLE state"}};
  for (const auto& c : cases) {
    gateway([&c](sim::SimDiagnostic& g, sim::SimNetwork&) { g.tag = c.tag; });
    ui().clear();
    start();
    const QString text = QLatin1String(c.text);
    EXPECT_TRUE(logHas(QStringLiteral("* ") + text + QStringLiteral(" *"))) << c.tag;
    EXPECT_TRUE(logHas(QStringLiteral("Operation failed: ") + text)) << c.tag;
    EXPECT_TRUE(ui().texts().contains(text + QLatin1Char('.'))) << c.tag;
    EXPECT_EQ(registerRows(newestRecord()), 0) << c.tag;
  }
  // No tag, or digits that are not hexadecimal: the information is missing.
  for (const char* tag : {"-", "G1"}) {
    gateway([tag](sim::SimDiagnostic& g, sim::SimNetwork&) { g.tag = tag; });
    ui().clear();
    start();
    EXPECT_TRUE(logHas(QStringLiteral("Operation failed: Network information not available.")))
        << tag;
    EXPECT_EQ(ui().texts(), QStringList{QStringLiteral("Diagnostic ended.")}) << tag;
  }
  EXPECT_EQ(seen().markReads, 0);
}

TEST_F(DiagRun, SlotAndLinkWarnings) {
  gateway([](sim::SimDiagnostic& g, sim::SimNetwork&) {
    g.slots.removeAt(4);                // D4 (slot 5) does not answer
    sim::SimDiagnostic::Slot extra = g.slots.first();
    extra.slot = 9;                     // a slot the design has not
    g.slots << extra;
    g.slots[0].gateway = 0x77;          // A's line names another gateway
  });
  start();
  EXPECT_TRUE(logHas(QStringLiteral("...Missing slot information: #1")));
  EXPECT_TRUE(logHas(QStringLiteral("...Missing slot information: #5")));
  EXPECT_TRUE(logHas(QStringLiteral("ERROR! Slot not present in configuration: #9")));
  EXPECT_TRUE(logHas(QStringLiteral("WARNING! Missing information, retry diagnostic!")));
  EXPECT_TRUE(logHas(
      QStringLiteral("ERROR! The project configuration doesn't match with the gateway configuration!")));
  // Every link has another end that reported it.
  EXPECT_FALSE(w().memDiagLog->toPlainText().contains(QStringLiteral("...Missing link information:")));
  // The slots that did answer are stored.
  EXPECT_EQ(registerRows(newestRecord()), 6);
}

TEST_F(DiagRun, TheEventLogSummaryAndThePrintedLog) {
  gateway([](sim::SimDiagnostic& g, sim::SimNetwork&) {
    g.counts[0] = 3;
    g.counts[2] = 255;
    g.logRecords = {sim::SimDiagnostic::logRecord(2), sim::SimDiagnostic::logRecord(3, 16)};
  });
  w().chkDiagLog->setChecked(true);
  start();
  EXPECT_TRUE(logHas(QStringLiteral("Log version: 4")));
  EXPECT_TRUE(logHas(QStringLiteral("Events count:")));
  EXPECT_EQ(seen().logRequests, 1);
  EXPECT_TRUE(logHas(QStringLiteral("Log retrieved from gateway...")));
  EXPECT_TRUE(logHas(QStringLiteral("Last events:")));
  const QStringList lines = logLines();
  const int at = int(lines.indexOf(QStringLiteral("---------------------------")));
  ASSERT_GT(at, 0);
  EXPECT_TRUE(lines.at(at + 1).startsWith(QStringLiteral("2024/03/15"))) << lines.at(at + 1).toStdString();
  bool countLine = false;
  for (const QString& l : lines) countLine |= l.startsWith(QStringLiteral(">0255 "));
  EXPECT_TRUE(countLine);

  // An empty log; then a summary of version 1: no log read.
  gateway([](sim::SimDiagnostic& g, sim::SimNetwork&) { g.logRecords.clear(); });
  start();
  EXPECT_TRUE(logHas(QStringLiteral("Gateway has no logs.")));
  gateway([](sim::SimDiagnostic& g, sim::SimNetwork&) { g.summaryVersion = 1; });
  start();
  EXPECT_TRUE(logHas(QStringLiteral("Log information not available.")));
  EXPECT_EQ(seen().logRequests, 2);
  // Without "Retrieve log" the request leaves the summary out.
  w().chkDiagLog->setChecked(false);
  start();
  EXPECT_FALSE(logHas(QStringLiteral("Events count:")));
}

TEST_F(DiagRun, ARequestTimeOutAfterTheJoinLeavesAndAsksOverTheChannels) {
  cfgTIMFSJ = 1;  // a short time-out in join mode
  dongle.scriptReply("SEND 01", "", 1);  // the first request's answer is lost
  start();
  // Joined, the request timed out, left, asked again with channels + 1 cycles.
  const int channels = ChannelListCount(w().edtCfgBkChannel->text().toInt());
  EXPECT_EQ(commandsStarting("NET-JOIN"), 1);
  EXPECT_EQ(commandsStarting("NET-LEAVE"), 2);
  EXPECT_EQ(seen().cycles, QList<int>{channels + 1});
  EXPECT_EQ(registerRows(newestRecord()), 7);
}

TEST_F(DiagRun, ANetworkTheDongleCannotJoinIsNotAsked) {
  cfgTNJC = 2;  // a short join
  cfgTTNJC = 1;
  dongle.setNetwork(1, 2, 3, {kChannel});
  start();
  EXPECT_EQ(seen().tableRequests, 0);
  EXPECT_TRUE(logHas(QStringLiteral("Operation failed: Timeout COM")))
      << w().memDiagLog->toPlainText().toStdString();
  EXPECT_EQ(commandsStarting("NET-LEAVE"), 1);
  EXPECT_EQ(registerRows(newestRecord()), 0);
}

TEST_F(DiagRun, ARunFromCodeTellsItsOutcome) {
  runFromCode();
  EXPECT_EQ(gDiagRunState, kDiagRunDoneBase + newestRecord());
  EXPECT_EQ(seen().markReads, 0);  // no mark from code
  EXPECT_EQ(seen().logRequests, 0);
  EXPECT_TRUE(ui().texts().isEmpty());

  gateway([](sim::SimDiagnostic& g, sim::SimNetwork&) { g.slots.removeLast(); });
  runFromCode();
  EXPECT_EQ(gDiagRunState, kDiagRunPartial);

  gateway([](sim::SimDiagnostic& g, sim::SimNetwork&) { g.firmware = 20; });
  runFromCode();
  EXPECT_EQ(gDiagRunState, kDiagRunOldGateway);

  gateway([](sim::SimDiagnostic& g, sim::SimNetwork&) { g.tag = "-"; });
  runFromCode();
  EXPECT_EQ(gDiagRunState, kDiagRunEnded);

  // Stop while the gateway is asked.
  gateway([](sim::SimDiagnostic& g, sim::SimNetwork&) { g.tag.clear(); });
  dongle.setReplyDelayMs(300);
  ProgramTimer::singleShot(100, &w(), [this] { w().btnStopDiagClick(w().btnStopDiag); });
  runFromCode();
  dongle.setReplyDelayMs(0);
  EXPECT_EQ(gDiagRunState, kDiagRunStopped);
  EXPECT_EQ(registerRows(newestRecord()), 0);
}

TEST_F(DiagRun, StopEndsTheButtonRunAtItsWait) {
  dongle.setReplyDelayMs(300);
  // Stop once the run waits for the dongle.
  ProgramTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &ProgramTimer::timeout, &w(), [&] {
    if (!gDiagRunning || !w().btnStopDiag->isVisible()) return;
    poll.stop();
    EXPECT_FALSE(w().pcMainChanging());
    w().btnStopDiag->click();
  });
  poll.start();
  start();
  dongle.setReplyDelayMs(0);
  EXPECT_TRUE(logHas(QStringLiteral("Diagnostic stopped by user.")));
  EXPECT_EQ(registerRows(newestRecord()), 0);
  EXPECT_EQ(gDiagRunState, kDiagRunStopped);
  EXPECT_TRUE(w().btnStartDiag->isEnabled());
}

// The dongle pulled out during a run: nothing is sent after the exchange
// that found it gone, the user is told the dongle is not connected (and the
// window shows it so), and the record stays only when it holds registers.
struct LostCase {
  const char* closeOn;
  int failedLines;  // "Operation failed:" lines
  bool recordKept;
};
void PrintTo(const LostCase& c, std::ostream* os) { *os << c.closeOn; }

class DiagRunLost : public DiagWindow, public ::testing::WithParamInterface<LostCase> {};

TEST_P(DiagRunLost, TheRunEndsAtTheFailedExchangeAndSaysSo) {
  const LostCase& c = GetParam();
  QString endLog;  // the run's own log, before the grid's reload replaces it
  QObject::connect(w().memDiagLog, &QPlainTextEdit::textChanged, &w(), [&] {
    if (w().memDiagLog->toPlainText().endsWith(QLatin1String("Diagnostic ended.")))
      endLog = w().memDiagLog->toPlainText();
  });
  loseDongleOn(c.closeOn);
  start();
  const QStringList lines = endLog.split(u'\n');
  int failed = 0;
  for (const QString& line : lines) failed += line.startsWith(QLatin1String("Operation failed:"));
  EXPECT_EQ(failed, c.failedLines) << endLog.toStdString();
  if (c.failedLines > 0) {
    EXPECT_TRUE(lines.contains(QStringLiteral("Operation failed: COM READ ERROR")) ||
                lines.contains(QStringLiteral("Operation failed: COM WRITE ERROR")))
        << endLog.toStdString();
  }
  EXPECT_TRUE(lines.contains(QStringLiteral("Dongle is not connected"))) << endLog.toStdString();
  EXPECT_EQ(ui().texts(), QStringList{QStringLiteral("Dongle is not connected")});
  EXPECT_FALSE(sentAfterTheLoss());
  EXPECT_EQ(gComPort, -1);
  EXPECT_EQ(gDongleStatus, QStringLiteral("Dongle is not connected"));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM diagnostic"), c.recordKept ? 1 : 0);
  if (c.recordKept) {
    EXPECT_EQ(registerRows(newestRecord()), 7);
  }
  EXPECT_TRUE(w().btnStartDiag->isEnabled());
  EXPECT_FALSE(gDiagRunning);
}

INSTANTIATE_TEST_SUITE_P(Table, DiagRunLost,
                         ::testing::Values(LostCase{"NET-JOIN", 1, false},
                                           LostCase{"SEND 01", 1, false},
                                           LostCase{"NET-LEAVE", 0, true}));

TEST_F(DiagRun, ARunFromCodeThatLosesTheDongleFailsQuietly) {
  loseDongleOn("SEND 01");
  runFromCode();
  EXPECT_EQ(gDiagRunState, kDiagRunEnded);
  EXPECT_TRUE(ui().texts().isEmpty());
  EXPECT_FALSE(sentAfterTheLoss());
  EXPECT_EQ(gComPort, -1);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM diagnostic"), 0);
}

TEST_F(DiagRun, PreconditionsAndTheChannelDialog) {
  // No sync word: a warning and no record.
  w().edtCfgSync2->clear();
  start();
  EXPECT_EQ(ui().texts(),
            QStringList{QStringLiteral("The network is not commissioned (sync word is not assigned).")});
  EXPECT_EQ(newestRecord(), 0);
  openDiagnosticPage();
  ui().clear();

  // Shift held: the channel dialog; Cancel leaves the new empty record.
  int shown = 0;
  setModalRunner([&shown](QDialog& dialog) {
    ++shown;
    EXPECT_NE(dynamic_cast<TdlgEdit1*>(&dialog), nullptr);
    dialog.close();
  });
  w().btnStartDiagKeyDown(Qt::ShiftModifier);
  start();
  setModalRunner(nullptr);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(tagOf(w().btnStartDiag), 0);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM diagnostic"), 1);
  EXPECT_TRUE(dongle.commandTexts().isEmpty());
  EXPECT_TRUE(ui().texts().isEmpty());

  // The dialog's channel is the one asked on.
  setModalRunner([](QDialog& dialog) {
    auto& edit = dynamic_cast<TdlgEdit1&>(dialog);
    edit.edt->setText(QStringLiteral("7"));
    edit.btnOkClick();
  });
  cfgUSBSC = 0;  // no join, which would choose the channel itself
  gateway([](sim::SimDiagnostic&, sim::SimNetwork& net) { net.device(kGateway)->channel = 7; });
  sim::SimSniffer sniffer;
  sniffer.setListenings({{sim::SimSniffer::frames(1, 7), 2, 0, {}}});
  sniffer.install(dongle);
  w().btnStartDiagKeyDown(Qt::ShiftModifier);
  start();
  setModalRunner(nullptr);
  EXPECT_TRUE(dongle.commandTexts().contains("NET-SENSING 07 2C 13 C8"));
  EXPECT_EQ(seen().tableRequests, 1);
}

}  // namespace
