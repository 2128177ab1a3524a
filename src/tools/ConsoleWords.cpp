/*
 * Handles console lines that the program expands or carries out itself. The shorthand lines rEE
 * and wEE are replaced by complete memory requests for the target device, while the control words
 * change settings, print help or compute a shift. Both entry points work on the caller's text in
 * place and report through ConsoleStep: Unchanged leaves the text alone, Replaced means it now
 * holds a request, and Handled means it was used up and emptied. Fields are read at fixed columns,
 * and a malformed one puts the syntax error in the memo.
 */
#include "tools/ConsoleWords.h"

#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "dongle/DongleGlobals.h"
#include "dongle/DongleText.h"
#include "dongle/frmHelperDongle.h"
#include "dongle/frmHelperFrames.h"
#include "platform/Numbers.h"

namespace {

// Columns of the shorthand and SHF lines (counted from 0).
constexpr int kAddressAt = 4;
// In "wEE 1880 02 0A FF" the address starts at column 4, the count at 9 and the data at 12, with
// each further value 3 columns on.
constexpr int kCountAt = 9;
constexpr int kDataAt = 12;
constexpr int kShiftAt = 4;
// The sign and seven digits of "+0002000" fill columns 4 to 11; a blank follows, and the values
// start at 13.
constexpr int kShiftLength = 8;
constexpr int kShiftValuesAt = 13;
constexpr int kTimeoutAt = 6;
constexpr int kMsPerSecond = 1000;
constexpr int kReadBytes = 32;

// A field of hexadecimal digits at a column, every digit present or, when
// `trim`, blanks around it allowed; false when it is missing or holds
// anything else.
bool hexField(const QByteArray& text, int at, int length, int* value, bool trim = false) {
  const QByteArray field = trim ? TrimDongleText(text.mid(at, length)) : text.mid(at, length);
  // At the end of a line mid returns fewer characters than asked for, so the size test catches a
  // cut-off field. With trim, a single digit is enough.
  if (field.isEmpty() || (!trim && field.size() != length)) return false;
  // Tested digit by digit because toInt alone would also accept a sign.
  for (const char c : field)
    if (!isHexDigit(c)) return false;
  bool ok = false;
  *value = field.toInt(&ok, 16);
  return ok;
}

// A decimal field with an optional sign.
bool decimalField(const QByteArray& text, int at, int length, int* value) {
  const QByteArray field = TrimDongleText(text.mid(at, length));
  const int digitsAt = !field.isEmpty() && (field.at(0) == '+' || field.at(0) == '-') ? 1 : 0;
  // Refuses an empty field and a lone sign.
  if (field.size() <= digitsAt) return false;
  for (int i = digitsAt; i < field.size(); ++i)
    if (field.at(i) < '0' || field.at(i) > '9') return false;
  bool ok = false;
  *value = field.toInt(&ok, 10);
  return ok;
}

// Sync bytes 11h, 22h and 33h give "$11:$22:$33".
QByteArray syncText(const DirectTarget& t) {
  return '$' + Hex2(t.s1) + ":$" + Hex2(t.s2) + ":$" + Hex2(t.s3);
}

// Ends a malformed command: the text is emptied and reported as Handled, so the caller is not left
// with a half-parsed line.
ConsoleStep refuse(QByteArray& text, QStringList* memo) {
  text.clear();
  memo->append(Translate(QLatin1String(kConsoleSyntaxError)));
  return ConsoleStep::Handled;
}

// The values as the help's ruler spaces them: two digits and a blank each.
QString spacedHex(const int* values, int count) {
  QByteArray line;
  for (int i = 0; i < count; ++i) line += Hex2(values[i]) + ' ';
  return QString::fromLatin1(line);
}

// The prefix words confirm in the memo at user level 1, in a box at level 0.
void confirmPrefix(const char* text, QStringList* memo) {
  if (cfgUSRLVL != 0)
    memo->append(Translate(QLatin1String(text)));
  else
    ShowInfo(QLatin1String(text));
}

// All values are read before anything is computed, so one bad field refuses the whole line. The
// result goes only to the memo; nothing is written to a device.
ConsoleStep shift(QByteArray& text, QStringList* memo) {
  int shiftHz = 0;
  if (!decimalField(text, kShiftAt, kShiftLength, &shiftHz)) return refuse(text, memo);
  int in[kConsoleShiftValues];
  for (int k = 0; k < kConsoleShiftValues; ++k)
    if (!hexField(text, kShiftValuesAt + 3 * k, 2, &in[k], true)) return refuse(text, memo);
  int out[kConsoleShiftValues];
  bool alreadyShifted = false;
  ComputeChannelOffset(in, out, alreadyShifted, shiftHz);
  memo->append(Translate(QStringLiteral("Shifted:")));
  memo->append(Translate(spacedHex(out, kConsoleShiftValues)));
  memo->append(QString());
  text.clear();
  return ConsoleStep::Handled;
}

}  // namespace

