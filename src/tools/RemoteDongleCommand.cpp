// The dongle commands of the remote control: radio frames (SEND, ISND), the
// network key (INIT), info segments (RINF, WINF), BINARYCMD, CALIBRATED and
// any other dongle line, each run once through the dongle link's queue.
#include <QList>

#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "dongle/DongleGlobals.h"
#include "dongle/DongleText.h"
#include "dongle/Qmx2COM.h"
#include "tools/RemoteCommands.h"
#include "dongle/frmHelperFrames.h"
#include "platform/Numbers.h"

namespace {

const QByteArray kWrongParameters = "$Wrong parameters";
const QByteArray kOperationFailed = "$Operation failed";

// A field of hexadecimal digits only (a host's typo is refused, not read as 0).
bool readHex(const QByteArray& field, int* value) {
  const QByteArray text = field.trimmed();
  if (text.isEmpty() || text.size() > 6) return false;
  for (const char c : text)
    if (!isHexDigit(c)) return false;
  *value = text.toInt(nullptr, 16);
  return true;
}

enum class Kind { Send, Init, Isnd, Rinf, Winf, Binc, Cali, Other };

Kind kindOf(const QByteArray& command) {
  static const QList<QPair<QByteArray, Kind>> words = {
      {"SEND", Kind::Send}, {"INIT", Kind::Init}, {"ISND", Kind::Isnd}, {"RINF", Kind::Rinf},
      {"WINF", Kind::Winf}, {"BINC", Kind::Binc}, {"CALI", Kind::Cali}};
  for (const auto& word : words)
    if (command.startsWith(word.first)) return word.second;
  return Kind::Other;
}

// Restores the command prefix after the run, however it ends.
struct PrefixGuard {
  ~PrefixGuard() { cfgDCPREF = gDcPrefixSaved; }
};

struct Built {
  QByteArray line;   // the dongle command
  QByteArray sync;   // INIT, ISND: "$11:$22:$33"
  int channel = -1;  // INIT, ISND
};

// Step 1: the dongle command of a remote command; false for wrong parameters.
bool build(Kind kind, const QByteArray& command, Built* built) {
  if (kind == Kind::Init || kind == Kind::Isnd) {
    built->sync = command.mid(5, 11);
    if (built->sync.size() != 11 || !readHex(command.mid(17, 2), &built->channel)) return false;
    for (const int at : {1, 5, 9}) {
      int byte = 0;
      if (!readHex(built->sync.mid(at, 2), &byte)) return false;
    }
  }
  switch (kind) {
    case Kind::Send:
      built->line = "$3SEND " + command.mid(5);
      break;
    case Kind::Isnd:
      built->line = "$3SEND " + command.mid(20);
      break;
    case Kind::Rinf:
      built->line = "READINFO " + command.mid(5);
      break;
    case Kind::Winf:
      built->line = "WRITEINFO " + command.mid(5);
      break;
    case Kind::Binc:
      built->line = "BINARYCMD " + command.mid(5);
      break;
    case Kind::Cali:
      // The dongle's own word typed in full keeps its parameter as it stands.
      built->line = "CALIBRATED " + command.mid(command.startsWith("CALIBRATED") ? 11 : 5);
      break;
    case Kind::Init:
      break;
    case Kind::Other:
      built->line = command;
      break;
  }
  if (kind == Kind::Send || kind == Kind::Isnd) {
    // Byte 0 of the request frame gets its flag bit (0x80); the rest of the
    // frame goes as written.
    int first = 0;
    if (!readHex(built->line.mid(7, 2), &first) || built->line.mid(7, 2).size() != 2) return false;
    built->line.replace(7, 2, Hex2(first | 0x80));
  }
  return true;
}

// Step 3: the answer from the dongle's answer text; false when a value
// cannot be decoded.
bool decode(Kind kind, const QByteArray& reply, QByteArray* answer) {
  switch (kind) {
    case Kind::Send:
    case Kind::Isnd: {
      int length = 0, rssi = 0;
      QList<int> bytes;
      answer->clear();
      if (!ParseFrameReply(-1, reply, 0, length, rssi, bytes)) return true;
      *answer = Hex2(length) + ' ' + Hex2(rssi);
      for (const int byte : bytes) *answer += ' ' + Hex2(byte);
      return true;
    }
    case Kind::Rinf:
    case Kind::Binc: {
      const QByteArray text = ' ' + ReplyLine(reply, 2);
      answer->clear();
      for (qsizetype at = 0; at + 1 < text.size(); at += 3) {
        int value = 0;
        if (!readHex(text.mid(at, 3), &value) || value > 0xFF) return false;
        *answer += ' ' + Hex2(value);
      }
      return true;
    }
    case Kind::Winf:
    case Kind::Cali:
      *answer = "OK";
      return true;
    case Kind::Init:
      answer->clear();
      return true;
    case Kind::Other:
      *answer = reply;
      return true;
  }
  return false;
}

}  // namespace

QByteArray RemoteCommands::dongleCommand(const QByteArray& command) {
  const Kind kind = kindOf(command);
  Built built;
  if (!build(kind, command, &built)) return kWrongParameters;
  if (!gDongle) return kOperationFailed;

  Qmx2COM& link = *gDongle;
  link.ClearCommands();
  if (kind == Kind::Init || kind == Kind::Isnd) {
    const QByteArray& s = built.sync;
    link.AddCommand("KEY-SYNC " + s.mid(1, 2) + ' ' + s.mid(5, 2) + ' ' + s.mid(9, 2), true);
    link.AddCommand("KEY-CH " + QByteArray::number(built.channel), true);
  }
  const int answerIndex = link.commands.count;
  link.AddCommand(built.line, true);
  gUserAbort = false;
  bool ran = false;
  {
    PrefixGuard restorePrefix;
    // The dongle's upgrade word goes without the command prefix.
    if (built.line == "UPGRADE") cfgDCPREF.clear();
    QString errorText;
    try {
      ran = link.RunCommands(Translate(QStringLiteral("Remote command...")), m_window.progress,
                             &errorText);
    } catch (...) {
      ran = false;
    }
  }
  link.SetReceivePump(false);
  if (!ran) return kOperationFailed;
  QByteArray answer;
  if (!decode(kind, link.GetAnswer(answerIndex), &answer)) return kOperationFailed;
  return answer;
}
