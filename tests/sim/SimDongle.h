#pragma once
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "dongle/Comname.h"
#include "platform/Clock.h"
#include "sim/SimNetwork.h"
#include "sim/SimStream.h"
#include "sim/SimWire.h"

namespace sim {

class SimDongle;
class SimLoader;

// Answers one command: the bytes to send back (lines ended by CR LF), or an
// empty array for no answer. Runs on the simulator's thread.
using Handler = std::function<QByteArray(const WireLine& line, SimDongle& dongle)>;

// A simulated K-ORB dongle on a pseudo-terminal.
//
// The program under test opens the pty's device node through its own serial
// code (point a COM number at it with attachAsCom), so the real port path is
// what a test exercises. A thread of its own reads the wire like the dongle:
// it strips the ":" and the command prefix, checks the "|HH" checksum, answers
// "[OK]" / "[ERROR <text>]" (SYNTAX for a word it does not know or a line
// without the expected prefix, CHECKSUM for a wrong sum) and sends every byte
// with even parity in bit 7 (as after "USBPARITY 1"). Tests script it: extra
// command words, one-off replies, delays, silence, raw bytes, closing the port.
//
// Its time is program time (Clock.h): under the test clock its delays and
// streams pass as the program waits, and it tells the clock what it is doing
// (bytes it has not read or the program has not received yet, a reply being
// made, the moment its next reply or stream line is due), so program time
// never passes over an exchange in flight.
class SimDongle : private Clock::Activity {
 public:
  // How the dongle treats the command prefix.
  enum class PrefixMode { Required, Optional, Refused };

  SimDongle();
  ~SimDongle();
  SimDongle(const SimDongle&) = delete;
  SimDongle& operator=(const SimDongle&) = delete;

  bool isOpen() const { return m_master >= 0; }
  QString devicePath() const { return m_slavePath; }
  // Makes COM `com` reach this dongle: writes it into "ports.ini" of the user
  // folder (gUserDir), with an optional device name for name-based searches.
  void attachAsCom(int com, const QString& deviceName = QString()) const;

  // --- behaviour; every setter is safe while the thread runs ---
  void setPrefix(const QByteArray& prefix);
  void setPrefixMode(PrefixMode mode);
  void setParity(bool evenParity);
  void setEcho(bool echo);       // repeat every received line before answering
  void setReplyDelayMs(int ms);  // milliseconds before each answer
  void setSilent(bool silent);   // read everything, answer nothing
  // The dongle's identity, as its information commands report it.
  struct Identity {
    QByteArray version = "1.0.0.6";  // after "[Version "; "" = no version tag
    QByteArray serial = "0A 1B 2C 3D";
    int oemCode = 0x0A;         // -1 = no "OEM: " line
    bool usbAt = false;         // answer the wake-up "." with "[OK]@" (USB dongle)
    bool menuFirmware = false;  // the menu firmware: "MAIN MENU" to everything
  };
  void setIdentity(const Identity& identity);
  // The network the dongle can join: sync word and the channels it runs on.
  // Without one (the default) a join waits for ever.
  void setNetwork(int sync1, int sync2, int sync3, const QList<int>& channels);
  // Works on the simulated network behind the dongle (under its lock).
  void withNetwork(const std::function<void(SimNetwork&)>& change);
  // Adds or replaces the answer to a command word.
  void setHandler(const QByteArray& word, Handler handler);
  // The next `times` commands whose text starts with `start` ("." for the
  // wake-up) get `reply` instead of their usual answer ("" = no answer).
  void scriptReply(const QByteArray& start, const QByteArray& reply, int times = 1);
  // The port is closed (the dongle unplugged) when a command starting with
  // `start` arrives, instead of answering it.
  void closeOnCommand(const QByteArray& start);
  // After an "[OK]" answer to a command starting with `start`, the dongle
  // sends the stream the script chooses for it (see SimStream.h); a later
  // script for the same start replaces it. The wake-up "." ends a running
  // stream before it is answered.
  void streamAfter(const QByteArray& start, StreamScript script);
  bool streaming() const;
  // Sends bytes now (after any answer still waiting), with the parity bit
  // when `parity`, else exactly as given.
  void sendRaw(const QByteArray& bytes, bool parity = true);
  // Unplugs the dongle: the port is closed at once.
  void closePort();

  // The dongle's chip as its USB boot-strap loader presents it (SimLoader.h),
  // owned or shared; the upgrade mode presents it.
  void setLoader(std::shared_ptr<SimLoader> loader);
  std::shared_ptr<SimLoader> loader() const;

  // The dongle's own info segments A..D (128 bytes each, READINFO and
  // WRITEINFO) and the network key set by KEY-SYNC and KEY-CH.
  QByteArray infoSegment(char letter) const;
  void setInfoSegment(char letter, const QByteArray& bytes);
  struct NetworkKey {
    QList<int> sync;   // three bytes, empty until KEY-SYNC
    int channel = -1;  // KEY-CH, -1 until set
  };
  NetworkKey networkKey() const;

