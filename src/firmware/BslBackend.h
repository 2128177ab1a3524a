#pragma once
#include <QByteArray>
#include <QString>
#include <array>
#include <memory>

#include "firmware/TiTxt.h"

// A loader password: the top 32 bytes of the chip's interrupt vectors.
constexpr int kBslPasswordBytes = 32;

// The loader's last response, as the CRC command leaves it: bytes 5 and 6
// (counted from 0) hold the CRC, low byte first.
struct BslRxBuffer {
  static constexpr int kSize = 260;
  static constexpr int kCrcLow = 5;
  static constexpr int kCrcHigh = 6;
  std::array<quint8, kSize> bytes{};
};

// Results of a backend for what went wrong on its own side, when the loader
// gave no answer to judge: their low byte is kBslNotConnected or above. Any
// other nonzero low byte is the loader's own answer (a refusal).
constexpr int kBslNotConnected = 0xF0;  // no connection to the loader
constexpr int kBslBadArgument = 0xF1;   // not sent: the request cannot be made
constexpr int kBslSendFailed = 0xF2;    // the device went away while sending
constexpr int kBslNoAnswer = 0xF3;      // no answer within the time-out
constexpr int kBslBadAnswer = 0xF4;     // an answer that is not the loader's

// True when a result is the loader's own (accepted or refused), false when
// the loader gave no answer to judge.
bool BslLoaderAnswered(int result);
// What went wrong, for a result that is not the loader's own answer.
QString BslNoAnswerText(int result);

// The MSP430 USB boot-strap loader as the firmware upgrade engine (FUDO) drives
// it: the entry points of the loader library that the programming sequence
// calls, by their names, each with what FUDO passes and what it relies on.
//
// A backend is built into the program (nothing is loaded by name at run time);
// FUDO creates one through gBslBackendFactory (FirmwareGlobals.h), calls
// start() once and owns it to its own end. Every call blocks until the loader
// has answered. Results of the "int" entry points count by their low byte, as
// described per entry point.
//
// What a backend implements is the loader protocol (connection, password,
// data, erase, CRC, start address). The TI-TXT entry points (the file reader,
// the text reader and the default password) are the library's own file
// handling; this class provides them over our TI-TXT reader, so every backend
// reads firmware and images the same way. A backend never logs or shows a
// password block or the password image's text.
class BslBackend {
 public:
  virtual ~BslBackend();

  // Brings up the backend's own layer (the USB library); false when it
  // cannot, and the engine is then not ready. Called once, before any entry point.
  virtual bool start() = 0;

  // Selects the chip family (FUDO passes 3) and the connection (2).
  virtual void BSL_setFamily(int family) = 0;
  virtual void BSL_setCom(int com) = 0;
  // Verbose mode of the backend's own diagnostics (1 = on).
  virtual void BSL_SetVerbose(int on) = 0;
  // Connects to the loader device named by the description, e.g.
  // "PID=0x200,VID=0x2047,DEVICEINDEX=0". Low byte 1 = no loader device
  // found; any other value = connected.
  virtual int BSL_initialize_BSL(const QByteArray& device) = 0;
  // Ends the loader connection (nothing when none is open).
  virtual void BSL_close_BSL() = 0;
  // Sends the 32-byte password block. Low byte 0 = accepted; a refusal of the
  // loader (BslLoaderAnswered) means it has mass-erased the chip's flash; a
  // result without the loader's answer means nothing is known to be erased.
  virtual int BSL_RX_Password(const BslDataBlock& password) = 0;
  // Programs a TI-TXT text into the chip (mode 1 as FUDO passes it).
  // 0 = programmed, other = failure.
  virtual int BSL_RX_TXT(const QByteArray& text, int mode) = 0;
  // Programs a TI-TXT file; FUDO does not look at the outcome (the
  // verification does). By default: the file's text through BSL_RX_TXT.
  virtual void BSL_RX_TXT_File(const QString& fileName, int mode);
  // Starts the chip executing at the address (the RAM loader at 0x2504).
  virtual void BSL_LoadPC(quint32 address) = 0;
  // The loader's version text: "ERROR" when it cannot be read; otherwise its
  // characters 16-17, 25-26 and 33-34 are the last three two-digit parts of
  // the version ("00.06.05.34" for the RAM loader FUDO sends).
  virtual QByteArray BSL_TX_BSL_Version_String() = 0;
  // Unlocks the information memory; low byte 0 = unlocked.
  virtual int BSL_toggleInfo() = 0;
  // Erases the flash segment that holds the address; low byte 0 = erased.
  virtual int BSL_eraseSegment(quint32 address) = 0;
  // Has the loader compute the CRC-16 (Crc16.h) of a memory range; low byte
  // 0 = computed, it then stands in BSL_get_RX_Buffer().
  virtual int BSL_CRC_Check(quint32 startAddress, quint32 length) = 0;
  virtual BslRxBuffer BSL_get_RX_Buffer() = 0;

  // The TI-TXT file reader: opens a file for reading block by block; -2 when it
  // cannot be opened or is not well-formed TI-TXT, 0 otherwise.
  virtual int BSL_openTI_TextForRead(const QString& fileName);
  // True while the opened file has data left.
  virtual bool BSL_moreDataToRead_TextFile();
  // The next block of the opened file: contiguous data from one start
  // address, at most maxBytes bytes.
  virtual BslDataBlock BSL_readTI_TextFile(int maxBytes);
  // The first block (at most maxBytes bytes) that a TI-TXT text holds; empty
  // when the text holds none or is not well-formed.
  virtual BslDataBlock BSL_readTI_Text(const QByteArray& text, int maxBytes);
  // The loader's default password: 32 bytes 0xFF, what an erased chip has.
  virtual BslDataBlock BSL_getDefaultPass();

 private:
  TiTxtBlockReader m_file;
};

// The backend built into the program: the USB loader (UsbBslBackend.h).
std::unique_ptr<BslBackend> CreateBuiltInBslBackend();
