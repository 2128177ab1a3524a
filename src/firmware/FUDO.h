#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

#include "firmware/BslBackend.h"

class ProgressView;

// The firmware upgrade engine: reprograms the dongle's MSP430 through the
// chip's USB boot-strap loader, driven through a BslBackend.
//
// Use: construct (the backend is made and started and the three loader images
// are read from the res and user folders), call Upgrade once or several times
// (the dongle manager retries on the same object), read GetError after a false
// result, destroy. Every stage of an upgrade is reported as a step: a line
// "percent|text" appended to the log file (the console's "dongle.log"), a line
// for the memo and a position for the progress bar, after which pending events
// run so the window follows between the blocking loader calls. The callers
// disable their controls meanwhile. One object serves one upgrade at a time.
//
// The password image is read only from the user folder and the res folder and
// is never logged or shown.
class FUDO {
 public:
  // Error codes of GetError.
  enum Error {
    kNoError = 0,          // also: a failure without a code of its own, a missing firmware file
    kBackendFailed = 1,    // no loader backend, or it could not start
    kNoDevice = 2,         // no loader device at either connection attempt
    kNoRamImage = 3,       // "RAM.udu" cannot be read from the res folder
    kNoPasswordImage = 4,  // "PWD.udu" neither in the user folder nor the res folder
    kNoResetImage = 5,     // "BOR.udu" cannot be read from the res folder
    kPasswordRefused = 6,  // after a mass erase the loader refused the default password too
    kVerifyFailed = 7,     // the programmed flash differs from the file (or could not be compared)
    kFileRefused = 8,      // the firmware file failed its check; nothing was erased
  };

  // The loader device that both callers name.
  static constexpr const char* kUsbDevice = "PID=0x200,VID=0x2047,DEVICEINDEX=0";
  // The version of the RAM loader that "RAM.udu" holds.
  static constexpr const char* kRamLoaderVersion = "00.06.05.34";
  // Images larger than this are not loader images and count as unreadable.
  static constexpr qint64 kMaxImageBytes = 1024 * 1024;

  // Receives the text of each step that has one (already translated).
  using StepLineSink = std::function<void(const QString& line)>;

  FUDO();
  ~FUDO();
  FUDO(const FUDO&) = delete;
  FUDO& operator=(const FUDO&) = delete;

  int GetError() const { return m_error; }
  bool IsReady() const { return m_ready; }
  // What is known of the cause of GetError, translated, for the message
  // beside its code: the meaning of a coded error, or for a failure without a
  // code of its own the step that ended the last upgrade; "" when nothing is
  // known (no failure yet).
  QString ErrorCause() const;

  // Programs a TI-TXT firmware file into the dongle's chip; true when it was
  // programmed, verified and restarted ("Done!"). firmwareFile is a path;
  // usbDevice the loader device (kUsbDevice); logFile receives the step lines
  // (empty = none); memo and progressBar show them (either may be empty);
  // massErase erases the whole flash first. On a not-ready object: false at
  // once, nothing shown or logged, the construction's error kept.
  bool Upgrade(const QString& firmwareFile, const QByteArray& usbDevice, const QString& logFile,
               StepLineSink memo, ProgressView* progressBar, bool massErase);

  // One progress step (percent 0..100; text translated, may be empty).
  void ReportStep(int percent, const QString& text);
  // Appends the line and CR LF to a file (created when missing); false when it
  // cannot be opened or no file is named.
  static bool AppendLog(const QString& fileName, const QByteArray& line);
  // Appends a whole file (at most kMaxImageBytes) to *text; false, text
  // unchanged, when it cannot be read or is larger.
  static bool ReadImage(const QString& fileName, QByteArray* text);

  // The CRC-16 (Crc16.h) on the engine's running value.
  void CrcSet(quint16 value) { m_crc = value; }
  void CrcAddByte(quint8 byte);
  quint16 CrcGet() const { return m_crc; }
  // The CRC-16 of a block's bytes from kCrc16Start.
  quint16 BlockCrc(const BslDataBlock& block);
  // The CRC the loader computes over a memory range: 0..65535 with expected 0;
  // with another expected value 0 when it equals, -1 when not; -1 when the
  // loader's CRC command failed.
  int DeviceCrc(quint32 startAddress, quint32 length, quint32 expected);

  // The loader's version text of the last upgrade's start, and when its timed
  // part began (program time, Clock::nowMs).
  const QByteArray& VersionText() const { return m_versionText; }
  qint64 StartTick() const { return m_startTick; }

 private:
  bool CheckFirmware(const QString& firmwareFile);
  bool StartBsl(bool* massErase, const QByteArray& usbDevice, bool verbose);
  int EraseSegments(const QString& firmwareFile);
  int VerifyFirmware(const QString& firmwareFile);
  bool ResetDevice();
  bool RamLoaderAnswers() const;
  void step(int percent, const char* text);
  // A step that ends the upgrade as failed; its text is kept as the cause.
  void failStep(int percent, const QString& text);

  std::unique_ptr<BslBackend> m_backend;
  quint16 m_crc = 0;
  int m_error = kNoError;
  StepLineSink m_memo;
  ProgressView* m_progressBar = nullptr;
  QString m_logFileName;
  QByteArray m_ramImage;
  QByteArray m_passwordImage;
  QByteArray m_resetImage;
  bool m_ready = false;
  QString m_failure;  // the step that ended the last upgrade as failed
  QByteArray m_versionText;
  qint64 m_startTick = 0;
};
