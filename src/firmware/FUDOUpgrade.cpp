// The programming sequence of the firmware upgrade engine.
#include <QCoreApplication>

#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "firmware/FUDO.h"
#include "firmware/FirmwareFile.h"
#include "platform/Clock.h"

namespace {

constexpr int kFamily = 3;
constexpr int kCom = 2;
constexpr int kProgramMode = 1;
constexpr quint32 kRamLoaderStart = 0x2504;
constexpr quint32 kResetVectorAddress = 0xFFFF;
constexpr char kRefusedFirstByte = '\xFE';
constexpr int kConnectPauseMs = 4000;
constexpr int kMassErasePauseMs = 2000;
constexpr int kRestartPauseMs = 1000;
constexpr int kEraseBlockBytes = 512;
constexpr int kVerifyBlockBytes = 5000;
constexpr quint32 kFlashSegmentBytes = 512;
// Where the version text holds the last three parts of the loader's version.
constexpr int kVersionPositions[3] = {16, 25, 33};
constexpr int kVersionTextMinLength = 35;

// Results count by their low byte.
bool lowByteIs(int result, int value) { return (result & 0xFF) == value; }

}  // namespace

void FUDO::step(int percent, const char* text) {
  ReportStep(percent, text && *text ? Translate(QLatin1String(text)) : QString());
}

void FUDO::failStep(int percent, const QString& text) {
  m_failure = text;
  ReportStep(percent, text);
}

bool FUDO::Upgrade(const QString& firmwareFile, const QByteArray& usbDevice, const QString& logFile,
                   StepLineSink memo, ProgressView* progressBar, bool massErase) {
  m_memo = std::move(memo);
  m_progressBar = progressBar;
  m_logFileName = logFile;
  bool massErased = massErase;
  if (!m_ready) return false;
  m_error = kNoError;
  m_failure.clear();
  if (!CheckFirmware(firmwareFile)) return false;

  if (!StartBsl(&massErased, usbDevice, false)) {
    m_backend->BSL_close_BSL();
    step(50, "Unsuccessful in starting the BSL.");
    return false;
  }
  step(55, lowByteIs(m_backend->BSL_toggleInfo(), 0) ? "Info memory unlocked!"
                                                     : "Failed to unlock info memory!");
  // A mass erase has cleared the whole flash already.
  if (!massErased) {
    step(60, "Erasing memory segments");
    EraseSegments(firmwareFile);
  }
  // The file name is shown as it was given, never translated.
  ReportStep(70, Translate(QStringLiteral("Sending")) + QLatin1Char(' ') + firmwareFile);
  m_backend->BSL_RX_TXT_File(firmwareFile, kProgramMode);
  step(75, "Firmware Sent");
  step(80, "Verifying memory");
  const bool verified = VerifyFirmware(firmwareFile) == 0;
  step(85, verified ? "Memory successfully verified" : "WARNING: Memory verification error!");
  const qint64 seconds = (Clock::nowMs() - m_startTick) / 1000;
  ReportStep(90, Translate(QStringLiteral("Total programming time is")) + QLatin1Char(' ') +
                     QString::number(seconds) + QLatin1Char('s'));
  ResetDevice();
  // Flash that differs from the file is a failed upgrade, whatever else went well.
  if (!verified) {
    m_error = kVerifyFailed;
    return false;
  }
  step(100, "Done!");
  return true;
}

bool FUDO::CheckFirmware(const QString& firmwareFile) {
  QString reason;
  switch (CheckFirmwareFile(firmwareFile, cfgFWFLASH, &reason)) {
    case FirmwareFileCheck::Accepted:
      return true;
    case FirmwareFileCheck::Missing:
      failStep(0, Translate(QStringLiteral("File not found!")) + QLatin1Char(' ') + firmwareFile);
      return false;
    case FirmwareFileCheck::Refused:
      failStep(0, FirmwareRefusalText(firmwareFile, reason));
      m_error = kFileRefused;
      return false;
  }
  return false;
}

