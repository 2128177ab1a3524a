#include "sim/SimGatewayEeprom.h"

#include <QList>

#include <cstring>

#include "sim/SimDongle.h"
#include "sim/SimNetwork.h"

namespace sim {

namespace {

constexpr int kMemoryRead = 0x09;
constexpr int kMemoryWrite = 0x0A;
constexpr int kGatewayRssi = 0x50;

}  // namespace

SimGatewayEeprom::SimGatewayEeprom() { std::memset(m_memory, 0xFF, sizeof m_memory); }

void SimGatewayEeprom::install(SimDongle& dongle) {
  dongle.setHandler("SEND", [this](const WireLine& line, SimDongle& d) {
    bool handled = false;
    QByteArray reply = answer(line.text.mid(5), &handled);
    if (!handled) d.withNetwork([&](SimNetwork& net) { reply = net.answerSend(line.text.mid(5)); });
    return reply;
  });
}

void SimGatewayEeprom::write(int address, const QByteArray& bytes) {
  std::lock_guard<std::mutex> lock(m_mutex);
  for (int i = 0; i < bytes.size(); ++i) m_memory[(address + i) & 0xFFFF] = uchar(bytes.at(i));
}

QByteArray SimGatewayEeprom::read(int address, int count) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  QByteArray bytes;
  for (int i = 0; i < count; ++i) bytes.append(char(m_memory[(address + i) & 0xFFFF]));
  return bytes;
}

int SimGatewayEeprom::memoryReads() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_reads;
}

void SimGatewayEeprom::shortenReplies(int count, int skip) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_short = count;
  m_skip = skip;
}

void SimGatewayEeprom::silenceReads(int address, int times) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_silent[address & 0xFFFF] = times;
}

QList<int> SimGatewayEeprom::readAddresses() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_readAddresses;
}

// A memory request to the gateway (kind 11h, address 0): the reply header
// 00, channel, 11h, 00, operation + 80h, 91h and, for a read, the bytes.
QByteArray SimGatewayEeprom::answer(const QByteArray& hexBytes, bool* handled) {
  QList<int> f;
  for (const QByteArray& field : hexBytes.simplified().split(' ')) {
    bool ok = false;
    f.append(field.toInt(&ok, 16));
    if (!ok) return QByteArray();
  }
  if (f.size() < 16 || f.at(8) != 0x11 || f.at(9) != 0 || f.at(11) != 0) return QByteArray();
  const int operation = f.at(12);
  if (operation != kMemoryRead && operation != kMemoryWrite) return QByteArray();
  *handled = true;
  std::lock_guard<std::mutex> lock(m_mutex);
  const int count = f.at(13);
  const int at = f.at(14) | (f.at(15) << 8);
  QList<int> reply{0x00, f.at(1), 0x11, 0x00, operation | 0x80, 0x91};
  if (operation == kMemoryRead) {
    ++m_reads;
    m_readAddresses.append(at);
    if (m_silent.value(at) > 0) {
      --m_silent[at];
      return QByteArray();
    }
    int n = count;
    if (m_skip > 0) {
      --m_skip;
    } else if (m_short > 0) {
      --m_short;
      --n;
    }
    for (int i = 0; i < n; ++i) reply << m_memory[(at + i) & 0xFFFF];
  } else {
    for (int i = 0; i < count && 16 + i < f.size(); ++i)
      m_memory[(at + i) & 0xFFFF] = uchar(f.at(16 + i));
  }
  return SimNetwork::replyText(kGatewayRssi, reply);
}

}  // namespace sim
