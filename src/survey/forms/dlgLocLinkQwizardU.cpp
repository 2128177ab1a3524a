#include "survey/forms/dlgLocLinkQwizardU.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "app/forms/Controls.h"
#include "app/forms/FormBuilder.h"
#include "app/forms/ModalRunner.h"
#include "app/forms/TranslateComponents.h"
#include "app/frmHelperU.h"
#include "dongle/DongleGlobals.h"
#include "survey/LocLinkQwizardSteps.h"
#include "survey/forms/DialogProgress.h"
#include "app/forms/frmHelperStyle.h"
#include "dongle/frmHelperNodeOps.h"

namespace {

constexpr int kClientWidth = 356;
constexpr int kClientHeight = 492;
constexpr int kDetectorType = 1;
const char* const kPictureNames[] = {"img1", "img2", "img3", "img4", "img5", "img7", "img7b", "img8"};

}  // namespace

TdlgLocLinkQwizard::TdlgLocLinkQwizard(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("dlgLocLinkQwizard"));
  setWindowTitle(QStringLiteral("Locations link Q wizard"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  setFixedSize(kClientWidth, kClientHeight);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(18, 12, 18, 10);
  layout->setSpacing(6);
  pnlImage = new QWidget(this);
  pnlImage->setObjectName(QStringLiteral("pnlImage"));
  pnlImage->setFixedSize(kWizardPictureWidth, kWizardPictureHeight);
  img = new QLabel(pnlImage);
  img->setObjectName(QStringLiteral("img"));
  img->setGeometry(0, 0, kWizardPictureWidth, kWizardPictureHeight);
  img->setAlignment(Qt::AlignCenter);
  img->setWordWrap(true);
  layout->addWidget(pnlImage, 0, Qt::AlignHCenter);
  lblStep = new QLabel(this);
  lblStep->setObjectName(QStringLiteral("lblStep"));
  QFont stepFont = lblStep->font();
  stepFont.setBold(true);
  lblStep->setFont(stepFont);
  layout->addWidget(lblStep);
  memNotes = new QPlainTextEdit(this);
  memNotes->setObjectName(QStringLiteral("memNotes"));
  memNotes->setReadOnly(true);
  memNotes->setFrameShape(QFrame::NoFrame);
  memNotes->setMinimumHeight(90);
  layout->addWidget(memNotes, 1);
  auto* progress = new QHBoxLayout;
  lblProgress = new QLabel(this);
  lblProgress->setObjectName(QStringLiteral("lblProgress"));
  pbOperation = new QProgressBar(this);
  pbOperation->setObjectName(QStringLiteral("pbOperation"));
  pbOperation->setRange(0, 0);  // marquee
  pbOperation->setTextVisible(false);
  pbOperation->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: #00FF00; }"));
  pbOperation->setVisible(false);
  progress->addWidget(lblProgress, 1);
  progress->addWidget(pbOperation, 1);
  layout->addLayout(progress);
  auto* buttons = new QHBoxLayout;
  btnOk = new QPushButton(QStringLiteral("CLOSE"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setMinimumSize(110, 34);
  btnOk->setAutoDefault(false);
  btnNext = FormBuilder::nextStepButton(this);
  btnNext->setDefault(true);
  buttons->addWidget(btnOk);
  buttons->addStretch(1);
  buttons->addWidget(btnNext);
  layout->addLayout(buttons);

  for (const char* name : kPictureNames) {
    auto* holder = new QLabel(this);
    holder->setObjectName(QLatin1String(name));
    holder->setVisible(false);
    const QImage image = LoadWizardPicture(QLatin1String(name));
    if (!image.isNull()) holder->setPixmap(QPixmap::fromImage(image));
    pictures.append(holder);
  }
  m_progress = std::make_unique<DialogProgress>(lblProgress, nullptr);
  connect(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
  connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
  FormCreate();
  m_step = 1;
  ShowStep();
}

TdlgLocLinkQwizard::~TdlgLocLinkQwizard() = default;

void TdlgLocLinkQwizard::FormCreate() {
  StyleForm(this);
  ::TranslateComponents(this, nullptr);
  FormBuilder::styleWizardText(memNotes, lblStep);
}

QLabel* TdlgLocLinkQwizard::picture(const QString& name) const {
  for (QLabel* holder : pictures)
    if (holder->objectName() == name) return holder;
  return nullptr;
}

void TdlgLocLinkQwizard::ShowStep() {
  lblStep->setText(WizardStepLabel(m_step));
  memNotes->setPlainText(WizardStepInstruction(m_step));
  const QString name = WizardStepPicture(m_step);
  const QLabel* holder = picture(name);
  if (holder && !holder->pixmap().isNull()) {
    img->setPixmap(holder->pixmap());
  } else {
    // A missing picture file costs the picture, never the step.
    img->setText(Translate(QStringLiteral("Picture not found:")) + QLatin1Char(' ') +
                 WizardPictureFile(name));
  }
  img->repaint();
}

void TdlgLocLinkQwizard::btnNextClick() {
  if (WizardStepUncommissions(m_step) && !UncommissionDetector(kDetectorType)) return;
  if (m_step >= kWizardStepCount) return;
  ++m_step;
  if (m_step == kWizardStepCount) btnNext->setVisible(false);
  ShowStep();
}

bool TdlgLocLinkQwizard::UncommissionDetector(int deviceType) {
  btnNext->setEnabled(false);
  btnOk->setEnabled(false);
  pbOperation->setVisible(true);
  const auto restore = qScopeGuard([this] {
    pbOperation->setVisible(false);
    btnNext->setEnabled(true);
    btnOk->setEnabled(true);
  });
  QString errorText;
  return UncommissionNode(deviceType, 0x11, 0x22, 0x33, 0, 0,
                                     Translate(QStringLiteral("Un-commissioning...")),
                                     m_progress.get(), errorText);
}

void TdlgLocLinkQwizard::btnOkClick() { close(); }

bool TdlgLocLinkQwizard::FormCloseQuery() const { return btnOk->isEnabled(); }

void TdlgLocLinkQwizard::closeEvent(QCloseEvent* event) {
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
  done(QDialog::Accepted);
}

void TdlgLocLinkQwizard::reject() {
  if (FormCloseQuery()) QDialog::reject();
}

void OpenLocLinkQwizard(QWidget* owner) {
  if (gComPort == -1) {
    ShowError(QStringLiteral("Dongle is not connected"));
    return;
  }
  TdlgLocLinkQwizard wizard(owner);
  RunModal(wizard);
}
