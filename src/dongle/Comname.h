#pragma once
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>

// The machine's serial ports, named by COM number as the program does
// everywhere, and one open port.
//
// This is the only code that touches termios: everything above it speaks
// bytes. A COM number maps to a device node by a fixed rule (COM1-32 the USB
// CDC ports /dev/ttyACM0-31, COM33-64 the USB serial adapters /dev/ttyUSB0-31,
// COM65-96 the built-in /dev/ttyS0-31); "ports.ini" in the user folder,
// section [PORTS], adds or overrides numbers (COM7=/dev/pts/5), which is how
// tests point a number at the simulated dongle.
//
// An open port never blocks: a read returns at once with what has arrived,
// and a write that cannot go out within 50 ms fails. Failures keep the
// system's error number (errno) for the caller's message.
class C_ComPort {
 public:
  C_ComPort();
  virtual ~C_ComPort();
  C_ComPort(const C_ComPort&) = delete;
  C_ComPort& operator=(const C_ComPort&) = delete;

  // --- COM numbers and device nodes (ComPortNames.cpp) ---
  static constexpr int kMaxComNumber = 255;
  // The device node of a COM number ("" when the number maps to none).
  static QString DevicePath(int com);
  // The COM numbers (1..255) whose device node exists, ascending.
  static QList<int> ExistingComNumbers();
  // The product/description the system reports for each port's device, ""
  // when none is known ("ports.ini" may name a device in its section [NAMES]).
  static QMap<int, QString> DeviceDescriptions(const QList<int>& coms);
  // A value of "ports.ini" in the user folder ("" when absent); the firmware
  // upgrade's test seam reads its section [BSL] here.
  static QString PortsIniValue(const QString& section, const QString& key);

  // --- the port list (Comname.cpp) ---
  // Refills the port map ("COM<n>" -> device name) with the ports that exist;
  // returns their number.
  int EnumerateDosPorts();
  // Appends "COM<n>" + separator + device name for every port, in the order of
  // the port names as text (COM10 before COM2). The list is not emptied.
  void GetPortList(QStringList& list, QChar separator);

  // --- one open port (ComPortIo.cpp) ---
  // Opens the port of a COM number for reading and writing, refusing it when
  // another program holds it (`exclusive`). False with lastError() set.
  bool Open(int com, bool exclusive = true);
  bool IsOpen() const { return m_fd >= 0; }
  void Close();
  // The line settings: read the port's current ones, then write the program's
  // (8 data bits, no parity, one stop bit, raw bytes, XON/XOFF both ways, the
  // baud rate) over them. The "time-outs" are the read behaviour: return at
  // once with what has arrived.
  bool ReadLineSettings();
  bool WriteLineSettings(int baud);
  bool ReadTimeouts();
  bool WriteTimeouts();
  // One byte each way. ReadByte gives true with *got false when nothing has
  // arrived; false when the port failed (unplugged, closed by the other end).
  bool ReadByte(unsigned char* byte, bool* got);
  bool WriteByte(unsigned char byte);
  // The bytes that have arrived and are not taken yet, at most `max`: when
  // none are held, everything the port has (up to the receive buffer's size)
  // is fetched in one system call. *count 0 means nothing has arrived; false
  // when the port failed. The bytes stay held until TakeBytes: a reader that
  // stops early leaves the rest for its next read, as byte-wise reads would.
  bool PeekBytes(const unsigned char** bytes, int* count, int max);
  void TakeBytes(int count);
  // True when received bytes wait to be read: held here or in the port.
  bool HasInput() const;
  // The open port's file descriptor (-1 when closed), for a notifier that
  // wakes the program when bytes arrive.
  int Handle() const { return m_fd; }
  // What the program has written to and read from a device node, over all
  // its opens: a test's simulated device tells from it which bytes are still
  // on their way. Safe from any thread.
  struct Traffic {
    qint64 written = 0;
    qint64 read = 0;
  };
  static Traffic TrafficOf(const QString& path);
  // errno of the last failure.
  int lastError() const { return m_lastError; }
  QString devicePath() const { return m_path; }

 private:
  bool fail(int error);

  QMap<QByteArray, QByteArray> m_portMap;
  int m_fd = -1;
  int m_lastError = 0;
  // Received bytes fetched from the port and not yet taken: m_rx[m_rxFirst,
  // m_rxEnd). Emptied when the port closes.
  static constexpr int kReceiveBufferSize = 32768;
  std::unique_ptr<unsigned char[]> m_rx;
  int m_rxFirst = 0;
  int m_rxEnd = 0;
  QString m_path;
  struct Saved;
  std::unique_ptr<Saved> m_saved;  // the settings read from the port
};
