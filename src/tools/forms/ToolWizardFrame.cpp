#include "tools/forms/ToolWizardFrame.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "app/forms/FormBuilder.h"
#include "app/forms/TranslateComponents.h"
#include "app/frmHelperU.h"
#include "survey/LocLinkQwizardSteps.h"
#include "survey/forms/DialogProgress.h"
#include "tools/ToolWizardSteps.h"
#include "app/forms/frmHelperStyle.h"

namespace {

constexpr int kMaxNotes = 1024;

QPushButton* glyphButton(QWidget* parent, const char* name, const QString& hint,
                         QStyle::StandardPixmap glyph) {
  auto* button = new QPushButton(parent);
  button->setObjectName(QLatin1String(name));
  FormBuilder::styleGlyphButton(button, QString(), hint, parent->style()->standardIcon(glyph));
  button->setMinimumSize(64, 34);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TToolWizardFrame::TToolWizardFrame(QWidget* owner, const QString& name, const QString& caption,
                                   int stepCount, const QSize& clientSize,
                                   const QStringList& pictureNames, bool withStop)
    : QDialog(owner), m_stepCount(stepCount) {
  setObjectName(name);
  setWindowTitle(caption);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  setFixedSize(clientSize);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(18, 12, 18, 8);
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
  memNotes->setMinimumHeight(72);
  layout->addWidget(memNotes, 1);
  m_options = new QVBoxLayout;
  m_options->setSpacing(4);
  layout->addLayout(m_options);

  Shape1 = new QFrame(this);
  Shape1->setObjectName(QStringLiteral("Shape1"));
  Shape1->setFrameShape(QFrame::HLine);
  Shape1->setFrameShadow(QFrame::Plain);
  layout->addWidget(Shape1);
  auto* buttons = new QHBoxLayout;
  btnOk = new QPushButton(QStringLiteral("CLOSE"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setMinimumSize(110, 34);
  btnOk->setAutoDefault(false);
  btnNext = glyphButton(this, "btnNext", QStringLiteral("Next step"), QStyle::SP_ArrowForward);
  btnNext->setDefault(true);
  buttons->addWidget(btnOk);
  buttons->addStretch(1);
  buttons->addWidget(btnNext);
  if (withStop) {
    btnStop = glyphButton(this, "btnStop", QStringLiteral("Stop"), QStyle::SP_BrowserStop);
    btnStop->setVisible(false);
    btnStop->setEnabled(false);
    buttons->addWidget(btnStop);
  }
  layout->addLayout(buttons);

  lblProgress = new QLabel(this);
  lblProgress->setObjectName(QStringLiteral("lblProgress"));
  lblProgress->setAlignment(Qt::AlignCenter);
  layout->addWidget(lblProgress);
  pbOperation = new QProgressBar(this);
  pbOperation->setObjectName(QStringLiteral("pbOperation"));
  pbOperation->setRange(0, 0);  // marquee: the reads do not know their length
  pbOperation->setTextVisible(false);
  pbOperation->setFixedHeight(12);
  pbOperation->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: #00FF00; }"));
  QSizePolicy keep = pbOperation->sizePolicy();
  keep.setRetainSizeWhenHidden(true);  // the frame does not jump when it shows
  pbOperation->setSizePolicy(keep);
  pbOperation->setVisible(false);
  layout->addWidget(pbOperation);

  for (const QString& pictureName : pictureNames) {
    auto* holder = new QLabel(this);
    holder->setObjectName(pictureName);
    holder->setVisible(false);
    const QImage image = LoadWizardPictureFile(ToolWizardPictureFile(pictureName));
    if (!image.isNull()) holder->setPixmap(QPixmap::fromImage(image));
    pictures.append(holder);
  }
  m_progress = std::make_unique<DialogProgress>(lblProgress, nullptr);
  connect(btnOk, &QPushButton::clicked, this, &TToolWizardFrame::btnOkClick);
}

TToolWizardFrame::~TToolWizardFrame() = default;

void TToolWizardFrame::FormCreate() {
  StyleForm(this);
  ::TranslateComponents(this, nullptr);
  // The instructions read as part of the form, not as an input field.
  QPalette notes = memNotes->palette();
  notes.setColor(QPalette::Base, palette().color(QPalette::Window));
  memNotes->setPalette(notes);
  QPalette step = lblStep->palette();
  step.setColor(QPalette::WindowText, QColor(0, 0, 255));
  lblStep->setPalette(step);
}

QLabel* TToolWizardFrame::picture(const QString& name) const {
  for (QLabel* holder : pictures)
    if (holder->objectName() == name) return holder;
  return nullptr;
}

void TToolWizardFrame::showStepFrame(const QString& pictureName, const QString& text) {
  lblStep->setText(ToolWizardStepLabel(m_step, m_stepCount));
  memNotes->setPlainText(text.left(kMaxNotes));
  const QLabel* holder = picture(pictureName);
  if (holder && !holder->pixmap().isNull()) {
    img->setPixmap(holder->pixmap());
  } else {
    // A missing picture file costs the picture, never the step.
    img->setPixmap(QPixmap());
    img->setText(Translate(QStringLiteral("Picture not found:")) + QLatin1Char(' ') +
                 ToolWizardPictureFile(pictureName));
  }
  img->repaint();
}

void TToolWizardFrame::beginOperation(bool stoppable) {
  btnNext->setEnabled(false);
  btnOk->setEnabled(false);
  if (stoppable && btnStop) {
    btnNext->setVisible(false);
    btnStop->setEnabled(true);
    btnStop->setVisible(true);
  }
  pbOperation->setVisible(true);
}

void TToolWizardFrame::endOperation() {
  pbOperation->setVisible(false);
  if (btnStop) {
    btnStop->setEnabled(false);
    btnStop->setVisible(false);
    btnNext->setVisible(true);
  }
  btnNext->setEnabled(true);
  btnOk->setEnabled(true);
}

ProgressView* TToolWizardFrame::progress() const { return m_progress.get(); }

void TToolWizardFrame::btnOkClick() { close(); }

bool TToolWizardFrame::FormCloseQuery() const { return btnOk->isEnabled(); }

void TToolWizardFrame::closeEvent(QCloseEvent* event) {
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
  done(QDialog::Accepted);
}

void TToolWizardFrame::reject() {
  if (FormCloseQuery()) QDialog::reject();
}
