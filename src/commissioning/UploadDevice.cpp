// A device's share of the writing step: find where it listens, give a module
// its kind, write its image (optionally restarting it) and read it back.
#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "commissioning/UploadHost.h"
#include "commissioning/UploadTables.h"
#include "commissioning/UploadWriting.h"
#include "design/DeviceTypes.h"
#include "dongle/DongleGlobals.h"
#include "dongle/Qmx2COM.h"
#include "dongle/RadioRequest.h"
#include "dongle/RadioTables.h"
#include "app/frmHelperFormat.h"
#include "app/frmHelperChannelList.h"
#include "dongle/frmHelperBanks.h"
#include "dongle/frmHelperFrames.h"

namespace {

constexpr int kAttempts = 3;
constexpr int kSearchTimeoutMs = 1000;
constexpr int kRestartPauseMs = 6000;
constexpr int kRestartWaitSeconds = 8;
constexpr int kFillRegister = 44;
constexpr int kFillCount = 22;

// Link and Nowhere both let RunDevicePhase go on, so a silent device is no error at this point;
// Configuration and Stopped end the phase.
enum class Found { Link, Configuration, Nowhere, Stopped };

QString label(const UploadContext& c) { return AddressLabel(c.deviceIndex + 1); }

// The identities to try: the link identity, then each channel of the
// configuration with its sync word. Runs under a short time-out.
Found searchDevice(const UploadContext& c, UploadHost& host, QString& errorText) {
  int backups = 0;
  int channels[5] = {};
  UnpackChannelList(c.cfgBackupChannels, backups, channels);
  QList<int> list{c.cfgChannel};
  // The main channel stands first, so it is tried before the backups; the cut to ChannelListCount
  // that follows drops entries from the end.
  for (int i = 0; i < backups; ++i) list.append(channels[i]);
  while (list.size() > ChannelListCount(c.cfgBackupChannels)) list.removeLast();
  const int k = KindOf(c.deviceType);
  const int radio = RadioAddress(c.deviceType, c.deviceAddress);
  const QString caption =
      UploadTr("Verifying device") + QStringLiteral(" #") + AddressLabelLong(c.deviceIndex + 1);
  // The bound is inclusive because pass 0 is the link identity and pass a takes list entry a - 1:
  // a main channel with two backups gives up to four passes.
  for (int a = 0; a <= list.size(); ++a) {
    const int channel = a == 0 ? c.reachChannel : list.at(a - 1);
    const QByteArray& sync = a == 0 ? c.reachSyncText : c.targetSyncText;
    gDongle->ClearCommands();
    // gCmdTimeout is a global, so both ways on from here, the early Stop and the finished run, put
    // the old value back. A new return placed in between must do the same, or later exchanges keep
    // the short time-out.
    const int savedTimeout = gCmdTimeout;
    gCmdTimeout = kSearchTimeoutMs;
    // One read request is enough to learn whether the device answers; its content is not looked
    // at.
    const QByteArray read =
        BuildBankReadRequests('B', radio, k, channel, channel, sync).at(0);
    QueueBare(".");
    QueueLine(read);
    // The search does not clear gUserAbort itself, so a Stop that is already set ends it before
    // this pass sends its read.
    if (gUserAbort) {
      gCmdTimeout = savedTimeout;
      return Found::Stopped;
    }
    const bool answered = RunUploadQueue(c, host, caption, errorText);
    gCmdTimeout = savedTimeout;
    if (gUserAbort) return Found::Stopped;
    // The first answer decides. A device reached on the link identity counts as Link even if it
    // would also answer on a channel of the configuration, because those are not tried any more.
    if (answered) return a == 0 ? Found::Link : Found::Configuration;
  }
  return Found::Nowhere;
}

// An I/O module must report its type's kind before its image is written.
bool checkModuleKind(const UploadContext& c, UploadHost& host, const int sync[3],
                     QString& errorText) {
  if (!IsIoModuleType(c.deviceType)) return true;
  const int wanted = kTypeKindCode[c.deviceType];
  ProgressView* view = UploadProgress(c, host);
  const bool quiet = c.mode == kUploadPreCommissioning;
  const QString verify = quiet ? QString() : UploadTr("Verifying device") + QStringLiteral(" #") + label(c);
  // Used before and after the write, so both reads go to the same identity. A negative result
  // means the read failed, and errorText is then left as the read set it.
  auto readKind = [&] {
    return ReadNodeBankC2(c.deviceType, sync[0], sync[1], sync[2], c.reachChannel,
                                     c.deviceAddress, verify, view, errorText);
  };
  int kind = readKind();
  if (kind < 0) return false;
  if (kind == wanted) return true;
  const QString configure =
      quiet ? QString() : UploadTr("Configure module") + QStringLiteral(" #") + label(c);
  // The kind is written only when the module reports another one, and success of the write is not
  // taken as proof: the kind is read again and compared.
  if (!WriteNodeRegister(wanted, c.deviceType, sync[0], sync[1], sync[2],
                                    c.reachChannel, c.deviceAddress, configure, view, errorText,
                                    true))
    return false;
  kind = readKind();
  if (kind < 0) return false;
  if (kind == wanted) return true;
  errorText = UploadTr("Data not written correctly.");
  return false;
}

}  // namespace

