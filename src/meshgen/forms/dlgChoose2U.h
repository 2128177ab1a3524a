#pragma once
#include "app/forms/EditorDialog.h"

class QCheckBox;
class QPushButton;
class QToolButton;
class QWidget;

// "Export links to survey": which designed links become survey records of
// the area (all, only primary, only critical) and, in the advanced panel,
// whether the unmeasured records are deleted first or overwritten. Every
// button stores its choice and closes; closing the window otherwise leaves
// the choice at -1. The caller reads GetChoice whatever the modal result.
class TdlgChoose2 : public EditorDialog {
  Q_OBJECT
 public:
  explicit TdlgChoose2(QWidget* owner = nullptr);

  static constexpr int kCollapsedHeight = 275;
  static constexpr int kExpandedHeight = 375;

  void SetOptions(bool deleteUnmeasured, bool overwriteUnmeasured);
  void GetChoice(int& choice, bool& deleteUnmeasured, bool& overwriteUnmeasured) const;

  // A button pressed: its choice stored, the dialog closed.
  void ButtonClick(int choice);
  void btnEnlarge1Click();
  bool expanded() const;

  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QToolButton* btnEnlarge1 = nullptr;
  QWidget* pnladv = nullptr;
  QCheckBox* chkdel = nullptr;
  QCheckBox* cboOverwrite = nullptr;

 private:
  void fitHeight();

  int m_choice = -1;
};
