#include "sim/SimGatewayLog.h"

#include "sim/SimGatewayEeprom.h"

namespace sim {
namespace gatewaylog {

namespace {

void putWord(QByteArray& bytes, int at, int value) {
  bytes[at] = char(value & 0xFF);
  bytes[at + 1] = char((value >> 8) & 0xFF);
}

}  // namespace

int checkByte(const QByteArray& header) {
  int sum = 0;
  for (int i = 1; i <= 9; ++i) sum += quint8(header.at(i));
  switch (quint8(header.at(9))) {
    case 0xFF:
      return quint8(header.at(8)) ^ 0xAA;
    case 1:
    case 2:
      return ((sum + 1) & 0xFF) ^ 0xAA;
    case 3:
      return ((sum + 2) & 0xFF) ^ 0xAA;
    default:
      return 0;
  }
}

QByteArray headerBytes(const Header& header) {
  QByteArray bytes(32, '\0');
  bytes[1] = char(header.covered[0]);
  bytes[2] = char(header.covered[1]);
  putWord(bytes, 3, header.end);
  putWord(bytes, 5, header.start);
  putWord(bytes, 7, header.third);
  bytes[9] = char(header.kind);
  for (int i = 10; i < 32; ++i) bytes[i] = char(0xE0 + i);  // bytes the tool does not read
  const int check = checkByte(bytes);
  bytes[0] = char(header.wrongCheck ? check ^ 0x01 : check);
  return bytes;
}

QByteArray recordBytes(const Record& record) {
  const int length = record.length >= 0 ? record.length : 19 + int(record.data.size());
  QByteArray bytes(qMax(length, 19), '\0');
  bytes[0] = char(0x7E);  // a byte the tool does not read
  putWord(bytes, 1, record.link);
  for (int i = 0; i < 6; ++i) bytes[3 + i] = char(record.base[i]);
  bytes[9] = char(length);
  putWord(bytes, 10, record.days);
  bytes[12] = char(record.hours);
  bytes[13] = char(record.minutes);
  putWord(bytes, 14, record.tenths);
  bytes[16] = char(record.kind);
  putWord(bytes, 17, record.value);
  for (int i = 0; i < record.data.size() && 19 + i < bytes.size(); ++i)
    bytes[19 + i] = record.data.at(i);
  return bytes;
}

void layOut(SimGatewayEeprom& eeprom, const QList<Record>& records, const Header& header) {
  eeprom.write(kHeaderAddress, headerBytes(header));
  for (int i = 0; i < records.size(); ++i) {
    Record r = records.at(i);
    if (r.link < 0) r.link = i + 1 < records.size() ? records.at(i + 1).address : r.address;
    eeprom.write(r.address, recordBytes(r));
  }
}

void layOut(SimGatewayEeprom& eeprom, const QList<Record>& records, int kind) {
  Header header;
  header.kind = kind;
  if (!records.isEmpty()) {
    header.start = records.first().address;
    header.end = records.last().address;
  }
  layOut(eeprom, records, header);
}

}  // namespace gatewaylog
}  // namespace sim
