#include "sim/SimLoaderChip.h"

#include "firmware/BslProtocol.h"
#include "firmware/Crc16.h"

namespace sim {

namespace {

constexpr quint32 kMainSegmentBytes = 512;
constexpr quint32 kInfoSegmentBytes = 128;
constexpr quint8 kPmmPassword = 0xA5;
constexpr quint8 kPmmRestartBits = 0x0C;  // PMMSWBOR | PMMSWPOR
// A byte that a corrupted write leaves different from what was sent.
constexpr char kCorruption = 0x5A;

QByteArray message(quint8 status) {
  return QByteArray(1, char(Bsl::kMessageAnswer)) + char(status);
}

QByteArray data(const QByteArray& bytes) { return char(Bsl::kDataAnswer) + bytes; }

quint16 word16(const QByteArray& bytes, int at) {
  return quint16(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8);
}

bool isRegisterOrRam(quint32 address) {
  return address < SimLoaderChip::kBslFlashStart ||
         (address >= SimLoaderChip::kRamStart && address < SimLoaderChip::kMainFlashStart);
}

}  // namespace

SimLoaderChip::SimLoaderChip() : m_memory(kMemoryBytes, '\xFF') {
  m_memory.replace(0, kBslFlashStart, QByteArray(kBslFlashStart, '\0'));
  m_memory.replace(kRamStart, kMainFlashStart - kRamStart,
                   QByteArray(kMainFlashStart - kRamStart, '\0'));
}

void SimLoaderChip::connected() { m_unlocked = false; }

bool SimLoaderChip::resetVectorBlank() const { return memory(kResetVector, 2) == "\xFF\xFF"; }

QByteArray SimLoaderChip::memory(quint32 address, int size) const {
  return m_memory.mid(address, size);
}

void SimLoaderChip::preload(quint32 address, const QByteArray& bytes) {
  if (address + quint64(bytes.size()) <= kMemoryBytes) m_memory.replace(address, bytes.size(), bytes);
}

SimLoaderChip::Outcome SimLoaderChip::handle(const QByteArray& core) {
  Outcome outcome;
  const quint8 command = quint8(core[0]);
  const bool addressed = core.size() >= 4;
  const quint32 address = addressed ? quint8(core[1]) | quint32(quint8(core[2])) << 8 |
                                          quint32(quint8(core[3])) << 16
                                    : 0;
  if (command == Bsl::kRxPassword) {
    const bool right = core.size() == 1 + Bsl::kPasswordBytes && passwordMatches(core.mid(1));
    takePassword(right);
    outcome.answer = message(right ? Bsl::kDone : Bsl::kPasswordError);
    return outcome;
  }
  // The resident loader writes RAM only and knows three commands.
  const bool resident = !m_ramLoaderRunning;
  if (resident && command != Bsl::kRxDataBlockFast && command != Bsl::kLoadPc) {
    outcome.answer = message(Bsl::kUnknownCommand);
    return outcome;
  }
  if (command == Bsl::kRxDataBlockFast) {
    // No answer, whatever happens.
    if (m_unlocked && addressed && (!resident || isRegisterOrRam(address)))
      write(address, core.mid(4), &outcome.effect);
    return outcome;
  }
  if (command == Bsl::kLoadPc) {
    if (!m_unlocked || !addressed)
      outcome.answer = message(m_unlocked ? Bsl::kUnknownCommand : Bsl::kLocked);
    else
      outcome.effect = loadPc(address);
    return outcome;
  }
  return fullLoader(command, address, core);
}

bool SimLoaderChip::passwordMatches(const QByteArray& password) const {
  return password == memory(kPasswordAddress, Bsl::kPasswordBytes);
}

void SimLoaderChip::takePassword(bool right) {
  m_unlocked = right;
  if (!right) massErase();
}

SimLoaderChip::Effect SimLoaderChip::loadPc(quint32 address) {
  if (address == kRamLoaderEntry && m_ramLoaderWritten) {
    m_ramLoaderRunning = true;
    ++ramLoaderStarts;
    return Effect::RamLoaderStarted;
  }
  // The chip runs whatever is there: it leaves the loader.
  reset();
  return Effect::Reset;
}

SimLoaderChip::Outcome SimLoaderChip::fullLoader(quint8 command, quint32 address,
                                                 const QByteArray& core) {
  Outcome outcome;
  const bool addressed = core.size() >= 4;
  if (command == Bsl::kTxVersion) {
    outcome.answer = data(ramLoaderVersion);
  } else if (command == Bsl::kMassErase) {
    massErase();
    outcome.answer = message(Bsl::kDone);
  } else if (!m_unlocked) {
    outcome.answer = message(Bsl::kLocked);
  } else if (command == Bsl::kRxDataBlock && core.size() > 4 && refusedWrites > 0) {
    --refusedWrites;
    outcome.answer = message(refusedWriteMessage);
  } else if (command == Bsl::kRxDataBlock && core.size() > 4) {
    outcome.answer = write(address, core.mid(4), &outcome.effect);
  } else if (command == Bsl::kEraseSegment && core.size() == 4) {
    outcome.answer = eraseSegment(address);
  } else if (command == Bsl::kToggleInfo && core.size() == 1) {
    toggleInfo();
    outcome.answer = message(Bsl::kDone);
  } else if (command == Bsl::kCrcCheck && addressed && core.size() == 6) {
    outcome.answer = crc(address, core);
  } else if (command == Bsl::kTxDataBlock && addressed && core.size() == 6) {
    outcome.answer = readBack(address, core);
  } else {
    outcome.answer = message(Bsl::kUnknownCommand);
  }
  return outcome;
}

QByteArray SimLoaderChip::write(quint32 address, const QByteArray& bytes, Effect* effect) {
  if (address + quint64(bytes.size()) > kMemoryBytes) return message(Bsl::kFlashFailBit);
  bool checked = true;
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const quint32 at = address + quint32(i);
    const char byte = bytes[i];
    if (isRegisterOrRam(at)) {
      m_memory[at] = byte;
      if (at == kRamLoaderEntry) m_ramLoaderWritten = true;
      continue;
    }
    // The loader's own flash and a locked segment A are not written.
    const bool locked = at < kInfoStart || (m_infoALocked && at >= kInfoAStart && at < kInfoEnd) ||
                        (at >= kInfoEnd && at < kRamStart);
    if (!locked) m_memory[at] = char(m_memory[at] & byte);
    checked = checked && m_memory[at] == byte;
    // The fault: the cell keeps a wrong value that the loader's check misses.
    if (corruptAddresses.contains(at)) m_memory[at] = char(m_memory[at] ^ kCorruption);
  }
  const bool restart = quint8(m_memory[kPmmCtl0 + 1]) == kPmmPassword &&
                       (quint8(m_memory[kPmmCtl0]) & kPmmRestartBits) != 0 &&
                       address <= kPmmCtl0 + 1 && address + bytes.size() > kPmmCtl0;
  if (restart) {
    reset();
    *effect = Effect::Reset;
  }
  return message(checked ? Bsl::kDone : Bsl::kWriteCheckFailed);
}

