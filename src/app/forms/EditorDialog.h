#pragma once
#include <QDialog>

#include "app/forms/ModalRunner.h"

class QHBoxLayout;
class QPushButton;

// What every editor dialog of the project model shares: the result state
// (2 = cancel from construction, 1 once OK accepted the input), the modal
// result taken from it when the form closes however it is closed, the
// program's styling and translation at creation, and the button row with
// CANCEL on the left and OK (the default button) on the right.
//
// The caller creates the dialog, calls its setter, runs it with RunModal,
// reads the getter only after mrOk and writes the database itself.
class EditorDialog : public QDialog, public ModalResultSource {
  Q_OBJECT
 public:
  explicit EditorDialog(QWidget* owner, const QString& objectName);

  int ResultState = 2;
  bool modalAccepted() const override { return ResultState == 1; }

  // Translates the caption and the texts of the form's controls.
  void TranslateComponents(QWidget* component = nullptr);

  void btnCancelClick();
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  // Styling and translation; called by each dialog once its controls exist.
  void FormCreate();
  // Accepts: result state 1 and the form closes.
  void acceptInput();
  // The row of CANCEL and OK buttons, for the dialog's layout.
  QHBoxLayout* buttonRow(const QString& okCaption = QStringLiteral("OK"));

  void closeEvent(QCloseEvent* event) override;
  void reject() override;
};

class QPlainTextEdit;
// A memo that takes at most `maxLength` characters (typed or pasted).
void limitMemoLength(QPlainTextEdit* memo, int maxLength);
// A notes memo of an editor dialog: at most `maxLength` characters, white as
// the other input fields (the styling gives other memos the face colour),
// a vertical scroll bar, and Tab moves on to the next field as in every other
// field of the form. Called before the form's styling.
void inputMemo(QPlainTextEdit* memo, int maxLength);
