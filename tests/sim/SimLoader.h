#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/Clock.h"
#include "sim/SimLoaderChip.h"

namespace sim {

// The dongle's USB boot-strap loader, simulated: the program under test
// reaches it through its own loader backend over the local socket that
// "ports.ini" names in its section [BSL] (attachAsBsl), the same reports a
// real loader exchanges over USB HID, one report a datagram.
//
// A thread of its own accepts one connection at a time (a newer one replaces
// the older, as a re-plugged device would), greets it with the USB
// identifiers while the loader is present, and answers every report through
// the chip (SimLoaderChip). When the chip starts its RAM loader or restarts,
// the connection ends as the USB device re-enumerates; after a restart the
// loader is present again only while the reset vector is blank.
//
// The dongle manager's simulated dongle owns or shares one (SimDongle::setLoader)
// and presents it when it enters its upgrade mode. Every setter is safe while
// the thread runs.
//
// Under the test clock it is an activity: program time does not pass while a
// connection or a report waits for it or it is serving one.
class SimLoader : private Clock::Activity {
 public:
  struct Stats {
    int connections = 0;  // accepted while present
    int refused = 0;      // connection attempts that found no device
    int massErases = 0;
    int resets = 0;
    int ramLoaderStarts = 0;
  };

  SimLoader();
  ~SimLoader() override;
  SimLoader(const SimLoader&) = delete;
  SimLoader& operator=(const SimLoader&) = delete;

  bool isListening() const { return m_listen >= 0; }
  QString socketPath() const { return m_socketPath; }
  // Makes the program's loader backend reach this loader: writes
  // "SOCKET=<path>" in section [BSL] of "ports.ini" in the user folder.
  void attachAsBsl() const;

  // Whether the loader device is plugged in (true from the start).
  void setPresent(bool present);
  bool present() const;

  // --- the chip ---
  QByteArray memory(quint32 address, int size) const;
  void preload(quint32 address, const QByteArray& bytes);
  // The 32 password bytes: the top of the interrupt vectors.
  void setPassword(const QByteArray& password);
  void setRamLoaderVersion(const QByteArray& fourBytes);
  bool ramLoaderRunning() const;
  bool unlocked() const;
  Stats stats() const;
  // Waits until the chip has restarted `count` times in all, at most
  // `timeoutMs` of program time; the restart image
  // is sent without an answer, so the program is done with it before the
  // loader is.
  bool waitForResets(int count, int timeoutMs = 5000) const;
  // Runs after each restart of the chip (on the loader's thread).
  void setOnReset(std::function<void()> onReset);

  // --- faults ---
  // The next `count` connection attempts find no device.
  void refuseConnections(int count);
  // Once the RAM loader starts, the device does not come back.
  void goneAfterRamLoaderStart(bool gone = true);
  // Programming this address stores a wrong byte, and the loader says done.
  void corruptByte(quint32 address);
  // The next `count` writes are refused with the message status.
  void refuseWrites(int count, quint8 message = 0x01);
  // The next answers are these datagrams instead (the command is still
  // carried out); an empty one means no answer.
  void scriptAnswers(const QList<QByteArray>& answers);
  // Once: the device drops off the bus as a report with this core command
  // arrives, before the command is carried out (the connection ends without
  // an answer); the next connection finds it again.
  void unplugOnCommand(quint8 command);

  // Every report received, in order.
  QList<QByteArray> reports() const;
  void clearReports();

 private:
  // Clock::Activity, on the program's thread.
  bool busy() const override;
  qint64 nextDueMs() const override { return kNever; }

  void run();
  void accept();
  void receive();
  void serve(const QByteArray& report);
  void closeClient();
  void sendDatagram(const QByteArray& bytes);

  QTemporaryDir m_dir;
  QString m_socketPath;
  int m_listen = -1;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;

  mutable std::mutex m_mutex;  // everything below
  int m_client = -1;
  bool m_present = true;
  int m_refuse = 0;
  bool m_goneAfterRamLoader = false;
  quint8 m_unplugOn = 0;
  QList<QByteArray> m_scripted;
  QList<QByteArray> m_reports;
  SimLoaderChip m_chip;
  Stats m_stats;
  std::function<void()> m_onReset;
  bool m_resetPending = false;
  bool m_working = false;  // a restart being told (outside the lock)
};

}  // namespace sim
