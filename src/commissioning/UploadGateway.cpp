// The gateway's share of the writing step: the checks that must hold before
// anything is sent, the project copy in a run of its own, the tables queue
// (read back and compared, three attempts) and the slot records.
#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "commissioning/UploadHost.h"
#include "commissioning/UploadTables.h"
#include "commissioning/UploadWriting.h"
#include "design/DesignGlobals.h"
#include "dongle/CommandQueue.h"
#include "dongle/DongleGlobals.h"
#include "dongle/Qmx2COM.h"
#include "project/GatewayCopy.h"
#include "app/frmHelperFormat.h"
#include "dongle/frmHelperFrames.h"

namespace {

constexpr int kAttempts = 3;
constexpr int kGatewayKind = 1;
constexpr int kFillRegister = 66;
constexpr int kFillCount = 32;
constexpr int kNodeListAddress = 0x0700;
constexpr int kClearedFieldsAddress = 0x0B10;
constexpr int kClearedFieldsBytes = 16;
constexpr int kMarkAddress = 0x0000;
constexpr int kMarkValue = 0xFF;
constexpr int kRegisterFc0b = 0;
constexpr int kRegisterFlags = 1;
constexpr int kRegisterNodeCount = 20;
constexpr int kProgressLogTag = -10;

// What one tables queue writes, and where its reads stand.
struct TablesPlan {
  // Filled while the configuration requests are built. RunGatewayPhase sets the values from flags
  // to nodeList beforehand, queueTables adds this image, the fill and the read positions, and
  // verifyTables compares the replies with them.
  int image[kGatewayRecordRegisters] = {};
  QList<int> fill;
  int flags = 0;
  int fc0b = 0;
  int nodeCount = 0;
  int deviceCount = 0;
  QList<int> nodeList;
  // Positions in the queue as returned by QueueLine. readD keeps its -1 when the design has just
  // the gateway, and verifyTables then leaves bank D out.
  int readB = -1, readC = -1, readD = -1, readCleared = -1, readMark = -1;
  int readNodeList[kNodeListBlocks] = {};
};

// Gateway requests on the link identity.
struct GatewayLink {
  int address;
  int channel;
  QByteArray sync;
};

void bankWrite(const GatewayLink& g, char bank, int reg, const QList<int>& bytes) {
  QueueLine(BuildBankWriteRequest(bank, reg, g.address, kGatewayKind, g.channel,
                                              g.channel, g.sync, int(bytes.size()),
                                              bytes.constData()));
}

// Queues three consecutive reads and returns the position of the first, which is what BankReply is
// given later.
int bankRead(const GatewayLink& g, char bank) {
  const QList<QByteArray> reads =
      BuildBankReadRequests(bank, g.address, kGatewayKind, g.channel, g.channel, g.sync);
  const int first = QueueLine(reads.at(0));
  QueueLine(reads.at(1));
  QueueLine(reads.at(2));
  return first;
}

void memoryWrite(const GatewayLink& g, int address, const QList<int>& bytes) {
  QueueLine(BuildMemoryWriteRequest(address, int(bytes.size()), g.address, g.channel,
                                                g.channel, g.sync, bytes.constData()));
}

// The returned position is for FrameReply, which is also told the frame length: in this file 7, 22
// and 38 for 1, 16 and 32 bytes read, six more than the data.
int memoryRead(const GatewayLink& g, int address, int count) {
  return QueueLine(
      BuildMemoryReadRequest(address, count, g.address, g.channel, g.channel, g.sync));
}

// Runs the queue with the commissioning log showing its progress.
bool runLogged(const UploadContext& c, UploadHost& host, const QString& hint, QString& errorText) {
  // The global gCommandLogMemo points to this local object while the queue runs. It must be null
  // again before the return, or it would point to a dead object.
  CommandLogMemo memo;
  memo.hint = u' ' + hint;
  memo.tag = kProgressLogTag;
  memo.appendLine = [&host](const QString& line) { host.logLine(line); };
  gCommandLogMemo = &memo;
  const bool ok = RunUploadQueue(c, host, UploadTr("Upload to") + QStringLiteral(" #01"), errorText);
  gCommandLogMemo = nullptr;
  return ok;
}

// The copy's size to 0 first (the reset already queued), its blocks, then
// its real size: an interrupted copy never reads as complete.
bool writeProjectCopy(const UploadContext& c, UploadHost& host, const GatewayLink& g,
                      QString& errorText) {
  const QByteArray& copy = c.projectCopy;
  // The queue is not cleared before these blocks, since that would drop the size reset waiting at
  // its start. The last block may be shorter than kBlockBytes.
  for (int offset = 0; offset < copy.size(); offset += GatewayCopy::kBlockBytes) {
    QList<int> block;
    // The cast through unsigned char keeps bytes of 128 and above positive where char is signed;
    // 0xFF has to become 255, not -1.
    for (int i = offset; i < copy.size() && i < offset + GatewayCopy::kBlockBytes; ++i)
      block.append(static_cast<unsigned char>(copy.at(i)));
    memoryWrite(g, GatewayCopy::kCopyAddress + offset, block);
    QueuePause(cfgDELBWRE);
    QueuePause(cfgDBCRM);
  }
  const int size = int(copy.size());
  // Two bytes, high byte first: a copy of 300 bytes gives 1 and 44. This stays the last write of
  // the run, because the stored size is what marks the copy as complete.
  memoryWrite(g, GatewayCopy::kLengthAddress, {(size >> 8) & 0xFF, size & 0xFF});
  QueuePause(cfgDELBWRE);
  return runLogged(c, host, UploadTr("writing project backup..."), errorText);
}

// Queues the writes and their read-backs but sends nothing; runLogged does that later. A table's
// read stands behind its write in the queue, so the reply shows the new content. The plan's values
// must be set before the call, and the read positions stored here are valid until the queue is
// cleared.
void queueTables(const UploadContext& c, UploadHost& host, const GatewayLink& g, TablesPlan& p) {
  const int power = ImagePowerIndex(c.devicePower, cfgGPCFGP);
  const QList<QByteArray> image = BuildConfigRequests(
      GatewayRecord(c, power), g.address, g.channel, g.channel, g.sync, p.image);
  for (const QByteArray& line : image) QueueLine(line);
  // The fill covers registers 66 to 97 of bank B. It is queued ahead of the bank's read so that
  // one read-back serves both the image and the fill.
  p.fill = ImageFillBytes(kFillCount, c.fillByte, c.manualCommissioning);
  bankWrite(g, 'B', kFillRegister, p.fill);
  p.readB = bankRead(g, 'B');

  host.logLine(UploadTr("Get device information"));
  // Logged while the queue is being built, ahead of its run; the number in brackets is the flags
  // byte queued next.
  host.logLine(UploadTr("Information retrieved.") + QStringLiteral(" [") +
               QString::number(p.flags) + u']');
  bankWrite(g, 'C', kRegisterFlags, {p.flags});
  QueuePause(cfgDELBWRE);
  // With 0 or less the register is left as it is. verifyTables tests the same condition, and the
  // two must stay alike.
  if (p.fc0b > 0) {
    host.logLine(UploadTr("Information retrieved.") + QStringLiteral(" [") +
                 QString::number(p.fc0b) + QStringLiteral("] [") + QString::number(p.flags) +
                 u']');
    bankWrite(g, 'C', kRegisterFc0b, {p.fc0b});
    QueuePause(cfgDELBWRE);
  }
  bankWrite(g, 'C', kRegisterNodeCount, {p.nodeCount});
  QueuePause(cfgDELBWRE);
  p.readC = bankRead(g, 'C');
  // Bank D gets the numbers 0 to deviceCount - 2, one for each device besides the gateway: four
  // devices give 0, 1, 2. With the gateway alone there is nothing to write and readD stays -1.
  if (p.deviceCount > 1) {
    QList<int> order;
    for (int i = 0; i < p.deviceCount - 1; ++i) order.append(i);
    bankWrite(g, 'D', 0, order);
    QueuePause(cfgDELBWRE);
    p.readD = bankRead(g, 'D');
  }
  memoryWrite(g, kClearedFieldsAddress, QList<int>(kClearedFieldsBytes, 0));
  QueuePause(cfgDELBWRE);
  p.readCleared = memoryRead(g, kClearedFieldsAddress, kClearedFieldsBytes);
  memoryWrite(g, kMarkAddress, {kMarkValue});
  QueuePause(cfgDELBWRE);
  p.readMark = memoryRead(g, kMarkAddress, 1);
  // Each block carries 32 list entries to the matching address: block 2 takes entries 64 to 95 to
  // 0x0740. A list that ends early would make the later writes shorter or empty, while the reads
  // still ask for 32 bytes.
  for (int b = 0; b < kNodeListBlocks; ++b) {
    memoryWrite(g, kNodeListAddress + 32 * b, p.nodeList.mid(32 * b, 32));
    QueuePause(cfgDELBWRE);
    QueuePause(cfgDBCRM);
    p.readNodeList[b] = memoryRead(g, kNodeListAddress + 32 * b, 32);
  }
}

// The read-back of one attempt; the replies of bank C, bank D and the two
// EEPROM fields may come in frames of another length, which skips them.
bool verifyTables(const TablesPlan& p) {
  QList<int> bytes;
  // Bank B must be answered, unlike banks C and D, whose checks are skipped without a usable
  // reply.
  if (!BankReply(p.readB, bytes)) return false;
  for (int i = 0; i < kGatewayRecordRegisters; ++i)
    if (bytes.at(i) != p.image[i]) return false;
  // The fill is looked up in the same reply, which therefore has to reach register 97.
  for (int i = 0; i < kFillCount; ++i)
    if (bytes.at(kFillRegister + i) != p.fill.at(i)) return false;
  if (BankReply(p.readC, bytes)) {
    if (p.fc0b > 0 && bytes.at(kRegisterFc0b) != p.fc0b) return false;
    if (bytes.at(kRegisterFlags) != p.flags || bytes.at(kRegisterNodeCount) != p.nodeCount)
      return false;
  }
  if (p.readD >= 0 && BankReply(p.readD, bytes)) {
    for (int i = 0; i < p.deviceCount - 1; ++i)
      if (bytes.at(i) != i) return false;
  }
  if (FrameReply(p.readMark, 7, bytes) && bytes.at(0) != kMarkValue) return false;
  if (FrameReply(p.readCleared, 22, bytes)) {
    for (const int b : bytes)
      if (b != 0) return false;
  }
  QList<int> list;
  for (int b = 0; b < kNodeListBlocks; ++b) {
    // Every block must have arrived in a full frame of 38, since a gap would shift the entries
    // behind it in the joined list.
    if (!FrameReply(p.readNodeList[b], 38, bytes)) return false;
    list += bytes;
  }
  // The blocks are joined first because the compared length, kNodeListCompared, is counted over
  // the whole list; entries beyond it are written but not compared.
  return list.mid(0, kNodeListCompared) == p.nodeList.mid(0, kNodeListCompared);
}

// Every device's saved row must be there: the slot records are made of them.
bool allRowsSaved(const UploadContext& c) {
  // The row is overwritten on each call and its content is not used; only the success of loading
  // counts. The gateway takes its id from the context, the others from gDevId.
  SavedMeshRow row;
  if (!LoadSavedMeshRow(0, c.deviceId, c.configurationId, row)) return false;
  for (int i = 1; i < gDeviceCount; ++i)
    if (!LoadSavedMeshRow(i, gDevId[i], c.configurationId, row)) return false;
  return true;
}

// Writes one record for each device after the gateway, in index order. A record gets up to three
// calls of UploadSlotRecord, and the first device that still fails ends the loop, leaving later
// records unwritten. The progress display is closed on success and failure alike.
PhaseEnd writeSlotRecords(const UploadContext& c, UploadHost& host) {
  PhaseEnd end;
  ProgressView* view = UploadProgress(c, host);
  ProgressStart(QStringLiteral("Writing EEPROM..."), view);
  end.ok = true;
  for (int i = 1; i < gDeviceCount && end.ok; ++i) {
    bool written = false;
    for (int call = 0; call < kAttempts && !written; ++call) {
      // The check has to stand before the call, because UploadSlotRecord sets gUserAbort back to
      // false before its own run. The flag would be lost if it were tested only afterwards.
      if (gUserAbort) break;  // a Stop between two records counts too
      written = UploadSlotRecord(c, i, host);
    }
    if (!written) {
      end.ok = false;
      end.errorText = UploadTr("Data not written correctly.");
    } else {
      // Whole-number percentage: with four devices the steps are 25, 50 and 75.
      ProgressSet(i * 100 / gDeviceCount, view);
    }
  }
  ProgressEnd(view);
  return end;
}

}  // namespace

