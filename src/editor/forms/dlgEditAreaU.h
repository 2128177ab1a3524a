#pragma once
#include "app/forms/EditorDialog.h"

class QLineEdit;
class QPlainTextEdit;

// The editor of an area's name, notes and surveyors.
class TdlgEditArea : public EditorDialog {
  Q_OBJECT
 public:
  explicit TdlgEditArea(QWidget* owner = nullptr);

  void SetArea(bool create, const QString& notes, const QString& surveyors, const QString& name);
  // The name comes without leading and trailing blanks.
  void GetArea(QString& notes, QString& surveyors, QString& name) const;

  void btnOkClick();

  QLineEdit* edtName = nullptr;
  QPlainTextEdit* memDetails = nullptr;
  QPlainTextEdit* memSurveyors = nullptr;

 private:
  QString m_notes;
  QString m_surveyors;
  QString m_name;
};
