/*
 * Finds the COM port on which the dongle answers and reads the dongle's identity. AutoConnect
 * narrows the port range and hands each port that can be opened to Handshake, which connects and
 * lets identify probe, configure and question the device through the shared command queue. The
 * firmware version and serial number end up in globals, the information text in the caller's
 * description, and a failed handshake closes the link again.
 */
#include <QStringList>

#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "dongle/DongleLog.h"
#include "dongle/Qmx2COM.h"
#include "platform/FileNames.h"
#include "platform/TextFile.h"
#include "app/frmHelperFormat.h"

namespace {

constexpr int kProbeStartMs = 20;
constexpr int kProbePolls = 10;
constexpr int kProbePollMs = 100;
constexpr int kBatchTries = 3;
constexpr int kFirstFullVersion = 1006;  // older firmware is accepted with a warning
constexpr int kPrefixlessVersion = 1000;

const char kUnsupported[] =
    "This version is not supported. Please upgrade the firmware of the dongle.";

// The COM number of a port-list line "COM<n>|<name>"; 0 when it does not read.
int lineComNumber(const QString& line) {
  bool ok = false;
  // "COM12|name" has its bar at 5, so two characters are read from position 3 and the result is
  // 12.
  const int com = line.mid(3, line.indexOf(u'|') - 3).toInt(&ok);
  return ok ? com : 0;
}

// The one port the "KORB._info" filter names, when a listed port matches it.
int filteredPort() {
  const QString path = FileNames::find(gResDir, QStringLiteral("KORB._info"));
  if (path.isEmpty()) return 0;
  const QStringList lines = TextFile::readLines(path);
  if (lines.isEmpty() || lines.first().isEmpty()) return 0;
  // The leading bar ties the match to the start of the port name; the rest of the name may follow
  // freely.
  const QString needle = u'|' + lines.first();
  C_ComPort ports;
  QStringList list;
  ports.GetPortList(list, u'|');
  for (const QString& line : list) {
    if (!line.contains(needle)) continue;
    const int com = lineComNumber(line);
    if (com > 0) return com;
  }
  return 0;
}

// EXCOM lists ports to skip, separated by "."; "3", "03" and "003" all name port 3.
bool excluded(int com) {
  if (cfgEXCOM.isEmpty()) return false;
  // Dots at both ends make every entry look alike: "3.12" becomes ".3.12.", where ".3." is found
  // but ".1." is not.
  const QString list = u'.' + cfgEXCOM + u'.';
  for (const QByteArray& form :
       {QByteArray::number(com), Pad2(com), Pad3(com)})
    if (list.contains(u'.' + QString::fromLatin1(form) + u'.')) return true;
  return false;
}

// A port that cannot be opened (missing, or held by another program) is
// passed over without a handshake.
bool present(int com) {
  C_ComPort probe;
  return probe.Open(com);
}

// -1 marks a serial byte or OEM code as not read, which keeps it apart from a real 0.
void resetIdentity() {
  gDongleFwVersion = 0;
  for (int i = 0; i < 4; ++i) gDongleSerial[i] = -1;
  gDongleSerial[4] = 0;
  gDongleOemCode = -1;
}

// Puts COMCHK back on every way out of the handshake.
class ChecksumsOff {
 public:
  // While cfgCOMCHK is false, PrepareCommandLine adds a checksum only to a command that asks for
  // it with a trailing bar. saved() keeps the user's setting readable during that time.
  ChecksumsOff() : m_saved(cfgCOMCHK) { cfgCOMCHK = false; }
  ~ChecksumsOff() { cfgCOMCHK = m_saved; }
  ChecksumsOff(const ChecksumsOff&) = delete;
  ChecksumsOff& operator=(const ChecksumsOff&) = delete;
  bool saved() const { return m_saved; }

 private:
  bool m_saved;
};

void warnUnsupported() {
  if (frmHelper) ShowWarning(Translate(QString::fromLatin1(kUnsupported)));
}

}  // namespace

