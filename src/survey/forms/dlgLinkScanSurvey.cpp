// Starting, capturing and ending a link survey of the link-scan dialog.
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

#include "app/AppGlobals.h"
#include "app/DateTimeText.h"
#include "app/Settings.h"
#include "app/forms/Controls.h"
#include "app/frmHelperU.h"
#include "dongle/CaptureRing.h"
#include "dongle/DongleGlobals.h"
#include "dongle/Qmx2COM.h"
#include "platform/Numbers.h"
#include "platform/ProgramTimer.h"
#include "platform/TextFile.h"
#include "app/forms/DialogProgress.h"
#include "survey/forms/ImageButtonGroup.h"
#include "survey/forms/ScanStop.h"
#include "survey/forms/dlgLinkScanU.h"
#include "dongle/frmHelperNodeOps.h"

namespace {

constexpr int kSecondMs = 1000;
// Value of gCmdTimeout during a stop pass and during the restarts that may follow it.
constexpr int kStopPassTimeoutMs = 1000;
// The leading asterisk makes runQueue add it as a bare command.
constexpr QLatin1String kStopPause("*2000");

QString operationFailed(const QString& errorText) {
  return Translate(QStringLiteral("Operation failed:")) + u' ' + errorText;
}

// gCmdTimeout for the length of one operation, back to the default however it ends.
class CommandTimeout {
 public:
  explicit CommandTimeout(int ms) { gCmdTimeout = ms; }
  // Resets to 0, not to the earlier value, so these objects must not be nested: the inner one
  // would end the outer one's timeout.
  ~CommandTimeout() { gCmdTimeout = 0; }
  CommandTimeout(const CommandTimeout&) = delete;
  CommandTimeout& operator=(const CommandTimeout&) = delete;
};

}  // namespace

// Stops at the first field that does not parse, so after false f may be partly filled and must not
// be used.
bool TdlgLinkScan::readFields(Fields& f) const {
  SurveyParams& p = f.params;
  bool ok = ParseSurveyByte(edtAdd1->text(), &p.addr1) &&
            ParseSurveyByte(edtAdd2->text(), &p.addr2) &&
            ParseSurveyByte(edtType1->text(), &p.kind1) &&
            ParseSurveyByte(edtType2->text(), &p.kind2) &&
            ParseSurveyByte(edtAnt1->text(), &p.antenna) &&
            ParseSurveyByte(edtCh->text(), &p.channel) &&
            ParseSurveyByte(edtChComm->text(), &p.commChannel) &&
            ParseSurveyByte(edtSpd->text(), &p.speed) && ParseSurveySyncText(edtSync->text(), p.sync);
  int filter = 0;
  int hysteresis = 0;
  ok = ok && StrToIntChecked(edtErFilt->text().trimmed(), &filter) &&
       StrToIntChecked(edtErFilt2->text().trimmed(), &hysteresis);
  if (!ok) return false;
  p.inverted = cboInverted->isChecked();
  // Replaces the typed addresses with their radio form, so callers must not apply SurveyAddress to
  // them again.
  p.addr1 = SurveyAddress(m_type1, p.addr1);
  p.addr2 = SurveyAddress(m_type2, p.addr2);
  f.typeCode1 = SurveyTypeOfKind(p.kind1);
  f.typeCode2 = SurveyTypeOfKind(p.kind2);
  return true;
}

// Read afresh at each capture tick, so a change to these fields acts on the running survey. A
// filter text that is not a number counts as 0 here.
LinkSurveyRun::Options TdlgLinkScan::runOptions() const {
  LinkSurveyRun::Options o;
  o.ex0A = cboEx0A->isChecked();
  o.inverted = cboInverted->isChecked();
  o.filterLength = edtErFilt->text().trimmed().toInt();
  o.hysteresis = edtErFilt2->text().trimmed().toInt();
  o.power1 = m_power1;
  o.power2 = m_power2;
  return o;
}

bool TdlgLinkScan::runQueue(const QList<QByteArray>& commands, const QString& caption,
                            QString& errorText) {
  errorText.clear();
  if (!gDongle) {
    errorText = Translate(QStringLiteral("Dongle is not connected"));
    return false;
  }
  gDongle->ClearCommands();
  for (const QByteArray& c : commands) {
    // "." and texts starting with an asterisk are added with false as the second argument, survey
    // and stop frames with true.
    const bool bare = c == "." || c.startsWith('*');
    gDongle->AddCommand(c, !bare);
  }
  // Clears an earlier abort, which is why the capture tick must check gUserAbort before it
  // restarts a survey.
  gUserAbort = false;
  return gDongle->RunCommands(caption, m_progress.get(), &errorText);
}

