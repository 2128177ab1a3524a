// The dongle console of the DEVICE DIRECT COMMAND tab: the memo route (the
// line under the caret, run with Alt+Enter, through the shorthand and word
// steps to the dongle), clearing the memo and saving it as a text file.
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextCursor>

#include <exception>
#include <functional>
#include <utility>

#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "app/UiServices.h"
#include "app/forms/Controls.h"
#include "app/forms/frmMainU.h"
#include "app/frmHelperU.h"
#include "dongle/DongleGlobals.h"
#include "dongle/Qmx2COM.h"
#include "project/ProjectGlobals.h"
#include "tools/ConsoleBox.h"
#include "tools/ConsoleWords.h"
#include "tools/InfoSegmentRadio.h"

namespace {

// Key presses of one control handed to a handler of the main window; the
// handler says whether it took the key.
class KeyDown final : public QObject {
 public:
  using Handler = std::function<bool(int key, Qt::KeyboardModifiers modifiers)>;
  KeyDown(QWidget* control, Handler handler) : QObject(control), m_handler(std::move(handler)) {
    control->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (m_handler(key->key(), key->modifiers())) return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  Handler m_handler;
};

void appendLines(QPlainTextEdit* memo, const QStringList& lines) {
  for (const QString& line : lines) memo->appendPlainText(line);
}

// Runs one console line on the dongle link with the console shown for the
// run's duration (DMLOG back as it was on every way out); the error text of
// a failed run, else empty.
QString runConsoleCommand(const QByteArray& text) {
  if (!gDongle) return Translate(QStringLiteral("Dongle is not connected"));
  gDongle->ClearCommands();
  // The bare "." wakes the dongle; every other line is a full command line.
  gDongle->AddCommand(text, text != ".");
  gUserAbort = false;
  const bool consoleWas = cfgDMLOG;
  cfgDMLOG = true;
  const auto restore = qScopeGuard([consoleWas] { cfgDMLOG = consoleWas; });
  QString error;
  if (!gDongle->RunCommands(QString(), nullptr, &error) && error.isEmpty())
    error = Translate(QStringLiteral("Unknown error"));
  return error;
}

}  // namespace

void TfrmMain::wireDongleConsole() {
  new KeyDown(memOtherDcLog, [this](int key, Qt::KeyboardModifiers m) {
    return memOtherDcLogKeyDown(key, m);
  });
  new KeyDown(btnOtherDcClearLog, [this](int key, Qt::KeyboardModifiers m) {
    btnOtherDcClearLogKeyDown(key, m);
    return false;
  });
  connect(btnOtherDcClearLog, &QPushButton::clicked, this,
          [this] { btnOtherDcClearLogClick(btnOtherDcClearLog); });
  bindAction(btnOtherDcExe, [this](QObject* s) { btnOtherDcExeClick(s); });
  bindAction(btnSaveOtherLog, [this](QObject* s) { btnSaveOtherLogClick(s); });
}

bool TfrmMain::memOtherDcLogKeyDown(int key, Qt::KeyboardModifiers shift) {
  if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !(shift & Qt::AltModifier)) return false;
  // The key is taken: the memo would otherwise replace the highlighted
  // command line by a line break.
  try {
    btnOtherDcExeClick(nullptr);
  } catch (const std::exception& e) {
    ShowError(QString::fromLocal8Bit(e.what()));
  }
  return true;
}

void TfrmMain::btnOtherDcExeClick(QObject* sender) {
  if (sender) {
    runConsoleBox();
    return;
  }
  QTextCursor cursor = memOtherDcLog->textCursor();
  cursor.movePosition(QTextCursor::StartOfBlock);
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  // The lines the run adds below keep out of the highlight.
  cursor.setKeepPositionOnInsert(true);
  memOtherDcLog->setTextCursor(cursor);
  bool ran = false;
  // Once a line has run, what the user types next goes whole at the end of
  // the memo, after every line the run added.
  const auto caretBack = qScopeGuard([this, &ran] {
    QTextCursor caret = memOtherDcLog->textCursor();
    caret.setKeepPositionOnInsert(false);
    if (ran) caret.movePosition(QTextCursor::End);
    memOtherDcLog->setTextCursor(caret);
  });
  const QString line = cursor.block().text();
  QCoreApplication::processEvents();  // the highlight is painted before the run
  QByteArray text = ConsoleLineText(line);
  if (text.isEmpty()) return;
  ran = true;
  if (!ExpandConsoleShorthand(text)) return;
  RunConsoleWord(text);
  if (text.isEmpty()) return;
  if (DongleLinkBusy()) {
    memOtherDcLog->appendPlainText(
        Translate(QLatin1String(kConsoleBusy)));
    return;
  }
  const QString error = runConsoleCommand(text);
  if (!error.isEmpty())
    memOtherDcLog->appendPlainText(Translate(QStringLiteral("ERROR:")) + u' ' + error);
}

bool TfrmMain::ExpandConsoleShorthand(QByteArray& text) {
  DirectTarget target;
  if (!ReadDirectCommandTarget(&target)) {
    text.clear();
    return false;
  }
  QStringList memo;
  ExpandConsoleShorthandText(text, target, &memo);
  appendLines(memOtherDcLog, memo);
  return true;
}

void TfrmMain::RunConsoleWord(QByteArray& text) {
  QStringList memo;
  RunConsoleWordText(text, &memo);
  appendLines(memOtherDcLog, memo);
}

void TfrmMain::btnOtherDcClearLogKeyDown(int, Qt::KeyboardModifiers shift) {
  setTag(btnOtherDcClearLog, (shift & Qt::ShiftModifier) ? 1 : 0);
}

void TfrmMain::btnOtherDcClearLogClick(QObject*) {
  if (tagOf(btnOtherDcClearLog) == 1)
    btnOtherDcExeClick(btnOtherDcExe);
  else
    memOtherDcLog->clear();
}

void TfrmMain::btnSaveOtherLogClick(QObject*) {
  const QString path = RunSaveDialog(
      QStringLiteral("TXT files (*.TXT)|*.TXT"), QStringLiteral("Save log into TXT file"),
      QStringLiteral("TXT"), ConsoleLogFileName(QDateTime::currentDateTime()), gProjectPath);
  if (path.isEmpty()) return;
  const QString all = memOtherDcLog->toPlainText();
  const QStringList lines = all.isEmpty() ? QStringList() : all.split(u'\n');
  QFile file(path);
  const QByteArray bytes = ConsoleLogFileText(lines);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
    ShowError(Translate(QStringLiteral("Operation failed:")) + u' ' +
                         Translate(QStringLiteral("Cannot create file")) + QStringLiteral(" \"") +
                         path + u'"');
    return;
  }
  ShowInfo(QStringLiteral("File saved!"));
}
