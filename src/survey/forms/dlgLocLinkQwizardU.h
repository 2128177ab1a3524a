#pragma once
#include <QDialog>
#include <memory>

class DialogProgress;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// "Locations link Q wizard": 16 steps, each a picture and an instruction,
// that prepare two detectors, A and B, as the test devices of a locations
// link-quality measurement. Next at steps 5 and 12 un-commissions the
// detector that is switched on (the wizard's only radio operation) and
// stays on the step when that fails. It only goes forward, keeps no result
// and writes nothing; CLOSE ends it at any step, except while the radio
// operation runs.
class TdlgLocLinkQwizard : public QDialog {
  Q_OBJECT
 public:
  explicit TdlgLocLinkQwizard(QWidget* owner = nullptr);
  ~TdlgLocLinkQwizard() override;

  void ShowStep();
  void btnNextClick();
  bool UncommissionDetector(int deviceType);
  void btnOkClick();
  bool FormCloseQuery() const;

  int step() const { return m_step; }

  QWidget* pnlImage = nullptr;
  QLabel* img = nullptr;
  QLabel* lblStep = nullptr;
  QPlainTextEdit* memNotes = nullptr;
  QPushButton* btnNext = nullptr;
  QPushButton* btnOk = nullptr;
  QLabel* lblProgress = nullptr;
  QProgressBar* pbOperation = nullptr;
  // The step pictures, hidden: img1, img2, img3, img4, img5, img7, img7b, img8.
  QList<QLabel*> pictures;

  // Escape: refused while the radio operation runs, as closing is.
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormCreate();
  QLabel* picture(const QString& name) const;

  int m_step = 1;
  std::unique_ptr<DialogProgress> m_progress;
};

// The wizard as its openers run it: refused with "Dongle is not connected"
// without a dongle, else shown modally and freed.
void OpenLocLinkQwizard(QWidget* owner);
