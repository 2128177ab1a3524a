/*
 * Builds the shared pieces of a step wizard and runs its step pictures and its busy state. A
 * derived wizard calls the make* methods to create and lay out the controls, then FormCreate to
 * style and translate them, and showStepPicture as its steps change. Around an operation it calls
 * beginOperation and endOperation. The enabled state of btnOk is the one record of a running
 * operation, and closeEvent and reject both consult it through FormCloseQuery.
 */
#include "app/forms/WizardFrame.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/WizardPicture.h"
#include "app/forms/DialogProgress.h"
#include "app/forms/FormBuilder.h"
#include "app/forms/TranslateComponents.h"
#include "app/forms/frmHelperStyle.h"
#include "app/frmHelperU.h"

WizardFrame::WizardFrame(QWidget* owner, const QString& name, const QString& caption,
                         const QSize& clientSize, PictureFileOf pictureFile)
    : QDialog(owner), m_pictureFile(pictureFile) {
  setObjectName(name);
  setWindowTitle(caption);
  // CustomizeWindowHint switches off the default title-bar buttons, and only the title itself is
  // asked for again.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  setFixedSize(clientSize);
}

WizardFrame::~WizardFrame() = default;

QLabel* WizardFrame::makePicture(QWidget* parent) {
  img = new QLabel(parent);
  img->setObjectName(QStringLiteral("img"));
  img->setAlignment(Qt::AlignCenter);
  img->setWordWrap(true);  // a missing picture's file name
  return img;
}

QWidget* WizardFrame::makePicturePanel() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("pnlImage"));
  panel->setFixedSize(kWizardPictureWidth, kWizardPictureHeight);
  makePicture(panel)->setGeometry(0, 0, kWizardPictureWidth, kWizardPictureHeight);
  return panel;
}

QWidget* WizardFrame::addPictureColumn(QVBoxLayout* layout) {
  QWidget* panel = makePicturePanel();
  layout->addWidget(panel, 0, Qt::AlignHCenter);
  layout->addWidget(makeStepLabel());
  layout->addWidget(makeNotes(), 1);
  return panel;
}

void WizardFrame::makePictureHolders(const QStringList& names) {
  for (const QString& name : names) {
    auto* holder = new QLabel(this);
    holder->setObjectName(name);
    holder->setVisible(false);
    // The name does double duty: it finds the resource file here and, as the holder's object name,
    // finds the picture again in pictureHolder.
    const QImage image = LoadWizardPictureFile(m_pictureFile(name));
    if (!image.isNull()) holder->setPixmap(QPixmap::fromImage(image));
    pictures.append(holder);
  }
}

QLabel* WizardFrame::makeStepLabel() {
  lblStep = new QLabel(this);
  lblStep->setObjectName(QStringLiteral("lblStep"));
  QFont stepFont = lblStep->font();
  stepFont.setBold(true);
  lblStep->setFont(stepFont);
  return lblStep;
}

QPlainTextEdit* WizardFrame::makeNotes() {
  memNotes = new QPlainTextEdit(this);
  memNotes->setObjectName(QStringLiteral("memNotes"));
  memNotes->setReadOnly(true);
  memNotes->setFrameShape(QFrame::NoFrame);
  return memNotes;
}

