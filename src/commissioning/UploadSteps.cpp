// One device's upload up to the writing step: the context from the request,
// the selected configuration and the design, the log header, the configured
// mark, and for the gateway its checks and settings.
#include "commissioning/UploadSteps.h"

#include "app/frmHelperU.h"
#include "app/Settings.h"
#include "commissioning/UploadHost.h"
#include "design/DesignGlobals.h"
#include "dongle/DongleGlobals.h"
#include "dongle/Qmx2COM.h"
#include "dongle/RadioTables.h"
#include "project/ProjectValues.h"
#include "app/frmHelperFormat.h"
#include "design/frmHelperDevices.h"
#include "design/frmHelperSavedMesh.h"

namespace {

constexpr int kVdsManualStart = 4;
const QString kRule = QStringLiteral("------------------------------------");

void logHeader(const UploadContext& c, UploadHost& host) {
  host.logLine(QString());
  host.logLine(kRule);
  if (c.deviceIndex == 0)
    host.logLine(Translate(QStringLiteral("Upload configuration to gateway...")));
  else
    host.logLine(Translate(QStringLiteral("Upload configuration to device")) +
                 QStringLiteral(" #") + AddressLabel(c.deviceIndex + 1));
  host.logLine(kRule);
}

// Fills the context's own row through the reference. The gateway and the other devices load
// different fields; those not loaded keep the values of the fresh context. The ids must already be
// set.
void loadSavedMesh(UploadContext& c) {
  SavedMeshRow& m = c.savedMesh;
  if (c.deviceIndex == 0) {
    LoadGatewaySaved(c.deviceId, c.configurationId, m.nrChild, m.nodesOnNet,
                                m.slotChildren, m.degrees);
  } else {
    LoadNodeSaved(c.deviceId, c.configurationId, m.slot, m.nrParent, m.parentSlots,
                             m.parentDegrees, m.nrChild, m.childSlots, m.descendants,
                             m.childDegree);
  }
}

// Indexes the global device arrays without a check, so the caller must have tested deviceIndex.
void fillContext(const UploadRequest& r, const SelectedConfiguration& cfg, UploadContext& c) {
  const int i = r.deviceIndex;
  c.deviceIndex = i;
  c.deviceId = gDevId[i];
  c.deviceType = gDevType[i];
  c.deviceAddress = gDevAddress[i];
  c.devicePower = gDevPower[i];
  c.restartAfter = r.restartAfter;
  c.mode = r.mode;
  c.fillByte = r.fillByte;
  // The request says where the device is reached now; the configuration says which channel it is
  // to work on. The two are kept apart because the upload may use both.
  c.reachChannel = r.channel;
  c.cfgChannel = cfg.channel;
  c.cfgBackupChannels = cfg.backupChannels;
  c.superframeType = cfg.superframeType;
  for (int k = 0; k < 3; ++k) c.cfgSync[k] = cfg.sync[k];
  c.configurationId = cfg.id;
  c.areaId = i == 0 ? cfg.areaId : -1;
}

}  // namespace

// The result is false in every case, so a caller can return it directly. The log gets the text in
// each mode, the box appears only in manual mode and when frmHelper exists.
bool ReportUploadFailure(const UploadContext& context, UploadHost& host, const QString& reason) {
  const QString text = Translate(QStringLiteral("Operation failed:")) + u' ' + reason;
  if (context.mode == kUploadManual && frmHelper) ShowError(text);
  host.logLine(text);
  return false;
}

UploadStage PrepareUpload(const UploadRequest& r, const SelectedConfiguration& cfg,
                          UploadHost& host, UploadContext& c) {
  // A fresh context keeps values of an earlier device out of this upload. The mode is set at once
  // because ReportUploadFailure reads it even when the index is out of range.
  c = UploadContext();
  c.mode = r.mode;
  if (r.deviceIndex < 0 || r.deviceIndex >= gDeviceCount) {
    ReportUploadFailure(c, host, Translate(QStringLiteral("Database error!")));
    return UploadStage::Ended;
  }
  fillContext(r, cfg, c);
  // Devices other than the gateway cannot go on without a sync word. The gateway is let through,
  // since its step may be to assign one.
  if (c.deviceIndex >= 1 && !SyncWordAssigned(c.cfgSync)) {
    host.logLine(QString());
    host.logLine(Translate(QStringLiteral("Sync word not assigned to configuration!")));
    return UploadStage::Ended;
  }
  c.reachSyncText = ReachSyncText(r.channel, r.sync[0], r.sync[1], r.sync[2]);
  const SyncWordStep step = c.deviceIndex == 0
                                ? ChooseSyncWordStep(r.channel, c.cfgSync, cfgCHKGTWS)
                                : SyncWordStep::None;
  loadSavedMesh(c);
  logHeader(c, host);
  // The keep values leave the device's other fields alone; the single value written is the 0.
  if (r.clearConfiguredMark) {
    // The mark stays cleared when the upload fails later.
    EditDevice(c.configurationId, c.deviceId, kKeepText(), kKeepNumber, kKeepNumber,
                          kKeepNumber, kKeepNumber, kKeepNumber, 0, kKeepText(), kKeepNumber);
  }
  c.errorText.clear();
  // -1 stands for not yet known and is set before the gateway checks run.
  c.gatewayVersion = -1;
  c.gatewayInfo = -1;
  c.oldGatewayReuse = false;
  c.manualCommissioning = host.vdsTag() == kVdsManualStart;
  if (c.deviceIndex == 0)
    RunGatewayChecks(c, host, step, r.askReuseSyncWord);
  else
    c.checksPassed = true;
  if (c.checksPassed) {
    // Can apply to the gateway only, as other devices without a sync word have left above. It must
    // come before targetSyncText is built, which would otherwise contain zeros.
    if (!SyncWordAssigned(c.cfgSync)) {
      c.cfgSync[0] = kDefaultSync1;
      c.cfgSync[1] = kDefaultSync2;
      c.cfgSync[2] = kDefaultSync3;
    }
    c.targetSyncText = SyncWordText(c.cfgSync[0], c.cfgSync[1], c.cfgSync[2]);
  }
  // Drops what the checks left in the queue. It must stay ahead of PrepareGatewaySettings, so that
  // anything queued there is kept for the writing step.
  if (gDongle) gDongle->ClearCommands();
  // HandOver is also returned when the gateway's checks failed, so the caller has to look at
  // checksPassed before writing.
  if (c.deviceIndex != 0 || !c.checksPassed) return UploadStage::HandOver;
  if (!PrepareGatewaySettings(c, host)) {
    ReportUploadFailure(c, host, c.errorText);
    return UploadStage::Ended;
  }
  return UploadStage::HandOver;
}
