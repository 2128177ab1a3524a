#pragma once
#include <QChar>
#include <QString>

// The value of one hexadecimal digit (either case), -1 for any other character.
inline int hexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}
inline int hexDigit(char c) { return hexDigit(static_cast<char16_t>(static_cast<unsigned char>(c))); }
inline int hexDigit(QChar c) { return hexDigit(c.unicode()); }

// Whether a character is a hexadecimal digit (either case).
inline bool isHexDigit(char c) { return hexDigit(c) >= 0; }
inline bool isHexDigit(QChar c) { return hexDigit(c) >= 0; }

// Whole-number conversion with the rules the program's files were written for:
// leading blanks, an optional sign, then decimal digits, or "$" / "0x" and
// hexadecimal digits; nothing may follow; the value must fit 32 bits.
// Returns false (leaving *value untouched) for anything else, the empty text
// and "1,5" included.
bool StrToIntChecked(const QString& text, int* value);

// StrToIntChecked with a fallback value.
int StrToIntDef(const QString& text, int fallback);

// Hexadecimal digits without prefix ("40" is 64); false when the text holds
// anything else or is empty.
bool HexToIntChecked(const QString& text, int* value);
