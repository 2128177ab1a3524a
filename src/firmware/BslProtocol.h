#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

#include "firmware/BslBackend.h"

// The report protocol of the MSP430 F5xx/F6xx boot-strap loader over USB, as
// the chip maker's public description of the loader gives it, and the memory
// map of the dongle's chip that decides how data is sent.
//
// Every exchange is one HID report of 64 bytes each way: the report number
// 0x3F, the length NL of the core command (1..62) and the core command: a
// command byte, for most commands a 24-bit address (low, middle, high byte)
// and data. The loader answers a data block (0x3A and the data) or a message
// (0x3B and one status byte, 0x00 = done); some commands have no answer.
namespace Bsl {

constexpr int kReportBytes = 64;
constexpr quint8 kReportId = 0x3F;
constexpr int kMaxCoreBytes = kReportBytes - 2;
// Data bytes in one report: after the command and its three address bytes
// when sending, after the answer code when receiving.
constexpr int kMaxRxDataBytes = kMaxCoreBytes - 4;
constexpr int kMaxTxDataBytes = kMaxCoreBytes - 1;
// The chip's address space (MSP430X, 20 bits).
constexpr quint32 kAddressLimit = 0x100000;
constexpr int kPasswordBytes = kBslPasswordBytes;

enum Command : quint8 {
  kRxDataBlock = 0x10,      // programs data; answers a message
  kRxPassword = 0x11,       // unlocks; a wrong password mass-erases the flash
  kEraseSegment = 0x12,     // erases the flash segment holding the address
  kToggleInfo = 0x13,       // unlocks (or locks again) information segment A
  kMassErase = 0x15,        // erases the main flash
  kCrcCheck = 0x16,         // answers the CRC-16 of a memory range
  kLoadPc = 0x17,           // starts the chip at the address; no answer
  kTxDataBlock = 0x18,      // answers memory
  kTxVersion = 0x19,        // answers the loader's four version bytes
  kRxDataBlockFast = 0x1B,  // writes data without an answer
};

enum AnswerCode : quint8 { kDataAnswer = 0x3A, kMessageAnswer = 0x3B };

// The status byte of a message answer.
enum Message : quint8 {
  kDone = 0x00,
  kWriteCheckFailed = 0x01,
  kFlashFailBit = 0x02,
  kVoltageChanged = 0x03,
  kLocked = 0x04,
  kPasswordError = 0x05,
  kByteWriteForbidden = 0x06,
  kUnknownCommand = 0x07,
  kPacketTooLong = 0x08,
};

// The dongle's chip: peripheral registers below kBslFlashStart, the loader's
// own flash and the information memory up to kRamStart, RAM up to
// kMainFlashStart, main flash above it. Flash writes are acknowledged; RAM and
// registers take the fast write, which the chip's resident loader (it writes
// nothing else) understands and which a register that restarts the chip
// cannot answer anyway.
constexpr quint32 kBslFlashStart = 0x1000;
constexpr quint32 kInfoStart = 0x1800;
constexpr quint32 kInfoEnd = 0x1A00;
constexpr quint32 kRamStart = 0x1C00;
constexpr quint32 kMainFlashStart = 0x4400;
bool IsFlashAddress(quint32 address);
// The first address above `address` where the kind of memory changes.
quint32 NextMemoryBoundary(quint32 address);

// One report: the report number, NL and the core command, padded with zeros.
// The core command must hold 1..kMaxCoreBytes bytes.
QByteArray Report(const QByteArray& core);
// A core command with an address (the low 24 bits) and the bytes after it.
QByteArray AddressCommand(Command command, quint32 address, const QByteArray& tail = {});
// The reports that write data from an address: as many as the data needs,
// each at its own address, nothing cut. fast: without answers.
QList<QByteArray> RxDataReports(quint32 address, const QByteArray& data, bool fast);
QByteArray PasswordReport(const QByteArray& password);
QByteArray EraseSegmentReport(quint32 address);
QByteArray CrcCheckReport(quint32 address, quint16 length);
QByteArray LoadPcReport(quint32 address);
QByteArray TxDataReport(quint32 address, quint16 length);
QByteArray PlainReport(Command command);

// An answer as read from the device. Anything that is not a well-formed
// answer report is Malformed: shorter than its header, longer than a report,
// another report number, a length of 0, above 62 or beyond the bytes read, an
// unknown answer code, a message whose length is not 2.
struct Answer {
  enum Kind { Missing, Malformed, Message, Data };
  Kind kind = Missing;
  quint8 message = 0;
  QByteArray data;
};
Answer ParseAnswer(const QByteArray& report);

// The engine reads the loader's version from characters 16-17, 25-26 and
// 33-34 of this text: "Vendor: 00, CI: 06, API: 05, PI: 34" for the bytes
// 00 06 05 34. Empty when the answer does not hold four bytes.
QByteArray VersionText(const QByteArray& versionBytes);

// The receive buffer after an answer: its byte count (low byte first), then
// the answer report as read; a CRC answer thus has its CRC in bytes 5 and 6.
BslRxBuffer RxBufferOf(const QByteArray& report);

// What a report asks, for the verbose diagnostics: the command's name, its
// address and how many data bytes it carries (never the data, so a password
// is never shown).
QByteArray ReportSummary(const QByteArray& report);

}  // namespace Bsl
