#pragma once
#include <QString>

// Modal results, as callers compare them.
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrYes = 6;
constexpr int mrNo = 7;

// What a file dialog is asked for.
struct FileDialogRequest {
  bool save = false;
  QString filter;            // "QMX files (*.QMX)|*.QMX" form: pairs of caption|patterns
  QString title;             // already translated
  QString defaultExtension;  // without the dot, e.g. "QMX"
  QString fileName;          // proposed file name
  QString folder;            // folder the dialog opens in
};

// The seam between the logic and the user: every message box, question, text
// prompt and file dialog goes through the one installed UiServices object. The
// program installs the widget implementation; tests install scripted answers,
// so that nothing ever blocks on a modal box. Without an installed object a
// headless fallback writes the message to stderr and answers as Escape would.
class UiServices {
 public:
  virtual ~UiServices() = default;

  // A message box of kind 0..9 (buttons and icon as the kind says) with its
  // full caption and (translated) text; returns the modal result.
  virtual int messageBox(int kind, const QString& caption, const QString& text) = 0;

  // The platform's plain message box (one OK button, no icon).
  virtual void plainMessage(const QString& text) = 0;

  // A file dialog; the chosen full path, or "" when the user cancels.
  virtual QString fileDialog(const FileDialogRequest& request) = 0;

  // A one-line text entry (masked for passwords); *ok false on Cancel.
  virtual QString askText(const QString& caption, const QString& prompt, bool masked,
                          bool* ok) = 0;
};

// The installed services (never null: the headless fallback when none is set).
UiServices* ui();
// Installs services; nullptr restores the headless fallback. Not owned.
void setUi(UiServices* services);

// The answer Escape gives for a message kind (Cancel, else No, else OK); -1
// for a kind outside 0..9.
int escapeResult(int kind);
// The answer Enter gives (OK when the kind has OK, else Yes).
int defaultResult(int kind);