QPushButton* WizardFrame::makeCloseButton() {
  btnOk = new QPushButton(QStringLiteral("CLOSE"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setMinimumSize(110, 34);
  // Without this, CLOSE would become the default button whenever it has the focus, and Enter would
  // close the wizard instead of pressing Next.
  btnOk->setAutoDefault(false);
  connect(btnOk, &QPushButton::clicked, this, &WizardFrame::btnOkClick);
  return btnOk;
}

QHBoxLayout* WizardFrame::makeCloseNextRow() {
  auto* row = new QHBoxLayout;
  row->addWidget(makeCloseButton());
  row->addStretch(1);
  btnNext = FormBuilder::nextStepButton(this);
  btnNext->setDefault(true);
  row->addWidget(btnNext);
  return row;
}

void WizardFrame::makeProgress(Bar bar) {
  lblProgress = new QLabel(this);
  lblProgress->setObjectName(QStringLiteral("lblProgress"));
  pbOperation = new QProgressBar(this);
  pbOperation->setObjectName(QStringLiteral("pbOperation"));
  pbOperation->setTextVisible(false);
  if (bar == Bar::Marquee) {
    // A range from 0 to 0 makes Qt draw a busy bar without a position. DialogProgress is therefore
    // given no bar below: setting a range on it would end that display.
    pbOperation->setRange(0, 0);
    pbOperation->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: #00FF00; }"));
    pbOperation->setVisible(false);
    m_progress = std::make_unique<DialogProgress>(lblProgress, nullptr);
  } else {
    pbOperation->setRange(0, 100);
    pbOperation->setValue(0);
    m_progress = std::make_unique<DialogProgress>(lblProgress, pbOperation);
  }
}

QHBoxLayout* WizardFrame::makeProgressRow(Bar bar) {
  makeProgress(bar);
  auto* row = new QHBoxLayout;
  row->addWidget(lblProgress, 1);
  row->addWidget(pbOperation, 1);
  return row;
}

// Call it after the make* methods: styling and translation reach only controls that exist by then,
// and memNotes and lblStep must have been created.
void WizardFrame::FormCreate() {
  StyleForm(this);
  ::TranslateComponents(this, nullptr);
  // The instructions read as part of the form, not as an input field.
  FormBuilder::styleWizardText(memNotes, lblStep);
}

// Gives null for a name that was not passed to makePictureHolders; of two holders with one name
// the first is found.
QLabel* WizardFrame::pictureHolder(const QString& name) const {
  for (QLabel* holder : pictures)
    if (holder->objectName() == name) return holder;
  return nullptr;
}

void WizardFrame::showStepPicture(const QString& picture) {
  const QLabel* holder = pictureHolder(picture);
  // An unknown name and a holder left empty are treated alike. Setting a text or a pixmap on a
  // label replaces the other, so nothing of the previous step remains.
  if (holder && !holder->pixmap().isNull()) {
    img->setPixmap(holder->pixmap());
  } else {
    // A missing picture file costs the picture, never the step.
    img->setText(Translate(QStringLiteral("Picture not found:")) + QLatin1Char(' ') +
                 m_pictureFile(picture));
  }
  // Paints at once, so the new picture is visible even if the caller goes straight into work that
  // holds up the event loop.
  img->repaint();
}

// Needs the buttons and the bar to exist already. Disabling btnOk does more than grey it out: it
// also locks the window against closing.
void WizardFrame::beginOperation() {
  btnNext->setEnabled(false);
  btnOk->setEnabled(false);
  pbOperation->setVisible(true);
}

// Has to be reached on each way out of an operation, failures included, or the wizard can no
// longer be closed.
void WizardFrame::endOperation() {
  pbOperation->setVisible(false);
  btnNext->setEnabled(true);
  btnOk->setEnabled(true);
}

// Null until makeProgress has run. The wizard keeps ownership, so the pointer must not be deleted
// or used after the wizard is gone.
ProgressView* WizardFrame::progress() const { return m_progress.get(); }

// Goes through close() so that the button passes the same check in closeEvent as the window
// manager.
void WizardFrame::btnOkClick() { close(); }

bool WizardFrame::FormCloseQuery() const { return btnOk->isEnabled(); }

void WizardFrame::closeEvent(QCloseEvent* event) {
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
  // QDialog's handler rejects a visible dialog, so Accepted has to be set after it. Escape does
  // not come this way and ends in Rejected.
  done(QDialog::Accepted);
}

void WizardFrame::reject() {
  if (FormCloseQuery()) QDialog::reject();
}
