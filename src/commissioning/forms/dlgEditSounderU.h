#pragma once
#include <QDialog>

#include "commissioning/SounderRules.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Configure sounder": a sounder's (or sounder-strobe's) volume 1..3 and tone,
// with the table of the tones offered, the factory setting (volume 3, tone 8)
// and a test of the present setting on the device. The caller passes the
// setting read from the device to SetSounder, shows the dialog modally
// (RunModal) and reads GetSounder: volume and tone -1 when cancelled.
// Closing always gives the modal result OK; callers read the values.
class TdlgEditSounder : public QDialog {
  Q_OBJECT
 public:
  explicit TdlgEditSounder(QWidget* owner = nullptr);

  void SetSounder(int volume, int tone, int address);
  // Volume and tone -1 first; when cancelled nothing else is written (the
  // factory flag keeps the caller's value).
  void GetSounder(int& volume, int& tone, bool& factory) const;

  void btnsetClick(QObject* sender);
  void btnTestToneClick();
  void btnCancelClick();
  void TranslateComponents(QWidget* component = nullptr);

  QLabel* lbl = nullptr;
  QLineEdit* edtvol = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* edttone = nullptr;
  QPlainTextEdit* mem = nullptr;
  QPlainTextEdit* mem2 = nullptr;
  QPushButton* btnset = nullptr;
  QPushButton* btnTestTone = nullptr;
  QPushButton* btnfactory = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  int m_address = 0;
  int m_volume = 0;
  int m_tone = 0;
  bool m_factory = false;
  bool m_cancelled = false;  // the form's Tag 999
};
