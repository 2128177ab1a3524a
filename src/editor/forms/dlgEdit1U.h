#pragma once
#include "app/forms/EditorDialog.h"

class QLabel;
class QLineEdit;

// The one-value dialog: an integer, a real number or a free text, with a
// range check (the diagnostic channel, the metric reference's length, the
// commissioning delay, a dongle command).
class TdlgEdit1 : public EditorDialog {
  Q_OBJECT
 public:
  explicit TdlgEdit1(QWidget* owner = nullptr);

  // Caption and label come translated from the caller; kind 0 integer,
  // 1 real, anything else free text; both bounds included.
  void SetValue(const QString& caption, const QString& label, const QString& text, int kind,
                int minimum, int maximum);
  // The accepted text, exactly as typed.
  QString GetValue() const { return m_value; }

  void btnOkClick();

  QLabel* lbl = nullptr;
  QLineEdit* edt = nullptr;

 private:
  int m_kind = 2;
  int m_minimum = 0;
  int m_maximum = 0;
  QString m_value;
};