PhaseEnd RunGatewayPhase(UploadContext& c, UploadHost& host) {
  // Nothing is sent unless the whole configuration can be written.
  if (!allRowsSaved(c)) return FailureExit(c, host, UploadTr("The configuration is not locked."));
  if (!SuperframeAccepted(cfgVDSVER, c.superframeType, c.cfgBackupChannels))
    return FailureExit(c, host, UploadTr("Invalid superframe!"));
  QList<IndicatorEntry> indicators;
  // The slots are collected before the first transmission because the flags byte further down
  // depends on the indicators found.
  if (!CollectSlots(indicators)) return FailureExit(c, host, UploadTr("Unknown error"));

  const GatewayLink g{c.deviceAddress, c.reachChannel, c.reachSyncText};
  PhaseEnd end;
  if (!c.projectCopy.isEmpty()) {
    if (!writeProjectCopy(c, host, g, end.errorText)) return end;
    // Removes the lines of the copy's run, which would otherwise be sent again in front of the
    // tables.
    gDongle->ClearCommands();
  }
  // Without a copy the queue starts with the reset of the stored copy's size.
  TablesPlan p;
  // These values must be complete before queueTables, which turns them into requests.
  p.deviceCount = gDeviceCount;
  p.flags = GatewayFlagsByte(c.gatewayInfo, cfgSYNCF, c.commissioningDelay, cfgLOAP,
                             IndicatorRule(indicators), cfgFC1BM, cfgFC1BV);
  p.fc0b = Fc0bValue(cfgFC0B, c.oldGatewayReuse);
  p.nodeCount = NodeCountValue(gDeviceCount, cfgCVZIS, DesignHasIndicator(),
                               AllPrimaryLinksFromGateway());
  p.nodeList = GatewayNodeList(gDeviceCount);
  queueTables(c, host, g, p);

  // Clears an earlier Stop so that it cannot end the attempts; one that comes during an attempt
  // prevents the next.
  gUserAbort = false;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    end.ok = false;
    if (runLogged(c, host, UploadTr("writing gateway info..."), end.errorText)) {
      end.ok = verifyTables(p);
      // The run itself succeeded here, so a text left by an earlier attempt no longer fits;
      // emptying it lets the general message below take its place.
      if (!end.ok) end.errorText.clear();
    }
    if (end.ok || gUserAbort) break;
  }
  if (!end.ok) {
    if (end.errorText.isEmpty()) end.errorText = UploadTr("Data not written correctly.");
    return end;
  }
  // Reached only with verified tables. The slot records use a queue of their own, cleared for each
  // one, so the plan's read positions are of no use from here on.
  return writeSlotRecords(c, host);
}

