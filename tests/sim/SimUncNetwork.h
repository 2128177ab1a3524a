#pragma once
#include <QList>

#include "sim/SimNetwork.h"

// Devices as the un-commissioning tool meets them: each on its own identity
// (sync word, main channel, backup channels), reporting the kind code of its
// type, with the nominal channel words in bank A.
namespace sim {

struct SimIdentity {
  int sync[3] = {0x11, 0x22, 0x33};
  int channel = 0;
  QList<int> backups;  // up to four
};

// A device of `type` at `address` on `identity`.
SimDevice uncDevice(int type, int address, const SimIdentity& identity = SimIdentity());
// The kind code in both places a device keeps it (register 20h and bank C byte 2).
void setKindCode(SimDevice& device, int code);
// Bank A with the nominal channel words, channels 1 to 17 moved by
// `shiftedBy` words (as a device whose channels were shifted).
void fillNominalBankA(SimDevice& device, int shiftedBy = 0);
// The frequency word of a channel in bank A.
int bankAWord(const SimDevice& device, int channel);

// The device that was un-commissioned from this identity and not restarted yet.
SimDevice* findByFormerIdentity(QList<SimDevice>& devices, int radioAddress, int kind,
                                int channel, const int sync[3]);

}  // namespace sim
