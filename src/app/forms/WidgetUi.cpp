/*
 * Shows the program's message boxes, file dialogs and text prompts with Qt, each parented to the
 * active window and run modally, so a call returns once the user has answered. A numeric kind
 * picks a message box's icon and buttons, while defaultResult and escapeResult pick the buttons
 * for Enter and Escape. Callers deal in mr... results and '|' separated filters; the helpers at
 * the top turn these into Qt's terms and back.
 */
#include "app/forms/WidgetUi.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {

struct KindLook {
  QMessageBox::Icon icon;
  QMessageBox::StandardButtons buttons;
};

KindLook lookOf(int kind) {
  switch (kind) {
    case 0:
    case 9:
      return {QMessageBox::Question, QMessageBox::Yes | QMessageBox::No};
    case 1:
      return {QMessageBox::Warning, QMessageBox::Ok};
    case 2:
      return {QMessageBox::Critical, QMessageBox::Ok};
    case 3:
      return {QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No};
    case 4:
      return {QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel};
    case 5:
      return {QMessageBox::Information, QMessageBox::Ok};
    case 8:
      return {QMessageBox::Information, QMessageBox::Yes | QMessageBox::No};
    default:  // 6, 7
      return {QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel};
  }
}

// Gives mrNone for a button outside these four; messageBox takes that as "no answer".
int toModalResult(int button) {
  switch (button) {
    case QMessageBox::Ok:
      return mrOk;
    case QMessageBox::Cancel:
      return mrCancel;
    case QMessageBox::Yes:
      return mrYes;
    case QMessageBox::No:
      return mrNo;
    default:
      return mrNone;
  }
}

// Anything but the three results named here becomes No, mrNone included.
QMessageBox::StandardButton fromModalResult(int result) {
  switch (result) {
    case mrOk:
      return QMessageBox::Ok;
    case mrCancel:
      return QMessageBox::Cancel;
    case mrYes:
      return QMessageBox::Yes;
    default:
      return QMessageBox::No;
  }
}

// "QMX files (*.QMX)|*.QMX|All|*.*" into Qt's "QMX files (*.QMX);;All (*.*)".
QString qtFilter(const QString& filter) {
  // "Pictures|*.bmp;*.jpg" becomes "Pictures (*.bmp *.jpg)". The loop needs a full pair, so a last
  // piece without a partner is dropped and an empty filter gives an empty string.
  const QStringList parts = filter.split(u'|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString caption = parts.at(i);
    const QString patterns = QString(parts.at(i + 1)).replace(u';', u' ');
    // Qt takes the patterns from the parentheses, so a caption that has some already is kept as it
    // is and its second half is not used.
    if (!caption.contains(u'(')) caption += QStringLiteral(" (") + patterns + u')';
    out.append(caption);
  }
  return out.join(QStringLiteral(";;"));
}

}  // namespace

int WidgetUi::messageBox(int kind, const QString& caption, const QString& text) {
  const KindLook look = lookOf(kind);
  QMessageBox box(look.icon, caption, text, look.buttons, QApplication::activeWindow());
  box.setDefaultButton(fromModalResult(defaultResult(kind)));
  box.setEscapeButton(fromModalResult(escapeResult(kind)));
  const int button = box.exec();
  const int result = toModalResult(button);
  // A result that maps to no known button counts as Escape, so callers do not get mrNone from the
  // mapping.
  return result == mrNone ? escapeResult(kind) : result;
}

void WidgetUi::plainMessage(const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok,
                  QApplication::activeWindow());
  box.exec();
}

QString WidgetUi::fileDialog(const FileDialogRequest& request) {
  QFileDialog dialog(QApplication::activeWindow(), request.title, request.folder,
                     qtFilter(request.filter));
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // AnyFile lets the user name a file that does not exist yet, which saving needs.
  dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!request.defaultExtension.isEmpty()) dialog.setDefaultSuffix(request.defaultExtension);
  if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
  // An empty string tells the caller that no file was chosen.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().constFirst();
}

QString WidgetUi::askText(const QString& caption, const QString& prompt, bool masked, bool* ok) {
  bool accepted = false;
  const QString text = QInputDialog::getText(QApplication::activeWindow(), caption, prompt,
                                             masked ? QLineEdit::Password : QLineEdit::Normal,
                                             QString(), &accepted);
  // Only `ok` tells an accepted empty text from a cancelled prompt, as both return an empty
  // string.
  if (ok) *ok = accepted;
  return accepted ? text : QString();
}
