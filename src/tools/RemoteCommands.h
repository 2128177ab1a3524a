#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

class ProgressView;
class RemoteChannel;

// What the command table of the remote control needs of the main window (the
// dongle and the firmware engine it reaches itself, through gDongle,
// frmHelper and FUDO).
struct RemoteWindowServices {
  // Shows gDongleStatus in the dongle status line.
  std::function<void()> showDongleStatus;
  // The console memo: cleared by CLST; receives the firmware upgrade's step lines.
  std::function<void()> clearConsole;
  std::function<void(const QString& line)> consoleLine;
  // Restores and shows (true), or minimises and hides the window.
  std::function<void(bool show)> showApplication;
  // Closes the main window as the user does (its closing rules apply).
  std::function<void()> closeWindow;
  // Puts the main window into the host's top-level window titled `title`,
  // which holds a child titled `child`; 0 or the embedding's result code, -1
  // when a window was not found.
  std::function<int(const QString& title, const QString& child)> embedInHost;
  // Takes the main window out of a host window again; 0 or a result code.
  std::function<int()> undoEmbedding;
  // The status label and bar of the running operation (may be null).
  ProgressView* progress = nullptr;
};

// The command table of the remote control: one cycle reads a command from
// the channel, carries it out and writes its one answer (none for SHOW, HIDE
// and TERMINATE). Answers are 8-bit texts; errors begin with "$".
class RemoteCommands {
 public:
  // `firmwareFolder` is where RAWUPGRADE and QZRAWUPGRADE find "fw.txt" and
  // "fw_QZ.txt" (the current folder of the program).
  RemoteCommands(RemoteChannel& channel, RemoteWindowServices services,
                 const QString& firmwareFolder);

  // One tick of the polling timer: nothing while a command runs (gRemoteBusy),
  // else read, dispatch, answer; a HIDE takes effect at the end.
  void ProcessPollingCommand();

  // The answer to one command, or none (SHOW, HIDE, TERMINATE). Exceptions
  // of the table are answered with "$Unknown error" by the cycle.
  std::optional<QByteArray> Dispatch(const QByteArray& command);

 private:
  QByteArray connect();
  QByteArray disconnect();
  QByteArray firmwareUpgrade(const QString& fileName, const char* caption);
  QByteArray findPort();
  QByteArray sendByte(const QByteArray& command);
  QByteArray embed(const QByteArray& command);
  static QByteArray portList();
  QByteArray dongleCommand(const QByteArray& command);

  RemoteChannel& m_channel;
  RemoteWindowServices m_window;
  QString m_firmwareFolder;
  bool m_hideRequested = false;
};
