#pragma once
#include <QByteArray>

// The dongle's side of the serial line, as pure functions: how a received
// line is taken apart and how sent bytes get their parity bit.
namespace sim {

// One command as the dongle received it.
struct WireLine {
  QByteArray raw;      // bytes from the first byte up to the terminator (CR or "@"), excluded
  QByteArray text;     // the command text: colon, prefix and checksum removed
  bool colon = false;  // a ":" came first
  bool prefixed = false;
  bool hasChecksum = false;
  bool checksumOk = true;
  bool cr = false;    // ended with CR (a full command line)
  bool bare = false;  // a single key: ".", a menu digit, ESC
};

// Takes a line apart; `prefix` is the command prefix the dongle expects.
WireLine parseWireLine(const QByteArray& raw, bool cr, const QByteArray& prefix);

// Sets bit 7 of every byte so that each has an even number of ones.
QByteArray withEvenParity(const QByteArray& bytes);

// The 8-bit sum as the link computes it: the text plus the prefix's first byte.
unsigned char lineSum(const QByteArray& text, const QByteArray& prefix);

// The first word of a command text ("NET-JOIN 02 ..." gives "NET-JOIN").
QByteArray commandWord(const QByteArray& text);

}  // namespace sim
