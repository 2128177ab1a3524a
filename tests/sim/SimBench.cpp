/*
 * Keeps two devices in the simulated network and chooses which one answers through their silent
 * flags. place() must run first: it notes the list index from which the other calls find A and B,
 * and until then they change nothing and bank() comes back empty. All access goes through
 * withNetwork, which holds the dongle's lock.
 */
#include "sim/SimBench.h"

#include "sim/SimDongle.h"

namespace sim {

namespace {

SimDevice onBench(SimDevice device) {
  device.address = 0;
  device.channel = 0;
  device.sync[0] = 0x11;
  device.sync[1] = 0x22;
  device.sync[2] = 0x33;
  device.silent = true;
  return device;
}

}  // namespace

SimDevice* SimBench::find(SimNetwork& net, Device device) const {
  const int i = m_first + int(device);
  return m_first >= 0 && device != None && i < net.devices().size() ? &net.devices()[i] : nullptr;
}

void SimBench::place(const SimDevice& a, const SimDevice& b) {
  m_dongle.withNetwork([&](SimNetwork& net) {
    m_first = int(net.devices().size());
    net.add(onBench(a));
    net.add(onBench(b));
  });
}

void SimBench::power(Device device) {
  m_dongle.withNetwork([&](SimNetwork& net) {
    // None matches neither device, so both fall silent.
    for (Device d : {A, B})
      if (SimDevice* found = find(net, d)) found->silent = d != device;
  });
}

QByteArray SimBench::bank(Device device, int bank) const {
  QByteArray bytes;
  m_dongle.withNetwork([&](SimNetwork& net) {
    // The index wraps, so bank 5 reads bank 1.
    if (SimDevice* found = find(net, device))
      bytes = QByteArray(reinterpret_cast<const char*>(found->banks[bank & 3]), 128);
  });
  return bytes;
}

void SimBench::setByte(Device device, int bank, int index, int value) {
  m_dongle.withNetwork([&](SimNetwork& net) {
    if (SimDevice* found = find(net, device))
      found->banks[bank & 3][index & 127] = static_cast<unsigned char>(value);
  });
}

}  // namespace sim
