#pragma once
#include <QByteArray>
#include <QString>

// How an upload of one device was started; it decides where the results go.
enum UploadMode : int {
  kUploadInRun = 0,            // one device of an all-devices run: the log only
  kUploadManual = 1,           // one device chosen by the user: failures and result also boxed
  kUploadPreCommissioning = 2  // the gateway inside the pre-commissioning run: the log only,
                               // no progress display for the dongle exchanges
};

// The saved mesh of one device in one configuration: the cfg_gateway_saved
// row for the gateway, the cfg_nodes_saved row for any other device (the
// fields of the other table stay 0). Arrays are indexed from 1, as the
// table columns are numbered.
struct SavedMeshRow {
  // cfg_gateway_saved
  int nrChild = 0;
  int nodesOnNet = 0;
  int slotChildren[33] = {};
  int degrees[9] = {};
  // cfg_nodes_saved (nrChild above is shared)
  int slot = 0;
  int nrParent = 0;
  int parentSlots[3] = {};
  int parentDegrees[3] = {};
  int childSlots[5] = {};
  int descendants[9] = {};
  int childDegree = 0;
};

// What one upload call prepares for the writing step (TfrmMain::FinishUpload):
// the device, how it is reached now, the configuration it is to receive and
// what the gateway checks and gateway settings found. It belongs to the call
// and lives until the call returns. Besides it, the dongle command queue may
// hold commands queued for the writing step (the reset of the project copy
// stored in the gateway).
struct UploadContext {
  int deviceIndex = 0;  // design index; 0 = the gateway
  int deviceId = -1;
  int deviceType = 0;
  int deviceAddress = 0;
  int devicePower = -1;
  bool restartAfter = false;
  UploadMode mode = kUploadManual;
  int fillByte = 255;  // the bytes that carry no data in written blocks

  // How the device answers now: channel 0 = factory settings.
  int reachChannel = 0;
  QByteArray reachSyncText;  // "$11:$22:$33" form

  int cfgChannel = 0;
  int cfgBackupChannels = 0;  // a packed channel list or one channel
  int superframeType = 0;
  int cfgSync[3] = {0, 0, 0};  // 0 = not assigned; the gateway checks may assign it
  QByteArray targetSyncText;   // cfgSync as text once the checks passed, else ""
  int configurationId = -1;
  int areaId = -1;  // the gateway only
  SavedMeshRow savedMesh;

  QString errorText;  // the reason of a failure
  bool checksPassed = false;
  int gatewayVersion = -1;  // -1 = not read
  int gatewayInfo = -1;     // the information byte; -1 = not read
  int commissioningDelay = -1;  // -1 = none, else 0..3 minutes
  bool manualCommissioning = false;  // the gateway waits for a manual commissioning start
  bool oldGatewayReuse = false;  // the sync word was reused on a gateway of version 32 or lower

  // The compressed project copy for the gateway to keep, when the backup was
  // chosen; empty otherwise.
  QByteArray projectCopy;
  int projectCopySize = 0;
};
