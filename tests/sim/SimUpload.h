#pragma once
#include <QByteArray>
#include <QList>

#include <mutex>

namespace sim {

class SimDongle;
class SimGatewayEeprom;
struct SimDevice;

// What a configuration upload needs of the simulated network beyond its
// banks: the gateway's one 64 KiB memory behind the memory requests to loop
// address 0 and to the gateway's own loop address (on the gateway's identity
// for the latter), nodes that move to the identity of their new image when
// NODE-WCFG-RESTART restarts them, and faults a test scripts per request: a
// read that comes back different, a memory write that is refused.
//
// Installed on a simulated dongle it answers "SEND" and "NODE-WCFG-RESTART"
// itself and hands the rest of "SEND" to the network. Handlers run on the
// simulator's thread; the script setters are safe from the test's.
class SimUpload {
 public:
  SimUpload(SimGatewayEeprom& eeprom, int gatewayAddress);
  void install(SimDongle& dongle);

  // The next `times` reads (-1 = every one) of bank 0..3 ("A".."D") of the
  // device at this radio address come back with the register `reg` changed.
  void differOnBankRead(int radioAddress, char bank, int reg, int times);
  // The same for memory reads of the gateway at this memory address (byte 0).
  void differOnMemoryRead(int memoryAddress, int times);
  // The next `times` memory writes at this memory address are refused.
  void refuseMemoryWrite(int memoryAddress, int times);
  void clearFaults();
  // The channel a node runs after a restart; without one, byte 5 of its image.
  void setRestartChannel(int channel);

  int memoryWrites() const;

 private:
  struct Fault {
    int device;  // radio address, or -1 for memory faults
    int bank;
    int at;      // register or memory address
    int times;
  };
  QByteArray answerSend(SimDongle& dongle, const QByteArray& hexBytes);
  QByteArray answerMemory(SimDongle& dongle, const QList<int>& f);
  QByteArray answerRestart(SimDongle& dongle, const QByteArray& text);
  bool take(QList<Fault>& faults, int device, int bank, int at);

  SimGatewayEeprom& m_eeprom;
  const int m_gatewayAddress;
  mutable std::mutex m_mutex;
  QList<Fault> m_readFaults;
  QList<Fault> m_writeFaults;
  int m_restartChannel = -1;
  int m_memoryWrites = 0;
};

}  // namespace sim
