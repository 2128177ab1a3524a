// The continuous diagnostic (the DIAGNOSTIC page's "Start continuous
// diagnostic"): the dongle joins the selected configuration's network, then
// the gateway is asked for its network table pass after pass; each answer
// fills the result arrays and the live LINKS and DEVICES tables that stand
// in the map's place. The run ends on Stop or at the first pass that fails;
// nothing of a pass is stored, and the stored diagnostic selected in the
// list comes back at the end.
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>

#include "app/AppGlobals.h"
#include "app/MainWindowGlobals.h"
#include "app/Settings.h"
#include "app/forms/Controls.h"
#include "app/forms/frmMainU.h"
#include "app/frmHelperU.h"
#include "design/DesignGlobals.h"
#include "diagnostics/DiagRecords.h"
#include "diagnostics/DiagRunChecks.h"
#include "diagnostics/DiagnosticsGlobals.h"
#include "diagnostics/NetworkTable.h"
#include "diagnostics/forms/DiagRunSupport.h"
#include "dongle/DongleGlobals.h"
#include "dongle/Qmx2COM.h"
#include "dongle/RadioRequest.h"
#include "platform/TextFile.h"
#include "project/ProjectRecords.h"
#include "app/frmHelperChannelList.h"
#include "diagnostics/frmHelperDiagDecoders.h"
#include "dongle/frmHelperDiagFrames.h"
#include "dongle/frmHelperNetwork.h"

namespace {

constexpr int kCycleMs = 20000;
constexpr int kRequestMarginMs = 5000;

QString t(const char* text) { return Translate(QString::fromLatin1(text)); }

class ContinuousRun {
 public:
  ContinuousRun(TfrmMain& window, int cfgId) : w(window), m_cfgId(cfgId) {}
  void run();

 private:
  void start();
  bool pass();
  bool request(int channel, int cycles);
  void decode();
  void end();

  void say(const QString& line) { DiagLogLine(w.memDiagLog, line); }
  void failedLine(const QString& error) { say(t("Operation failed:") + u' ' + error); }
  // After a failed exchange: the dongle is gone; its error is logged and the
  // run sends nothing more.
  bool dongleGone(const QString& error) {
    m_lost = DonglePortLost();
    if (m_lost) failedLine(error);
    return m_lost;
  }

