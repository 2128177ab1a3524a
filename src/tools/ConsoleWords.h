#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "tools/DirectTarget.h"

// The two steps a line typed into the dongle console passes before it goes to
// the dongle. The shorthand step turns "rEE ADDR" and "wEE ADDR NN XX ..." into
// the SEND line of a memory request to the device the DEVICE DIRECT COMMAND
// tab names; the word step carries out the local console words (command
// prefix, command time-out, gateway backup, dongle log file, help, channel
// shift) and empties the line, so that nothing is sent. Every other line
// passes both unchanged. The console memo's lines that a step prints come
// back in `memo`, translated; the words' message boxes go through frmHelper.

// The memo line of a line that is refused: nothing is sent for it.
inline constexpr char kConsoleSyntaxError[] = "Syntax error or command not valid";
// The memo line of a console command or request refused while another radio
// operation waits for the dongle (there is one command queue).
inline constexpr char kConsoleBusy[] =
    "Another radio operation is using the dongle. Please wait until it ends.";
// The most data bytes one write shorthand carries.
constexpr int kConsoleWriteMax = 32;
// The values of an SHF line: a device's radio register image.
constexpr int kConsoleShiftValues = 128;

// The result of a step on a line.
enum class ConsoleStep {
  Unchanged,  // not this step's: the line is left as it was
  Replaced,   // the shorthand became a SEND line
  Handled,    // a word was carried out (or refused); the line is now empty
};

// The shorthand step. A refused shorthand (count above 32, fewer data bytes
// than its count, an address, count or byte that is missing or is not
// hexadecimal) empties the line and prints the syntax error.
ConsoleStep ExpandConsoleShorthandText(QByteArray& text, const DirectTarget& target,
                                       QStringList* memo);

// The word step, on the trimmed line; matches are case-sensitive.
ConsoleStep RunConsoleWordText(QByteArray& text, QStringList* memo);

// The help's eight lines, untranslated.
QStringList ConsoleHelpLines();

// The line the memo route sends for a memo line: trimmed of blanks and
// control characters, as 8-bit text; a line that begins with "." is the
// bare ".". Empty when there is nothing to send.
QByteArray ConsoleLineText(const QString& memoLine);
