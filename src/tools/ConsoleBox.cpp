/*
 * Turns a typed console text into a command value and prepares the name and bytes of a saved log.
 * The parser carries nothing out: it returns a kind, plus an operation text for device requests,
 * and the caller acts on it. A text that fits no branch keeps the default kind, SyntaxError.
 */
#include "tools/ConsoleBox.h"

#include "app/DateTimeText.h"
#include "app/frmHelperU.h"
#include "dongle/DongleText.h"
#include "app/frmHelperFormat.h"
#include "platform/TextFile.h"

namespace {

constexpr int kInfoLength = 5;      // "IN_" and two digits
constexpr int kRawMinLength = 8;    // "SND_" and at least four characters
constexpr int kChamberCode = 0x03;  // the information request that TC stands for

const QString kChamber = QStringLiteral("btnOtherDcChamber");

bool accessWord(const QByteArray& text, const char* word, const QString& accessCode) {
  // Without the empty test, a bare "INFO_" would match when no access code is set.
  return !accessCode.isEmpty() && text == QByteArray(word) + accessCode.toLatin1();
}

}  // namespace

ConsoleBoxCommand ParseConsoleBoxText(const QByteArray& typed, const QString& accessCode) {
  ConsoleBoxCommand command;
  // TC becomes IN_03 here and then takes the same path as a typed request.
  const QByteArray text = typed == "TC" || typed == "tc" ? QByteArray("IN_03") : typed;
  if (text == "LOG_ON") {
    command.kind = ConsoleBoxKind::LogOn;
  } else if (text == "LOG_OFF") {
    command.kind = ConsoleBoxKind::LogOff;
  } else if (accessWord(text, "SENSEC_", accessCode)) {
    command.kind = ConsoleBoxKind::SensingCfg;
  } else if (accessWord(text, "SENSE_", accessCode)) {
    command.kind = ConsoleBoxKind::Sensing;
  } else if (accessWord(text, "INFO_", accessCode)) {
    command.kind = ConsoleBoxKind::InfoSegment;
  } else if (text.size() == kInfoLength && text.startsWith("IN_")) {
    int code = -1;
    if (!TryHexToInt(text.mid(3), &code)) code = -1;
    // Bad digits and IN_00 both end here as a syntax error.
    if (code < 1) return command;
    command.kind = ConsoleBoxKind::DeviceRequest;
    command.operationText = kChamber + QString::fromLatin1(Hex2(code)) +
                            (code == kChamberCode ? Translate(QStringLiteral("Chamber")) : QString());
  } else if (text.size() >= kRawMinLength && text.startsWith("SND_")) {
    // The payload is passed on unchecked and as typed: "SND_0A1B" gives the prefix, "FF" and
    // "0A1B".
    command.kind = ConsoleBoxKind::DeviceRequest;
    command.operationText = kChamber + QStringLiteral("FF") + QString::fromLatin1(text.mid(4));
  }
  return command;
}

QString ConsoleLogFileName(const QDateTime& when) {
  QString name = Translate(QStringLiteral("Unknown_Log_")) + DateTimeText(when);
  // The characters are removed from the translated prefix as well as from the date, since a
  // translation may contain them.
  for (const QChar c : {u'/', u'.', u'$', u':', u'\\'}) name.remove(c);
  return name.replace(u' ', u'_') + QStringLiteral(".TXT");
}

QByteArray ConsoleLogFileText(const QStringList& lines) {
  QByteArray text;
  // Characters outside Latin-1 cannot be kept in the saved bytes. The last line is ended too, and
  // an empty list gives an empty file.
  for (const QString& line : lines) text += line.toLatin1() + kCrLfBytes;
  return text;
}