  TfrmMain& w;
  const int m_cfgId;
  bool m_first = true;
  bool m_lost = false;
  int m_gateway = 0;
  int m_sync[3] = {0, 0, 0};
  QString m_error;
  QByteArray m_answer;
  NetworkTable m_table;
};

void ContinuousRun::run() {
  start();
  try {
    while (pass() && !gUserAbort) {
    }
  } catch (...) {
    // The window must never stay in the running state.
    end();
    throw;
  }
  end();
}

void ContinuousRun::start() {
  gUserAbort = false;
  m_first = true;
  w.memDiagLog->clear();
  say(t("Diagnostic started..."));
  w.EnableDiagControls(false);
  w.imgCfgMap->setVisible(false);
  w.lblElaborating->setText(u' ' + t("Running diagnostic...") + u' ');
  w.pnlCfgMapResize();
  // The tables take the map's place in the map panel.
  w.sbCfg->setVisible(false);
  w.pnlAdvanced->setVisible(false);
  for (QTextEdit* edit : {w.panrtdiag, w.panrtdiag2}) {
    edit->clear();
    edit->setReadOnly(true);
  }
  w.sbrtdiag->setVisible(true);
  w.sbrtdiag->repaint();
  gDiagRunning = true;
}

bool ContinuousRun::pass() {
  m_table.clear();
  resetDiagnosticResults();
  w.repaintMap();
  int channel = w.edtCfgChannel->text().toInt();
  QCoreApplication::processEvents();
  m_gateway = gDevAddress[0];
  const int row = w.sgCfgs->row();
  for (int i = 0; i < 3; ++i) m_sync[i] = w.sgCfgs->cell(3 + i, row).toInt();
  int cycles = ChannelListCount(w.edtCfgBkChannel->text().toInt()) + 1;
  gDiagSniffState = -1;
  m_error.clear();
  if (m_first) {
    say(t("Checking network..."));
    int joined = channel;
    if (!NetJoin(joined, m_error, true, true, false, 0, 0, 0, 0, 0, m_sync[0],
                            m_sync[1], m_sync[2])) {
      dongleGone(m_error);
      return false;
    }
    // Only this request goes out on the channel the dongle joined on.
    channel = joined;
    cycles = cfgTIMFSJ;
    m_first = false;
  }
  if (gUserAbort) {
    failedLine(m_error);
    return false;
  }
  const bool done = request(channel, cycles);
  if (!done && dongleGone(m_error)) return false;
  if (gUserAbort) {
    SettleAfterStop(true);  // the continuous run always wakes the dongle
    return false;
  }
  m_error = t("Network information not available.");
  gDiagSniffState = answerNetState(m_answer);
  bool failed = !done;
  const QString stateText = notRunningText(gDiagSniffState, NetStateSource::Tag);
  if (!stateText.isEmpty()) {
    say(kCrLf + QStringLiteral("* ") + stateText + QStringLiteral(" *") + kCrLf);
    ShowWarning(stateText + u'.');
    m_error = stateText;
    failed = true;
  } else if (gDiagSniffState == kNetStateMissing) {
    failed = true;
  }
  if (failed) {
    failedLine(m_error);
    return false;
  }
  if (!DecodeNetworkTable(m_answer, m_gateway, m_table)) {
    say(t("WARNING! Error decoding information. Retry diagnostic."));
    return false;
  }
  decode();
  return true;
}

bool ContinuousRun::request(int channel, int cycles) {
  return RunDiagGatewayRequest(DiagnosticRequestText(m_gateway, channel, m_sync[0], m_sync[1],
                                                     m_sync[2], cycles, true),
                               cycles * kCycleMs + kRequestMarginMs, m_error, m_answer);
}

void ContinuousRun::decode() {
  for (const QString& line : checkSlots(m_table, gDeviceCount).lines) say(line);
  ApplyReceivedSlots(m_cfgId, m_table);
  for (const QString& line : missingLinkLines()) say(line);
  int registers[kMaxDevices][19];
  for (int slot = 0; slot < kMaxDevices; ++slot)
    std::copy(std::begin(m_table.slots[slot].registers1to19),
              std::end(m_table.slots[slot].registers1to19), registers[slot]);
  w.FillRtDiagTables(registers);
  say(QString());
  say(t("Waiting information from gateway..."));
}

void ContinuousRun::end() {
  gUserAbort = false;
  w.sbrtdiag->setVisible(false);
  w.sbCfg->setVisible(true);
  w.pnlAdvanced->setVisible(true);
  if (!m_lost) {
    QString ignored;
    m_lost = !NetLeave(ignored) && DonglePortLost();
  }
  if (m_lost) closeLostDongle();
  w.EnableDiagControls(true);
  w.imgCfgMap->setVisible(w.cboShowMap->isChecked());
  w.lblElaborating->setVisible(false);
  w.repaintMap();
  QCoreApplication::processEvents();
  gDiagRunning = false;
  if (m_lost) {
    say(QString());
    say(t(kDongleLostText));
  }
  say(QString());
  say(t("Diagnostic ended."));
  if (m_lost)
    ShowError(QLatin1String(kDongleLostText));
  else
    ShowInfo(QStringLiteral("Diagnostic ended."));
  TfrmMain::SaveGridRow(w.sgDiagnostic);
  w.loadDiagnostics(m_cfgId);
  TfrmMain::RestoreGridRow(w.sgDiagnostic);
  w.showSiteInfo();
}

}  // namespace

void TfrmMain::btnrtdiagClick(QObject*) {
  if (!checkProjectOpen() || !GridRowHasData(sgCfgs)) return;
  if (gComPort == -1) {
    ShowError(QStringLiteral("Dongle is not connected"));
    return;
  }
  const int cfgId = selectedCfgId();
  if (cfgId == kNoId) return;
  if (edtCfgSync1->text().isEmpty() || edtCfgSync2->text().isEmpty() ||
      edtCfgSync3->text().isEmpty()) {
    ShowWarning(
        QStringLiteral("The network is not commissioned (sync word is not assigned)."));
    return;
  }
  ContinuousRun run(*this, cfgId);
  run.run();
}
