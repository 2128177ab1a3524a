#pragma once
#include <QString>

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
