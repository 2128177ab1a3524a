#pragma once
#include "commissioning/UploadContext.h"
#include "commissioning/UploadRules.h"

class UploadHost;

// The configuration upload of one device up to the writing step: what the
// caller asks for and what the selected configuration holds go into an
// UploadContext; for the gateway the checks (firmware, serial number and sync
// word) and the gateway settings (information byte, loop/power mode,
// commissioning delay, the reset of the stored project copy, the project
// backup) fill it further. The writing step (TfrmMain::FinishUpload) takes
// the context and the dongle command queue from there.
//
// Dongle exchanges go through gDongle and the service module's gateway
// reads; log lines and the project's reload and save through the host.

// What the caller of one device's upload asks for.
struct UploadRequest {
  int deviceIndex = 0;  // design index; 0 = the gateway
  bool restartAfter = false;
  bool clearConfiguredMark = false;
  int channel = 0;  // the channel the device answers on now; 0 = factory settings
  int sync[3] = {0x11, 0x22, 0x33};  // and its sync word there
  UploadMode mode = kUploadManual;
  int fillByte = 255;
  bool askReuseSyncWord = false;  // the question when the gateway serial number disagrees
};

// The configuration selected on the SITE tab, as its fields and grid rows show it.
struct SelectedConfiguration {
  int channel = 0;
  int backupChannels = 0;
  int superframeType = 0;
  int sync[3] = {0, 0, 0};  // 0 = not assigned
  int id = -1;
  int areaId = -1;
};

enum class UploadStage {
  Ended,    // the upload ended here (reported as needed); its result is false
  HandOver  // the context goes on to the writing step
};

// Steps 1 to 12 of one device's upload, in their order.
UploadStage PrepareUpload(const UploadRequest& request, const SelectedConfiguration& cfg,
                          UploadHost& host, UploadContext& context);

// The gateway checks: version and firmware, then the sync word step (serial
// number read, then assigned or checked). Sets context.checksPassed and, on
// failure, context.errorText.
void RunGatewayChecks(UploadContext& context, UploadHost& host, SyncWordStep step,
                      bool askReuseSyncWord);

// The gateway settings for the writing step, and the project backup; false
// with context.errorText when the upload must end.
bool PrepareGatewaySettings(UploadContext& context, UploadHost& host);

// "Operation failed:" and the reason: logged, and boxed for a manual upload.
// Returns false, the result of a failed upload.
bool ReportUploadFailure(const UploadContext& context, UploadHost& host, const QString& reason);
