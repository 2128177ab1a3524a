#pragma once
#include "app/forms/EditorDialog.h"

class QCheckBox;
class QSlider;

// "Edit map": the brightness and the grey option of the area picture under
// the map. They live in memory until the program ends.
class TdlgMapEdit : public EditorDialog {
  Q_OBJECT
 public:
  explicit TdlgMapEdit(QWidget* owner = nullptr);

  void btnOkClick();

  QSlider* tbBrightness = nullptr;
  QCheckBox* cboGray = nullptr;
};
