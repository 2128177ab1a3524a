#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

#include "dongle/CommandQueue.h"
#include "dongle/Comname.h"
#include "dongle/DongleGlobals.h"

class ProgramTimer;
class ProgressView;
class QSocketNotifier;
class QTimer;

// The dongle link: the one object that owns the dongle's serial port for the
// whole run of the program (gDongle). It opens and configures the port, frames
// command lines (prefix, checksum, CR, at-sign) and hands them to the receive
// pump, runs the command queue with its attempts, resends, time-outs and
// abort, turns received bytes into console lines, and keeps an error state
// with a text for the user.
//
// There is no thread of its own: the receive pump is a 50 ms timer that, at
// each tick, either puts the pending command line on the wire or collects what
// the dongle has sent (and, while a capture runs, cuts the received text into
// the capture ring). While the pump is on it does not wait for its tick when
// there is work: a line handed to it goes out at once, and a notifier on the
// port runs a reading tick as soon as bytes arrive. Long waits process
// events, so the pump and the Stop buttons run meanwhile, and the queue's
// waits wake when an answer line comes. Texts exchanged with the dongle are
// 8-bit bytes.
class Qmx2COM {
 public:
  // Error states.
  static constexpr int kNoError = 0;
  static constexpr int kSystemError = 1;
  static constexpr int kNotConnected = 2;
  // The longest wire line: fits the longest radio frame (255 bytes as "SEND"
  // and hex digits) with prefix, checksum, CR and at-sign.
  static constexpr int kWireLineMax = 1024;
  static constexpr int kErrorTextSize = 128;
  static constexpr int kDefaultTimeoutMs = 35000;
  static constexpr int kPollMs = 25;
  static constexpr int kPumpIntervalMs = 50;

  Qmx2COM();
  ~Qmx2COM();
  Qmx2COM(const Qmx2COM&) = delete;
  Qmx2COM& operator=(const Qmx2COM&) = delete;

  // --- port and bytes (Qmx2COMPort.cpp) ---
  bool Connect(int port);
  bool Disconnect();
  bool OpenPort(int port);
  void CloseLink();
  // count > 0 writes data; count 0 reads into rxBuffer, at most rxLimit bytes
  // (never more than kRxReadLimit), and stores the number read in *outCount.
  bool MoveBytes(const unsigned char* data, int count, unsigned char* rxBuffer, int* outCount,
                 int rxLimit = kRxReadLimit);
  bool WriteByte(unsigned char byte);
  bool ReadByte(unsigned char* byte, bool* got);
  static bool CheckParity(unsigned char byte);
  void EchoBytes(const unsigned char* bytes, int n, bool finalCr);
  void AccumulateLine(unsigned char byte);
  void LogLine(const QByteArray& text);
  QByteArray GetReceivedText() const;
  int GetErrorState() const { return m_errorState; }
  unsigned GetLastWinError() const { return m_lastWinError; }
  bool IsConnected() const { return m_isConnected; }
  bool IsOpen() const { return m_isOpen; }
  bool CopyErrorText(char* destination) const;  // destination holds kErrorTextSize
  QString GetErrorMessage() const;
  // Waits ms of program time, processing events; returns early on gUserAbort.
  static void Wait(int ms);

  // --- command lines (Qmx2COMSend.cpp) ---
  // Prepares one command (prefix and checksum rules), echoes it to the
  // console and hands it to the receive pump; waits up to 200 ms for the
  // first answer bytes. False only when the line would not fit the wire.
  bool SendCommand(const QByteArray& text, bool cr);
  // Builds the wire bytes of a prepared line and writes them (the pump's send).
  bool SendRaw(unsigned char* rxBuffer, int* outCount, const QByteArray& text, bool cr);
  // The text the pump will send for `text` (steps that need no port): the
  // console echo in *echo; false when its wire line would exceed kWireLineMax.
  static QByteArray PrepareCommandLine(QByteArray text, bool cr, QByteArray* echo);
  // The bytes of one line on the wire (without the leading ":" of COMSTXCHK,
  // which the write adds); false when they would exceed kWireLineMax.
  static bool BuildWireBytes(const QByteArray& text, bool cr, QByteArray* out);
  // The two upper-case hex digits of a line's checksum.
  static QByteArray Checksum(const QByteArray& text);