// The words are case-sensitive and must start the line. The target supplies the address, channel
// and sync word, so the user types only the memory address and the data.
ConsoleStep ExpandConsoleShorthandText(QByteArray& text, const DirectTarget& target,
                                       QStringList* memo) {
  const bool read = text.startsWith("rEE");
  if (!read && !text.startsWith("wEE")) return ConsoleStep::Unchanged;
  int address = 0;
  if (!hexField(text, kAddressAt, 4, &address)) return refuse(text, memo);
  const QByteArray sync = syncText(target);
  if (read) {
    text = BuildMemoryReadRequest(address, kReadBytes, target.address, target.channel,
                                              target.channel, sync);
    return ConsoleStep::Replaced;
  }
  int count = 0;
  // Two hexadecimal digits can reach 255, so the count is checked against the size of data before
  // the loop below fills it.
  if (!hexField(text, kCountAt, 2, &count) || count > kConsoleWriteMax) return refuse(text, memo);
  int data[kConsoleWriteMax];
  // Entries beyond count stay at -1, which no two-digit field can produce.
  for (int& value : data) value = -1;
  for (int j = 0; j < count; ++j)
    if (!hexField(text, kDataAt + 3 * j, 2, &data[j], true)) return refuse(text, memo);
  text = BuildMemoryWriteRequest(address, count, target.address, target.channel,
                                             target.channel, sync, data);
  return ConsoleStep::Replaced;
}

// The order of the tests matters: NO_PREFIX also contains PREFIX, so it must be tested first. Some
// words must match exactly, while PREFIX and CMDTO are found anywhere in the text. Every branch
// that falls out of the chain has the text emptied at the end.
ConsoleStep RunConsoleWordText(QByteArray& text, QStringList* memo) {
  if (text == "NO_PREFIX") {
    cfgDCPREF.clear();
    confirmPrefix("Command prefix removed!", memo);
  } else if (text.contains("PREFIX")) {
    cfgDCPREF = gDcPrefixSaved;
    confirmPrefix("Command prefix added!", memo);
  } else if (text.contains("CMDTO")) {
    int seconds = 0;
    // The seconds are hexadecimal: "CMDTO 1E" gives 30 seconds and a timeout of 30000 ms. A bad
    // field returns before the timeout is touched.
    if (!hexField(text, kTimeoutAt, 2, &seconds, true)) return refuse(text, memo);
    ShowInfo(QStringLiteral("Command timeout changed!"));
    gCmdTimeout = seconds * kMsPerSecond;
  } else if (text == "GTW_BK_OFF") {
    cfgABKGTW = false;
    ShowInfo(QStringLiteral("Gateway backup: OFF"));
  } else if (text == "GTW_BK_ON") {
    cfgABKGTW = true;
    ShowInfo(QStringLiteral("Gateway backup: ON"));
  } else if (text == "LOG_ON") {
    ShowInfo(QStringLiteral("Log enabled!"));
    cfgDFLOG = true;
  } else if (text == "LOG_OFF") {
    cfgDFLOG = false;
    ShowInfo(QStringLiteral("Log disabled!"));
  } else if (text.startsWith("???")) {
    for (const QString& line : ConsoleHelpLines()) memo->append(Translate(line));
  } else if (text.startsWith("SHF")) {
    // Returns directly because shift empties the text itself, on success and on refusal.
    return shift(text, memo);
  } else {
    // Returns before the text is cleared, so a line that is no control word reaches the caller
    // intact.
    return ConsoleStep::Unchanged;
  }
  text.clear();
  return ConsoleStep::Handled;
}

QStringList ConsoleHelpLines() {
  int ruler[kConsoleShiftValues];
  // Each entry is its own index, so the ruler reads 00 01 02 and so on, showing the position of
  // each byte, once with blanks and once without.
  for (int i = 0; i < kConsoleShiftValues; ++i) ruler[i] = i;
  return {QStringLiteral("---"),
          spacedHex(ruler, kConsoleShiftValues),
          spacedHex(ruler, kConsoleShiftValues).remove(u' '),
          QStringLiteral("---"),
          QStringLiteral("SHF +0002000 XX XX XX XX XX .... XX (hz base 10, 128 bytes)"),
          QStringLiteral("rEE ADDR"),
          QStringLiteral("wEE ADDR NN XX XX ... XX (NN = count)"),
          QString()};
}

QByteArray ConsoleLineText(const QString& memoLine) {
  const QByteArray text = TrimDongleText(memoLine.toLatin1());
  // A line that starts with a dot is cut to the dot alone, whatever follows it. Trimming comes
  // first, so blanks before the dot do not hide it.
  return text.startsWith('.') ? QByteArray(".") : text;
}
