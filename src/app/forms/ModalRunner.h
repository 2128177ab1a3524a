#pragma once
#include <functional>

class QDialog;

// Every subsystem's dialogs run modally through RunModal, so that a test can
// take the place of the modal loop.

// A dialog that keeps its modal result apart from QDialog's own (the editor
// dialogs' result state, set however the form closes) answers RunModal
// through this.
class ModalResultSource {
 public:
  virtual ~ModalResultSource() = default;
  virtual bool modalAccepted() const = 0;
};

// Runs a dialog modally and returns its modal result (mrOk or mrCancel from
// its own result, for a ModalResultSource; QDialog's result otherwise).
int RunModal(QDialog& dialog);

// Tests replace the modal loop: the runner receives the shown dialog, acts on
// it as a user would (fills it, clicks its buttons) and returns; RunModal then
// reads the result as after the modal loop. An empty runner restores the
// modal loop.
using ModalRunner = std::function<void(QDialog& dialog)>;
void setModalRunner(ModalRunner runner);
