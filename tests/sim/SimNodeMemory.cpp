// Each simulated device's own memory, reached by the memory read and write
// frames (operations 09h and 0Ah) on the device's identity.
#include "sim/SimNetwork.h"

namespace sim {

namespace {

constexpr int kMemoryBytes = 65536;
constexpr int kMemoryRead = 0x09;
constexpr int kMemoryWrite = 0x0A;

}  // namespace

int SimDevice::memoryByte(int at) const {
  return memory.isEmpty() ? 0 : static_cast<unsigned char>(memory.at(at & (kMemoryBytes - 1)));
}

void SimDevice::setMemoryByte(int at, int value) {
  if (memory.isEmpty()) memory = QByteArray(kMemoryBytes, '\0');
  memory[at & (kMemoryBytes - 1)] = static_cast<char>(value & 0xFF);
}

SimDevice* SimNetwork::routeMemory(const QList<int>& f, const int sync[3]) {
  if (f.size() < 16 || f.at(11) != 0x00 || (f.at(12) != kMemoryRead && f.at(12) != kMemoryWrite))
    return nullptr;
  const int kind = f.at(8) - 0x10;
  if (kind != 0 && kind != 1) return nullptr;
  return route(f.at(9), 1 - kind, f.at(1), sync);
}

}  // namespace sim
