#pragma once
#include <QByteArray>
#include <QString>

#include "dongle/RadioTables.h"  // SyncWordText

// The rules the configuration upload decides by: sync-word texts, the gateway
// firmware it accepts, the loop/power mode and commissioning delay markers of
// the gateway's location text, the delay worked out from the design's size,
// the backup choice, and the summary of an all-devices run. Pure functions.

// The sync word a device answers to on a channel: the factory word 11 22 33
// on channel 0, else the given one.
QByteArray ReachSyncText(int channel, int s1, int s2, int s3);
// True when none of the three bytes is 0.
bool SyncWordAssigned(const int sync[3]);

// What the upload does with the gateway's serial number.
enum class SyncWordStep {
  None,    // nothing: the gateway is reached on a network channel, or the check is off
  Assign,  // the configuration has no sync word: derive it from the serial number
  Check    // compare the configuration's sync word with the one the serial number gives
};
SyncWordStep ChooseSyncWordStep(int reachChannel, const int cfgSync[3], bool checkGateway);

// The lowest gateway firmware the device types of a design need, starting
// from the INI minimum (ignored when not above 0).
int MinimumGatewayVersion(const int types[], int count, int iniMinimum);
// The firmware rule of the gateway's brand: brand codes 4 and 47 run 17, 18
// and 32 or higher; every other brand 32 or higher.
bool GatewayFirmwareAccepted(int brandCode, int version);
// The four serial bytes as "012.003.200.007".
QByteArray SerialNumberText(const int serial[4]);

// Markers found in the gateway's location text; kNoMarker when none is there.
constexpr int kNoMarker = -1;
// "[*-LP]" 2, "[*LP0]" 0, "[*LP1]" 1: the first found in that order wins.
int LoopPowerMarker(const QString& location);
// "[*DL]" the computed delay, "[*DL1]".."[*DL3]" 1..3 minutes, "[*-DL]" 0:
// the first found in that order wins.
int DelayMarker(const QString& location, int computedDelay);

// The commissioning delay (1..3 minutes) a design of `deviceCount` devices
// (gateway included) needs: ceil(n x f x m / 120) with f 4.9 (3.5 for the
// VdS version) and m 2 in loop mode 0, else 1.
int ComputedDelay(int deviceCount, bool vdsVersion, int loopPowerMode);
// The commissioning delay the INI FDPN gives: -1 none, 1..3 minutes, the
// computed delay for 4, kAskDelay for 5 (the user types it).
constexpr int kAskDelay = -2;
int DelayByFdpn(int fdpn, int computedDelay);

// Whether the upload stores a backup of the project in the gateway.
enum class BackupChoice { None, Always, Ask };
// vdsRun: the VdS tool loop runs the pre-commissioning (its button visible,
// its Tag 3 or more).
BackupChoice ChooseBackup(bool vdsVersion, bool vdsRun, bool backupWithoutAsking, int userLevel);

// The closing box of an all-devices run.
struct RunSummary {
  bool error = false;
  QString text;  // source text; the box translates it
};
RunSummary AllDevicesSummary(bool interrupted, bool allUploaded);

// The question of the Stop button while the gateway commissions the mesh.
QString StopSensingQuestion();
