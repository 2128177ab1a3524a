// The dongle's firmware upgrade as the simulated dongle lives it: the
// upgrade-mode entry leaves the serial port and presents the USB loader with
// the dongle's own state (its info segments are the chip's information
// memory), and the chip's restart brings the dongle back on its port with
// what the loader left: the segments as they are now in the chip (a mass
// erase clears them) and the version of the programmed firmware.
#include "sim/SimDongle.h"
#include "sim/SimLoader.h"

namespace sim {

namespace {

// Segments D, C, B and A lie in this order from the start of the chip's
// information memory.
quint32 segmentAddress(int index) {
  return SimLoaderChip::kInfoStart + quint32(3 - index) * 128;
}

// The firmware says its version as the text "[Version a.b.c.d]" somewhere in
// its image; "" when the programmed image holds none.
QByteArray firmwareVersion(const SimLoader& loader) {
  const QByteArray flash = loader.memory(SimLoaderChip::kMainFlashStart,
                                         int(0x10000 - SimLoaderChip::kMainFlashStart));
  const qsizetype tag = flash.indexOf("[Version ");
  if (tag < 0) return QByteArray();
  const qsizetype end = flash.indexOf(']', tag);
  if (end < 0 || end - tag > 32) return QByteArray();
  return flash.mid(tag + 9, end - tag - 9);
}

}  // namespace

void SimDongle::setInfoLabelled(bool labelled) { locked(m_infoLabelled, labelled); }

bool SimDongle::inUpgradeMode() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_upgradeMode;
}

QByteArray SimDongle::enterUpgradeMode(const QByteArray& reply) {
  m_upgradeMode = true;
  m_stream.stop();
  for (int i = 0; i < 4; ++i) m_loader->preload(segmentAddress(i), m_info[i]);
  m_loader->setOnReset([this] { chipRestarted(); });
  m_loader->setPresent(true);
  return reply;
}

void SimDongle::chipRestarted() {
  const std::shared_ptr<SimLoader> chip = loader();
  if (!chip) return;
  // A chip without firmware starts its loader again and stays there.
  if (chip->memory(SimLoaderChip::kResetVector, 2) == QByteArray(2, '\xFF')) return;
  const QByteArray version = firmwareVersion(*chip);
  QByteArray segments[4];
  for (int i = 0; i < 4; ++i) segments[i] = chip->memory(segmentAddress(i), 128);
  std::lock_guard<std::mutex> lock(m_mutex);
  for (int i = 0; i < 4; ++i) m_info[i] = segments[i];
  if (!version.isEmpty()) {
    m_identity.version = version;
    m_identity.menuFirmware = false;
  }
  m_upgradeMode = false;
}

}  // namespace sim
