/*
 * Takes received lines apart and computes checksums and parity, keeping no state. Parsing strips
 * the colon first, then the prefix, then the checksum, because each is recognised only at the edge
 * of what remains.
 */
#include "sim/SimWire.h"

#include "platform/Numbers.h"

namespace sim {

unsigned char lineSum(const QByteArray& text, const QByteArray& prefix) {
  unsigned sum = 0;
  for (const char c : text) sum += static_cast<unsigned char>(c);
  if (!prefix.isEmpty()) sum += static_cast<unsigned char>(prefix.at(0));
  return static_cast<unsigned char>(sum & 0xFF);
}

WireLine parseWireLine(const QByteArray& raw, bool cr, const QByteArray& prefix) {
  WireLine line;
  line.raw = raw;
  line.cr = cr;
  QByteArray text = raw;
  if (text.startsWith(':')) {
    line.colon = true;
    text.remove(0, 1);
  }
  if (!prefix.isEmpty() && text.startsWith(prefix)) {
    line.prefixed = true;
    text.remove(0, prefix.size());
  }
  const qsizetype n = text.size();
  // Only a line ended by CR can carry a checksum. "AB|83" passes without a prefix, as 0x41 + 0x42
  // = 0x83.
  if (cr && n >= 3 && text.at(n - 3) == '|' && hexDigit(text.at(n - 2)) >= 0 &&
      hexDigit(text.at(n - 1)) >= 0) {
    line.hasChecksum = true;
    const int sent = hexDigit(text.at(n - 2)) * 16 + hexDigit(text.at(n - 1));
    text.chop(3);
    line.checksumOk = lineSum(text, line.prefixed ? prefix : QByteArray()) == sent;
  }
  line.text = text;
  line.bare = !cr;
  return line;
}

QByteArray withEvenParity(const QByteArray& bytes) {
  QByteArray out = bytes;
  for (char& c : out) {
    // Any earlier parity bit is dropped first. 0x43 has three ones and becomes 0xC3.
    unsigned char b = static_cast<unsigned char>(c) & 0x7F;
    int ones = 0;
    for (int bit = 0; bit < 7; ++bit) ones += (b >> bit) & 1;
    if (ones % 2) b |= 0x80;
    c = static_cast<char>(b);
  }
  return out;
}

QByteArray commandWord(const QByteArray& text) {
  const qsizetype blank = text.indexOf(' ');
  return blank < 0 ? text : text.left(blank);
}

}  // namespace sim
