#pragma once
#include <QByteArray>

// Where the gateway keeps its event log in its EEPROM, and the image of that
// memory that ReadGatewayLog fills and GatewayLogReport
// reads. Byte i of the image mirrors EEPROM address kLogHeaderAddress + i.
namespace GatewayLog {

constexpr int kLogHeaderAddress = 0x0B00;
constexpr int kHeaderBytes = 32;
constexpr int kAreaStart = 0x0B80;  // first address of the record area
constexpr int kAreaEnd = 0xEBFF;    // the last address a record may start at
constexpr int kBlockBytes = 32;
constexpr int kMaxRecordBytes = 128;
// Reaches the last byte of a record that starts at kAreaEnd.
constexpr int kImageSize = kAreaEnd + kMaxRecordBytes - kLogHeaderAddress;

// Header: check byte, two bytes it covers, then three pointers (little-endian)
// and the header kind.
constexpr int kHeaderEnd = 3;
constexpr int kHeaderStart = 5;
constexpr int kHeaderThird = 7;
constexpr int kHeaderKind = 9;

// Record: link (little-endian), base date and time, length, elapsed time,
// event kind and value, then the event data.
constexpr int kRecordLink = 1;
constexpr int kRecordBase = 3;
constexpr int kRecordLength = 9;
constexpr int kRecordElapsed = 10;
constexpr int kRecordKind = 16;
constexpr int kRecordValue = 17;
constexpr int kRecordData = 19;
constexpr int kMaxDataColumns = kMaxRecordBytes - kRecordData;  // 109

// Link values the reader writes into the image: the last record read, and a
// record that was never read.
constexpr int kLastRecord = 0xFFFF;
constexpr int kNotRead = 0x0000;

inline bool inArea(int address) { return address >= kAreaStart && address <= kAreaEnd; }

// Image access by EEPROM address; bytes outside the image read as 0 and
// writes there are dropped.
inline int byteAt(const QByteArray& image, int address) {
  const int i = address - kLogHeaderAddress;
  return i >= 0 && i < image.size() ? quint8(image.at(i)) : 0;
}
inline int wordAt(const QByteArray& image, int address) {
  return byteAt(image, address) | (byteAt(image, address + 1) << 8);
}
inline void setWordAt(QByteArray& image, int address, int value) {
  const int i = address - kLogHeaderAddress;
  if (i < 0 || i + 1 >= image.size()) return;
  image[i] = char(value & 0xFF);
  image[i + 1] = char((value >> 8) & 0xFF);
}

// The check byte the header must carry for its kind; -1 = not tested.
int expectedCheckByte(const QByteArray& header);

}  // namespace GatewayLog