// A nonzero port restricts the search to that port, yet EXCOM can still exclude it. The caller's
// port is changed only on success.
bool Qmx2COM::AutoConnect(int& port, QString& description) {
  CloseLink();
  resetIdentity();
  int first = 1;
  int last = C_ComPort::kMaxComNumber;
  if (port != 0) {
    first = last = port;
  } else if (cfgEXCOM.isEmpty()) {
    // The filter file counts only while EXCOM is empty; without a matching port the whole range is
    // searched.
    const int only = filteredPort();
    if (only > 0) first = last = only;
  }
  for (int com = first; com <= last; ++com) {
    if (excluded(com) || !present(com)) continue;
    if (Handshake(com, description)) {
      port = com;
      return true;
    }
  }
  return false;
}

// Each try runs the whole queue again from its first command, which works because RunCommands
// leaves the commands in place. With a "$2" prefix a command that keeps failing gets up to 3 x 2 =
// 6 attempts, resends after transmission errors not counted.
bool Qmx2COM::runBatch(int tries) {
  for (int attempt = 0; attempt < tries; ++attempt) {
    QString error;
    if (RunCommands(QString(), nullptr, &error)) return true;
  }
  return false;
}

bool Qmx2COM::Handshake(int port, QString& description) {
  description.clear();
  resetIdentity();
  const ChecksumsOff checksumsOff;
  if (!Connect(port)) return false;
  const bool ok =
      identify(Translate(QString::fromLatin1(kUnsupported)), checksumsOff.saved(), description);
  SetReceivePump(false);
  if (!ok) Disconnect();
  return ok;
}

