#pragma once
#include <QByteArray>
#include <QtGlobal>

// The CRC-16 that the boot-strap loader's CRC command computes over chip
// memory: polynomial 0x1021, most significant bit first, no reflection, no
// final XOR. Started from kCrc16Start it is the CRC known as CRC-16/CCITT-FALSE
// (check value 0x29B1 for "123456789"). Firmware verification compares the
// loader's value with this one, so the two must agree bit for bit.

constexpr quint16 kCrc16Start = 0xFFFF;

// The CRC after one more byte, by the loader's byte-wise formula.
inline quint16 Crc16AddByte(quint16 crc, quint8 byte) {
  quint8 x = static_cast<quint8>((crc >> 8) ^ byte);
  x = static_cast<quint8>(x ^ (x >> 4));
  return static_cast<quint16>((crc << 8) ^ (x << 12) ^ (x << 5) ^ x);
}

// The CRC of `size` bytes, continuing from `crc`.
quint16 Crc16(const char* data, qsizetype size, quint16 crc = kCrc16Start);
inline quint16 Crc16(const QByteArray& bytes, quint16 crc = kCrc16Start) {
  return Crc16(bytes.constData(), bytes.size(), crc);
}
