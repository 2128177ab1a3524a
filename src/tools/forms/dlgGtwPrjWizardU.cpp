/*
 * Fetches the project copy from a gateway and saves it as a file, as the work of one step in a
 * wizard. btnNextClick() calls RetrieveProject() at the read step, which passes the bytes from
 * ReadGatewayCopy() to SaveRecoveredProject() and returns true only if both succeed.
 */
#include "tools/forms/dlgGtwPrjWizardU.h"

#include <QPushButton>
#include <QScopeGuard>

#include "app/frmHelperU.h"
#include "platform/TextFile.h"
#include "tools/ToolWizardSteps.h"
#include "project/frmHelperGatewayCopy.h"

namespace {

const QSize kClientSize(358, 492);

}  // namespace

TdlgGtwPrjWizard::TdlgGtwPrjWizard(QWidget* owner)
    : TToolWizardFrame(owner, QStringLiteral("dlgGtwPrjWizard"),
                       QStringLiteral("Retrieve project from gateway wizard"), kGtwStepCount,
                       kClientSize, {"img1", "img5", "img12", "img13"}, false) {
  connect(btnNext, &QPushButton::clicked, this, &TdlgGtwPrjWizard::btnNextClick);
  FormCreate();
  m_step = 1;
  ShowStep();
}

void TdlgGtwPrjWizard::ShowStep() {
  showStepFrame(GtwStepPicture(m_step), GtwStepInstruction(GtwWizardKind::Project, m_step));
}

void TdlgGtwPrjWizard::btnNextClick() {
  if (m_step >= kGtwStepCount) return;
  if (m_step == kGtwReadStep && !RetrieveProject()) return;
  // The read step is the last one with work to do, so Next goes away once the project is saved.
  if (m_step == kGtwReadStep) btnNext->setVisible(false);
  ++m_step;
  ShowStep();
}

bool TdlgGtwPrjWizard::RetrieveProject() {
  beginOperation(false);
  const auto restore = qScopeGuard([this] { endOperation(); });
  // The copy lives only in this call, so a failed save means reading the gateway again.
  QByteArray copy;
  QString errorText;
  if (!ReadGatewayCopy(copy, errorText, progress())) {
    ShowError(Translate(QStringLiteral("Error retrieving project from gateway:")) +
                         kBlankLine + errorText);
    return false;
  }
  QString path;
  if (!SaveRecoveredProject(copy, path)) {
    ShowError(Translate(QStringLiteral("Error saving project file!")));
    return false;
  }
  ShowInfo(Translate(QStringLiteral("Project retrieved and saved in file:")) +
                      kBlankLine + path);
  return true;
}
