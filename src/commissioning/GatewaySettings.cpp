// What the writing step sets in the gateway besides the configuration: the
// loop/power mode and the commissioning delay (the gateway's information
// byte, the INI and the markers of the gateway's location text), the reset of
// the project copy the gateway keeps, and optionally a new copy.
#include "app/Settings.h"
#include "app/UiServices.h"
#include "app/frmHelperU.h"
#include "commissioning/CommissioningGlobals.h"
#include "commissioning/UploadHost.h"
#include "commissioning/UploadSteps.h"
#include "design/DesignGlobals.h"
#include "dongle/DongleGlobals.h"
#include "dongle/Qmx2COM.h"
#include "dongle/frmHelperFrames.h"
#include "dongle/frmHelperQueries.h"
#include "project/frmHelperGatewayCopy.h"

namespace {

constexpr int kStoredCopySizeAddress = 0xFFFE;
constexpr int kVdsRunning = 3;

QString tr(const char* text) { return Translate(QString::fromLatin1(text)); }

// The loop/power mode of this upload: the INI's (kept aside before the first
// upload wrote a resolved mode into the setting), a marker of the gateway's
// location, else the gateway's own (bit 0 of its information byte).
int resolveLoopPowerMode(int gatewayInfo) {
  if (gStartupLoap < 0) gStartupLoap = cfgLOAP;
  int mode = LoopPowerMarker(gDevLocation[0]);
  if (mode == kNoMarker) mode = gStartupLoap;
  if (mode != 0 && mode != 1) mode = gatewayInfo & 0x01;
  return mode;
}

int commissioningDelay(UploadHost& host, int computed) {
  int delay = DelayByFdpn(cfgFDPN, computed);
  if (delay == kAskDelay) delay = host.askCommissioningDelay(computed);
  const int marker = DelayMarker(gDevLocation[0], computed);
  return marker == kNoMarker ? delay : marker;
}

// The reset of the stored copy's size, queued for the writing step to send.
void queueStoredCopyReset(const UploadContext& c) {
  if (!gDongle) return;
  // The queue holds the reads before; the writing step takes only this.
  gDongle->ClearCommands();
  const int zeros[2] = {0, 0};
  gDongle->AddCommand(BuildMemoryWriteRequest(kStoredCopySizeAddress, 2,
                                                          c.deviceAddress, c.reachChannel,
                                                          c.reachChannel, c.reachSyncText, zeros),
                      true);
  gDongle->AddCommand('*' + QByteArray::number(cfgDELBWRE), false);
}

bool backupWanted(UploadHost& host) {
  const bool vdsRun = host.vdsButtonShown() && host.vdsTag() >= kVdsRunning;
  switch (ChooseBackup(cfgVDSVER, vdsRun, cfgABKGTW, cfgUSRLVL)) {
    case BackupChoice::None:
      return false;
    case BackupChoice::Always:
      return true;
    case BackupChoice::Ask:
      break;
  }
  return AskYesNo(tr("Do you want to save a backup project into gateway?") +
                             QStringLiteral("\n\n") +
                             tr("Please note that this operation will take several minutes.")) ==
         mrYes;
}

}  // namespace

bool PrepareGatewaySettings(UploadContext& c, UploadHost& host) {
  host.logLine(tr("Get device information"));
  ProgressView* view = c.mode == kUploadPreCommissioning ? nullptr : host.progressView();
  int info = 0;
  if (!ReadDeviceInfo(QStringLiteral("Get device information"), view, c.deviceAddress,
                                 info, c.errorText))
    return false;
  c.gatewayInfo = info;
  host.logLine(tr("Information retrieved.") + QStringLiteral(" [") + QString::number(info) +
               u']');
  host.logLine(QString());
  cfgLOAP = resolveLoopPowerMode(info);
  c.commissioningDelay =
      commissioningDelay(host, ComputedDelay(gDeviceCount, cfgVDSVER, cfgLOAP));
  queueStoredCopyReset(c);
  if (!backupWanted(host)) return true;
  host.logLine(tr("Save backup project into gateway..."));
  QByteArray copy;
  if (!BuildGatewayCopy(copy, c.areaId, c.configurationId, true) &&
      !BuildGatewayCopy(copy, c.areaId, c.configurationId, false)) {
    c.errorText = tr("Error compressing project file into gateway EEPROM!");
    return false;
  }
  c.projectCopy = copy;
  c.projectCopySize = static_cast<int>(copy.size());
  return true;
}
