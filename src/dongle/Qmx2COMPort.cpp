#include <QAbstractEventDispatcher>
#include <QDateTime>
#include <QLocale>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstring>

#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "dongle/DongleLog.h"
#include "dongle/Qmx2COM.h"
#include "platform/Clock.h"
#include "platform/ProgramTimer.h"
#include "platform/TextFile.h"

namespace {

// Tries and pauses of the byte writes.
constexpr int kColonTries = 10;
constexpr int kColonPauseMs = 10;
constexpr int kByteTries = 5;
constexpr int kEmptyReads = 5;

QByteArray bannerLine(const char* what) {
  const QString now =
      QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
  return QByteArray("--------------------- ") + what + " : " + now.toLatin1();
}

}  // namespace

Qmx2COM::Qmx2COM()
    : m_pump(std::make_unique<ProgramTimer>()), m_sendNow(std::make_unique<QTimer>()) {
  m_pump->setInterval(kPumpIntervalMs);
  QObject::connect(m_pump.get(), &ProgramTimer::timeout, [this] {
    watchPort(true);
    ReceivePumpTick();
  });
  m_sendNow->setSingleShot(true);
  m_sendNow->setInterval(0);
  QObject::connect(m_sendNow.get(), &QTimer::timeout, [this] {
    if (IsReceivePumpOn()) ReceivePumpTick();
  });
}

Qmx2COM::~Qmx2COM() { CloseLink(); }

bool Qmx2COM::failSystem(const char* text, int error) {
  m_errorText = QByteArray(text).left(kErrorTextSize - 1);
  m_errorState = kSystemError;
  m_lastWinError = static_cast<unsigned>(error);
  return false;
}

bool Qmx2COM::OpenPort(int port) {
  m_arrival.reset();
  m_port.Close();
  if (!m_port.Open(port)) {
    const int error = m_port.lastError();
    if (error == EACCES || error == EPERM) {
      // The usual cause on a fresh machine: the user may not use serial ports.
      LogLine(
          Translate(QStringLiteral("[ERROR: no permission to open the serial port]")).toLatin1() +
          " " + C_ComPort::DevicePath(port).toLocal8Bit());
      LogLine(Translate(QStringLiteral("Add your user to the group \"dialout\" "
                                       "(sudo usermod -aG dialout <user>) and log in again."))
                  .toLatin1());
    }
    return failSystem("Invalid Handle (-1)", error);
  }
  if (!m_port.ReadLineSettings())
    return failSystem("Error trying to get control setting information", m_port.lastError());
  if (!cfgSKCOMER && !m_port.WriteLineSettings(cfgBAUDR))
    return failSystem("Error trying to set control setting information", m_port.lastError());
  if (!cfgSKCOMER && !m_port.ReadTimeouts())
    return failSystem("Error trying to get time-out information", m_port.lastError());
  if (!m_port.WriteTimeouts())
    return failSystem("Error trying to set time-out information", m_port.lastError());
  m_isOpen = true;
  if (QAbstractEventDispatcher::instance()) {
    m_arrival = std::make_unique<QSocketNotifier>(m_port.Handle(), QSocketNotifier::Read);
    QObject::connect(m_arrival.get(), &QSocketNotifier::activated, [this] { bytesArrived(); });
    watchPort(true);
  }
  return true;
}

void Qmx2COM::CloseLink() {
  m_arrival.reset();
  m_port.Close();
  m_isOpen = false;
  m_isConnected = false;
}

bool Qmx2COM::Connect(int port) {
  if (m_isConnected) {
    m_errorState = kNoError;
    return false;
  }
  LogLine(QByteArray());
  LogLine(bannerLine("CONNECTION   "));
  LogLine(QByteArray());
  if (!OpenPort(port)) {
    CloseLink();
    return false;
  }
  m_isConnected = true;
  ClearResponse();
  return true;
}

bool Qmx2COM::Disconnect() {
  if (!m_isConnected) {
    m_errorState = kNoError;
    return false;
  }
  CloseLink();
  LogLine(QByteArray());
  LogLine(bannerLine("DISCONNECTION"));
  LogLine(QByteArray());
  return true;
}

void Qmx2COM::ClearResponse() {
  m_response.clear();
}

bool Qmx2COM::WriteByte(unsigned char byte) { return m_port.WriteByte(byte); }

bool Qmx2COM::ReadByte(unsigned char* byte, bool* got) { return m_port.ReadByte(byte, got); }