// Keeps the measured RSSI but sets the quality to -1, and leaves text and flag for the caller of
// the unattended measurement.
void TdlgLinkScan::failAutomatic(const QString& text) {
  m_run.setResult(m_run.resultRssi(), -1);
  ResultText = text;
  AutoFailed = true;
}

// Survey controls: idle (Start shown, everything usable) or surveying.
void TdlgLinkScan::setSurveyControls(bool idle) {
  btnOk->setEnabled(idle);
  btnCancel->setEnabled(idle);
  EnableDevicePanel(idle);
  btnScanStart->setEnabled(idle);
  btnScanStart->setVisible(idle);
  btnScanStop->setVisible(!idle);
  btnScanStop->setEnabled(!idle);
  btnrestart->setEnabled(idle);
}

// Called for a new survey and again from the capture tick for a restart. Timers and capture start
// only after the command queue has succeeded.
bool TdlgLinkScan::StartSurvey() {
  Fields f;
  if (!readFields(f)) {
    // Nothing is sent for values that do not fit the command.
    if (m_automatic)
      failAutomatic(Translate(QStringLiteral("Invalid value!")));
    else
      ShowWarning(QStringLiteral("Invalid value!"));
    // Reached when a restart finds invalid fields: the survey is still running, so it has to be
    // stopped.
    if (tmr->isActive() || tmrCapture->isActive()) StopSurvey();
    return false;
  }
  // Kept because StopSurvey builds its stop frames from the type code, channels and sync word of
  // this start.
  m_typeCode1 = f.typeCode1;
  m_typeCode2 = f.typeCode2;
  m_addr1 = f.params.addr1;
  m_addr2 = f.params.addr2;
  m_channel = f.params.channel;
  m_commChannel = f.params.commChannel;
  std::copy(f.params.sync, f.params.sync + 3, m_sync);
  m_run.start();
  showRunValues();
  edtTime->setText(QStringLiteral("0"));

  QString errorText;
  if (!runQueue({".", ".", SurveyCommand(f.params)}, QStringLiteral("Start sensing..."),
                errorText)) {
    if (gDongle) gDongle->SetReceivePump(false);
    const QString text = operationFailed(errorText);
    if (m_automatic)
      failAutomatic(text);
    else
      ShowError(text);
    // Also gives the controls back, so the failure path needs no restore of its own.
    StopSurvey();
    return false;
  }
  tmr->setInterval(kSecondMs);
  tmr->start();
  m_interval = SurveyCaptureIntervalMs(f.params.speed);
  tmrCapture->setInterval(m_interval);
  tmrCapture->start();
  setSurveyControls(false);
  m_run.start();
  StartCapture();
  m_capturing = true;
  pb->update();
  return true;
}

// The line itself is not used: the text comes from the displayed values, so showRunValues must run
// first.
void TdlgLinkScan::appendSurveyLog(const QByteArray& line) {
  Q_UNUSED(line);
  if (!cbolog->isChecked()) return;
  const QByteArray text =
      SurveyLogLine(DateTimeText(QDateTime::currentDateTime()), edtRssi->text(),
                    edtRssiAtt->text(), bgerror->itemIndex(), m_run.resultQuality());
  AppendSurveyLog(SurveyLogPath(gUserDir), text);
}

void TdlgLinkScan::tmrCaptureTimer() {
  // Repaints and queue runs let timers fire: a tick never runs inside a tick.
  if (m_inCaptureTick) return;
  m_inCaptureTick = true;
  const auto detach = qScopeGuard([this] { m_inCaptureTick = false; });
  // A tick that arrives after capturing has ended does nothing.
  if (!gCapturing) return;
  const LinkSurveyRun::Tick tick =
      m_run.captureTick(TakeCapturedLine, m_interval, runOptions(), [this](const QByteArray& l) {
        showRunValues();
        appendSurveyLog(l);
      });
  switch (tick) {
    case LinkSurveyRun::Tick::Restart:
      // A stopped unattended measurement ends in Init's wait; a restart
      // would clear the stop.
      if (m_automatic && gUserAbort) return;
      // Ends only the local capture; the devices get no stop frames. m_inCaptureTick stays set
      // during StartSurvey, so ticks fired while its queue runs are turned away.
      StopCapture();
      m_capturing = false;
      StartSurvey();
      return;
    case LinkSurveyRun::Tick::TimedOut: {
      // Comes before the report, so in automatic mode the timeout text replaces any failure text
      // left by StopSurvey.
      StopSurvey();
      const QString text = QStringLiteral("Operation failed with a timeout!");
      if (m_automatic)
        failAutomatic(Translate(text));
      else
        ShowError(text);
      return;
    }
    case LinkSurveyRun::Tick::Silent:
    case LinkSurveyRun::Tick::Data:
      break;
  }
  showRunValues();
  pb->repaint();
  // Lets a click on the stop button through between ticks.
  QCoreApplication::processEvents();
}

