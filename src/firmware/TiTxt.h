#pragma once
#include <QByteArray>
#include <QString>
#include <QVector>

// Our reader of TI-TXT, the plain-text memory image of MSP430 firmware:
//
//   @4400                      a section starts at this hexadecimal address
//   31 40 00 44 B2 40 80 5A    bytes as pairs of hexadecimal digits
//   @FFFE
//   00 44
//   q                          the end of the file
//
// The reader is strict, since what it accepts is written into the dongle's
// flash: every token is an address, a byte or the end mark; data before the
// first address, a byte given twice, an address past 32 bits and a file
// without its end mark are refused with the line and the reason. It bounds the
// text and the data before it spends memory on them.

// Contiguous bytes from one start address: a run of a TI-TXT image, and the
// record in which the loader backends pass firmware, passwords and blocks.
struct BslDataBlock {
  quint32 startAddress = 0;
  QByteArray data;
};

// A TI-TXT image: its runs in the order of the file, a section that continues
// the run before it exactly being joined to that run.
struct TiTxtImage {
  QVector<BslDataBlock> runs;

  qint64 byteCount() const;
  bool isEmpty() const { return runs.isEmpty(); }
  // The byte at an address; false when the image holds none there.
  bool byteAt(quint32 address, quint8* value) const;
};

// The largest text and the most data bytes the reader takes by default (far
// above any MSP430's flash, far below what would strain the machine).
constexpr qint64 kTiTxtMaxTextBytes = 8 * 1024 * 1024;
constexpr qint64 kTiTxtMaxDataBytes = 1024 * 1024;

// Parses a TI-TXT text. False with the reason ("line 7: ...") when it is not
// well-formed or holds more than maxDataBytes bytes; *image is then empty.
bool ParseTiTxt(const QByteArray& text, TiTxtImage* image, QString* error,
                qint64 maxDataBytes = kTiTxtMaxDataBytes);

// Reads and parses a TI-TXT file; a file that cannot be read or is larger than
// kTiTxtMaxTextBytes is refused with the reason.
bool ReadTiTxtFile(const QString& path, TiTxtImage* image, QString* error,
                   qint64 maxDataBytes = kTiTxtMaxDataBytes);

// Reads a whole file of at most maxBytes bytes; false (text unchanged) when it
// cannot be opened or read, or is larger.
bool ReadBoundedFile(const QString& path, qint64 maxBytes, QByteArray* text);

// The image cut into blocks of at most maxBytes bytes, each contiguous from one
// start address: a run longer than maxBytes gives several blocks, a gap always
// starts a new one.
QVector<BslDataBlock> SplitTiTxtBlocks(const TiTxtImage& image, int maxBytes);

// A TI-TXT file read block by block, as the loader's file entry points give it.
class TiTxtBlockReader {
 public:
  // Reads the whole file; false with the reason when it cannot be read or parsed
  // (nothing is left to read then).
  bool open(const QString& path, QString* error = nullptr);
  void close();
  bool hasMore() const;
  // The next block of at most maxBytes contiguous bytes (empty when none left).
  BslDataBlock next(int maxBytes);

 private:
  TiTxtImage m_image;
  int m_run = 0;
  int m_offset = 0;
};

// An address as messages show it: "0x4400", "0x10000".
QString TiTxtAddressText(qint64 address);

// The image as TI-TXT text, 16 bytes a line.
QByteArray WriteTiTxt(const TiTxtImage& image);
