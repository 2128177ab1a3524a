// The wizard's dongle operations and openers: the un-commissioning at address
// 0, the automatic un-commissioning, "Un-commission all nodes" and the
// configuration report, and the window as the un-commissioning steps see it.
// The un-commissioning tool's opener lives with the tool
// (tools/forms/dlgGtwPrecWizardUncTool.cpp).
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>

#include "app/Settings.h"
#include "app/forms/frmMainU.h"
#include "app/frmHelperU.h"
#include "commissioning/forms/dlgGtwPrecWizardHost.h"
#include "commissioning/forms/dlgGtwPrecWizardU.h"
#include "diagnostics/DiagnosticsGlobals.h"
#include "dongle/RadioTables.h"
#include "platform/ProgramTimer.h"
#include "dongle/frmHelperNodeOps.h"

ProgressView* PrecWizardWindowHost::progressView() { return m_w.progress(); }

void PrecWizardWindowHost::enableControls(bool enabled) { m_w.EnableControls(enabled); }

bool PrecWizardWindowHost::stopEnabled() const { return m_w.btnScanStop->isEnabled(); }

// The Stop button's state and the log tick are read before anything changes, because
// endUncommissionAll puts them back. Stop is shown and enabled after EnableControls(false), so
// that it can be used during the run; stopEnabled reports its state.
void PrecWizardWindowHost::beginUncommissionAll() {
  m_stopWasEnabled = m_w.btnScanStop->isEnabled();
  m_retrieveLogWas = frmMain && frmMain->chkDiagLog->isChecked();
  m_w.EnableControls(false);
  m_w.memuncall->clear();
  m_w.pnluncall->setVisible(true);
  m_w.pnluncall->raise();
  m_w.btnuncall->setEnabled(false);
  m_w.btnScanStop->setVisible(true);
  m_w.btnScanStop->setEnabled(true);
  if (frmMain) frmMain->chkDiagLog->setChecked(false);
}

// Needs beginUncommissionAll before it, which fills the two saved states. EnableControls(true)
// comes first, so that the saved state of the Stop button has the last word.
void PrecWizardWindowHost::endUncommissionAll() {
  m_w.EnableControls(true);
  m_w.pnluncall->setVisible(false);
  m_w.btnScanStop->setVisible(false);
  m_w.btnScanStop->setEnabled(m_stopWasEnabled);
  m_w.btnuncall->setEnabled(true);
  if (frmMain) frmMain->chkDiagLog->setChecked(m_retrieveLogWas);
}

void PrecWizardWindowHost::addLog(const QString& line) { m_w.memuncall->appendPlainText(line); }

int PrecWizardWindowHost::runDiagnostic() {
  // Reset first, so that the state returned below belongs to this run and not to an earlier one:
  // if the click leaves it alone, the caller gets kDiagRunIdle.
  gDiagRunState = kDiagRunIdle;
  if (m_w.runDiagnostic) return m_w.runDiagnostic();
  if (!frmMain) return kDiagRunEnded;
  frmMain->btnStartDiagClick(nullptr);
  return gDiagRunState;
}

int PrecWizardWindowHost::diagnosticReport(int record) {
  if (m_w.diagnosticReport) return m_w.diagnosticReport(record);
  return frmMain ? frmMain->DiagnosticReport(record, true) : 0;
}

void PrecWizardWindowHost::startTicks() {
  // Zeroed before the start, so that ticks() does not count on from an earlier wait.
  m_w.tmruncTag = 0;
  m_w.tmrunc->start(1000);
}

void PrecWizardWindowHost::stopTicks() { m_w.tmrunc->stop(); }

int PrecWizardWindowHost::ticks() const { return m_w.tmruncTag; }

bool TdlgGtwPrecWizard::UncommissionAtAddressZero(int deviceType) {
  EnableControls(false);
  // Runs on every way out, after the result has been computed: the progress ends first, then the
  // controls come back.
  const auto end = qScopeGuard([this] {
    ProgressEnd(progress());
    EnableControls(true);
  });
  const QString caption = Translate(QStringLiteral("Un-commissioning..."));
  lblProgress->setText(caption);
  ProgressSet(50, progress());
  QString errorText;
  return UncommissionNode(deviceType, kDefaultSync1, kDefaultSync2, kDefaultSync3, 0, 0,
                                     caption, progress(), errorText);
}

bool TdlgGtwPrecWizard::AutoUncommission(bool gatewayOnly) {
  // The leading :: picks the free function; without it the name would find this member, which
  // takes one argument.
  return ::AutoUncommission(*m_host, oldNetwork(), gatewayOnly);
}

void TdlgGtwPrecWizard::btnuncallClick() {
  // The fields are checked before oldNetwork() turns them into values; with an incomplete
  // selection the run does not start.
  if (!OldNetworkComplete(oldNetworkFields(), cfgVDSVER)) {
    ShowWarning(QStringLiteral(
        "You should select the SYNC WORD, CHANNELS, ADDRESSES of gateway and backup node of the "
        "old network."));
    return;
  }
  // Without the seam the count passed on is 0.
  const int count = designDeviceCount ? designDeviceCount() : 0;
  UncommissionAllNodes(*m_host, oldNetwork(), count, GatewayAddress);
}

void TdlgGtwPrecWizard::btnCfgReportClick() {
  EnableControls(false);
  // Covers an exception from the report too, so that the controls are not left disabled.
  const auto end = qScopeGuard([this] {
    ProgressEnd(progress());
    EnableControls(true);
  });
  ProgressSet(50, progress());
  if (configurationReport)
    configurationReport();
  else if (frmMain)
    frmMain->btnCfgReportClick(nullptr);
}
