#pragma once
#include "app/forms/EditorDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// The editor of one wall: its material, attenuation (0..99 dB, or infinite)
// and notes. A material is changed only by the user's choice: a wall whose
// stored material lies beyond the list keeps it on OK.
class TdlgEditWall : public EditorDialog {
  Q_OBJECT
 public:
  explicit TdlgEditWall(QWidget* owner = nullptr);

  void SetWall(int type, int attenuation, const QString& notes);
  void GetWall(int& type, int& attenuation, QString& notes) const;

  void cboTypeChange();
  void cboShowMapClick();
  void btnOkClick();

  QComboBox* cboType = nullptr;
  QLineEdit* edtAtt = nullptr;
  QCheckBox* cboShowMap = nullptr;  // "Infinite attenuation"
  QPlainTextEdit* memDetails = nullptr;

 private:
  int m_storedType = 0;
  bool m_typeChosen = false;
  int m_type = 0;
  int m_attenuation = 0;
  QString m_notes;
};
