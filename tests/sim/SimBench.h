#pragma once
#include <QByteArray>

#include "sim/SimNetwork.h"

namespace sim {

class SimDongle;

// The engineer's bench when one device replaces another: two devices, A and
// B, both with their address switches at 0 on the radio identity of an
// un-commissioned device (channel 0, sync word 11 22 33), of which only the
// one with a battery in answers. Each keeps its own banks in the simulated
// network, so reads and writes reach the powered one only.
class SimBench {
 public:
  enum Device { A = 0, B = 1, None = -1 };

  explicit SimBench(SimDongle& dongle) : m_dongle(dongle) {}

  // Puts both devices on the bench (their address, channel and sync word are
  // set here), with no battery in either.
  void place(const SimDevice& a, const SimDevice& b);
  // Powers one device (the other loses its batteries), or none.
  void power(Device device);
  // A device's bank (0 = A .. 3 = D), as its memory holds it now.
  QByteArray bank(Device device, int bank) const;
  // Changes a device's memory.
  void setByte(Device device, int bank, int index, int value);

 private:
  SimDevice* find(SimNetwork& net, Device device) const;

  SimDongle& m_dongle;
  int m_first = -1;  // index of device A in the network's list; B follows it
};

}  // namespace sim
