// The checks before anything is written into the gateway: its firmware must
// suit the design, and its serial number and the configuration's sync word
// must agree (a configuration without one receives the word the serial
// number gives, and the project is saved with it first).
#include <exception>

#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "app/UiServices.h"
#include "app/frmHelperU.h"
#include "commissioning/UploadHost.h"
#include "commissioning/UploadSteps.h"
#include "design/DesignGlobals.h"
#include "project/ProjectValues.h"
#include "dongle/frmHelperQueries.h"
#include "project/frmHelperConfigurations.h"

namespace {

constexpr int kSerialAttempts = 3;
constexpr int kVdsRunning = 3;       // from this Tag on the VdS tool loop runs
constexpr int kLastOldGatewayVersion = 32;

QString tr(const char* text) { return Translate(QString::fromLatin1(text)); }

ProgressView* viewOf(const UploadContext& c, UploadHost& host) {
  return c.mode == kUploadPreCommissioning ? nullptr : host.progressView();
}

// Minimum version, firmware rule of the brand; true when the gateway suits.
bool checkVersion(UploadContext& c, UploadHost& host) {
  const int minimum = MinimumGatewayVersion(gDevType, gDeviceCount, cfgMINFWV);
  host.logLine(tr("Check gateway version..."));
  ProgressView* view = viewOf(c, host);
  if (!ReadGatewayVersion(QStringLiteral("Get version from gateway..."), view,
                                     c.deviceAddress, c.gatewayVersion, c.errorText))
    return false;
  if (c.gatewayVersion < minimum) {
    c.errorText = tr("Version check failed!");
    return false;
  }
  host.logLine(tr("Check OK."));
  int brand = -1;
  QString brandError;
  if (!ReadGatewayBrandCode(QStringLiteral("Get OEM from gateway..."), view,
                                       c.deviceAddress, brand, brandError))
    brand = -1;
  if (cfgSKFWCM || brand < 0 || GatewayFirmwareAccepted(brand, c.gatewayVersion)) return true;
  c.errorText = tr("Version check failed!");
  if (cfgUSRLVL != 1) return false;
  host.logLine(tr("WARNING! OBSOLETE GATEWAY VERSION: ") + QString::number(c.gatewayVersion));
  return true;
}

// Up to three reads of the serial number while no Stop came.
bool readSerial(UploadContext& c, UploadHost& host, int serial[4]) {
  for (int attempt = 0; attempt < kSerialAttempts && !gUserAbort; ++attempt) {
    host.logLine(tr("Get serial number from gateway..."));
    if (ReadGatewaySerial(QStringLiteral("Get serial from gateway..."),
                                     viewOf(c, host), c.deviceAddress, serial, c.errorText))
      return true;
  }
  return false;
}

// The sync word into the configuration and the project saved, before the
// gateway is written.
void assignSyncWord(UploadContext& c, UploadHost& host, const int word[3]) {
  for (int k = 0; k < 3; ++k) c.cfgSync[k] = word[k];
  host.logLine(tr("Assign sync word to configuration:") + u' ' +
               QString::fromLatin1(SyncWordText(word[0], word[1], word[2])));
  host.logLine(tr("Update project..."));
  try {
    EditConfiguration(c.configurationId, c.cfgChannel, c.cfgBackupChannels,
                                 kKeepNumber, word[0], word[1], word[2], kKeepText(),
                                 kKeepText());
    host.reloadProject();
  } catch (const std::exception&) {
    c.errorText = tr("Not possible to save sync word to the project file.");
    return;
  }
  c.checksPassed = true;
  host.logLine(tr("Project saving..."));
  try {
    host.saveProject();
  } catch (const std::exception&) {
    ShowError(QStringLiteral("Error saving project file."));
    host.logLine(tr("Error saving project file!"));
  }
  host.logLine(QString());
  host.logLine(tr("Upload gateway info..."));
}

void checkSyncWord(UploadContext& c, UploadHost& host, const int derived[3], bool askReuse) {
  host.logLine(tr("Check serial and configuration sync word..."));
  if (derived[0] == c.cfgSync[0] && derived[1] == c.cfgSync[1] && derived[2] == c.cfgSync[2]) {
    host.logLine(tr("Check OK."));
    host.logLine(QString());
    host.logLine(tr("Upload gateway info..."));
    c.checksPassed = true;
    return;
  }
  const QString mismatch =
      tr("The gateway serial number does not match with the configuration sync word!");
  c.errorText = mismatch;
  const int vdsTag = host.vdsTag();
  bool reuse = false;
  if (vdsTag >= kVdsRunning) {
    // Reused without a question; the log still shows that the gateway differs.
    host.logLine(mismatch);
    reuse = true;
  } else if (askReuse) {
    reuse = AskYesNo(mismatch + QStringLiteral("\n\n") +
                                tr("Do you want to reuse the current configuration sync word?")) ==
            mrYes;
  }
  if (reuse) {
    c.checksPassed = true;
    c.manualCommissioning = true;
    c.oldGatewayReuse = c.gatewayVersion <= kLastOldGatewayVersion;
    host.logLine(QString());
    host.logLine(tr("Upload gateway info..."));
  } else if (cfgUSRLVL == 1) {
    host.logLine(mismatch);
    c.checksPassed = true;
    const int own[3] = {c.cfgSync[0], c.cfgSync[1], c.cfgSync[2]};
    assignSyncWord(c, host, own);
  }
  if (vdsTag == kVdsRunning) c.manualCommissioning = false;
}

}  // namespace

void RunGatewayChecks(UploadContext& c, UploadHost& host, SyncWordStep step,
                      bool askReuseSyncWord) {
  c.checksPassed = false;
  if (!checkVersion(c, host)) return;
  if (step == SyncWordStep::None) {
    c.checksPassed = true;
    return;
  }
  gUserAbort = false;
  host.logLine(QString());
  int serial[4] = {0, 0, 0, 0};
  if (!readSerial(c, host, serial)) return;
  host.logLine(tr("Serial number:") + u' ' + QString::fromLatin1(SerialNumberText(serial)));
  int derived[3] = {0, 0, 0};
  MakeSyncWord(serial[0], serial[1], serial[2], serial[3], derived[0], derived[1],
                           derived[2]);
  if (step == SyncWordStep::Assign)
    assignSyncWord(c, host, derived);
  else
    checkSyncWord(c, host, derived, askReuseSyncWord);
}
