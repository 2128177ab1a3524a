// The one-shot diagnostic of a running network (the DIAGNOSTIC page's
// "Start diagnostic", or a call from code without sender). Its steps run in
// order inside the click handler; the waits process events, so Stop and the
// listening timer run meanwhile. Every step writes its lines to memDiagLog,
// which becomes the log of the run's diagnostic record.
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/AppGlobals.h"
#include "app/MainWindowGlobals.h"
#include "app/Settings.h"
#include "app/UiServices.h"
#include "app/forms/Controls.h"
#include "app/forms/ModalRunner.h"
#include "app/forms/frmMainU.h"
#include "app/frmHelperU.h"
#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "diagnostics/DiagRecords.h"
#include "diagnostics/DiagRunChecks.h"
#include "diagnostics/DiagnosticsGlobals.h"
#include "diagnostics/NetworkTable.h"
#include "diagnostics/forms/DiagRunSupport.h"
#include "dongle/CaptureRing.h"
#include "dongle/DongleGlobals.h"
#include "dongle/Qmx2COM.h"
#include "dongle/RadioRequest.h"
#include "editor/forms/dlgEdit1U.h"
#include "platform/ProgramTimer.h"
#include "platform/TextFile.h"
#include "project/ProjectRecords.h"
#include "app/frmHelperChannelList.h"
#include "diagnostics/forms/frmHelperDiagView.h"
#include "diagnostics/frmHelperDiagDecoders.h"
#include "dongle/frmHelperDiagFrames.h"
#include "diagnostics/frmHelperDiagStatements.h"
#include "dongle/frmHelperNetwork.h"
#include "dongle/frmHelperQueries.h"

namespace {

// Used by request() and readEventLog(), each with its own count, so a run that also reads the log
// can send up to six gateway requests.
constexpr int kAttempts = 3;
constexpr int kListenWaitMs = 100;
// In waits of kListenWaitMs: 30 x 100 ms gives a progress line about every 3 seconds of listening.
constexpr int kListenLineEvery = 30;
constexpr int kComputeWaitMs = 10000;
constexpr int kSettleMs = 1000;
constexpr int kJoinFirmware = 1004;  // joining needs a later dongle firmware
constexpr int kMarkBit = 0x80;
// Highest gateway version that is still marked without cfgACC0G: 32 is, 33 is not.
constexpr int kMarkVersionLimit = 32;
constexpr int kIncompleteLogVersion = 20;

QString t(const char* text) { return Translate(QString::fromLatin1(text)); }

// The run's values and state; the steps are its members, in run order.
class DiagnosticRun {
 public:
  DiagnosticRun(TfrmMain& window, QObject* sender) : w(window), withSender(sender != nullptr) {}
  void run();

 private:
  bool prepare();
  bool askChannel();
  void decideMark();
  void enterBusy();
  void listen();
  void request();
  void decode();
  void readEventLog();
  void markGateway();
  void saveRegisters();
  void finish();
  // One queue run of a gateway request with the run's time-out and memo.
  bool runGatewayRequest(const QByteArray& text, int cycles, bool joinTimeout, QByteArray& answer);
  void afterStop();
  bool stateAllows(int state, NetStateSource source);
  bool exchange(const QList<int>& payload, const QList<int>& expected, unsigned char out[32]);

  void say(const QString& line) { DiagLogLine(w.memDiagLog, line); }
  void failedLine(const QString& error) { say(t("Operation failed:") + QLatin1Char(' ') + error); }
  void saveLog() { SetDiagnosticLog(diagId, w.memDiagLog->toPlainText()); }
  // After a failed exchange: the dongle is gone, and the run sends nothing more.
  bool dongleGone() {
    // Once set, lost stays set and the port is not asked again. Some callers ignore the result and
    // call this only to record the loss for finish().
    if (!lost) lost = DonglePortLost();
    return lost;
  }

