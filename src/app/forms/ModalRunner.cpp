#include "app/forms/ModalRunner.h"

#include <QDialog>

#include "app/UiServices.h"

namespace {

ModalRunner& modalRunner() {
  static ModalRunner runner;
  return runner;
}

}  // namespace

int RunModal(QDialog& dialog) {
  if (modalRunner()) {
    dialog.show();
    modalRunner()(dialog);
    dialog.hide();
  } else {
    dialog.exec();
  }
  if (const auto* own = dynamic_cast<const ModalResultSource*>(&dialog))
    return own->modalAccepted() ? mrOk : mrCancel;
  return dialog.result() == QDialog::Accepted ? mrOk : mrCancel;
}

void setModalRunner(ModalRunner runner) { modalRunner() = std::move(runner); }
