#pragma once
#include <QDialog>
#include <QList>
#include <QStringList>
#include <memory>

class DialogProgress;
class ProgressView;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// What every step wizard of the program shares: a fixed-size modal dialog
// without a title-bar close button that shows one step at a time as a
// picture, a bold step label and the step's instructions, with CLOSE, Next
// and the progress display of its radio operation. Closing (CLOSE, Escape,
// the window manager) is refused while CLOSE is disabled, that is while an
// operation runs.
//
// The wizards differ in size and in what they add beside these pieces, so
// each lays its window out itself from the make* pieces below, in the order
// its controls are to be created (the order of the focus chain).
class WizardFrame : public QDialog {
  Q_OBJECT
 public:
  ~WizardFrame() override;

  void btnOkClick();
  bool FormCloseQuery() const;
  // Escape: refused while an operation runs, as closing is.
  void reject() override;

  QLabel* img = nullptr;
  QList<QLabel*> pictures;  // hidden holders of the step pictures
  QLabel* lblStep = nullptr;
  QPlainTextEdit* memNotes = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnNext = nullptr;
  QLabel* lblProgress = nullptr;
  QProgressBar* pbOperation = nullptr;

 protected:
  // The resource file that holds one of the wizard's step pictures.
  using PictureFileOf = QString (*)(const QString& picture);

  WizardFrame(QWidget* owner, const QString& name, const QString& caption, const QSize& clientSize,
              PictureFileOf pictureFile);

  void closeEvent(QCloseEvent* event) override;

  // `img`, sized by the caller.
  QLabel* makePicture(QWidget* parent);
  // The panel "pnlImage" of the picture's size with `img` filling it.
  QWidget* makePicturePanel();
  // The panel, the step label and the instructions, one under the other,
  // the instructions taking the height left.
  QWidget* addPictureColumn(QVBoxLayout* layout);
  // The hidden holders, each drawn from its resource file; a missing file
  // leaves its holder empty.
  void makePictureHolders(const QStringList& names);
  QLabel* makeStepLabel();
  QPlainTextEdit* makeNotes();
  QPushButton* makeCloseButton();
  // CLOSE at the left, Next (the default button) at the right.
  QHBoxLayout* makeCloseNextRow();
  // `lblProgress` and `pbOperation`. A marquee bar, for reads that do not
  // know their length, is shown only while an operation runs; otherwise
  // the bar shows the operation's position.
  enum class Bar { Marquee, Position };
  void makeProgress(Bar bar);
  // The progress label and bar side by side, half the width each.
  QHBoxLayout* makeProgressRow(Bar bar);

  // StyleForm, the texts into the current language, and the instructions
  // and step label in the wizards' colours.
  void FormCreate();
  // The step's picture in `img` (its file name in its place when the file
  // is missing).
  void showStepPicture(const QString& picture);
  // Next and CLOSE disabled and the marquee shown, and back.
  void beginOperation();
  void endOperation();
  ProgressView* progress() const;

 private:
  QLabel* pictureHolder(const QString& name) const;

  PictureFileOf m_pictureFile;
  std::unique_ptr<DialogProgress> m_progress;
};