bool Qmx2COM::MoveBytes(const unsigned char* data, int count, unsigned char* rxBuffer,
                        int* outCount, int rxLimit) {
  if (count > 0) {
    if (cfgCOMSTXCHK && data[0] != '.') {
      // The leading ":" is a courtesy to the dongle; its failure is not reported.
      for (int attempt = 1; attempt <= kColonTries; ++attempt) {
        if (WriteByte(':')) break;
        if (attempt < kColonTries) Clock::sleepMs(kColonPauseMs);
      }
      Clock::sleepMs(kColonPauseMs);
    }
    for (int j = 0; j < count; ++j) {
      if (cfgCOMSTX > 0 && j > 0 && j % cfgCOMSTX == 0) Clock::sleepMs(cfgCOMSTXV);
      bool written = false;
      for (int attempt = 1; attempt <= kByteTries && !written; ++attempt) {
        written = WriteByte(data[j]);
        if (!written && attempt < kByteTries) Clock::sleepMs(cfgCOMSTXV);
      }
      if (!written) {
        LogLine(Translate(QStringLiteral("[ERROR: COM Write error]")).toLatin1());
        return failSystem("Write error", m_port.lastError());
      }
    }
    if (outCount) *outCount = 0;
    return true;
  }

  const int limit = (rxLimit < 0 || rxLimit > kRxReadLimit) ? kRxReadLimit : rxLimit;
  int readCount = 0;
  int emptyReads = kEmptyReads;
  // What has arrived is taken in one piece; a NUL byte counts as an empty
  // read, and the bytes after the last one used stay for the next call.
  while (readCount < limit && emptyReads > 0) {
    const unsigned char* bytes = nullptr;
    int available = 0;
    if (!m_port.PeekBytes(&bytes, &available, limit - readCount)) {
      EchoBytes(nullptr, 0, true);
      LogLine(Translate(QStringLiteral("[ERROR: COM Read error]")).toLatin1());
      if (outCount) *outCount = readCount;
      return failSystem("Read error", m_port.lastError());
    }
    if (available == 0) {
      --emptyReads;
      continue;
    }
    const int first = readCount;
    int used = 0;
    while (used < available && emptyReads > 0) {
      unsigned char byte = bytes[used++];
      if (byte == 0) {
        --emptyReads;
        continue;
      }
      if (cfgCOMCHK)
        byte = CheckParity(byte) ? static_cast<unsigned char>(byte & 0x7F) : '?';
      else
        byte &= 0x7F;
      rxBuffer[readCount++] = byte;
    }
    m_port.TakeBytes(used);
    EchoBytes(rxBuffer + first, readCount - first, false);
  }
  if (outCount) *outCount = readCount;
  return true;
}

bool Qmx2COM::CheckParity(unsigned char byte) { return __builtin_parity(byte) == 0; }

void Qmx2COM::EchoBytes(const unsigned char* bytes, int n, bool finalCr) {
  for (int i = 0; i < n; ++i)
    if (bytes[i] >= 0x20 || bytes[i] == '\r') AccumulateLine(bytes[i]);
  if (finalCr) AccumulateLine('\r');
}

void Qmx2COM::AccumulateLine(unsigned char byte) {
  if (byte == 0xFF) {
    gEchoLine.clear();
  } else if (byte == '\r') {
    const QByteArray line = gEchoLine;
    gEchoLine.clear();
    LogLine(line);
  } else {
    // Text without a line end is bounded like the receive buffer: past its
    // limit the partial line is dropped.
    if (gEchoLine.size() >= kRxReadLimit) gEchoLine.clear();
    gEchoLine.append(static_cast<char>(byte));
  }
}

void Qmx2COM::LogLine(const QByteArray& text) {
  ++m_linesLogged;
  LogDongleLine(text);
  m_response += text;
  m_response += kCrLfBytes;
}

QByteArray Qmx2COM::GetReceivedText() const {
  QByteArray text;
  text.reserve(gRxCount + gRxCount / 8);
  for (int i = 0; i < gRxCount; ++i) {
    const unsigned char byte = gRxBuffer[i];
    if (byte == '\r')
      text += kCrLfBytes;
    else if (byte >= 0x20)
      text += static_cast<char>(byte);
  }
  return text;
}

bool Qmx2COM::CopyErrorText(char* destination) const {
  if (m_errorState != kSystemError) return false;
  std::memset(destination, 0, kErrorTextSize);
  std::memcpy(destination, m_errorText.constData(),
              static_cast<size_t>(qMin<qsizetype>(m_errorText.size(), kErrorTextSize - 1)));
  return true;
}

QString Qmx2COM::GetErrorMessage() const {
  if (m_errorState == kSystemError)
    return QStringLiteral("WIN Error [%1]: %2")
        .arg(m_lastWinError)
        .arg(QString::fromLatin1(m_errorText));
  QString text =
      Translate(QStringLiteral("COM Error")) + QStringLiteral(" [%1]: ").arg(m_errorState);
  if (m_errorState == kNoError) text += Translate(QStringLiteral("unknown error"));
  if (m_errorState == kNotConnected) text += Translate(QStringLiteral("Dongle is not connected"));
  return text;
}

void Qmx2COM::Wait(int ms) { Clock::waitMs(ms, &gUserAbort); }
