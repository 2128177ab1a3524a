#pragma once
#include "app/forms/EditorDialog.h"

class QLineEdit;
class QPlainTextEdit;

// The editor of one floor: its number (0..9), height (metres in the user's
// locale, 0.1..99, kept in centimetres), ceiling attenuation (0..99 dB) and
// notes. The decimal height is converted exactly: 1.15 m is 115 cm.
class TdlgEditFloor : public EditorDialog {
  Q_OBJECT
 public:
  explicit TdlgEditFloor(QWidget* owner = nullptr);

  void SetFloor(int number, int attenuation, int heightCm, const QString& notes);
  void GetFloor(int& number, int& attenuation, int& heightCm, QString& notes) const;

  void btnOkClick();

  QLineEdit* edtNumber = nullptr;
  QLineEdit* edtHeight = nullptr;
  QLineEdit* edtAtt = nullptr;
  QPlainTextEdit* memDetails = nullptr;

 private:
  int m_number = 0;
  int m_attenuation = 0;
  int m_height = 0;
  QString m_notes;
};