QByteArray SimLoaderChip::eraseSegment(quint32 address) {
  quint32 size = 0;
  if (address >= kMainFlashStart && address < kMemoryBytes) size = kMainSegmentBytes;
  if (address >= kInfoStart && address < kInfoEnd && !(m_infoALocked && address >= kInfoAStart))
    size = kInfoSegmentBytes;
  if (size == 0) return message(Bsl::kFlashFailBit);
  const quint32 start = address - address % size;
  m_memory.replace(start, size, QByteArray(size, '\xFF'));
  return message(Bsl::kDone);
}

QByteArray SimLoaderChip::crc(quint32 address, const QByteArray& core) const {
  const quint16 length = word16(core, 4);
  if (address + quint64(length) > kMemoryBytes) return message(Bsl::kFlashFailBit);
  const quint16 value = Crc16(m_memory.constData() + address, qsizetype(length), kCrc16Start);
  return data(QByteArray(1, char(value & 0xFF)) + char(value >> 8));
}

QByteArray SimLoaderChip::readBack(quint32 address, const QByteArray& core) const {
  const quint16 length = word16(core, 4);
  if (length > Bsl::kMaxTxDataBytes) return message(Bsl::kPacketTooLong);
  if (address + quint64(length) > kMemoryBytes) return message(Bsl::kFlashFailBit);
  return data(memory(address, length));
}

void SimLoaderChip::massErase() {
  ++massErases;
  m_memory.replace(kMainFlashStart, kMemoryBytes - kMainFlashStart,
                   QByteArray(kMemoryBytes - kMainFlashStart, '\xFF'));
  if (!massEraseKeepsInfo)
    m_memory.replace(kInfoStart, kInfoEnd - kInfoStart, QByteArray(kInfoEnd - kInfoStart, '\xFF'));
}

void SimLoaderChip::reset() {
  ++resets;
  m_unlocked = false;
  m_infoALocked = true;
  m_ramLoaderWritten = false;
  m_ramLoaderRunning = false;
  m_memory[kPmmCtl0] = 0;
  m_memory[kPmmCtl0 + 1] = 0;
}

}  // namespace sim
