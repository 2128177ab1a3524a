#include "firmware/Crc16.h"

quint16 Crc16(const char* data, qsizetype size, quint16 crc) {
  for (qsizetype i = 0; i < size; ++i) crc = Crc16AddByte(crc, static_cast<quint8>(data[i]));
  return crc;
}
