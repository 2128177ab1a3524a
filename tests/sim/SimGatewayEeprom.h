#pragma once
#include <QByteArray>
#include <QList>
#include <QMap>

#include <mutex>

namespace sim {

class SimDongle;

// The gateway's whole 64 KiB memory behind the memory reads and writes sent
// to loop address 0, for the features that use its EEPROM (the project copy
// at 0xEC00..0xFFDF with its length at 0xFFFE, the event log from 0x0B00,
// laid out by SimGatewayLog.h). Installed on a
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
  // The next `times` memory reads at `address` get no answer at all.
  void silenceReads(int address, int times = 1);
  // The address of every memory read, in order.
  QList<int> readAddresses() const;

 private:
  QByteArray answer(const QByteArray& hexBytes, bool* handled);

  mutable std::mutex m_mutex;
  unsigned char m_memory[65536];
  int m_reads = 0;
  int m_short = 0;
  int m_skip = 0;
  QMap<int, int> m_silent;  // address -> reads left unanswered
  QList<int> m_readAddresses;
};

}  // namespace sim
