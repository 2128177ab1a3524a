/*
 * Sets up simulated devices and looks them up again. A device takes its channel, sync bytes and
 * backups from an identity, then its kind code and nominal channel words. Later it is recognised
 * by the channels it answers on or by its former identity.
 */
#include "sim/SimUncNetwork.h"

#include "design/DeviceTypes.h"
#include "dongle/ChannelOffset.h"
#include "dongle/RadioTables.h"

namespace sim {

bool SimDevice::answersOn(int radioChannel) const {
  if (radioChannel == channel && !mainChannelDeaf) return true;
  // Channel 0 counts only as a main channel, so a 0 in a backup slot never matches.
  if (radioChannel == 0) return false;
  for (int backup : backupChannels)
    if (backup == radioChannel) return true;
  return false;
}

SimDevice uncDevice(int type, int address, const SimIdentity& identity) {
  SimDevice d;
  d.type = type;
  d.address = address;
  d.channel = identity.channel;
  for (int k = 0; k < 3; ++k) d.sync[k] = identity.sync[k];
  for (int i = 0; i < identity.backups.size() && i < 4; ++i)
    d.backupChannels[i] = identity.backups.at(i);
  // A type outside the table gets no kind code, which keeps the lookup within its bounds.
  if (type >= 0 && type < kDeviceTypeCount) setKindCode(d, kTypeKindCode[type]);
  fillNominalBankA(d);
  return d;
}

void setKindCode(SimDevice& device, int code) {
  device.raw[0x20] = static_cast<unsigned char>(code);
  device.banks[2][2] = static_cast<unsigned char>(code);
}

void fillNominalBankA(SimDevice& device, int shiftedBy) {
  // Channel 0 stays nominal whatever the shift.
  for (int n = 0; n < kRadioChannels; ++n)
    TChannelOffset::WriteWord(kNominalChannelWords[n] + (n == 0 ? 0 : shiftedBy),
                              device.banks[0], TChannelOffset::WordPosition(n));
}

int bankAWord(const SimDevice& device, int channel) {
  return TChannelOffset::ReadWord(device.banks[0], TChannelOffset::WordPosition(channel));
}

SimDevice* findByFormerIdentity(QList<SimDevice>& devices, int radioAddress, int kind,
                                int channel, const int sync[3]) {
  for (SimDevice& d : devices) {
    // A negative formerChannel means no former identity, so even a search for channel -1 skips it.
    if (d.silent || d.formerChannel < 0 || d.formerChannel != channel) continue;
    if (d.radioAddress() != radioAddress || d.kind() != kind) continue;
    if (d.formerSync[0] == sync[0] && d.formerSync[1] == sync[1] && d.formerSync[2] == sync[2])
      return &d;
  }
  return nullptr;
}

}  // namespace sim
