/*
 * Turns plain values such as channels, device types, versions and location text into the decisions
 * of a configuration upload, without sending anything or keeping state between calls. Where
 * several conditions could apply, the order of the tests is the priority. Location markers go
 * through one shared search that returns a table index, which is then mapped to a mode or delay.
 * The computed delay is worked out separately and passed in wherever a marker or setting may
 * select it.
 */
#include "commissioning/UploadRules.h"

#include "app/frmHelperU.h"
#include "design/DeviceTypes.h"
#include "platform/TextFile.h"
#include "app/frmHelperFormat.h"

#include <initializer_list>

namespace {

// The first of the markers found in the text; its index, or -1.
template <int N>
int firstMarker(const QString& text, const char* const (&markers)[N]) {
  // Priority follows the table, not the position in the text. The comparison is case-sensitive.
  for (int i = 0; i < N; ++i)
    if (text.contains(QLatin1String(markers[i]))) return i;
  return -1;
}

bool anyOfTypes(const int types[], int count, std::initializer_list<int> wanted) {
  for (int i = 0; i < count; ++i)
    for (const int type : wanted)
      if (types[i] == type) return true;
  return false;
}

}  // namespace

QByteArray ReachSyncText(int channel, int s1, int s2, int s3) {
  return channel == 0 ? QByteArrayLiteral("$11:$22:$33") : SyncWordText(s1, s2, s3);
}

bool SyncWordAssigned(const int sync[3]) { return sync[0] != 0 && sync[1] != 0 && sync[2] != 0; }

SyncWordStep ChooseSyncWordStep(int reachChannel, const int cfgSync[3], bool checkGateway) {
  // The channel is tested first, so a configuration without a sync word still gives None on a
  // network channel. On channel 0 a missing word gives Assign even when checkGateway is off.
  if (reachChannel != 0) return SyncWordStep::None;
  if (!SyncWordAssigned(cfgSync)) return SyncWordStep::Assign;
  return checkGateway ? SyncWordStep::Check : SyncWordStep::None;
}

int MinimumGatewayVersion(const int types[], int count, int iniMinimum) {
  int minimum = iniMinimum > 0 ? iniMinimum : 0;
  // Each test can only raise the minimum. With an INI value of 20, an indicator gives 22 and an
  // added sounder 33; an INI value of 40 stays 40.
  if (anyOfTypes(types, count, {kTypeIndicator}) && minimum < 22) minimum = 22;
  if (anyOfTypes(types, count, {kTypeIoUnsupervised, kTypeIoSupervised, kTypeSounder}) &&
      minimum < 33)
    minimum = 33;
  if (anyOfTypes(types, count, {kTypeSounderStrobe}) && minimum < 34) minimum = 34;
  return minimum;
}

bool GatewayFirmwareAccepted(int brandCode, int version) {
  if (version >= 32) return true;
  // Versions 19 to 31 are refused for these two brands as well.
  return (brandCode == 4 || brandCode == 47) && (version == 17 || version == 18);
}

QByteArray SerialNumberText(const int serial[4]) {
  QByteArray text;
  for (int i = 0; i < 4; ++i) {
    if (i > 0) text += '.';
    text += Pad3(serial[i]);
  }
  return text;
}

int LoopPowerMarker(const QString& location) {
  static const char* const kMarkers[] = {"[*-LP]", "[*LP0]", "[*LP1]"};
  // Runs parallel to kMarkers: entry i is the mode for marker i, so both tables must be changed
  // together.
  static const int kModes[] = {2, 0, 1};
  const int found = firstMarker(location, kMarkers);
  return found < 0 ? kNoMarker : kModes[found];
}

int DelayMarker(const QString& location, int computedDelay) {
  // The closing bracket belongs to the marker, so "[*DL]" does not match inside "[*DL1]".
  static const char* const kMarkers[] = {"[*DL]", "[*DL1]", "[*DL2]", "[*DL3]", "[*-DL]"};
  const int delays[] = {computedDelay, 1, 2, 3, 0};
  const int found = firstMarker(location, kMarkers);
  return found < 0 ? kNoMarker : delays[found];
}

int ComputedDelay(int deviceCount, bool vdsVersion, int loopPowerMode) {
  // n x f x m / 120 in whole numbers: f is 49/10 or 35/10.
  const int numerator = deviceCount * (vdsVersion ? 35 : 49) * (loopPowerMode == 0 ? 2 : 1);
  constexpr int kDenominator = 1200;
  // Adding the denominator less one rounds up: 20 devices at 49 with factor 2 give 1960, and (1960
  // + 1199) / 1200 is 2.
  const int delay = numerator > 0 ? (numerator + kDenominator - 1) / kDenominator : 0;
  // An empty design gives 0 and is raised to 1; large designs are held at 3.
  return qBound(1, delay, 3);
}

int DelayByFdpn(int fdpn, int computedDelay) {
  if (fdpn >= 1 && fdpn <= 3) return fdpn;
  if (fdpn == 4) return computedDelay;
  if (fdpn == 5) return kAskDelay;
  // Covers 0, negative values and anything above 5.
  return -1;
}

BackupChoice ChooseBackup(bool vdsVersion, bool vdsRun, bool backupWithoutAsking, int userLevel) {
  // Tested first, so a VdS run gets no backup even when backups without asking are switched on.
  if (vdsVersion && vdsRun) return BackupChoice::None;
  if (backupWithoutAsking && userLevel == 0) return BackupChoice::Always;
  return BackupChoice::Ask;
}

RunSummary AllDevicesSummary(bool interrupted, bool allUploaded) {
  // An interruption outranks the result: it is reported as an error even if allUploaded is true.
  if (interrupted)
    return {true, QStringLiteral(
                      "Operation interrupted by user! Please see log on the left for details.")};
  if (allUploaded)
    return {false, QStringLiteral("Operation successful! Please see log on the left for details.")};
  return {true, QStringLiteral("Operation failed! Please see log on the left for details.")};
}

QString StopSensingQuestion() {
  return Translate(QStringLiteral("The gateway is commissioning the mesh.")) + kCrLf + kCrLf +
         Translate(QStringLiteral("Choosing YES you will only stop the sensing of the process but")) +
         kCrLf + Translate(QStringLiteral("the gateway will continue the commissioning.")) + kCrLf +
         kCrLf + Translate(QStringLiteral("To stop the commissioning process power off the gateway.")) +
         kCrLf + kCrLf + Translate(QStringLiteral("Do you want to stop the sensing?"));
}
