/*
 * Answers SEND and NODE-WCFG-RESTART on a simulated dongle. A SEND is parsed into bytes: a request
 * for the gateway's memory is served from the EEPROM object, and everything else goes to the
 * network, whose bank-read replies may then be altered by a scripted fault. A restart is passed to
 * the network too, and the node it names then takes its new identity from its own bank. The mutex
 * guards the fault lists, the restart channel and the write count, and is not held while the
 * network is being used.
 */
#include "sim/SimUpload.h"

#include "sim/SimDongle.h"
#include "sim/SimGatewayEeprom.h"
#include "sim/SimNetwork.h"

namespace sim {

namespace {

constexpr int kMemoryRead = 0x09;
constexpr int kMemoryWrite = 0x0A;
constexpr int kBankRead = 0x02;
constexpr int kGatewayKind = 0x11;
constexpr int kHeader = 6;

// One field that is not exactly two hex digits empties the whole list. The frame then fails the
// size checks in answerSend and goes to the network as it came.
QList<int> parse(const QByteArray& text) {
  QList<int> bytes;
  for (const QByteArray& field : text.simplified().split(' ')) {
    bool ok = false;
    const int value = field.toInt(&ok, 16);
    if (!ok || field.size() != 2) return {};
    bytes.append(value);
  }
  return bytes;
}

// A missing or non-hex field gives -1 instead of reading past the end of a short command.
int field(const QList<QByteArray>& fields, int i) {
  bool ok = false;
  const int value = i < fields.size() ? fields.at(i).toInt(&ok, 16) : -1;
  return ok ? value : -1;
}

// The reply text with data byte `index` (header included) changed.
QByteArray changeByte(const QByteArray& reply, int index) {
  QList<QByteArray> lines = reply.split('\n');
  // Counts the bytes of the lines already passed: with 4 bytes on the first data line, index 6 is
  // token 2 of the second. An index past the end leaves the reply unchanged.
  int seen = 0;
  for (QByteArray& line : lines) {
    const int colon = int(line.indexOf(':'));
    if (!line.startsWith("0x") || colon < 0) continue;
    QList<QByteArray> tokens = line.mid(colon + 1).trimmed().split(' ');
    if (index < seen + tokens.size()) {
      QByteArray& token = tokens[index - seen];
      // XOR with a nonzero value makes the byte differ whatever it was, for example 00 becomes 5A.
      token = QByteArray::number(token.toInt(nullptr, 16) ^ 0x5A, 16).toUpper().rightJustified(2, '0');
      line = line.left(colon + 1) + ' ' + tokens.join(' ') + (line.endsWith('\r') ? "\r" : "");
      break;
    }
    seen += int(tokens.size());
  }
  return lines.join('\n');
}

bool sameIdentity(const SimDevice& d, int channel, int s1, int s2, int s3) {
  return !d.silent && d.channel == channel && d.sync[0] == s1 && d.sync[1] == s2 &&
         d.sync[2] == s3;
}

}  // namespace

SimUpload::SimUpload(SimGatewayEeprom& eeprom, int gatewayAddress)
    : m_eeprom(eeprom), m_gatewayAddress(gatewayAddress) {}

// The handlers keep a pointer to this object, so it must outlive their use by the dongle.
void SimUpload::install(SimDongle& dongle) {
  dongle.setHandler("SEND", [this](const WireLine& line, SimDongle& d) {
    return answerSend(d, line.text.mid(5));
  });
  dongle.setHandler("NODE-WCFG-RESTART", [this](const WireLine& line, SimDongle& d) {
    return answerRestart(d, line.text);
  });
}

void SimUpload::differOnBankRead(int radioAddress, char bank, int reg, int times) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_readFaults.append({radioAddress, bank - 'A', reg, times});
}

void SimUpload::differOnMemoryRead(int memoryAddress, int times) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // The -1 for device and bank keeps memory faults apart from bank faults in the shared list, as a
  // parsed address byte is never negative.
  m_readFaults.append({-1, -1, memoryAddress, times});
}

void SimUpload::refuseMemoryWrite(int memoryAddress, int times) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_writeFaults.append({-1, -1, memoryAddress, times});
}

void SimUpload::clearFaults() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_readFaults.clear();
  m_writeFaults.clear();
}

void SimUpload::setRestartChannel(int channel) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_restartChannel = channel;
}

int SimUpload::memoryWrites() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_memoryWrites;
}