bool Qmx2COM::identify(const QString& unsupported, bool parityWanted, QString& description) {
  // A stop left over from earlier would end every batch before its first command.
  gUserAbort = false;
  Wait(kProbeStartMs);
  SendCommand(".", true);
  // PrepareCommandLine drops the CR of a one-character text, so the dot goes out alone despite the
  // true.
  if (GetReceivedText().isEmpty()) SendCommand(".", true);
  QByteArray upper;
  bool answered = false;
  for (int poll = 0; poll < kProbePolls && !answered; ++poll) {
    Wait(kProbePollMs);
    upper = GetReceivedText().toUpper();
    if (upper.contains("[OK]")) {
      answered = true;
    } else if (upper.contains("MAIN MENU")) {
      // The menu firmware: accepted, but the user is told to upgrade it.
      Wait(kProbePollMs);
      warnUnsupported();
      description = QStringLiteral("K-ORB DONGLE  [Version 0.00.008]") + kCrLf + unsupported;
      return true;
    }
  }
  if (!answered) return false;

  // With cfgUSBSC set, BuildWireBytes ends every line except the dot with "@".
  if (upper.contains("[OK]@")) {
    cfgUSBSC = true;
  } else {
    cfgUSBSC = false;
    if (cfgCOMSTX == 0) cfgCOMSTX = 1;
    if (cfgCOMSTXV == 0) cfgCOMSTXV = 2;
  }

  // Link parameters and the information text, with the prefix, else without
  // it (the old firmware).
  ClearCommands();
  // An empty command keeps its place in the queue but is skipped by RunCommands.
  AddCommand(parityWanted ? "$2USBPARITY 1" : "", true);
  AddCommand("$2CALIBRATED " + Hex2(cfgCALIB), true);
  AddCommand("$2KEY-USB-TXS " + Hex2(cfgCOMSRX) + ' ' + Hex2(cfgCOMPRX), true);
  // This one must stay last: each sending clears the received text, and the description is taken
  // from what remains.
  AddCommand("$2KEY-INFO", true);
  bool ok = runBatch(kBatchTries);
  bool oldFirmware = false;
  if (!ok && !cfgDCPREF.isEmpty()) {
    // BuildWireBytes puts cfgDCPREF before each line, so clearing it sends the same queue bare.
    const QString prefix = cfgDCPREF;
    cfgDCPREF.clear();
    ok = oldFirmware = runBatch(kBatchTries);
    cfgDCPREF = prefix;
  }
  if (!ok) return false;

  description = QString::fromLatin1(GetReceivedText());
  gDongleFwVersion = 0;
  if (oldFirmware) {
    Wait(kProbePollMs);
    gDongleFwVersion = kPrefixlessVersion;
    warnUnsupported();
    description = QStringLiteral("K-ORB DONGLE  [Version 1.0.0.0]") + kCrLf + unsupported;
  } else {
    QString version;
    const qsizetype tag = description.indexOf(QLatin1String("[Version"));
    if (tag >= 0) {
      version = description.mid(tag + 9, 7);
      bool number = false;
      const int value = QString(version).remove(u'.').toInt(&number);
      if (number)
        gDongleFwVersion = value;
      else
        version = QStringLiteral("???");
    }
    // A missing or unreadable version leaves 0 and is treated as old firmware too.
    if (gDongleFwVersion < kFirstFullVersion) {
      Wait(kProbePollMs);
      warnUnsupported();
      description = QStringLiteral("K-ORB DONGLE  [Version ") + version + QStringLiteral("]") + kCrLf +
                    unsupported + kCrLf + QStringLiteral("[OK]") + kCrLf + description;
    }
  }
  // These cases count as connected although the serial number stays at -1.
  if (gDongleFwVersion < kFirstFullVersion || gDongleUpgrading) return true;

  ClearCommands();
  AddCommand("$2NET-LEAVE", true);
  runBatch(kBatchTries);  // leaving a network that is not there is no failure
  // READINFO needs its own batch, because a failed NET-LEAVE would end a shared one before
  // reaching it.
  ClearCommands();
  AddCommand("$2READINFO C", true);
  if (!runBatch(kBatchTries)) return false;
  const QByteArray info = GetReceivedText();
  if (!info.contains("[OK]")) return false;
  const QByteArray fields = TrimDongleText(info).mid(18, 12);
  // Pairs of hex digits start at 0, 3, 6 and 9, so "01 A2 0F 33 " gives 1, 162, 15 and 51. They
  // are collected locally first, so that a bad pair cannot leave the global serial half filled.
  int serial[4];
  for (int i = 0; i < 4; ++i)
    if (!TryHexToInt(fields.mid(3 * i, 2), &serial[i])) return false;
  for (int i = 0; i < 4; ++i) gDongleSerial[i] = serial[i];
  gDongleSerial[4] = 0;
  return true;
}

// The order of the port list decides before the order of the names. An empty first line in the
// file turns the lookup off, while later empty lines are skipped, since they would match every
// port.
bool Qmx2COM::FindPortByDeviceNames(int& port) {
  const QString path = FileNames::find(gExeDir, QStringLiteral("QZDONGLE.txt"));
  if (path.isEmpty()) return false;
  const QStringList names = TextFile::readLines(path);
  if (names.isEmpty() || names.first().isEmpty()) return false;
  C_ComPort ports;
  QStringList list;
  ports.GetPortList(list, u'|');
  for (const QString& line : list) {
    for (const QString& name : names) {
      if (name.isEmpty() || !line.contains(u'|' + name)) continue;
      const int com = lineComNumber(line);
      if (com != 0) {
        port = com;
        return true;
      }
    }
  }
  return false;
}

// Uses a port object of its own instead of the link, and pauses 100 ms between the three write
// attempts but not after the last.
bool Qmx2COM::SendByteAt300Baud(int port, unsigned char byte) {
  C_ComPort line;
  if (!line.Open(port)) return false;
  if (!line.ReadLineSettings() || !line.WriteLineSettings(300) || !line.WriteTimeouts())
    return false;
  for (int attempt = 1; attempt <= 3; ++attempt) {
    if (line.WriteByte(byte)) return true;
    if (attempt < 3) Wait(100);
  }
  return false;
}
