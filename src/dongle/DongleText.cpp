#include "dongle/DongleText.h"

#include "platform/Numbers.h"

QByteArray TrimDongleText(const QByteArray& text) {
  qsizetype first = 0;
  qsizetype last = text.size();
  while (first < last && static_cast<unsigned char>(text.at(first)) <= 0x20) ++first;
  while (last > first && static_cast<unsigned char>(text.at(last - 1)) <= 0x20) --last;
  return text.mid(first, last - first);
}

QByteArray Hex2(int value) {
  return QByteArray::number(value & 0xFF, 16).toUpper().rightJustified(2, '0');
}

bool ParseHexByte(const QByteArray& text, int* value) {
  if (text.size() != 2 || !isHexDigit(text.at(0)) || !isHexDigit(text.at(1))) return false;
  *value = hexDigit(text.at(0)) << 4 | hexDigit(text.at(1));
  return true;
}
