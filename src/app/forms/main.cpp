// The program's entry: one running copy (unless "nomutex" is among the first
// three parameters), the application object, the main window and its
// start-up, then the message loop.
#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

#include <exception>

#include "app/AppGlobals.h"
#include "app/SingleInstance.h"
#include "app/forms/ProgramLook.h"
#include "app/forms/WidgetUi.h"
#include "app/forms/frmMainU.h"

int main(int argc, char* argv[]) {
  QStringList args;
  for (int i = 1; i < argc; ++i) args.append(QString::fromLocal8Bit(argv[i]));
  SingleInstanceLock lock;
  if (!NoMutexRequested(args) && !lock.acquire()) return 1;

  QApplication app(argc, argv);
  try {
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    ApplyProgramLook(app);
    WidgetUi widgetUi;
    setUi(&widgetUi);
    gProgramName = QFileInfo(QApplication::applicationFilePath()).completeBaseName();
    gAppArgs = args;
    gAbortStart = false;
    TfrmMain window;
    frmMain = &window;
    window.FormCreate();
    // The start-up shows the window itself; in file listening mode it stays
    // hidden until the host program asks for it.
    const int result = gAbortStart ? 0 : QApplication::exec();
    frmMain = nullptr;
    setUi(nullptr);
    return result;
  } catch (const std::exception& e) {
    QMessageBox::critical(nullptr, QStringLiteral("Quorvel"), QString::fromLocal8Bit(e.what()));
    return 0;
  }
}