bool FUDO::StartBsl(bool* massErase, const QByteArray& usbDevice, bool verbose) {
  BslBackend& bsl = *m_backend;
  bsl.BSL_setFamily(kFamily);
  bsl.BSL_setCom(kCom);
  if (verbose) bsl.BSL_SetVerbose(1);
  step(1, "Connecting device...");
  Clock::waitMs(kConnectPauseMs);
  if (lowByteIs(bsl.BSL_initialize_BSL(usbDevice), 1)) {
    step(1, "Connecting device...");
    Clock::waitMs(kConnectPauseMs);
    if (lowByteIs(bsl.BSL_initialize_BSL(usbDevice), 1)) {
      m_error = kNoDevice;
      return false;
    }
  }
  BslDataBlock password = bsl.BSL_readTI_Text(m_passwordImage, kBslPasswordBytes);
  const BslDataBlock defaultPassword = bsl.BSL_getDefaultPass();
  step(5, nullptr);
  // A password the loader refuses makes it mass-erase the flash.
  if (*massErase) {
    password = defaultPassword;
    if (password.data.isEmpty()) password.data = QByteArray(kBslPasswordBytes, '\xFF');
    password.data[0] = kRefusedFirstByte;
  }
  // Only the loader's own refusal erases the chip; a loader that is silent,
  // garbled or gone has erased nothing that we know of, and the step says so.
  const auto passwordUnanswered = [this](int result) {
    if (BslLoaderAnswered(result)) return false;
    failStep(5, Translate(QStringLiteral("Password step failed:")) + QLatin1Char(' ') +
                    BslNoAnswerText(result));
    return true;
  };
  const int sent = bsl.BSL_RX_Password(password);
  if (!lowByteIs(sent, 0)) {
    if (passwordUnanswered(sent)) return false;
    *massErase = true;
    step(5, "Mass erase occured!");
    Clock::waitMs(kMassErasePauseMs);
    const int sentAgain = bsl.BSL_RX_Password(defaultPassword);
    if (!lowByteIs(sentAgain, 0)) {
      if (passwordUnanswered(sentAgain)) return false;
      m_error = kPasswordRefused;
      return false;
    }
  }
  step(10, "Password sent successfully");
  step(20, "Sending RAM BSL v00.06.05.34");
  bsl.BSL_RX_TXT(m_ramImage, kProgramMode);
  bsl.BSL_LoadPC(kRamLoaderStart);
  step(30, "Done RAM BSL v00.06.05.34");
  bsl.BSL_close_BSL();
  for (const int percent : {35, 40, 45}) {
    step(percent, nullptr);
    Clock::waitMs(kRestartPauseMs);
  }
  // The programming time counts from here.
  m_startTick = Clock::nowMs();
  bsl.BSL_setFamily(kFamily);
  bsl.BSL_setCom(kCom);
  if (lowByteIs(bsl.BSL_initialize_BSL(usbDevice), 1)) {
    failStep(50, Translate(QStringLiteral("USB device was unplugged!")));
    return false;
  }
  const bool refused = !lowByteIs(bsl.BSL_RX_Password(*massErase ? defaultPassword : password), 0);
  m_versionText = bsl.BSL_TX_BSL_Version_String();
  if (!RamLoaderAnswers()) {
    failStep(50, Translate(QStringLiteral("Failed to read data from RAM BSL")));
    return false;
  }
  if (refused) {
    failStep(50, Translate(QStringLiteral("Password FAILED after sending RAM BSL!")));
    return false;
  }
  if (!lowByteIs(bsl.BSL_eraseSegment(kResetVectorAddress), 0))
    step(50, "Failed to erase reset vector");
  return true;
}

bool FUDO::RamLoaderAnswers() const {
  const QByteArray& text = m_versionText;
  if (text == "ERROR" || text.size() < kVersionTextMinLength) return false;
  QByteArray version = "00";
  for (const int at : kVersionPositions) version += '.' + text.mid(at, 2);
  return version == kRamLoaderVersion;
}

int FUDO::EraseSegments(const QString& firmwareFile) {
  BslBackend& bsl = *m_backend;
  if (bsl.BSL_openTI_TextForRead(firmwareFile) == -2) return -2;
  while (bsl.BSL_moreDataToRead_TextFile()) {
    const BslDataBlock block = bsl.BSL_readTI_TextFile(kEraseBlockBytes);
    bsl.BSL_eraseSegment(block.startAddress);
    // A block that starts inside a segment may end in the next one, which no
    // later block need start in: erase that one too, or it would be
    // programmed over its old content.
    if (block.data.isEmpty()) continue;
    const quint32 last = block.startAddress + static_cast<quint32>(block.data.size()) - 1;
    const quint32 lastSegment = last - last % kFlashSegmentBytes;
    if (lastSegment > block.startAddress) bsl.BSL_eraseSegment(lastSegment);
  }
  return 0;
}

int FUDO::VerifyFirmware(const QString& firmwareFile) {
  BslBackend& bsl = *m_backend;
  if (bsl.BSL_openTI_TextForRead(firmwareFile) == -2) return -2;
  while (bsl.BSL_moreDataToRead_TextFile()) {
    const BslDataBlock block = bsl.BSL_readTI_TextFile(kVerifyBlockBytes);
    const int deviceCrc = DeviceCrc(block.startAddress, static_cast<quint32>(block.data.size()), 0);
    if (deviceCrc != BlockCrc(block)) return 1;
  }
  return 0;
}

bool FUDO::ResetDevice() {
  step(90, "Resetting Device...");
  if (m_backend->BSL_RX_TXT(m_resetImage, kProgramMode) != 0) return false;
  m_backend->BSL_RX_TXT(m_resetImage, kProgramMode);
  return true;
}
