/*
 * Puts messages, questions, file dialogs and progress in front of the user without touching
 * widgets directly: dialogs go through ui(), progress through the ProgressView passed in. The Show
 * and Ask functions all end in ShowMessageDialog, which picks the caption and translates the text,
 * so callers pass untranslated text. setUi must have been called before any dialog is requested.
 * The progress functions do nothing when the view is null.
 */
#include <QCoreApplication>

#include "app/AppGlobals.h"
#include "app/ProgressView.h"
#include "app/UiServices.h"
#include "app/frmHelperU.h"
#include "platform/Clock.h"

namespace {

// The caption word of each message kind's dialog type.
const char* captionWord(int kind) {
  // The yes/no and ok/cancel questions below use kinds 3, 4, 6 and 7, so they carry the "Warning"
  // caption; only 0 and 9 say "Confirm".
  switch (kind) {
    case 0:
    case 9:
      return "Confirm";
    case 2:
      return "Error";
    case 5:
    case 8:
      return "Information";
    default:
      return "Warning";
  }
}

// Keeps the closing slash: "/a/b.txt" gives "/a/". A bare file name gives an empty string.
QString folderOf(const QString& path) {
  const int slash = path.lastIndexOf(u'/');
  return slash < 0 ? QString() : path.left(slash + 1);
}

// The check lets the progress functions run in a process that has no application object.
void processPendingEvents() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

}  // namespace

// Returns the answer of the message box, or -1 after a placeholder message when the kind is
// outside 0..9.
int ShowMessageDialog(const QString& text, int kind) {
  if (kind < 0 || kind > 9) {
    ui()->plainMessage(QStringLiteral("???????"));
    return -1;
  }
  const QString caption = QStringLiteral("Quorvel - ") + Translate(QLatin1String(captionWord(kind)));
  return ui()->messageBox(kind, caption, Translate(text));
}

void ShowInfo(const QString& text) { ShowMessageDialog(text, 5); }
void ShowWarning(const QString& text) { ShowMessageDialog(text, 1); }
void ShowError(const QString& text) { ShowMessageDialog(text, 2); }
int AskYesNo(const QString& text) { return ShowMessageDialog(text, 3); }
int AskYesNoCancel(const QString& text) { return ShowMessageDialog(text, 4); }
int AskOkCancel(const QString& text) { return ShowMessageDialog(text, 6); }
int AskOkCancelCompact(const QString& text) { return ShowMessageDialog(text, 7); }

// The heading is translated before the detail is added, because ShowMessageDialog passes the
// joined text to Translate as one piece.
void ShowDbError(const QString& detail) {
  ShowError(Translate(QStringLiteral("Database error!")) + QStringLiteral("\n\n") + detail);
}

void WarnNoProject() { ShowWarning(QStringLiteral("No project database open!")); }

static QString runFileDialog(bool save, const QString& filter, const QString& title,
                             const QString& defaultExt, const QString& fileName,
                             const QString& initialPath, const QString& projectDir) {
  FileDialogRequest request;
  request.save = save;
  request.filter = filter;
  request.title = Translate(title);
  request.defaultExtension = defaultExt;
  request.fileName = fileName;
  // The project folder is used only when no path is given; a path without a slash leaves the
  // folder empty.
  request.folder = initialPath.isEmpty() ? projectDir : folderOf(initialPath);
  return ui()->fileDialog(request);
}

QString RunOpenDialog(const QString& filter, const QString& title,
                                  const QString& defaultExt, const QString& fileName,
                                  const QString& initialPath) {
  return runFileDialog(false, filter, title, defaultExt, fileName, initialPath, gProjectDir);
}

QString RunSaveDialog(const QString& filter, const QString& title,
                                  const QString& defaultExt, const QString& fileName,
                                  const QString& initialPath) {
  return runFileDialog(true, filter, title, defaultExt, fileName, initialPath, gProjectDir);
}

// Starts at 10 rather than 0, so the bar is visible at once. Pending events are processed here and
// in the other two functions, so other handlers may run before the call returns.
void ProgressStart(const QString& text, ProgressView* view) {
  if (!view) return;
  view->setCaption(Translate(text));
  view->setPosition(10);
  view->repaintNow();
  processPendingEvents();
}

void ProgressSet(int position, ProgressView* view) {
  if (!view) return;
  view->setPosition(position);
  view->repaintNow();
  processPendingEvents();
}

void ProgressEnd(ProgressView* view) {
  if (!view) return;
  view->setPosition(100);
  view->repaintNow();
  processPendingEvents();
  // Keeps the full bar on screen for a moment; without the wait the reset below would hide it
  // immediately.
  Clock::waitMs(100, &gUserAbort);
  view->setCaption(QString());
  view->setPosition(0);
  view->repaintNow();
  processPendingEvents();
}
