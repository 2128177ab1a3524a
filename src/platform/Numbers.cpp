/*
 * Turns text into 32-bit integers: the entry points settle sign and base, then one shared digit
 * loop accumulates and checks the range, handing back a number only on success.
 */
#include "platform/Numbers.h"

#include <limits>

namespace {

int digitValue(QChar c, int base) {
  const int d = hexDigit(c);
  // A digit too large for the base counts as no digit, so "1A" fails as decimal.
  return d < base ? d : -1;
}

bool parseDigits(const QString& text, int start, int base, bool negative, int* value) {
  if (start >= text.size()) return false;
  qint64 result = 0;
  for (int i = start; i < text.size(); ++i) {
    const int d = digitValue(text.at(i), base);
    if (d < 0) return false;
    result = result * base + d;
    // Stopping past 32 bits keeps the 64-bit sum from overflowing on a long run of digits.
    if (result > 0xFFFFFFFFLL) return false;
  }
  if (negative) result = -result;
  // "$FFFFFFFF" gives -1, while "-$FFFFFFFF" and "4294967295" fail.
  if (result < std::numeric_limits<int>::min() || result > std::numeric_limits<int>::max()) {
    // Hexadecimal texts may spell the full 32-bit pattern.
    if (base == 16 && !negative) {
      *value = static_cast<int>(static_cast<quint32>(result));
      return true;
    }
    return false;
  }
  *value = static_cast<int>(result);
  return true;
}

}  // namespace

bool StrToIntChecked(const QString& text, int* value) {
  int i = 0;
  while (i < text.size() && text.at(i) == u' ') ++i;
  bool negative = false;
  if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+')) {
    negative = text.at(i) == u'-';
    ++i;
  }
  int base = 10;
  if (i < text.size() && text.at(i) == u'$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text.at(i) == u'0' &&
             (text.at(i + 1) == u'x' || text.at(i + 1) == u'X')) {
    base = 16;
    i += 2;
  }
  int result = 0;
  if (!parseDigits(text, i, base, negative, &result)) return false;
  *value = result;
  return true;
}

int StrToIntDef(const QString& text, int fallback) {
  int value = fallback;
  return StrToIntChecked(text, &value) ? value : fallback;
}

bool HexToIntChecked(const QString& text, int* value) {
  int result = 0;
  // No blank or sign is skipped here, so " 40" and "-1" fail.
  if (!parseDigits(text, 0, 16, false, &result)) return false;
  *value = result;
  return true;
}
