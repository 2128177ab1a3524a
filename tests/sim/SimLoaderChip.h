#pragma once
#include <QByteArray>
#include <QSet>

namespace sim {

// The dongle's MSP430 (F5xx with USB) as its boot-strap loaders see it: 1 MiB
// of address space with registers, the loader's own flash, the information
// memory (segments D, C, B, A of 128 bytes from 0x1800; A locked until the
// unlock command), RAM from 0x1C00 and main flash from 0x4400 (segments of 512
// bytes). Flash programs only from erased bits (old AND new); RAM and
// registers take the byte.
//
// Two loaders answer core commands: the resident one in the chip's own flash,
// which knows only RX data block fast (RAM only), RX password and load PC,
// and the RAM loader that it starts (load PC at kRamLoaderEntry after the RAM
// loader was written there), which knows the whole command set and reports
// its own version. Both start locked at every connection: a wrong password
// mass-erases the flash (main flash and the information memory). Writing the
// restart value to PMMCTL0 (0x0120: 0xA5 with a BOR or POR bit) resets the
// chip: the RAM loader is gone, and the loader presents itself again only
// when the reset vector is blank (a chip without firmware starts its loader).
//
// handle() is the loaders' protocol; under it the chip's own operations are
// public, for a loader model that answers its calls itself (the scripted
// loader of the engine's tests) and keeps this chip's memory and rules.
//
// Not thread-safe: SimLoader guards it.
class SimLoaderChip {
 public:
  static constexpr quint32 kMemoryBytes = 0x100000;
  static constexpr quint32 kBslFlashStart = 0x1000;
  static constexpr quint32 kInfoStart = 0x1800;
  static constexpr quint32 kInfoAStart = 0x1980;
  static constexpr quint32 kInfoEnd = 0x1A00;
  static constexpr quint32 kRamStart = 0x1C00;
  static constexpr quint32 kMainFlashStart = 0x4400;
  static constexpr quint32 kPasswordAddress = 0xFFE0;
  static constexpr quint32 kResetVector = 0xFFFE;
  static constexpr quint32 kPmmCtl0 = 0x0120;
  static constexpr quint32 kRamLoaderEntry = 0x2504;

  // What a command did beyond its answer.
  enum class Effect {
    None,
    RamLoaderStarted,  // the device re-enumerates: the connection ends
    Reset,             // the chip restarted: the connection ends
  };
  struct Outcome {
    QByteArray answer;  // the core answer (0x3A / 0x3B ...), empty for none
    Effect effect = Effect::None;
  };

  SimLoaderChip();

  // A new connection to the loader: locked again.
  void connected();
  // Carries out one core command of the loader that runs now.
  Outcome handle(const QByteArray& core);

  QByteArray memory(quint32 address, int size) const;
  void preload(quint32 address, const QByteArray& bytes);
  bool ramLoaderRunning() const { return m_ramLoaderRunning; }
  bool unlocked() const { return m_unlocked; }
  bool resetVectorBlank() const;

  // The chip's side of the commands, without the loaders' checks (the lock,
  // the resident loader's three commands); each answers as the loader would.
  bool passwordMatches(const QByteArray& password) const;
  // The loader's verdict on a password: unlocked, or refused with a mass erase.
  void takePassword(bool right);
  // Writes bytes as the loader does: RAM and registers take them, flash only
  // clears bits; a write of the restart value to PMMCTL0 resets the chip.
  QByteArray write(quint32 address, const QByteArray& data, Effect* effect);
  QByteArray eraseSegment(quint32 address);
  void toggleInfo() { m_infoALocked = !m_infoALocked; }
  // The chip jumps to `address`: the RAM loader when it was written there,
  // else whatever is there, which leaves the loader.
  Effect loadPc(quint32 address);
  void massErase();

  // The RAM loader's four version bytes (00 06 05 34 unless set).
  QByteArray ramLoaderVersion = QByteArray::fromHex("00060534");
  // Faults: bytes that flash programs wrong without the loader noticing, and
  // the next acknowledged writes refused with a message status.
  QSet<quint32> corruptAddresses;
  int refusedWrites = 0;
  quint8 refusedWriteMessage = 0x01;

  // A mass erase clears main flash and the information memory; with this
  // set it keeps the information memory, for tests that watch that an
  // upgrade never writes there.
  bool massEraseKeepsInfo = false;

  int massErases = 0;
  int resets = 0;
  int ramLoaderStarts = 0;

 private:
  Outcome fullLoader(quint8 command, quint32 address, const QByteArray& core);
  QByteArray crc(quint32 address, const QByteArray& core) const;
  QByteArray readBack(quint32 address, const QByteArray& core) const;
  void reset();

  QByteArray m_memory;
  bool m_unlocked = false;
  bool m_infoALocked = true;
  bool m_ramLoaderWritten = false;
  bool m_ramLoaderRunning = false;
};

}  // namespace sim
