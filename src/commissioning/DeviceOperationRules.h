#pragma once
#include <QString>

// The rules of the map's device operations, the gateway pre-commissioning
// dialog and the VdS tool loop: which communication settings a choice
// stands for, which operations are offered, and when an operation is refused
// before it starts. Pure functions; the dialogs and the main window read
// their widgets and call these.

// The radio identity an operation reaches a device on.
struct CommSettings {
  int channel = 0;
  int sync[3] = {0x11, 0x22, 0x33};
};
// "CH. 0 - DEFAULT SYNC" (factory identity: channel 0, 11 22 33), or the list
// entries chosen ("CUSTOM:"): channel and sync byte = item index + 1, so a
// list without a selection gives 0.
CommSettings ChosenCommSettings(bool defaultSettings, int channelIndex, const int syncIndex[3]);

// The gateway's options group ("ONLY GATEWAY" / second item) as the
// communication settings choice leaves it: custom settings reach every node
// of the network, so the second item reads "ALL NODES", is chosen and
// cannot be changed; the factory identity reaches devices one at a time or
// "ALL DEVICES" of the design, the user's choice.
struct OptionsState {
  QString secondItem;  // untranslated
  bool forceSecond = false;
  bool enabled = true;
};
OptionsState GatewayOptionsFor(bool customSettings);

// "CONFIGURE MODULE" is offered for I/O modules only.
bool ConfigureModuleOffered(int deviceType);

// Action codes of the device dialog.
enum ManualAction {
  kActionCancel = 0,
  kActionOk = 1,
  kActionUpload = 2,
  kActionRssi = 3,
  kActionCommissioningCommand = 4,
  kActionRestart = 5,
  kActionCommissioningSensing = 6,
  kActionConfigureModule = 10
};

// Why an operation is refused before it starts.
enum class ManualRefusal { None, SyncWordNotAssigned, NoDongle };
// `syncAssigned` is the configuration's state before the dialog; `device`
// the design index (0 = the gateway).
ManualRefusal ManualActionRefusal(int action, int device, bool syncAssigned, bool defaultSettings,
                                  bool allDevices, bool dongleConnected);
// The warning box of a refusal for lack of a sync word (translated pieces).
QString SyncWordNotAssignedText();

// The configuration's sync bytes the dialog opens with: the grid's when the
// sync word is assigned, else the factory word.
CommSettings ConfigurationCommSettings(bool syncAssigned, int channel, const int gridSync[3]);

// The window top after the device dialog's upward step on activation: 20
// pixels up, never above the top of the available screen area.
int ActivatedTop(int top, int availableTop);

// The gateway pre-commissioning dialog's opening state: channel -1 asks for
// "CUSTOM:" with channel 1; three zero sync bytes show the factory word.
struct PreCommOpening {
  bool custom = false;
  int channel = 0;
  int sync[3] = {0x11, 0x22, 0x33};
};
PreCommOpening PreCommOpeningFor(int channel, int s1, int s2, int s3);

// The VdS tool loop: the btnVDS Tag a run starts with for the dialog's Tag
// (2: gateway un-commissioned and device #2 commissioned), whether the run
// still lasts, and the log line of its end (untranslated).
constexpr int kVdsNone = 0;
constexpr int kVdsAllCommissioned = 1;
constexpr int kVdsEndedOtherwise = 2;
constexpr int kVdsRun = 3;
constexpr int kVdsRunIdleDevice = 4;
int VdsRunTag(int dialogTag);
bool VdsRunLasts(bool busy, int vdsTag, bool stopEnabled);
QString VdsOutcomeLine(int vdsTag);