  TfrmMain& w;
  const bool withSender;
  int cfgId = kNoId;
  // Stays -1 when the record could not be made, and also when CreateDiagnosticRecord leaves it
  // untouched for want of a selected configuration; prepare() tests for both at once.
  int diagId = -1;
  int gateway = 0;
  int channel = 1;
  int sync[3] = {0, 0, 0};
  // The count taken from the backup channel list, or -1 once listen() has run. Requests derive
  // their cycles from it as channels + 1, and runGatewayRequest its time-out.
  int channels = 1;
  bool joinMode = false;
  bool logWanted = false;
  // Set by decideMark(), so only in runs with a sender; decode() can withdraw it once the
  // gateway's version is known.
  bool markAllowed = false;
  // Set by listen() when the network could not be checked or does not run; run() then sends no
  // request.
  bool failed = false;
  bool succeeded = false;  // the gateway request
  // The network table was decoded and may be stored. A failed marking or a lost dongle clears it
  // again.
  bool ok = false;
  bool partial = false;
  bool busy = false;
  bool lost = false;    // the dongle went away during the run
  bool stored = false;  // register rows were saved
  int gatewayVersion = -1;
  QString errorText;
  QByteArray answer;
  NetworkTable table;
};

// The steps share their results through the members: succeeded leads to decode(), and ok opens the
// log, marking and saving steps. When prepare() refuses, nothing was switched to busy, so finish()
// is skipped too, but a call from code still gets its final state below.
void DiagnosticRun::run() {
  if (prepare()) {
    enterBusy();
    // With cfgUSBSC 1 there is no listening: the network's state is read from the gateway's answer
    // in request() instead.
    if (cfgUSBSC == 0) listen();
    if (!gUserAbort && !failed && gDiagRunState != kDiagRunStopped) {
      request();
      if (succeeded) decode();
      else failedLine(errorText);
      if (logWanted && ok && withSender) readEventLog();
      w.repaintMap();
      if (!lost) Qmx2COM::Wait(kSettleMs);
    }
    // A run that lost its dongle stores no results: it did not finish.
    if (lost) ok = false;
    // The flag falls before the marking and saving steps; the page's controls stay disabled until
    // finish().
    gDiagRunning = false;
    if (gUserAbort) say(t("Diagnostic stopped by user."));
    // Stores the log as it stands, also for a stopped or failed run. Lines of later steps reach
    // the record only where markGateway() saves again.
    saveLog();
    {
      // The progress bar of steps mark and save closes however they end.
      struct ProgressClose {
        bool on;
        ProgressView* view;
        ~ProgressClose() {
          if (on) ProgressEnd(view);
        }
      } const progress{withSender, w.progress()};
      // The order matters: markGateway() clears ok when the marking fails or is stopped, and then
      // no registers are saved.
      if (ok && markAllowed && !gUserAbort) markGateway();
      if (ok) saveRegisters();
    }
    // The caller without sender learns the record's id from the state, as kDiagRunDoneBase +
    // diagId. An incomplete result replaces that with kDiagRunPartial, while kDiagRunOldGateway is
    // kept over both.
    if (!withSender && ok) {
      if (gDiagRunState == kDiagRunIdle) gDiagRunState = kDiagRunDoneBase + diagId;
      if (partial && gDiagRunState != kDiagRunOldGateway) gDiagRunState = kDiagRunPartial;
    }
    finish();
  }
  // Also reached when prepare() refused, so that a caller waiting on gDiagRunState sees it leave
  // kDiagRunIdle in every case.
  if (!withSender) {
    if (gUserAbort)
      gDiagRunState = kDiagRunStopped;
    else if (gDiagRunState == kDiagRunIdle)
      gDiagRunState = kDiagRunEnded;
  }
}

// Checks what the run needs, creates its record and clears the results of the diagnostic shown
// before. The project, dongle and sync word checks come first, so that a refusal there leaves no
// new record behind.
bool DiagnosticRun::prepare() {
  if (!w.checkProjectOpen() || !TfrmMain::GridRowHasData(w.sgCfgs)) return false;
  if (gComPort == -1) {
    ShowError(QStringLiteral("Dongle is not connected"));
    return false;
  }
  cfgId = w.selectedCfgId();
  if (cfgId == kNoId) return false;
  if (w.edtCfgSync1->text().isEmpty() || w.edtCfgSync2->text().isEmpty() ||
      w.edtCfgSync3->text().isEmpty()) {
    ShowWarning(
        QStringLiteral("The network is not commissioned (sync word is not assigned)."));
    return false;
  }
  // Only a click resets the state. A call from code keeps the value its caller set, and must find
  // kDiagRunIdle there to be given the record's id at the end.
  if (withSender) {
    gDiagRunState = kDiagRunIdle;
  } else {
    w.loadDiagnostics(cfgId);
    w.showSiteInfo();
  }
  CreateDiagnosticRecord(diagId);
  if (diagId == -1) {
    ShowError(QStringLiteral("Operation failed."));
    return false;
  }
  // Results are cleared before the repaint, so the map does not go on showing those of another
  // diagnostic during the run.
  table.clear();
  resetDiagnosticResults();
  w.repaintMap();
  channel = w.edtCfgChannel->text().toInt();
  // The tag is set by btnStartDiagKeyDown when Shift was held while pressing Start.
  if (tagOf(w.btnStartDiag) != 0 && !askChannel()) return false;
  w.memDiagLog->clear();
  say(t("Diagnostic started..."));
  logWanted = !withSender || w.chkDiagLog->isChecked();
  // The comparison is strict: firmware 1004 does not join, 1005 does.
  joinMode = cfgUSBSC == 1 && gDongleFwVersion > kJoinFirmware;
  if (withSender && joinMode) decideMark();
  return true;
}

// Asks for the channel of this run only; the configuration's own field is not changed. Cancel or a
// text that is not a number gives false, which ends the run.
bool DiagnosticRun::askChannel() {
  // Cleared before the dialog, so that a cancelled question does not come back at the next start.
  setTag(w.btnStartDiag, 0);
  TdlgEdit1 dialog(&w);
  dialog.SetValue(t("Diagnostic"), t("Channel"), w.edtCfgChannel->text(), 0, 1, 17);
  if (RunModal(dialog) != mrOk) return false;
  bool number = false;
  const int chosen = dialog.GetValue().trimmed().toInt(&number);
  if (!number) return false;
  channel = chosen;
  return true;
}

// With cfgACC0G the gateway may be marked whatever records exist. Otherwise the stored type 1
// diagnostics for the same three sync words decide, and when one is found this record gets type 1
// at once.
void DiagnosticRun::decideMark() {
  if (cfgACC0G) {
    markAllowed = true;
    return;
  }
  bool found = false;
  markAllowed = FindTypeOneDiagnostic(w.edtCfgSync1->text(), w.edtCfgSync2->text(),
                                                 w.edtCfgSync3->text(), found);
  if (found) SetDiagnosticType(diagId, 1);
}

void DiagnosticRun::enterBusy() {
  if (withSender) {
    w.EnableDiagControls(false);
    w.imgCfgMap->setVisible(false);
    w.lblElaborating->setText(QStringLiteral(" ") + t("Running diagnostic...") +
                              QStringLiteral(" "));
    w.lblElaborating->adjustSize();
    w.pnlCfgMapResize();
    w.lblElaborating->setVisible(true);
    busy = true;
  }
  w.repaintMap();
  // Forgets a Stop from before this run. For a call from code such a Stop still counts through
  // gDiagRunState, which run() tests before the request.
  gUserAbort = false;
  gDiagRunning = true;
  gateway = gDevAddress[0];
  const int row = w.sgCfgs->row();
  // Columns 3 to 5 of the configuration's row hold the three sync words.
  for (int i = 0; i < 3; ++i) sync[i] = w.sgCfgs->cell(3 + i, row).toInt();
  channels = ChannelListCount(w.edtCfgBkChannel->text().toInt());
  failed = false;
  gDiagSniffState = -1;
}

// Starts the sensing and waits while tmrCaptureDiagSniffing reads the frames. The outcome comes
// back in gDiagSniffState, still -1 when the time limit passed without a deciding frame.
void DiagnosticRun::listen() {
  // Makes the later requests use channels + 1 = 0 cycles and the plain gCmdTimeout instead of a
  // time-out per channel.
  channels = -1;
  say(t("Checking network..."));
  QString error;
  if (!w.StartDiagSniffing(sync[0], sync[1], error, channel, sync[2])) {
    failedLine(error);
    dongleGone();
    failed = true;
    return;
  }
  // The timer's handler runs inside these waits. It ends the loop by setting the state or, at its
  // time limit, by stopping the timer.
  for (int waits = 1; w.tmrCaptureDiagSniffing->isActive() && gDiagSniffState == -1 && !gUserAbort;
       ++waits) {
    Qmx2COM::Wait(kListenWaitMs);
    QCoreApplication::processEvents();
    if (waits % kListenLineEvery == 0) say(t("Checking network..."));
  }
  if (w.tmrCaptureDiagSniffing->isActive()) {
    // Stopped while listening: the listening ends here, so that its own
    // queue run can never overlap the dongle exchanges that follow.
    StopCapture();
    w.tmrCaptureDiagSniffing->stop();
  }
  // The Stop flag is kept across the wake-up request and put back, so that a Stop pressed while
  // listening still ends the run.
  const bool abortWas = gUserAbort;
  RadioRequest dots;
  dots.wake();
  const bool woke = dots.run(QString(), nullptr, error);
  gUserAbort = abortWas;
  say(t("Computing..."));
  Qmx2COM::Wait(kComputeWaitMs);
  // After a Stop the state is not judged: the listening may have been cut short before any frame
  // told it.
  if (!woke) {
    failedLine(error);
    dongleGone();
    failed = true;
  } else if (!gUserAbort && !stateAllows(gDiagSniffState, NetStateSource::Heard)) {
    failed = true;
  }
}

// Logs and judges a network state. A state with a text of its own is also shown as a warning; one
// without can still be refused by networkRuns, silently. For Tag and Status the text becomes
// errorText, which request() leaves for run() to log; a Heard state ends the run without that
// line.
bool DiagnosticRun::stateAllows(int state, NetStateSource source) {
  const QString text = notRunningText(state, source);
  if (text.isEmpty()) {
    if (source != NetStateSource::Status && networkRuns(state, source))
      say(kCrLf + t("The network is running...") + kCrLf);
    return networkRuns(state, source);
  }
  say(kCrLf + QStringLiteral("* ") + text + QStringLiteral(" *") + kCrLf);
  ShowWarning(text + QLatin1Char('.'));
  if (source != NetStateSource::Heard) errorText = text;
  return false;
}

// The time-out grows with the channels to try: 3 channels give 3 x 20000 + 20500 = 80500 ms. On a
// joined network it follows the cycles instead: 4 cycles give 85000 ms. Without a channel count
// gCmdTimeout stays.
bool DiagnosticRun::runGatewayRequest(const QByteArray& text, int cycles, bool joinTimeout,
                                      QByteArray& reply) {
  say(t("Waiting information from gateway..."));
  int timeoutMs = gCmdTimeout;
  if (channels > 0) timeoutMs = channels * 20000 + 20500;
  if (joinTimeout) timeoutMs = cycles * 20000 + 5000;
  return RunDiagGatewayRequest(text, timeoutMs, errorText, reply);
}

void DiagnosticRun::afterStop() {
  say(t("Process stopped by user!"));
  SettleAfterStop(cfgUSBSC);
}

// Fetches the network table into answer and sets succeeded; on failure errorText holds the line
// that run() logs. In join mode the dongle joins first, and the channel it joined on is used from
// then on.
void DiagnosticRun::request() {
  errorText.clear();
  int attemptsLeft = kAttempts;
  if (joinMode) {
    gUserAbort = false;
    say(t("Checking network..."));
    int joined = channel;
    // A refused join sets the attempts to 0, so the loop is skipped and the join's error is the
    // one reported. With the dongle gone nothing more is sent at all.
    if (NetJoin(joined, errorText, !withSender, true, false, 0, 0, 0, 0, 0, sync[0],
                           sync[1], sync[2]))
      channel = joined;
    else if (!dongleGone())
      attemptsLeft = 0;
    else
      return;
  }
  // Outside join mode a channel count of 3 gives 4 cycles; after listening, -1 gives 0.
  int cycles = joinMode ? cfgTIMFSJ : channels + 1;
  bool left = false;
  const bool withoutLogSummary = withSender && !w.chkDiagLog->isChecked();
  for (; attemptsLeft > 0 && !succeeded && !gUserAbort && gDiagRunState != kDiagRunStopped;
       --attemptsLeft) {
    const QByteArray text = DiagnosticRequestText(gateway, channel, sync[0], sync[1],
                                                              sync[2], cycles, withoutLogSummary);
    succeeded = runGatewayRequest(text, cycles, joinMode && !left, answer);
    // Tested before the time-out branch, since leaving the network would be another exchange with
    // a dongle that is gone.
    if (!succeeded && dongleGone()) break;
    if (joinMode && !succeeded && !gUserAbort && errorText.toUpper().contains("TIMEOUT")) {
      // The dongle may still listen on another network: leave it, then ask
      // over the configuration's channels.
      left = true;
      if (!NetLeave(errorText)) {
        dongleGone();
        break;
      }
      // The next attempt uses the channel count for both cycles and time-out, as left switches the
      // join time-out off. The attempt that timed out is used up, so at most two remain.
      cycles = channels + 1;
      continue;
    }
    // An answer that arrived together with a Stop is dropped as well.
    if (gUserAbort) {
      afterStop();
      succeeded = false;
      break;
    }
    // With cfgUSBSC 1 the first exchange that gets here is final, failed or not; only a time-out
    // in join mode is tried again. Other settings repeat a failed request until the attempts run
    // out.
    if (cfgUSBSC == 1) {
      errorText = t("Network information not available.");
      gDiagSniffState = answerNetState(answer);
      if (!stateAllows(gDiagSniffState, NetStateSource::Tag)) succeeded = false;
      break;
    }
  }
}

// Turns the answer into log lines and the shared results, and sets ok. Missing or mismatching data
// only sets partial: such a table is still stored.
void DiagnosticRun::decode() {
  say(t("Information retrieved from gateway..."));
  bool decoded = DecodeNetworkTable(answer, gateway, table);
  const int* block = table.gatewayBlock;
  // Entries 39 and 40 are read only when entry 34 is at least 3. Otherwise gatewayVersion stays -1
  // and the status is not judged.
  if (decoded && block[34] >= 3) {
    const int status = block[39];
    gatewayVersion = block[40];
    if (gatewayVersion > kMarkVersionLimit && !cfgACC0G) markAllowed = false;
    if (!withSender && gatewayVersion >= 0 && gatewayVersion < cfgGVFAU)
      gDiagRunState = kDiagRunOldGateway;
    if (status >= 0) {
      QString line = kCrLf + QStringLiteral("[") + gTypeLongName[0] + QStringLiteral(" - ") +
                     t("Status:") + QLatin1Char(' ') + QString::number(status);
      if (gatewayVersion > 0)
        line += QStringLiteral(" ,") + t("Version:") + QLatin1Char(' ') +
                QString::number(gatewayVersion);
      say(line + QLatin1Char(']'));
      // A status that does not allow the run is treated like a failed decoding, so nothing of the
      // table is stored.
      if (!stateAllows(status, NetStateSource::Status)) decoded = false;
    }
  }
  if (!decoded) {
    say(t("WARNING! Error decoding information. Retry diagnostic."));
    ok = false;
    return;
  }
  ok = true;
  bool logAvailable = false;
  for (const QString& line : logSummaryLines(block, logAvailable)) say(line);
  // Without a log at the gateway, run() skips readEventLog().
  if (!logAvailable) logWanted = false;
  say(QString());
  const SlotCheck check = checkSlots(table, gDeviceCount);
  for (const QString& line : check.lines) say(line);
  ApplyReceivedSlots(cfgId, table);
  // Takes no table, so it has to follow ApplyReceivedSlots, which hands over the received slots.
  const QStringList links = missingLinkLines();
  for (const QString& line : links) say(line);
  if (check.missing || !links.isEmpty()) {
    say(QString());
    say(t("WARNING! Missing information, retry diagnostic!"));
    partial = true;
  }
  if (check.mismatch) {
    say(QString());
    say(t("ERROR! The project configuration doesn't match with the gateway configuration!"));
    partial = true;
  }
}

// Adds the gateway's last events to the log text. A failure here is logged but leaves ok as it is,
// so the network table is still saved unless the dongle was lost.
void DiagnosticRun::readEventLog() {
  bool done = false;
  QByteArray reply;
  errorText = t("Log information not available.");
  for (int attempt = 0;
       attempt < kAttempts && !done && !gUserAbort && gDiagRunState != kDiagRunStopped;
       ++attempt) {
    const QByteArray text = GatewayLogRequestText(gateway, channel, sync[0], sync[1],
                                                              sync[2], channels + 1);
    done = runGatewayRequest(text, channels + 1, false, reply);
    if (!done && dongleGone()) break;
    // As in request(), a reply that came with a Stop is dropped; the loop then ends on gUserAbort.
    if (gUserAbort) {
      afterStop();
      done = false;
    }
  }
  if (done && cfgUSBSC == 1) {
    const int state = answerNetState(reply);
    gDiagSniffState = state;
    if (!stateAllows(state, NetStateSource::Tag)) {
      done = false;
      if (state == kNetStateMissing) errorText = t("Log information not available.");
    }
  }
  if (!done) {
    failedLine(errorText);
    return;
  }
  say(t("Log retrieved from gateway..."));
  QStringList lines;
  bool incomplete = true;
  if (!DecodePacketReply(reply, lines, incomplete)) {
    say(t("WARNING! Error decoding information. Retry diagnostic."));
  } else if (lines.isEmpty()) {
    say(QString());
    say(t("Gateway has no logs."));
    say(QString());
  } else {
    say(QString());
    // Gateways up to version 20, and those whose version is unknown (-1), get no warning about an
    // incomplete log.
    if (incomplete && gatewayVersion > kIncompleteLogVersion) {
      say(t("WARNING! Missing information, retry diagnostic!"));
      say(QString());
    }
    say(t("Last events:"));
    say(QStringLiteral("---------------------------"));
    for (QString line : lines)
      w.memDiagLog->appendPlainText(line.replace(kCrLf, QStringLiteral("\n")));
    say(QString());
  }
}

bool DiagnosticRun::exchange(const QList<int>& payload, const QList<int>& expected,
                             unsigned char out[32]) {
  return ReadNetStatus(payload.constData(), int(payload.size()), expected.constData(),
                                  int(expected.size()), sync[0], sync[1], sync[2], channel,
                                  gateway, errorText, channel, out, false);
}

// The first diagnostic of a network marks its gateway: bit 7 of information
// bank C byte 0, read, then written and read back when clear.
void DiagnosticRun::markGateway() {
  // Holds the reply of the last exchange; byte 6 of the first one is the mark.
  unsigned char out[32] = {};
  // One exchange of the marking: false when it failed or Stop was pressed;
  // *gone when the dongle went away, which ends the run there.
  const auto step = [&](const QList<int>& payload, const QList<int>& expected, bool* gone) {
    const bool done = exchange(payload, expected, out);
    *gone = !done && dongleGone();
    if (*gone) {
      ok = false;
      failedLine(errorText);
      return false;
    }
    // Tested after the exchange, so a Stop makes even a successful step count as not done, and the
    // marking ends below with ok cleared.
    if (gUserAbort) {
      say(t("Diagnostic stopped by user."));
      return false;
    }
    return done;
  };
  const auto retrieved = [&](int mark) {
    say(t("Information retrieved from gateway...") + QStringLiteral(" [") +
        QString::number(mark) + QLatin1Char(']'));
  };
  bool gone = false;
  // The last expected value is -1 because that byte is the one being read and cannot be known
  // beforehand.
  bool marked = step({gateway, 0x00, 0x02, 0x81, 0x00},
                     {0x07, 0x15, gateway, gateway, 0x00, -1, -1}, &gone);
  if (gone) return;
  if (marked) {
    int mark = out[6];
    retrieved(mark);
    saveLog();
    // A byte of 0x85 is already marked, so only the record's type is set. With 0x05 the bit is
    // clear, and 0x85 is written, keeping the other bits.
    if ((mark & kMarkBit) != 0) {
      SetDiagnosticType(diagId, 1);
    } else {
      mark |= kMarkBit;
      // Write and read-back travel in one exchange. The last expected byte is the new mark, so the
      // record gets type 1 only when the gateway returns the value written.
      marked = step({gateway, 0x00, 0x03, 0x81, 0x00, mark, gateway, 0x00, 0x02, 0x81, 0x00},
                    {0x0A, 0x15, gateway, gateway, 0x00, -1, gateway, 0x00, -1, mark}, &gone);
      if (gone) return;
      if (marked) {
        retrieved(mark);
        SetDiagnosticType(diagId, 1);
        saveLog();
      }
    }
  }
  // Clearing ok here also keeps run() from saving the registers.
  if (!marked) {
    ok = false;
    say(t("WARNING! Error decoding information. Retry diagnostic."));
    saveLog();
  }
}

// Stores one register row for each slot that answered. Slot 0, the gateway, has its values in
// gatewayBlock and is converted to the register form first.
void DiagnosticRun::saveRegisters() {
  say(t("Save diagnostic results on DB..."));
  if (withSender) ProgressStart(QStringLiteral("Save diagnostic..."), w.progress());
  for (int slot = 0; slot < kMaxDevices; ++slot) {
    // Advances for slots without data too: slot 0 gives 2, slot 1 gives 5.
    if (withSender) ProgressSet(3 * slot + 2, w.progress());
    if (!table.received[slot]) continue;
    stored = true;
    AddDiagnosticDeviceReg(
        diagId, slot, slot == 0 ? gatewayBlockAsRegisters(table.gatewayBlock) : table.slots[slot]);
  }
}

// Releases the dongle and the page after every run that passed prepare(). The network is left
// first, because that exchange can itself reveal a lost dongle, which the steps below then handle.
void DiagnosticRun::finish() {
  if (joinMode && !lost) {
    QString ignored;
    if (!NetLeave(ignored)) dongleGone();
  }
  if (lost) {
    // A record that holds nothing but the failure is not kept.
    if (!stored) DiscardDiagnosticRecord(diagId);
    closeLostDongle();
    say(QString());
    say(t(kDongleLostText));
  }
  // Only a run with a sender disabled the page, so only that one enables it again. The map comes
  // back only if its check box is on.
  if (busy) {
    w.EnableDiagControls(true);
    w.imgCfgMap->setVisible(w.cboShowMap->isChecked());
    w.lblElaborating->setVisible(false);
  }
  w.repaintMap();
  QCoreApplication::processEvents();
  say(QString());
  say(t("Diagnostic ended."));
  if (withSender && lost)
    ShowError(QLatin1String(kDongleLostText));
  else if (withSender)
    ShowInfo(QStringLiteral("Diagnostic ended."));
  // Comes last, so that the list includes the new record and shows its stored results.
  w.loadDiagnostics(cfgId);
}

}  // namespace

// The run lives on the stack for the whole handler and is over when this returns. A null sender
// marks a call from code, which gets its result through gDiagRunState and no closing message.
void TfrmMain::btnStartDiagClick(QObject* sender) {
  DiagnosticRun run(*this, sender);
  run.run();
}

// Called by the button's event filter on each mouse or key press, before the click arrives. A
// press without Shift sets the tag back to 0.
void TfrmMain::btnStartDiagKeyDown(Qt::KeyboardModifiers modifiers) {
  setTag(btnStartDiag, modifiers.testFlag(Qt::ShiftModifier) ? 1 : 0);
}

// Only sets flags; the running step notices them at its next test. Both are needed: enterBusy()
// and request() clear gUserAbort, while gDiagRunState keeps the Stop.
void TfrmMain::btnStopDiagClick(QObject*) {
  gUserAbort = true;
  gDiagRunState = kDiagRunStopped;
}