// Uses up one count of the first matching fault that has any left; a negative count is never
// lowered. It locks the mutex itself, so a caller must not hold it.
bool SimUpload::take(QList<Fault>& faults, int device, int bank, int at) {
  std::lock_guard<std::mutex> lock(m_mutex);
  for (Fault& f : faults) {
    if (f.device != device || f.bank != bank || f.at != at || f.times == 0) continue;
    if (f.times > 0) --f.times;
    return true;
  }
  return false;
}

QByteArray SimUpload::answerSend(SimDongle& dongle, const QByteArray& hexBytes) {
  const QList<int> f = parse(hexBytes);
  const bool memory = f.size() >= 16 && f.at(8) == kGatewayKind && f.at(11) == 0 &&
                      (f.at(12) == kMemoryRead || f.at(12) == kMemoryWrite) &&
                      (f.at(9) == 0 || f.at(9) == m_gatewayAddress);
  if (memory) return answerMemory(dongle, f);
  QByteArray reply;
  dongle.withNetwork([&](SimNetwork& net) { reply = net.answerSend(hexBytes); });
  // Faults are taken only for an answered read, so a failed one does not use them up.
  if (f.size() >= 15 && f.at(12) == kBankRead && reply.contains("[OK]")) {
    // Byte 13 holds the bank in its top two bits and the register count in the low six: 0x85 is
    // bank 2, 5 registers.
    const int bank = f.at(13) >> 6;
    const int first = f.at(14);
    const int count = f.at(13) & 0x3F;
    for (int reg = first; reg < first + count; ++reg)
      if (take(m_readFaults, f.at(9), bank, reg)) reply = changeByte(reply, kHeader + reg - first);
  }
  return reply;
}

// The gateway's memory: at its own loop address only on its identity.
QByteArray SimUpload::answerMemory(SimDongle& dongle, const QList<int>& f) {
  if (f.at(9) != 0) {
    bool reached = false;
    dongle.withNetwork([&](SimNetwork& net) {
      const SimDevice* gateway = net.device(m_gatewayAddress);
      reached = gateway && gateway->type == 0 &&
                sameIdentity(*gateway, f.at(1), f.at(3), f.at(4), f.at(5));
    });
    if (!reached) return SimDongle::error("NO ANSWER");
  }
  const int operation = f.at(12);
  const int count = f.at(13);
  // The low address byte comes first: 34 12 is address 0x1234.
  const int at = f.at(14) | (f.at(15) << 8);
  QList<int> reply{0x00, f.at(1), kGatewayKind, f.at(9), operation | 0x80, 0x91};
  if (operation == kMemoryWrite) {
    // Refused before anything is stored, so neither the memory nor the write count changes.
    if (take(m_writeFaults, -1, -1, at)) return SimDongle::error("NO ANSWER");
    QByteArray bytes;
    for (int i = 0; i < count && 16 + i < f.size(); ++i) bytes.append(char(f.at(16 + i)));
    m_eeprom.write(at, bytes);
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_memoryWrites;
  } else {
    const QByteArray bytes = m_eeprom.read(at, count);
    for (const char b : bytes) reply << static_cast<unsigned char>(b);
    // The fault is taken before the count is tested, so a read of zero bytes also uses it up.
    if (take(m_readFaults, -1, -1, at) && count > 0) reply[kHeader] ^= 0x5A;
  }
  return SimNetwork::replyText(0x50, reply);
}

// The node restarts into its new image: its sync word from bank B 2-4, its
// channel as scripted (else bank B 5).
QByteArray SimUpload::answerRestart(SimDongle& dongle, const QByteArray& text) {
  const QList<QByteArray> fields = text.split(' ');
  int channel = -1;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    channel = m_restartChannel;
  }
  QByteArray reply;
  dongle.withNetwork([&](SimNetwork& net) {
    SimDevice* restarted = nullptr;
    // The node is found by the identity in the command, before the lines below overwrite it.
    for (SimDevice& d : net.devices())
      if (d.radioAddress() == field(fields, 6) && d.kind() == field(fields, 5) &&
          sameIdentity(d, field(fields, 4), field(fields, 1), field(fields, 2), field(fields, 3)))
        restarted = &d;
    reply = net.answerRestart(fields);
    if (!restarted || !reply.contains("[OK]")) return;
    for (int k = 0; k < 3; ++k) restarted->sync[k] = restarted->banks[1][2 + k];
    // A scripted channel 0 is valid; only a negative value falls back to the bank.
    restarted->channel = channel >= 0 ? channel : restarted->banks[1][5];
  });
  return reply;
}

}  // namespace sim
