/*
 * Turns dialog choices and stored configuration values into communication settings, opening
 * states, refusals and loop decisions. Each function answers from its arguments alone and keeps
 * nothing between calls, so a caller must pass the current state every time.
 */
#include "commissioning/DeviceOperationRules.h"

#include <QtGlobal>

#include "app/frmHelperU.h"
#include "design/DeviceTypes.h"

namespace {

constexpr int kActivationStep = 20;
// Same word as the default of CommSettings::sync and PreCommOpening::sync in the header; change
// them together.
const int kFactorySync[3] = {0x11, 0x22, 0x33};

}  // namespace

CommSettings ChosenCommSettings(bool defaultSettings, int channelIndex, const int syncIndex[3]) {
  CommSettings s;
  if (defaultSettings) return s;
  s.channel = channelIndex + 1;
  // Item 16 gives 17, which is 0x11.
  for (int k = 0; k < 3; ++k) s.sync[k] = syncIndex[k] + 1;
  return s;
}

OptionsState GatewayOptionsFor(bool customSettings) {
  OptionsState o;
  if (customSettings) {
    o.secondItem = QStringLiteral("ALL NODES");
    o.forceSecond = true;
    o.enabled = false;
  } else {
    o.secondItem = QStringLiteral("ALL DEVICES");
  }
  return o;
}

bool ConfigureModuleOffered(int deviceType) { return IsIoModuleType(deviceType); }

ManualRefusal ManualActionRefusal(int action, int device, bool syncAssigned, bool defaultSettings,
                                  bool allDevices, bool dongleConnected) {
  switch (action) {
    // Without a sync word, device 0 is refused only for custom settings combined with all devices;
    // other devices are refused whatever the settings.
    case kActionUpload:
      // The gateway on the factory identity is where the sync word is made;
      // everything else needs it already.
      if (!syncAssigned && (device != 0 || (!defaultSettings && allDevices)))
        return ManualRefusal::SyncWordNotAssigned;
      return ManualRefusal::None;
    case kActionCommissioningCommand:
    case kActionCommissioningSensing:
      // Tested before the dongle, so when both are lacking the sync word is the reason reported.
      if (!syncAssigned) return ManualRefusal::SyncWordNotAssigned;
      if (!dongleConnected) return ManualRefusal::NoDongle;
      return ManualRefusal::None;
    default:
      return ManualRefusal::None;
  }
}

QString SyncWordNotAssignedText() {
  return Translate(QStringLiteral("The sync word is not assigned yet.")) + QStringLiteral("\n\n") +
         Translate(QStringLiteral("To assign it, upload configuration to the gateway."));
}

CommSettings ConfigurationCommSettings(bool syncAssigned, int channel, const int gridSync[3]) {
  CommSettings s;
  s.channel = channel;
  for (int k = 0; k < 3; ++k) s.sync[k] = syncAssigned ? gridSync[k] : kFactorySync[k];
  return s;
}

// With the available top at 0, a top of 100 becomes 80 and a top of 10 becomes 0, not -10.
int ActivatedTop(int top, int availableTop) { return qMax(top - kActivationStep, availableTop); }

PreCommOpening PreCommOpeningFor(int channel, int s1, int s2, int s3) {
  PreCommOpening o;
  o.channel = channel;
  if (channel == -1) {
    o.custom = true;
    o.channel = 1;
  }
  // One non-zero byte is enough to take all three, so 0, 5, 0 is kept as it stands.
  if (s1 != 0 || s2 != 0 || s3 != 0) {
    o.sync[0] = s1;
    o.sync[1] = s2;
    o.sync[2] = s3;
  }
  return o;
}

int VdsRunTag(int dialogTag) { return dialogTag == 2 ? kVdsRunIdleDevice : kVdsRun; }

bool VdsRunLasts(bool busy, int vdsTag, bool stopEnabled) {
  // The comparison covers both run tags, 3 and 4; the outcome tags must stay below kVdsRun or a
  // finished run would never end.
  return busy || vdsTag >= kVdsRun || stopEnabled;
}

QString VdsOutcomeLine(int vdsTag) {
  return vdsTag == kVdsAllCommissioned ? QStringLiteral("All devices commissioned.")
                                       : QStringLiteral("Operation failed.");
}
