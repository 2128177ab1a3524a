/*
 * Carries out one text command per timer tick and hands its answer back to the channel.
 * ProcessPollingCommand() fetches the command, Dispatch() compares it with the fixed words, and
 * what matches none goes to dongleCommand() if a port is connected. An answer without a value
 * means that no output is written, which differs from an empty answer. gRemoteBusy keeps a second
 * command from starting while one runs, and m_hideRequested delays hiding the window until the
 * cycle is done.
 */
#include "tools/RemoteCommands.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <exception>

#include "app/AppGlobals.h"
#include "app/MainWindowGlobals.h"
#include "app/frmHelperU.h"
#include "dongle/DongleGlobals.h"
#include "dongle/Qmx2COM.h"
#include "firmware/FUDO.h"
#include "platform/Clock.h"
#include "platform/TextFile.h"
#include "tools/RemoteChannel.h"
#include "tools/RemoteOwner.h"
#include "dongle/frmHelperDongle.h"

namespace {

const QByteArray kOk = "OK";
const QByteArray kUnknownError = "$Unknown error";
const QByteArray kUnknownFailure = "$Operation failed: UNKWNOWN ERROR";

// A code of -1 gives "$Operation failed: ERROR #-1".
QByteArray failedWithCode(int code) {
  return "$Operation failed: ERROR #" + QByteArray::number(code);
}

}  // namespace

RemoteCommands::RemoteCommands(RemoteChannel& channel, RemoteWindowServices services,
                               const QString& firmwareFolder)
    : m_channel(channel), m_window(std::move(services)), m_firmwareFolder(firmwareFolder) {}

void RemoteCommands::ProcessPollingCommand() {
  // A tick during a running command leaves before the input file is read, so the next command
  // waits in its file.
  if (gRemoteBusy) return;
  m_hideRequested = false;
  const QByteArray command = m_channel.ReadPollingInput();
  if (command.isEmpty()) return;
  gRemoteBusy = true;
  std::optional<QByteArray> answer;
  try {
    answer = Dispatch(command);
  } catch (...) {
    // Catching everything here lets the cycle go on to clear gRemoteBusy; if it stayed set, later
    // ticks would return at once.
    answer = kUnknownError;
  }
  if (answer) m_channel.WritePollingOutput(*answer);
  if (gRemoteBusy) gRemoteBusy = false;
  // The window is hidden last, after gRemoteBusy is cleared.
  if (m_hideRequested && m_window.showApplication) m_window.showApplication(false);
}

// The order of the tests matters: the words handled here work without a connected port, and only
// what is left over meets the port check near the end.
std::optional<QByteArray> RemoteCommands::Dispatch(const QByteArray& command) {
  if (command == "CONNECT") return connect();
  if (command == "DISCONNECT") return disconnect();
  if (command == "SENSING") {
    // The answer is OK even when there is no dongle object to start the pump on.
    if (gDongle) gDongle->SetReceivePump(true);
    return kOk;
  }
  if (command == "RAWUPGRADE") return firmwareUpgrade(QStringLiteral("fw.txt"), "Upgrade...");
  if (command == "QZFINDCOM") return findPort();
  // "QZSENDB" alone has 7 characters, so without a parameter it falls through to the dongle
  // commands.
  if (command.size() > 7 && command.startsWith("QZSENDB")) return sendByte(command);
  if (command == "QZRAWUPGRADE")
    return firmwareUpgrade(QStringLiteral("fw_QZ.txt"), "QZ Upgrade...");
  if (command == "CLST") {
    if (m_window.clearConsole) m_window.clearConsole();
    return kOk;
  }
  if (command.startsWith("AHAN")) return embed(command);
  if (command.startsWith("DHAN")) {
    const int result = m_window.undoEmbedding();
    return result == 0 ? kOk : failedWithCode(result);
  }
  if (command == "SHOW") {
    m_window.showApplication(true);
    return std::nullopt;
  }
  if (command == "HIDE") {
    m_hideRequested = true;
    return std::nullopt;
  }
  if (command == "TERMINATE") {
    m_window.closeWindow();
    return std::nullopt;
  }
  if (command == "ENUMCOMS") return portList();
  // A misspelt word also ends up here, so without a connection it is answered as "disconnected",
  // not as unknown.
  if (gComPort == -1) return QByteArray("$Dongle disconnected");
  return dongleCommand(command);
}

