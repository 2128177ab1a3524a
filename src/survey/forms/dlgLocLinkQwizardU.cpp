/*
 * Leads the user through a fixed series of steps whose only state is m_step. ShowStep derives the
 * label, text and picture from that number, so it must follow each change of m_step. Next runs the
 * radio operation of the current step, if it has one, before moving on.
 */
#include "survey/forms/dlgLocLinkQwizardU.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "app/forms/ModalRunner.h"
#include "app/frmHelperU.h"
#include "dongle/DongleGlobals.h"
#include "survey/LocLinkQwizardSteps.h"
#include "dongle/frmHelperNodeOps.h"

namespace {

constexpr int kClientWidth = 356;
constexpr int kClientHeight = 492;
constexpr int kDetectorType = 1;

}  // namespace

TdlgLocLinkQwizard::TdlgLocLinkQwizard(QWidget* owner)
    : WizardFrame(owner, QStringLiteral("dlgLocLinkQwizard"),
                  QStringLiteral("Locations link Q wizard"), QSize(kClientWidth, kClientHeight),
                  WizardPictureFile) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(18, 12, 18, 10);
  layout->setSpacing(6);
  pnlImage = addPictureColumn(layout);
  memNotes->setMinimumHeight(90);
  layout->addLayout(makeProgressRow(Bar::Marquee));
  layout->addLayout(makeCloseNextRow());
  makePictureHolders({"img1", "img2", "img3", "img4", "img5", "img7", "img7b", "img8"});

  connect(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
  FormCreate();
  m_step = 1;
  ShowStep();
}

TdlgLocLinkQwizard::~TdlgLocLinkQwizard() = default;

void TdlgLocLinkQwizard::ShowStep() {
  lblStep->setText(WizardStepLabel(m_step));
  memNotes->setPlainText(WizardStepInstruction(m_step));
  showStepPicture(WizardStepPicture(m_step));
}

void TdlgLocLinkQwizard::btnNextClick() {
  if (WizardStepUncommissions(m_step) && !UncommissionDetector(kDetectorType)) return;
  // At the last step there is nothing to advance to; with 16 steps, the move from 15 to 16 also
  // hides Next.
  if (m_step >= kWizardStepCount) return;
  ++m_step;
  if (m_step == kWizardStepCount) btnNext->setVisible(false);
  ShowStep();
}

bool TdlgLocLinkQwizard::UncommissionDetector(int deviceType) {
  beginOperation();
  // The guard calls endOperation on every way out, so a failed operation also gives the controls
  // back for another try.
  const auto restore = qScopeGuard([this] { endOperation(); });
  QString errorText;
  // Only success or failure is returned; errorText is dropped here. The three sync bytes equal
  // kFactorySync of the VdS tool.
  return UncommissionNode(deviceType, 0x11, 0x22, 0x33, 0, 0,
                                     Translate(QStringLiteral("Un-commissioning...")),
                                     progress(), errorText);
}

void OpenLocLinkQwizard(QWidget* owner) {
  if (gComPort == -1) {
    ShowError(QStringLiteral("Dongle is not connected"));
    return;
  }
  // Lives on the stack, so it is destroyed once RunModal returns.
  TdlgLocLinkQwizard wizard(owner);
  RunModal(wizard);
}
