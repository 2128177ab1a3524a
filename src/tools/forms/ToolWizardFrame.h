#pragma once
#include <QDialog>
#include <QList>
#include <QStringList>
#include <memory>

class DialogProgress;
class ProgressView;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// The frame the maintenance wizards share: the step picture over the step
// counter and the instructions, a row for the wizard's own option, CLOSE and
// Next (with Stop in Next's place for a wizard that can stop its read), and
// the progress label and marquee bar of the radio operation. No title-bar
// close button; closing (CLOSE, Escape, the window manager) is refused while
// CLOSE is disabled, that is while a radio operation runs.
//
// A wizard adds its option controls to optionsRow(), calls FormCreate() at
// the end of its constructor and runs each radio operation between
// beginOperation() and endOperation().
class TToolWizardFrame : public QDialog {
  Q_OBJECT
 public:
  // `pictures` names the hidden step pictures ("img5" ...); each is drawn
  // from its resource file (ToolWizardPictureFile).
  TToolWizardFrame(QWidget* owner, const QString& name, const QString& caption, int stepCount,
                   const QSize& clientSize, const QStringList& pictures, bool withStop);
  ~TToolWizardFrame() override;

  void btnOkClick();
  bool FormCloseQuery() const;
  int step() const { return m_step; }

  QWidget* pnlImage = nullptr;
  QLabel* img = nullptr;
  QLabel* lblStep = nullptr;
  QPlainTextEdit* memNotes = nullptr;
  QPushButton* btnNext = nullptr;
  QPushButton* btnStop = nullptr;  // only in wizards that can stop their read
  QPushButton* btnOk = nullptr;
  QLabel* lblProgress = nullptr;
  QProgressBar* pbOperation = nullptr;
  QFrame* Shape1 = nullptr;
  QList<QLabel*> pictures;  // hidden holders of the step pictures

  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

  QVBoxLayout* optionsRow() const { return m_options; }
  // StyleForm, then the form's texts into the current language.
  void FormCreate();
  // The counter, the instruction and the step's picture (its file name in
  // its place when the file is missing).
  void showStepFrame(const QString& picture, const QString& text);
  // Next and CLOSE disabled and the progress bar shown; with `stoppable`
  // Next gives its place to an enabled Stop.
  void beginOperation(bool stoppable);
  void endOperation();
  ProgressView* progress() const;

  int m_step = 1;

 private:
  QLabel* picture(const QString& name) const;

  int m_stepCount;
  QVBoxLayout* m_options = nullptr;
  std::unique_ptr<DialogProgress> m_progress;
};