  // --- what the dongle saw ---
  QByteArray wireBytes() const;  // every byte received, in order
  QList<WireLine> lines() const;
  QList<QByteArray> commandTexts() const;  // the texts of lines()
  void clearLog();
  // Waits (program time, processing events) until `count` commands were
  // received (true) or the time runs out (false).
  bool waitForCommands(int count, int timeoutMs = 5000) const;

  // The usual answers: "[OK]" and "[ERROR <text>]", each with CR LF.
  static QByteArray ok(const QByteArray& before = QByteArray());
  static QByteArray error(const QByteArray& text);

 private:
  struct Script {
    QByteArray start;
    QByteArray reply;
    int times;
  };
  struct Pending {
    qint64 dueMs;
    QByteArray bytes;
  };

  // Clock::Activity, on the program's thread.
  bool busy() const override;
  qint64 nextDueMs() const override;
  void timeMoved() override;
  // Every byte the program wrote has been read here (under the lock).
  bool caughtUp(const C_ComPort::Traffic& traffic) const;

  void run();
  void receive(const char* data, qsizetype n);
  void finishLine(bool cr);
  void answer(const WireLine& line);
  QByteArray defaultAnswer(const WireLine& line);
  QByteArray joinAnswer(const QByteArray& text);
  QByteArray infoAnswer(const QByteArray& text);
  QByteArray keyAnswer(const QByteArray& text);
  void queueOutput(const QByteArray& bytes, bool parity, int delayMs);
  void startStream(const WireLine& line, const QByteArray& reply);  // under the lock
  void pumpStream();
  void flushOutput();
  void closeMaster();
  template <typename T, typename V>
  void locked(T& field, const V& value) {
    std::lock_guard<std::mutex> lock(m_mutex);
    field = value;
  }

  std::atomic<int> m_master{-1};
  int m_slave = -1;  // held open so the line survives the program's close
  int m_wake[2] = {-1, -1};  // a pipe that wakes the thread when program time moves
  QString m_slavePath;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;

  mutable std::mutex m_mutex;  // everything below
  QByteArray m_prefix = "X";
  PrefixMode m_prefixMode = PrefixMode::Required;
  bool m_parity = true;
  bool m_echo = false;
  int m_delayMs = 0;
  bool m_silent = false;
  QMap<QByteArray, Handler> m_handlers;
  Identity m_identity;
  SimNetwork m_network;
  QList<int> m_networkSync;
  QList<int> m_networkChannels;
  QList<Script> m_scripts;
  QList<QByteArray> m_closeOn;
  bool m_closeRequested = false;
  std::deque<Pending> m_output;
  QList<QPair<QByteArray, StreamScript>> m_streamScripts;
  StreamPlayer m_stream;
  QByteArray m_wire;
  QList<WireLine> m_lines;
  // What is in flight: the program's traffic on the line when the dongle was
  // made, the bytes read from it since (flow control apart) and those
  // written to it that reach the program; true while the thread works on
  // what it read, and while the program takes nothing more.
  C_ComPort::Traffic m_traffic0;
  qint64 m_received = 0;
  qint64 m_sent = 0;
  bool m_working = false;
  bool m_blocked = false;
  qint64 m_partialSinceMs = -1;  // the last byte of a lone menu key still open
  // Bytes seemingly on their way to the program that stayed so: the program
  // left them behind (a closed port).
  qint64 m_stallSent = -1;
  qint64 m_stallOnTheirWay = -1;
  qint64 m_stallSinceRealMs = 0;
  std::shared_ptr<SimLoader> m_loader;
  QByteArray m_info[4] = {QByteArray(128, '\0'), QByteArray(128, '\0'), QByteArray(128, '\0'),
                          QByteArray(128, '\0')};
  NetworkKey m_key;
  // Reader state (thread only).
  QByteArray m_partial;

  // --- the firmware upgrade of the dongle manager (SimUpgradeMode.cpp) ---
 public:
  // READINFO shows its 128 fields bare (the default), or behind the label
  // "Serial number   : ", where the serial number then opens segment C.
  void setInfoLabelled(bool labelled);
  // True while the dongle has left its port for its USB loader: nothing
  // answers on the port until the loader restarts the chip into a firmware.
  bool inUpgradeMode() const;

 private:
  // The upgrade-mode entry with a loader set: answers `reply`, hands the
  // info segments to the loader's chip and presents the loader (under the lock).
  QByteArray enterUpgradeMode(const QByteArray& reply);
  // After a restart of the chip: the segments and the version of the
  // programmed firmware come back from the chip, and the dongle to its port.
  void chipRestarted();
  bool m_infoLabelled = false;
  bool m_upgradeMode = false;
};

}  // namespace sim
