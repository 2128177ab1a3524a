/*
 * Builds the window that the maintenance wizards share and switches it between waiting for the
 * user and working. The constructor stacks the parts from top to bottom, leaving an empty layout
 * for the derived wizard's options. showStepFrame() takes the counter from m_step, so a wizard
 * sets the step before it calls this. beginOperation() and endOperation() extend the base class
 * versions by swapping Next and Stop.
 */
#include "tools/forms/ToolWizardFrame.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "app/forms/FormBuilder.h"
#include "tools/ToolWizardSteps.h"

namespace {

constexpr int kMaxNotes = 1024;

QPushButton* glyphButton(QWidget* parent, const char* name, const QString& hint,
                         QStyle::StandardPixmap glyph) {
  auto* button = new QPushButton(parent);
  button->setObjectName(QLatin1String(name));
  FormBuilder::styleGlyphButton(button, QString(), hint, parent->style()->standardIcon(glyph));
  button->setMinimumSize(64, 34);
  // Without this, Enter in a dialog could press the button while it has the focus.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TToolWizardFrame::TToolWizardFrame(QWidget* owner, const QString& name, const QString& caption,
                                   int stepCount, const QSize& clientSize,
                                   const QStringList& pictureNames, bool withStop)
    : WizardFrame(owner, name, caption, clientSize, ToolWizardPictureFile), m_stepCount(stepCount) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(18, 12, 18, 8);
  layout->setSpacing(6);
  pnlImage = addPictureColumn(layout);
  memNotes->setMinimumHeight(72);
  m_options = new QVBoxLayout;
  m_options->setSpacing(4);
  layout->addLayout(m_options);

  Shape1 = new QFrame(this);
  Shape1->setObjectName(QStringLiteral("Shape1"));
  Shape1->setFrameShape(QFrame::HLine);
  Shape1->setFrameShadow(QFrame::Plain);
  layout->addWidget(Shape1);
  QHBoxLayout* buttons = makeCloseNextRow();
  btnNext->setAutoDefault(false);
  if (withStop) {
    // Stop starts hidden and disabled. In a wizard built without it btnStop stays null, which the
    // two operation methods test.
    btnStop = glyphButton(this, "btnStop", QStringLiteral("Stop"), QStyle::SP_BrowserStop);
    btnStop->setVisible(false);
    btnStop->setEnabled(false);
    buttons->addWidget(btnStop);
  }
  layout->addLayout(buttons);

  makeProgress(Bar::Marquee);
  lblProgress->setAlignment(Qt::AlignCenter);
  layout->addWidget(lblProgress);
  pbOperation->setFixedHeight(12);
  QSizePolicy keep = pbOperation->sizePolicy();
  keep.setRetainSizeWhenHidden(true);  // the frame does not jump when it shows
  pbOperation->setSizePolicy(keep);
  layout->addWidget(pbOperation);

  makePictureHolders(pictureNames);
}

void TToolWizardFrame::showStepFrame(const QString& pictureName, const QString& text) {
  lblStep->setText(ToolWizardStepLabel(m_step, m_stepCount));
  // Longer instructions are cut at kMaxNotes characters without notice.
  memNotes->setPlainText(text.left(kMaxNotes));
  showStepPicture(pictureName);
}

void TToolWizardFrame::beginOperation(bool stoppable) {
  WizardFrame::beginOperation();
  // Without a Stop button the request is ignored and Next stays in view.
  if (stoppable && btnStop) {
    btnNext->setVisible(false);
    btnStop->setEnabled(true);
    btnStop->setVisible(true);
  }
}

void TToolWizardFrame::endOperation() {
  WizardFrame::endOperation();
  // Next is shown again here whatever the step, so a wizard with a Stop button that wants Next
  // hidden must hide it after this call.
  if (btnStop) {
    btnStop->setEnabled(false);
    btnStop->setVisible(false);
    btnNext->setVisible(true);
  }
}
