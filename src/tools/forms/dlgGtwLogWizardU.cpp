/*
 * Reads the event log of a gateway and turns it into a report file, as the work of one step in a
 * wizard. btnNextClick() calls RetrieveLog() at the read step and moves on only when it returns
 * true. Stopping works through the shared flag gUserAbort: btnStopClick() sets it, and
 * RetrieveLog() looks at it after the read to tell a partial log from a whole one.
 */
#include "tools/forms/dlgGtwLogWizardU.h"

#include <QCheckBox>
#include <QDateTime>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "app/AppGlobals.h"
#include "app/frmHelperU.h"
#include "diagnostics/GatewayLog.h"
#include "platform/TextFile.h"
#include "tools/ToolWizardSteps.h"
#include "app/frmHelperTime.h"
#include "design/frmHelperDesign.h"
#include "diagnostics/frmHelperGatewayEvents.h"

namespace {

const QSize kClientSize(358, 492);

}  // namespace

TdlgGtwLogWizard::TdlgGtwLogWizard(QWidget* owner, int cfgId)
    : TToolWizardFrame(owner, QStringLiteral("dlgGtwLogWizard"),
                       QStringLiteral("Retrieve log from gateway wizard"), kGtwStepCount,
                       kClientSize, {"img1", "img5", "img12", "img13"}, true),
      LogImage(GatewayLog::kImageSize, '\0'),
      m_cfgId(cfgId < 0 ? -1 : cfgId) {
  chkLinkCfg = new QCheckBox(QStringLiteral("Consider current configuration"), this);
  chkLinkCfg->setObjectName(QStringLiteral("chkLinkCfg"));
  chkLinkCfg->setVisible(false);
  optionsRow()->addWidget(chkLinkCfg);
  connect(btnNext, &QPushButton::clicked, this, &TdlgGtwLogWizard::btnNextClick);
  connect(btnStop, &QPushButton::clicked, this, &TdlgGtwLogWizard::btnStopClick);
  FormCreate();
  m_step = 1;
  ShowStep();
}

void TdlgGtwLogWizard::ShowStep() {
  // Only a selected configuration can name the log's devices; the choice is
  // offered at the start and still counts when the log is read.
  if (m_cfgId >= 0) chkLinkCfg->setVisible(m_step == 1);
  showStepFrame(GtwStepPicture(m_step), GtwStepInstruction(GtwWizardKind::Log, m_step));
  btnStop->setVisible(false);
  btnStop->setEnabled(false);
}

void TdlgGtwLogWizard::btnNextClick() {
  if (m_step >= kGtwStepCount) return;
  if (m_step == kGtwReadStep && !RetrieveLog()) return;
  // Hidden only now because endOperation(), run as RetrieveLog() returned, makes Next visible
  // again. The test must come before the step is raised.
  if (m_step == kGtwReadStep) btnNext->setVisible(false);
  ++m_step;
  ShowStep();
}

void TdlgGtwLogWizard::btnStopClick() {
  // One click is enough, so the button goes grey at once, while the window stays in its working
  // state until RetrieveLog() returns.
  btnStop->setEnabled(false);
  gUserAbort = true;
}

bool TdlgGtwLogWizard::RetrieveLog() {
  const bool useDesign = chkLinkCfg->isChecked() && m_cfgId >= 0;
  if (useDesign) LoadDesign(m_cfgId);
  beginOperation(true);
  // A flag left over from an earlier operation would make this read look stopped. The guard below
  // clears it again, so that a stop does not reach the next operation.
  gUserAbort = false;
  const auto restore = qScopeGuard([this] {
    endOperation();
    gUserAbort = false;
  });

  QString errorText;
  bool empty = false;
  TimeParts started;
  if (!ReadGatewayLog(LogImage, errorText, empty, started, progress())) {
    ShowError(Translate(QStringLiteral("Error retrieving log from gateway:")) +
                         kBlankLine + errorText);
    return false;
  }
  // A read stopped among the records ends "successfully" with what it has.
  const bool stopped = gUserAbort;
  QString path;
  // The report is written before the stop is looked at, so the records of a stopped read reach the
  // file too.
  if (!::GatewayLogReport(LogImage, path, useDesign, empty, started,
                                   QDateTime::currentDateTime())) {
    ShowError(Translate(QStringLiteral("Error saving log file!")));
    return false;
  }
  if (stopped) {
    ShowWarning(
        Translate(QStringLiteral("The log is incomplete: the read was stopped.")) + kBlankLine +
        Translate(QStringLiteral("The records read so far are saved in file:")) + kBlankLine +
        path);
    // The file exists, but false keeps the wizard on the read step, and another Next starts a new
    // read and a new report.
    return false;
  }
  ShowInfo(Translate(QStringLiteral("Log retrieved and saved in file:")) + kBlankLine +
                      path);
  return true;
}
