#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "Configure module": shows an input/output module's present supervision
// state and asks for the new one. The caller reads the device's kind code,
// passes it to SetState, shows the dialog modally (RunModal) and reads
// GetChoice: 228 supervised, 227 unsupervised, -228 factory default
// (supervised, then un-commissioned), 0 cancelled or closed. Closing always
// gives the modal result OK; callers read the choice.
class TdlgEditModule : public QDialog {
  Q_OBJECT
 public:
  explicit TdlgEditModule(QWidget* owner = nullptr);

  void SetState(int state);
  void GetChoice(int& choice) const { choice = m_choice; }
  int GetChoice() const { return m_choice; }

  void btnUnsupervisedClick(QObject* sender);
  void btnCancelClick();
  void TranslateComponents(QWidget* component = nullptr);

  QLabel* lbl = nullptr;
  QLineEdit* edt = nullptr;
  QPushButton* btnSupervised = nullptr;
  QPushButton* btnUnsupervised = nullptr;
  QPushButton* btnFactory = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  int m_choice = 0;
};

// The text the module dialog shows for a kind code (untranslated).
QString ModuleStateText(int state);