bool UploadSlotRecord(const UploadContext& c, int deviceIndex, UploadHost& host) {
  // Index 0 is refused because the gateway has no slot record of its own, and gDongle is used
  // without a further check below.
  if (deviceIndex <= 0 || deviceIndex >= gDeviceCount || !gDongle) return false;
  const int type = gDevType[deviceIndex];
  SavedMeshRow row;
  const bool saved =
      LoadSavedMeshRow(deviceIndex, gDevId[deviceIndex], c.configurationId, row);
  host.logLine(UploadTr("Upload device") + QStringLiteral(" #") +
               AddressLabel(deviceIndex + 1) + u' ' + UploadTr("info to gateway..."));
  if (!saved) {
    host.logLine(UploadTr("Operation failed:") + u' ' + UploadTr("The configuration is not locked."));
    return false;
  }
  gDongle->ClearCommands();
  const QList<int> record = GatewaySlotRecord(
      type, gDevAddress[deviceIndex], ImagePowerIndex(gDevPower[deviceIndex], cfgGPCFNP), row);
  // The gateway is reached on its own identity while it is uploaded.
  const QByteArray factory = QByteArrayLiteral("$11:$22:$33");
  const int gateway = gDevAddress[0];
  QueueLine(BuildSlotEntryWrite(row.slot, record.constData(), gateway, 0, 0, factory));
  QueuePause(cfgDELBWRE);
  QueuePause(cfgDBCRM);
  const int read = QueueLine(BuildSlotEntryRead(row.slot, gateway, 0, 0, factory));
  // Forgets a Stop set before this point; a caller that writes several records must test the flag
  // between calls.
  gUserAbort = false;
  QString errorText;
  // The context is const and belongs to the caller, so the mode is changed in a copy.
  UploadContext quiet = c;
  quiet.mode = kUploadPreCommissioning;  // no caption, label or bar
  bool good = false;
  if (RunUploadQueue(quiet, host, QString(), errorText)) {
    QList<int> bytes;
    // List equality covers length as well as values, so a reply with missing bytes fails like one
    // with wrong bytes.
    good = FrameReply(read, 38, bytes) && bytes == record;
    if (!good) errorText = UploadTr("Data not written correctly.");
  }
  if (!good) host.logLine(UploadTr("Operation failed:") + u' ' + errorText);
  return good;
}
