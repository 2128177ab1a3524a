#pragma once
#include <QByteArray>
#include <QString>

// --- format and map-scale helpers (app/frmHelperFormat.cpp) ---
double Square(double x);
qint64 PowerOfTwo(int n);
// Map (area-picture) coordinates <-> screen pixels at the zoom position.
int MapToScreen(int a);
int ScreenToMap(int a);
QByteArray Pad2(int v);
QByteArray Pad3(int v);
QByteArray Pad4(int v);
QByteArray BitsText(int v, int bits);
QByteArray RegisterByteText(int v);
// Two upper-case hex digits of a decimal text; *ok false (and "") when the
// text is no decimal number.
QByteArray DecTextToHex2(const QByteArray& text, bool* ok = nullptr);
// The hexadecimal number at the start of a text (blanks, sign and "0x"
// accepted); 0 when there is no hexadecimal digit. TryHexToInt tells that
// case apart and then leaves *value as it was.
int HexToInt(const QByteArray& text);
bool TryHexToInt(const QByteArray& text, int* value);
QString StripFirstChar(const QString& text);
QString CharListText(const QString& text, int limit);
QString PadLabelValue(const QString& label, const QString& value);
QString AddressLabel(int n);
QString AddressLabelLong(int n);
qint64 UnixNow();
