#pragma once
#include "app/UiServices.h"

// The UiServices of the running program: modal message boxes, text prompts and
// file dialogs on the desktop.
class WidgetUi final : public UiServices {
 public:
  int messageBox(int kind, const QString& caption, const QString& text) override;
  void plainMessage(const QString& text) override;
  QString fileDialog(const FileDialogRequest& request) override;
  QString askText(const QString& caption, const QString& prompt, bool masked, bool* ok) override;
};