void TdlgLinkScan::reportStopFailure(const QString& errorText, bool batteryAdvice) {
  QString message = operationFailed(errorText);
  if (batteryAdvice)
    message += kBlankLine + Translate(QStringLiteral("REMOVE BATTERIES FROM DEVICES TO STOP SURVEYING!"));
  QString shown = message;
  if (batteryAdvice)
    shown += kBlankLine + Translate(QStringLiteral("WARNING: Power OFF and ON devices to exit survey!"));
  // An unattended measurement hands its failure back to its caller: a box
  // would hold up the series it runs in.
  if (m_automatic)
    failAutomatic(message);
  else
    ShowError(shown);
}

// Ends the capture, wakes the dongle, sends the stop passes and then restarts the devices if
// configured. A failure up to the passes returns false; the results of the restarts are ignored.
bool TdlgLinkScan::StopSurvey() {
  StopScanCapture(m_capturing, *tmr, *tmrCapture, *btnScanStop);
  // Every way out hands the dialog back to the user.
  const auto restore = qScopeGuard([this] {
    btnScanStart->setEnabled(true);
    btnScanStart->setVisible(true);
    btnOk->setEnabled(true);
    EnableDevicePanel(true);
    btnCancel->setEnabled(true);
    btnrestart->setEnabled(true);
  });
  int addr1 = 0;
  int addr2 = 0;
  // Addresses come from the fields again, while type code, channels and sync word are those of the
  // last start.
  if (!ParseSurveyByte(edtAdd1->text(), &addr1) || !ParseSurveyByte(edtAdd2->text(), &addr2)) {
    if (m_automatic)
      failAutomatic(Translate(QStringLiteral("Invalid value!")));
    else
      ShowError(QStringLiteral("Invalid value!"));
    return false;
  }
  m_addr1 = SurveyAddress(m_type1, addr1);
  m_addr2 = SurveyAddress(m_type2, addr2);
  const QString caption = QStringLiteral("Stop sensing...");
  QString errorText;
  const bool woke = runQueue({".", "."}, caption, errorText);
  if (gDongle) gDongle->SetReceivePump(false);
  if (!woke) {
    reportStopFailure(errorText, cfgBADVUSF);
    return false;
  }
  if (cfgPRSTOP != 0) {
    const auto pass = [&](bool first) {
      CommandTimeout timeout(kStopPassTimeoutMs);
      QList<QByteArray> run1;
      // Only the first pass needs this pause, since each pass ends with one of its own.
      if (first) run1 << QByteArray(kStopPause.data());
      run1 << SurveyStopFrame1(m_typeCode1, m_addr1, m_commChannel, m_channel, m_sync);
      QString error1;
      const bool r1 = runQueue(run1, caption, error1);
      if (gDongle) gDongle->SetReceivePump(false);
      QString error2;
      // Sent even if the first frame failed, so each pass tries both.
      const bool r2 = runQueue({QByteArray(kStopPause.data()),
                                SurveyStopFrame2(m_typeCode1, m_addr1, m_channel, m_sync)},
                               caption, error2);
      if (gDongle) gDongle->SetReceivePump(false);
      QString ignored;
      runQueue({QByteArray(kStopPause.data()), "."}, caption, ignored);
      if (gDongle) gDongle->SetReceivePump(false);
      // A failed pass is reported with the error of its failed frame.
      errorText = !r1 ? error1 : error2;
      return r1 && r2;
    };
    if (!RunSurveyStopPasses(cfgPRSTOP, cfgPRSTOPM, pass)) {
      reportStopFailure(errorText, true);
      return false;
    }
  }
  // With both flags set the order is device 1, listen 250 ms, device 2, listen 1000 ms. With
  // cfgPONGR alone it is device 2, then 1000 ms.
  if (cfgPINGR || cfgPONGR) {
    Qmx2COM::Wait(100);
    const auto restartDevice = [&](int typeCode, int address) {
      CommandTimeout timeout(kStopPassTimeoutMs);
      QString ignored;
      RestartNodeConfig(typeCode, m_sync[0], m_sync[1], m_sync[2], m_channel,
                                   address + 1000, Translate(caption), m_progress.get(), ignored);
    };
    // Receives for the given time, then switches the pump off before "." is sent.
    const auto listen = [&](int ms) {
      if (gDongle) gDongle->SetReceivePump(true);
      Qmx2COM::Wait(ms);
      if (gDongle) gDongle->SetReceivePump(false);
      QString ignored;
      runQueue({"."}, caption, ignored);
      if (gDongle) gDongle->SetReceivePump(false);
    };
    if (cfgPINGR) restartDevice(m_typeCode1, m_addr1);
    if (cfgPONGR) {
      if (cfgPINGR) listen(250);
      restartDevice(m_typeCode2, m_addr2);
    }
    listen(1000);
  }
  return true;
}
