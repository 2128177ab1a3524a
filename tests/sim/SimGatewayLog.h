#pragma once
#include <QByteArray>
#include <QList>

namespace sim {

class SimGatewayEeprom;

// The gateway's event log as its firmware keeps it in the EEPROM: a 32-byte
// header at 0x0B00 (check byte, two bytes it covers, end, start and third
// pointer little-endian, the header kind) and a chain of records in the log
// area 0x0B80..0xEBFF, each linking to the next one.
namespace gatewaylog {

constexpr int kHeaderAddress = 0x0B00;
constexpr int kAreaStart = 0x0B80;
constexpr int kAreaEnd = 0xEBFF;

struct Record {
  int address = kAreaStart;
  int base[6] = {24, 3, 15, 10, 30, 5};  // year - 2000, month, day, hour, minute, second
  int days = 0;
  int hours = 0;
  int minutes = 0;
  int tenths = 0;
  int kind = 2;
  int value = 0;
  QByteArray data;  // the event data after the 19 header bytes
  int length = -1;  // -1: 19 + the data's size
  int link = -1;    // -1: the next record of the chain; the last one links to itself
};

struct Header {
  int kind = 1;
  int start = kAreaStart;
  int end = kAreaStart;
  int third = kAreaStart;
  int covered[2] = {0x5A, 0x01};  // bytes 1-2, covered by the check byte
  bool wrongCheck = false;        // a check byte that does not fit its kind
};

// The check byte the firmware writes for the header's kind (no rule for
// kinds other than FFh, 1, 2 and 3: 0).
int checkByte(const QByteArray& header);
QByteArray headerBytes(const Header& header);
QByteArray recordBytes(const Record& record);

// Writes the header and the records, chained in list order unless a record
// names its link. The header's start is the first record, its end the last
// one and its third pointer the area start, unless `header` is given with
// start and end set (an empty list lays out an empty log).
void layOut(SimGatewayEeprom& eeprom, const QList<Record>& records, int kind = 1);
void layOut(SimGatewayEeprom& eeprom, const QList<Record>& records, const Header& header);

}  // namespace gatewaylog

}  // namespace sim
