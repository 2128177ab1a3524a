#pragma once
#include "app/forms/EditorDialog.h"

class QLabel;
class QPlainTextEdit;

// The notes editor of the site (mode 0) and of a diagnostic record (any
// other mode).
class TdlgEditSite : public EditorDialog {
  Q_OBJECT
 public:
  explicit TdlgEditSite(QWidget* owner = nullptr);

  void SetNotes(const QString& notes, int mode);
  QString GetNotes() const { return m_notes; }

  void btnOkClick();

  QLabel* lblDetails = nullptr;
  QPlainTextEdit* memDetails = nullptr;

 private:
  QString m_notes;
};