  // --- command queue (Qmx2COMQueue.cpp) ---
  void ClearCommands();
  void AddCommand(const QByteArray& text, bool cr);
  QByteArray GetAnswer(int index) const;
  // Runs every queued command; false with *errorText set at the first
  // failure. The view (status label and bar) may be null.
  bool RunCommands(const QString& caption, ProgressView* view, QString* errorText);
  CommandQueue commands;
  // True while a run of the queue waits for the dongle (also a run nested in
  // another's wait): a feature that starts on its own from a window that
  // stays usable meanwhile checks it first.
  bool IsRunning() const { return m_activeRuns > 0; }

  // --- dongle search and handshake (Qmx2COMSearch.cpp) ---
  // Searches the dongle (port 0 = every candidate port, else that one port)
  // and identifies it; on success `port` becomes its COM number and
  // `description` the dongle's information text.
  bool AutoConnect(int& port, QString& description);
  // Connects to one port and identifies the dongle there; disconnects again
  // when that fails.
  bool Handshake(int port, QString& description);
  // The first listed port whose device name is a line of "QZDONGLE.txt" in
  // the program folder.
  bool FindPortByDeviceNames(int& port);
  // Writes one byte to a port at 300 baud (opened and closed for it).
  static bool SendByteAt300Baud(int port, unsigned char byte);

  // --- receive pump (ReceivePump.cpp) ---
  void SetReceivePump(bool on);
  bool IsReceivePumpOn() const;
  // One tick: send the pending line, or read what arrived (and capture).
  void ReceivePumpTick();
  // Cuts the received text into the capture ring (while gCapturing).
  void CaptureStep();

  // The console lines logged since the last command was sent, each + CR LF.
  const QByteArray& Response() const { return m_response; }
  void ClearResponse();

 private:
  bool failSystem(const char* text, int error);
  // Command `index` of run `run`: its answer into *answer; false with
  // *errorText on a time-out or an error answer.
  bool answerCommand(int index, const QByteArray& text, bool cr, int attempts, int run,
                     QByteArray* answer, QString* errorText, int* logCounter);
  void writeProgressLine(int counter, int index, bool perPoll);
  bool runBatch(int tries);
  bool identify(const QString& unsupported, bool parityWanted, QString& description);
  // Waits for the next poll of an answer at `pollMs` (program time), ending
  // early when the response gets a line that ends the answer (*done tells
  // "[OK]"), or when the run is stopped; true when the answer ended.
  bool waitForAnswerLine(qint64 pollMs, const std::function<bool()>& stopped, bool* done);
  // Bytes have arrived on the port: a reading tick while the pump is on.
  void bytesArrived();
  void watchPort(bool on);

  int m_errorState = kNoError;
  unsigned m_lastWinError = 0;
  QByteArray m_errorText;
  C_ComPort m_port;
  bool m_isOpen = false;
  bool m_isConnected = false;
  QByteArray m_response;
  bool m_percentSeen = false;  // a negative log tag was seen during this run
  int m_activeRuns = 0;        // runs of the queue under way
  int m_runCount = 0;          // queue runs started; a run nested in another's wait counts up
  quint64 m_linesLogged = 0;  // console lines logged: a wait for an answer line watches it
  std::unique_ptr<ProgramTimer> m_pump;
  std::unique_ptr<QTimer> m_sendNow;  // the pump's tick for a line handed to it
  std::unique_ptr<QSocketNotifier> m_arrival;  // on the open port
};