PhaseEnd RunDevicePhase(UploadContext& c, UploadHost& host) {
  // The saved row is needed for the record further down; loading it first means a missing row ends
  // the phase before any radio traffic.
  SavedMeshRow row;
  if (!LoadSavedMeshRow(c.deviceIndex, c.deviceId, c.configurationId, row))
    return FailureExit(c, host, UploadTr("The configuration is not locked."));

  PhaseEnd end;
  switch (searchDevice(c, host, end.errorText)) {
    case Found::Stopped:
      if (end.errorText.isEmpty()) end.errorText = UploadTr("Operation interrupted by user");
      return FailureExit(c, host, end.errorText);
    case Found::Configuration:
      return FailureExit(c, host, UploadTr("Device is already configured."));
    case Found::Link:
    case Found::Nowhere:
      break;
  }
  // Passes without an answer may have left their error text here. Ending Nowhere is no failure, so
  // that text must not travel on into the result.
  end.errorText.clear();

  // The module is asked on the identity the upload reaches it through.
  int linkSync[3] = {kDefaultSync1, kDefaultSync2, kDefaultSync3};
  ParseSyncWordText(c.reachSyncText, &linkSync[0], &linkSync[1], &linkSync[2]);
  if (!checkModuleKind(c, host, linkSync, end.errorText)) return end;

  const NodeAddress link = AddressNode(c.deviceType, linkSync[0], linkSync[1], linkSync[2],
                                       c.reachChannel, c.deviceAddress);
  // Filled by BuildConfigRequest while it builds the write line, then used as the expected values
  // when the read-back is compared.
  int image[kNodeRecordRegisters] = {};
  const NodeConfigRecord record = NodeRecord(c, row, ImagePowerIndex(c.devicePower, cfgGPCFNP));
  gDongle->ClearCommands();
  QueueBare(".");
  QueueBare(".");
  QueueLine(BuildConfigRequest(record, link.radio, link.kind, c.reachChannel,
                                           c.reachChannel, c.reachSyncText, image));
  QueuePause(cfgDELBWRE);
  QueuePause(cfgDELBWRE);
  QueuePause(cfgDBCRM);
  const QList<int> fill = ImageFillBytes(kFillCount, c.fillByte, false);
  // Covers registers 44 to 65 (44 + 22 - 1), in a request separate from the record's own.
  QueueLine(BuildBankWriteRequest('B', kFillRegister, link.radio, link.kind,
                                              c.reachChannel, c.reachChannel, c.reachSyncText,
                                              kFillCount, fill.constData()));
  // The read-back starts out on the identity used for writing; the restart branch moves both
  // channel and sync word to those of the configuration. They must change together.
  int readChannel = c.reachChannel;
  QByteArray readSync = c.reachSyncText;
  if (c.restartAfter) {
    QueueLine(NodeRestartLine(link, kRestartWaitSeconds));
    QueuePause(kRestartPauseMs);
    // After the restart the device runs the configuration it was given.
    readChannel = c.cfgChannel;
    readSync = c.targetSyncText;
  } else {
    QueuePause(cfgDELBWRF);
  }
  const QList<QByteArray> reads = BuildBankReadRequests(
      'B', link.radio, link.kind, readChannel, readChannel, readSync);
  // Only the position of the first read is kept, for BankReply; the other two are queued right
  // behind it.
  const int firstRead = QueueLine(reads.at(0));
  QueueLine(reads.at(1));
  QueueLine(reads.at(2));

  gUserAbort = false;
  const QString caption = UploadTr("Download to") + QStringLiteral(" #") + label(c);
  // The queue is built once and run again unchanged on a retry, including the restart if there is
  // one. A failed run keeps the queue's own error text, and a Stop prevents the next attempt.
  for (int attempt = 0; attempt < kAttempts && !gUserAbort; ++attempt) {
    end.ok = false;
    if (!RunUploadQueue(c, host, caption, end.errorText)) continue;
    QList<int> bytes;
    end.ok = BankReply(firstRead, bytes);
    // end.ok is also the loop condition, so a missing reply skips the comparison and the first
    // differing register ends it.
    for (int i = 0; end.ok && i < kNodeRecordRegisters; ++i) end.ok = bytes.at(i) == image[i];
    if (end.ok) break;
    end.errorText = UploadTr("Data not written correctly.");
  }
  return end;
}
