#pragma once
#include <QStringList>

#include "app/forms/WizardFrame.h"

class QFrame;
class QPushButton;
class QVBoxLayout;

// The frame the maintenance wizards share: the step picture over the step
// counter and the instructions, a row for the wizard's own option, CLOSE and
// Next (with Stop in Next's place for a wizard that can stop its read), and
// the progress label and marquee bar of the radio operation, which keeps its
// place while hidden.
//
// A wizard adds its option controls to optionsRow(), calls FormCreate() at
// the end of its constructor and runs each radio operation between
// beginOperation() and endOperation().
class TToolWizardFrame : public WizardFrame {
  Q_OBJECT
 public:
  // `pictures` names the hidden step pictures ("img5" ...); each is drawn
  // from its resource file (ToolWizardPictureFile).
  TToolWizardFrame(QWidget* owner, const QString& name, const QString& caption, int stepCount,
                   const QSize& clientSize, const QStringList& pictures, bool withStop);

  int step() const { return m_step; }

  QWidget* pnlImage = nullptr;
  QPushButton* btnStop = nullptr;  // only in wizards that can stop their read
  QFrame* Shape1 = nullptr;

 protected:
  QVBoxLayout* optionsRow() const { return m_options; }
  // The counter, the instruction and the step's picture.
  void showStepFrame(const QString& picture, const QString& text);
  // With `stoppable` Next gives its place to an enabled Stop.
  void beginOperation(bool stoppable);
  void endOperation();

  int m_step = 1;

 private:
  int m_stepCount;
  QVBoxLayout* m_options = nullptr;
};