QByteArray RemoteCommands::connect() {
  if (gComPort != -1) return "$Dongle already connected";
  ConnectDongle();
  if (m_window.showDongleStatus) m_window.showDongleStatus();
  // Success is judged by gComPort, where -1 stands for no connection, and not by a result of
  // ConnectDongle().
  return gComPort != -1 ? kOk : QByteArray("$Connection failed");
}

QByteArray RemoteCommands::disconnect() {
  if (gComPort == -1) return "$Dongle already disconnected";
  DongleDisconnected();
  if (m_window.showDongleStatus) m_window.showDongleStatus();
  return gComPort == -1 ? kOk : QByteArray("$Disconnection failed");
}

QByteArray RemoteCommands::firmwareUpgrade(const QString& fileName, const char* caption) {
  FUDO engine;
  Clock::sleepMs(500);
  const ProgressScope shown(Translate(QLatin1String(caption)), m_window.progress);
  const QString path = QDir(m_firmwareFolder).filePath(fileName);
  // A missing file ends the command before Upgrade() is called, with the code the new engine holds
  // at that point.
  if (!QFileInfo::exists(path)) return failedWithCode(engine.GetError());
  // Only a file of the user who runs the program is programmed: anyone who
  // could replace it could flash the dongle.
  const QString refusal = TrustedPathRefusal(path, ::getuid());
  if (!refusal.isEmpty()) {
    if (m_window.consoleLine) m_window.consoleLine(fileName + QStringLiteral(": ") + refusal);
    return failedWithCode(FUDO::kFileRefused);
  }
  bool done = false;
  try {
    done = engine.Upgrade(path, FUDO::kUsbDevice, gUserDir + QStringLiteral("dongle.log"),
                          m_window.consoleLine, m_window.progress, true);
  } catch (...) {
    // An exception counts as a failed upgrade, so the host gets the engine's error code instead of
    // the general "$Unknown error".
    done = false;
  }
  return done ? kOk : failedWithCode(engine.GetError());
}

QByteArray RemoteCommands::findPort() {
  int port = -1;
  // The host gets two lines, for example "OK" and then "3".
  if (gDongle && gDongle->FindPortByDeviceNames(port))
    return kOk + kCrLfBytes + QByteArray::number(port);
  return kUnknownFailure;
}

QByteArray RemoteCommands::sendByte(const QByteArray& command) {
  bool number = false;
  // Skips the 7 letters and one separator: "QZSENDB 5" gives port 5, while "QZSENDB5" leaves an
  // empty field and is refused.
  const int port = command.mid(8).toInt(&number);
  if (!number) return kUnknownError;
  return Qmx2COM::SendByteAt300Baud(port, 'B') ? kOk : kUnknownFailure;
}

QByteArray RemoteCommands::embed(const QByteArray& command) {
  const qsizetype comma = command.indexOf(',');
  // For "AHAN HOST,CHILD" the comma is at index 9, so p is 10, the title is the 4 characters from
  // index 5 ("HOST") and the child is the text from index 10. With p below 7 there is no room for
  // a title, and it stays empty. Without a comma the whole command, word included, serves as the
  // child title.
  const qsizetype p = comma < 0 ? 0 : comma + 1;  // 1-based position of the comma
  const QByteArray title = p >= 7 ? command.mid(5, p - 6) : QByteArray();
  const QByteArray child = comma < 0 ? command : command.mid(p);
  // The titles are looked up in buffers of 255 characters.
  if (title.size() > 255 || child.size() > 255) return failedWithCode(-1);
  const int result = m_window.embedInHost(QString::fromLatin1(title), QString::fromLatin1(child));
  return result == 0 ? kOk : failedWithCode(result);
}

QByteArray RemoteCommands::portList() {
  QStringList ports;
  try {
    C_ComPort port;
    port.GetPortList(ports, u'|');
  } catch (...) {
    return kUnknownError;
  }
  QByteArray answer = kOk + kCrLfBytes;
  for (const QString& line : ports) answer += line.toLatin1() + kCrLfBytes;
  // Trimming removes the last line break, so with no ports the answer is just "OK".
  return answer.trimmed();
}
