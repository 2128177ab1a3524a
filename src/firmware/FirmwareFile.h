#pragma once
#include <QString>

#include "firmware/TiTxt.h"

// The check of a firmware file before anything of the dongle is touched.
//
// A firmware file is written into the dongle's flash after the loader has
// erased what it will cover, so a file that is cut short, holds garbage or
// reaches into memory that is not the firmware's (the loader itself, the
// dongle's information memory with its identity, RAM) must be refused before
// the first erase rather than discovered by the verification afterwards.

// The addresses the dongle firmware may occupy, both inclusive.
struct FlashRange {
  quint32 first = 0;
  quint32 last = 0;
  qint64 size() const { return qint64(last) - first + 1; }
};

// Main flash starts here on the dongle's chip family; below it lie the
// loader's own memory, the information memory and RAM, which no range opens.
constexpr quint32 kMainFlashStart = 0x4400;
// The chip's address space is 20 bits wide.
constexpr quint32 kLastChipAddress = 0xFFFFF;

// The flash range setting, "FIRST-LAST" in hexadecimal ("4400-243FF"); false
// with the reason when it is malformed, reversed or reaches below main flash
// or past the address space.
bool ParseFlashRange(const QString& text, FlashRange* range, QString* error);

enum class FirmwareFileCheck {
  Accepted,  // well-formed, not empty, every byte inside the range
  Missing,   // no file of that name
  Refused,   // unreadable, malformed, empty, too large or outside the range
};

// Reads and checks a TI-TXT firmware file against the flash range setting
// text; *reason says why it was refused (or that it is missing).
FirmwareFileCheck CheckFirmwareFile(const QString& path, const QString& rangeText, QString* reason);

// The message of a refused firmware file: "Firmware file refused:", the path
// and the reason (translated).
QString FirmwareRefusalText(const QString& path, const QString& reason);
