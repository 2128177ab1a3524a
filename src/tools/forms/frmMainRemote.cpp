// The main window's side of the remote control in file listening mode: the
// polling timer, the owner rule at start-up, the services the command table
// calls, and the embedding into a host program's window.
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>

#include "app/AppGlobals.h"
#include "app/MainWindowGlobals.h"
#include "app/forms/frmMainU.h"
#include "app/frmHelperU.h"
#include "platform/HostWindow.h"
#include "platform/ProgramTimer.h"
#include "tools/HostEmbedding.h"
#include "tools/RemoteChannel.h"
#include "tools/RemoteCommands.h"
#include "tools/RemoteOwner.h"
#include "tools/ToolsGlobals.h"

struct RemoteControlParts {
  RemoteControlParts(const QString& folder, const RemoteWindowServices& services)
      : channel(folder, services.consoleLine, ::getuid()),
        commands(channel, services, QDir::currentPath()) {}
  RemoteChannel channel;
  RemoteCommands commands;
};

bool TfrmMain::StartFileListening() {
  // The files of the channel can flash the dongle: only a folder of the user
  // who runs the program, which nobody else can write, is listened to.
  const QString refusal = TrustedFolderRefusal(gExeDir, ::getuid());
  if (!refusal.isEmpty()) {
    ShowWarning(Translate(QStringLiteral("File listening mode is not started.")) +
                           QStringLiteral("\n\n") + QDir::toNativeSeparators(gExeDir) +
                           QStringLiteral("\n") + refusal);
    return false;
  }
  QPointer<TfrmMain> window = this;
  RemoteWindowServices services;
  services.showDongleStatus = [window] {
    if (window) window->lblDongleStatus->setText(window->dongleStatusText());
  };
  services.clearConsole = [window] {
    if (window) window->memOtherDcLog->clear();
  };
  services.consoleLine = [window](const QString& line) {
    if (window) window->memOtherDcLog->appendPlainText(line);
  };
  services.showApplication = [window](bool show) {
    if (window) window->ShowApplication(show);
  };
  services.closeWindow = [window] {
    // As the user closing it: the closing rules may refuse.
    if (window && window->close()) QCoreApplication::quit();
  };
  services.embedInHost = [window](const QString& title, const QString& child) {
    const quint64 host = HostWindow::findTopLevel(title);
    const quint64 inner = host ? HostWindow::findChild(host, child) : 0;
    if (!host || !inner || !window) return -1;
    return window->EmbedInHostWindow(host, inner);
  };
  services.undoEmbedding = [window] { return window ? window->UndoHostEmbedding() : -1; };
  services.progress = progress();
  m_remote = std::make_shared<RemoteControlParts>(gExeDir, services);
  return true;
}

void TfrmMain::tmrFilePollingTimer() { ProcessPollingCommand(); }

void TfrmMain::ProcessPollingCommand() {
  if (m_remote) m_remote->commands.ProcessPollingCommand();
}

QByteArray TfrmMain::ReadPollingInput() {
  return m_remote ? m_remote->channel.ReadPollingInput() : QByteArray();
}

bool TfrmMain::WritePollingOutput(const QByteArray& answer) {
  return m_remote && m_remote->channel.WritePollingOutput(answer);
}

int TfrmMain::EmbedInHostWindow(quint64 hostWindow, quint64 appWindow) {
  if (embeddingSteps) return ::EmbedInHostWindow(embeddingSteps(), hostWindow, appWindow);
  QPointer<TfrmMain> window = this;
  EmbeddingSteps steps;
  steps.setAppWindow = [](quint64 app) { gAppWindow = app; };
  steps.moveToOrigin = [window] {
    if (window) window->move(0, 0);
  };
  steps.reparent = [window](quint64 host) {
    if (!window) return int(HostWindow::kNoDisplay);
    return HostWindow::reparent(window->winId(), host ? host : HostWindow::desktop(), 0, 0);
  };
  steps.maximiseAndShow = [window, hostWindow] {
    if (!window) return;
    if (hostWindow) {
      // Inside a host the window fills the host's area; a child window has
      // no frame of the window manager.
      const QSize size = HostWindow::sizeOf(hostWindow);
      if (size.isValid() && !size.isEmpty()) window->setGeometry(0, 0, size.width(), size.height());
      window->show();
    } else {
      // Back on the desktop: a normal window with its frame, which the user
      // can move and close.
      window->showMaximized();
    }
    window->raise();
    QCoreApplication::processEvents();
  };
  return ::EmbedInHostWindow(steps, hostWindow, appWindow);
}

// Back to the desktop, where the window was at start-up.
int TfrmMain::UndoHostEmbedding() { return EmbedInHostWindow(0, 0); }
