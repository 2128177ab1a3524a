#pragma once
#include <QByteArray>

// Small text rules of the dongle protocol.

// Leading and trailing bytes of 20h and below removed.
QByteArray TrimDongleText(const QByteArray& text);

// Two upper-case hexadecimal digits of the low byte of a value ("0A").
QByteArray Hex2(int value);

// Exactly two hexadecimal digits (either case) as a byte; false otherwise.
bool ParseHexByte(const QByteArray& text, int* value);
