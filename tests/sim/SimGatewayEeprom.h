#pragma once
#include <QByteArray>

#include <mutex>

namespace sim {

class SimDongle;

// The gateway's whole 64 KiB memory behind the memory reads and writes sent
// to loop address 0, for the features that use the top of its EEPROM (the
// project copy at 0xEC00..0xFFDF, its length at 0xFFFE). Installed on a
// simulated dongle it answers those frames itself and hands every other
// "SEND" to the simulated network as before. Starts erased (0xFF).
class SimGatewayEeprom {
 public:
  SimGatewayEeprom();
  void install(SimDongle& dongle);

  void write(int address, const QByteArray& bytes);
  QByteArray read(int address, int count) const;
  int memoryReads() const;
  // After `skip` memory reads, the next `count` are answered with a frame of
  // one byte too few (a reply the program must refuse).
  void shortenReplies(int count, int skip = 0);

 private:
  QByteArray answer(const QByteArray& hexBytes, bool* handled);

  mutable std::mutex m_mutex;
  unsigned char m_memory[65536];
  int m_reads = 0;
  int m_short = 0;
  int m_skip = 0;
};

}  // namespace sim
