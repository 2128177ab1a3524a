#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The rules of the pre-commissioning and commissioning runs that need no
// window: the inputs read from the selected configuration row, the device
// list the runs log, the two monitors' silence limits, slot marking and
// progress, the warning about a device the gateway keeps failing to
// configure, and the result texts of the module configuration and the RSSI
// test. They read the design arrays (design/DesignGlobals.h) and the
// commissioning marks (editor/map/MapGlobals.h).

// The radio identity a run talks to: a channel and a sync word.
struct RadioIdentity {
  int channel = 0;
  int sync[3] = {0x11, 0x22, 0x33};
};

// The identity of devices without a configuration: channel 0, 11 22 33.
RadioIdentity DefaultNodeSettings();

// The selected configuration as its grid row shows it (channel, the three
// sync bytes, the configuration id).
struct CommissioningInputs {
  RadioIdentity network;
  int cfgId = -1;
};
// False when a cell is not a whole number, or the id is missing: such a row
// cannot be pre-commissioned.
bool ReadCommissioningInputs(const QString& channel, const QString& sync1, const QString& sync2,
                             const QString& sync3, const QString& cfgId,
                             CommissioningInputs& inputs);

// "Devices list:", the column heads, one line per design device, then an
// empty line (translated).
QStringList DeviceListLines();

// The monitors tick every 100 ms of program time; a phase ends after more
// than its limit without a recognised line.
constexpr int kSensingTickMs = 100;
constexpr int kPreCommSilenceMs = 30000;
constexpr int kCommSilenceMs = 120000;
bool SilenceExceeded(int ticks, int limitMs);

// Progress of pre-commissioning after "slot n configured".
int PreCommProgress(int slotCode);
// Progress of commissioning: the share of design devices seen commissioned.
int CommissionedProgress();

// The design devices of slots 1..n, in slot order; slots no design device
// holds are left out (they are never used as an index).
QList<int> DevicesOfSlots(int n);

// The gateway's problem reports about one device: the count goes up to
// kProblemBoxCount; the report that reaches it asks for the box, after which
// the count is set past it (kProblemBoxShown) so the box comes once a run.
constexpr int kProblemBoxCount = 20;
constexpr int kProblemBoxShown = 21;
bool CountProblemReport(int& count);
// The text of that box for a design device (translated).
QString DeviceProblemText(int deviceIndex);

// Kind codes of an input/output module (bank C byte 2) and the dialog's
// factory-default choice.
constexpr int kModuleNotConfigured = 223;
constexpr int kModuleUnsupervised = 227;
constexpr int kModuleSupervised = 228;
constexpr int kModuleFactoryDefault = -228;
bool IsModuleKindCode(int code);
// "Module is now programmed as ..." for the code written (translated).
QString ModuleProgrammedText(int code);

// "RSSI = <dBm> [ <quality> ]" of a received level (translated).
QString RssiResultText(int rawLevel);
