// The gateway's upload end to end through the simulated network: its tables,
// the read-back and its attempts, the slot records, the project copy, Stop,
// the checks before anything is sent, and the result in each mode.
#include <QFile>

#include <algorithm>

#include "UploadWriteWindow.h"
#include "commissioning/UploadTables.h"
#include "platform/ProgramTimer.h"
#include "platform/SQLiteTable3.h"
#include "project/GatewayCopy.h"
#include "dongle/frmHelperFrames.h"
#include "dongle/frmHelperQueries.h"
#include "project/frmHelperGatewayCopy.h"

namespace {

const QString kGatewayDone =
    "Configuration uploaded!\r\n\r\nPower OFF and ON device to apply new configuration!\r\n\r\n"
    "To start commissioning, double click on gateway and select:\r\n SEND MANUAL COMMISSIONING "
    "COMMAND TO GATEWAY";
const QString kNotWritten = "Operation failed: Data not written correctly.";

// Fixture for a star of three devices: the gateway, a photo detector type at address 3 in slot 1
// and an Mcp type at address 4 in slot 2. The helpers spell out the complete expected traffic,
// first the tables and then one write and read per slot record. Tests use single entries of these
// lists as markers: entry 0 of the tables opens the writing step, and entry 1 is sent once per
// attempt.
class UploadGateway : public UploadWriteWindow {
 protected:
  void SetUp() override {
    UploadWriteWindow::SetUp();
    if (HasFatalFailure()) return;
    layOut({{kTypePhoto, 3, 1}, {kTypeMcp, 4, 2}});
  }
  void uploadGateway() { w().UploadConfiguration(0, false, false, false, 0, 0x11, 0x22, 0x33); }
  // The lines of the tables queue for this design (three devices), flags 0x5A.
  QList<QByteArray> tablesLines(int flags = 0x5A, int fill0 = 0xFF) const {
    GatewayConfigRecord r;
    int s[3] = {0, 0, 0};
    MakeSyncWord(12, 3, 200, 7, s[0], s[1], s[2]);
    for (int k = 0; k < 3; ++k) r.sync[k] = s[k];
    r.mainChannel = 5;
    r.backupList = 6;
    r.powerIndex = gDevPower[0];
    r.superframeType = 2;
    r.childCount = 2;
    r.childSlots[0] = 1;
    r.childSlots[1] = 2;
    r.degrees[0] = 2;
    r.nodesOnNet = 2;
    int image[66];
    // The size of the project copy is set to 0 before anything else. When a copy is made, this
    // reset goes out ahead of the copy and is missing from the tables queue.
    QList<QByteArray> lines{memoryWrite(0xFFFE, {0, 0})};
    for (const QByteArray& l :
         BuildConfigRequests(r, kGateway, 0, 0, "$11:$22:$33", image))
      lines.append(line(l));
    // Registers 66 to 97 of bank B, directly behind the 66-byte image. Unlike a device's fill,
    // this one is part of the read-back comparison.
    QList<int> fill(32, 0xFF);
    fill[0] = fill0;
    lines << gatewayBankWrite('B', 66, fill) << gatewayBankRead('B');
    lines << gatewayBankWrite('C', 1, {flags}) << gatewayBankWrite('C', 20, {2})
          << gatewayBankRead('C');
    // Bank D takes one register less than there are devices: three devices give registers 0 and 1.
    lines << gatewayBankWrite('D', 0, {0, 1}) << gatewayBankRead('D');
    lines << memoryWrite(0x0B10, QList<int>(16, 0)) << memoryRead(0x0B10, 16);
    lines << memoryWrite(0x0000, {0xFF}) << memoryRead(0x0000, 1);
    QList<int> block(32, 0);
    // Seven blocks of 32 bytes cover 0x0700 to 0x07DF. Two devices take four bytes each, so the
    // first block has 8 used bytes and 24 zeros, and the other six are written as zeros. Each
    // block is read back before the next one is written.
    for (int b = 0; b < 7; ++b) {
      if (b == 0) block = QList<int>{1, 1, 0x14, 0xFF, 2, 2, 0x14, 0xFF} + QList<int>(24, 0);
      lines << memoryWrite(0x0700 + 32 * b, block) << memoryRead(0x0700 + 32 * b, 32);
      block = QList<int>(32, 0);
    }
    return lines;
  }
  // The write of a device's 32-byte slot record, followed by its read. The record starts with the
  // radio address and the kind code; nine saved values fill bytes 12 to 20, and bytes 21 to 28 are
  // 255. Records lie 32 bytes apart: slot 1 at 0x0080, slot 2 at 0x00A0.
  QList<QByteArray> slotLines(int slot, int type, int address) const {
    QList<int> record(32, 0);
    record[0] = address;
    record[1] = kTypeKindCode[type];
    record[11] = 17;
    const int saved[] = {0, 1, 255, 255, 255, 255, 255, 255, 0};
    for (int i = 0; i < 9; ++i) record[12 + i] = saved[i];
    for (int i = 21; i <= 28; ++i) record[i] = 255;
    record[29] = type;
    return {line(BuildSlotEntryWrite(slot, record.constData(), kGateway, 0, 0,
                                                 "$11:$22:$33")),
            line(BuildSlotEntryRead(slot, kGateway, 0, 0, "$11:$22:$33"))};
  }
  // The lines after the gateway checks and settings (the last of them the
  // information read).
  struct Case {
    std::function<void(sim::SimUpload&)> fault;
    // True expects a single attempt that succeeds; false expects all three attempts to be used up
    // and no slot record to follow.
    bool uploaded;
  };
  void expectReadBack(const QList<Case>& cases);
  // Drops the gateway checks and settings by cutting at the reset of the copy's size. If that line
  // was not sent the result is empty, so a comparison fails instead of matching unrelated lines.
  QList<QByteArray> writtenLines() const {
    const QList<QByteArray> all = sent();
    const int from = int(all.indexOf(tablesLines().first()));
    return from < 0 ? QList<QByteArray>() : all.mid(from);
  }
};

}  // namespace

TEST_F(UploadGateway, ManualUploadWritesEveryTableAndSlotRecordOnce) {
  uploadGateway();
  // Comparing whole lists catches a missing, repeated or reordered line as well as a wrong one.
  EXPECT_EQ(writtenLines(),
            tablesLines() + slotLines(1, kTypePhoto, 3) + slotLines(2, kTypeMcp, 4));
  EXPECT_EQ(boxes(), QStringList{kGatewayDone});
  const QStringList log = logLines();
  EXPECT_TRUE(log.contains("To start commissioning, double click on gateway and select:"));
  EXPECT_TRUE(log.last().endsWith(" SEND MANUAL COMMISSIONING COMMAND TO GATEWAY"));
  EXPECT_TRUE(log.contains("Information retrieved. [90]"));
  // The gateway is device #1 in the log, so slots 1 and 2 appear as #2 and #3.
  EXPECT_TRUE(log.contains("Upload device #2 info to gateway..."));
  EXPECT_TRUE(log.contains("Upload device #3 info to gateway..."));
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const QString& l) {
    return l.startsWith(" writing gateway info... ") && l.endsWith('%');
  }));
  // No wake-up character anywhere in the writing step.
  EXPECT_FALSE(writtenLines().contains("."));
  // The gateway's memory holds the tables; its configured mark alone is set.
  EXPECT_EQ(eeprom.read(0x0000, 1), QByteArray(1, char(0xFF)));
  EXPECT_EQ(eeprom.read(0x0B10, 16), QByteArray(16, '\0'));
  EXPECT_EQ(eeprom.read(0x0700, 8), QByteArray("\x01\x01\x14\xFF\x02\x02\x14\xFF", 8));
  // Each slot record opens with the address and the kind code: 3 and 0x54, then 4 and 0xC3.
  EXPECT_EQ(eeprom.read(0x0080, 2), QByteArray("\x03\x54", 2));
  EXPECT_EQ(eeprom.read(0x00A0, 2), QByteArray("\x04\xC3", 2));
  EXPECT_EQ(eeprom.read(0xFFFE, 2), QByteArray(2, '\0'));  // no copy: the size stays 0
  EXPECT_EQ(download(gatewayId), 1);
  EXPECT_EQ(download(deviceId(3)), 0);
  EXPECT_EQ(download(deviceId(4)), 0);
  EXPECT_FALSE(gBusy);
  // A picture of the window is saved only when this variable names a directory; the test's outcome
  // does not depend on it.
  const QByteArray shots = qgetenv("QV_SHOT_DIR");
  if (!shots.isEmpty())
    w().grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/upload_gateway.png"));
}

TEST_F(UploadGateway, PausesOfTheTablesQueue) {
  upload.differOnBankRead(kGateway, 'B', 0, -1);  // every attempt fails: the queue stays
  uploadGateway();
  QList<QByteArray> queued;
  for (int i = 0; i < gDongle->commands.count; ++i) queued.append(gDongle->commands.command[i]);
  ASSERT_GE(queued.size(), 10);
  EXPECT_EQ(queued.at(1), "*50");  // after the reset of the copy's size
  EXPECT_FALSE(queued.contains("."));
  // Each bank C, bank D and EEPROM write is followed by DELBWRE; each
  // node-list block by DELBWRE and DBCRM.
  int nodeBlocks = 0;
  // A 32-byte memory write carries 0A 20, and in this queue the node-list blocks are the writes of
  // that length. The loop ends two entries early because it looks at the two that follow.
  for (int i = 0; i + 2 < queued.size(); ++i)
    if (queued.at(i).contains(" 0A 20 ") && queued.at(i + 1) == "*50" && queued.at(i + 2) == "*50")
      ++nodeBlocks;
  EXPECT_EQ(nodeBlocks, 7);
  // Six single pauses: the size reset, two bank C writes, one bank D write and two short EEPROM
  // writes. The seven node-list blocks add two each, 14, which makes 20.
  EXPECT_EQ(queued.count("*50"), 6 + 14);
}

TEST_F(UploadGateway, ReadBackFailingTwiceThenPassing) {
  // No search read uses up a fault here, so two differing reads cost exactly two attempts and the
  // third one passes.
  upload.differOnBankRead(kGateway, 'B', 10, 2);
  uploadGateway();
  EXPECT_EQ(boxes(), QStringList{kGatewayDone});
  EXPECT_EQ(sent().count(tablesLines().at(1)), 3);  // the image written three times
  EXPECT_EQ(download(gatewayId), 1);
}

// One upload per fault, each compared with what it must end in.
void UploadGateway::expectReadBack(const QList<Case>& cases) {
  int n = 0;
  for (const Case& c : cases) {
    dongle.clearLog();
    ui().clear();
    gProjectDb->execSql("UPDATE devices SET download = 0");
    upload.clearFaults();
    c.fault(upload);
    uploadGateway();
    EXPECT_EQ(boxes(), QStringList{c.uploaded ? kGatewayDone : kNotWritten}) << "case " << n;
    EXPECT_EQ(sent().count(tablesLines().at(1)), c.uploaded ? 1 : 3) << "case " << n;
    // Slot records follow only after the tables have read back correctly, so their presence shows
    // that the step was passed.
    EXPECT_EQ(sent().contains(slotLines(1, kTypePhoto, 3).first()), c.uploaded) << "case " << n;
    EXPECT_EQ(download(gatewayId), c.uploaded ? 1 : 0) << "case " << n;
    ++n;
  }
}

TEST_F(UploadGateway, BankReadBackComparedOverTheWrittenRegisters) {
  // Compared are registers 0 to 97 of bank B, 1 and 20 of bank C, and 0 and 1 of bank D. A fault
  // count of 3 is enough to spoil all three attempts; the last case puts its faults outside those
  // ranges and must pass at once.
  expectReadBack({
      {[](sim::SimUpload& u) { u.differOnBankRead(kGateway, 'B', 70, 3); }, false},  // fill
      {[](sim::SimUpload& u) { u.differOnBankRead(kGateway, 'C', 1, -1); }, false},  // flags
      {[](sim::SimUpload& u) { u.differOnBankRead(kGateway, 'C', 20, -1); }, false},  // count
      {[](sim::SimUpload& u) { u.differOnBankRead(kGateway, 'D', 1, 3); }, false},
      {[](sim::SimUpload& u) {
         u.differOnBankRead(kGateway, 'B', 100, 3);  // past the image and its fill
         u.differOnBankRead(kGateway, 'C', 0, -1);   // FC0B not written
         u.differOnBankRead(kGateway, 'D', 2, 3);    // past the n - 1 registers
       },
       true},
  });
}

TEST_F(UploadGateway, EepromReadBack) {
  expectReadBack({
      {[](sim::SimUpload& u) { u.differOnMemoryRead(0x0000, 3); }, false},
      {[](sim::SimUpload& u) { u.differOnMemoryRead(0x0B10, 3); }, false},
      {[](sim::SimUpload& u) { u.differOnMemoryRead(0x0700 + 6 * 32, 3); }, false},  // byte 192
  });
  // Nothing written before the failure is undone.
  EXPECT_EQ(eeprom.read(0x0700, 8), QByteArray("\x01\x01\x14\xFF\x02\x02\x14\xFF", 8));
  EXPECT_EQ(node(kGateway).banks[2][20], 2);
}

TEST_F(UploadGateway, SlotRecordsRetriedPerDevice) {
  // Two layers of repetition meet here. One call sends its line up to kLinkAttempts times, and a
  // device gets up to three calls. The first call uses up the refusals and the second succeeds on
  // its first line, hence kLinkAttempts + 1. Slot 2 is sent once, because a retry repeats the one
  // record and not the list.
  upload.refuseMemoryWrite(0x0080, kLinkAttempts);  // the first call fails
  uploadGateway();
  EXPECT_EQ(boxes(), QStringList{kGatewayDone});
  EXPECT_EQ(sent().count(slotLines(1, kTypePhoto, 3).first()), kLinkAttempts + 1);
  EXPECT_EQ(sent().count(slotLines(2, kTypeMcp, 4).first()), 1);
  EXPECT_EQ(logLines().count("Upload device #2 info to gateway..."), 2);
  EXPECT_EQ(logLines().count("Operation failed: NO ANSWER"), 1);

  ui().clear();
  dongle.clearLog();
  w().memCfgCommLog->clear();
  gProjectDb->execSql("UPDATE devices SET download = 0");
  // Three calls of kLinkAttempts lines each are refused, which exhausts the device's retries and
  // fails the whole upload, although slot 1 was written.
  upload.refuseMemoryWrite(0x00A0, 3 * kLinkAttempts);  // every call fails
  uploadGateway();
  EXPECT_EQ(boxes(), QStringList{kNotWritten});
  EXPECT_EQ(sent().count(slotLines(2, kTypeMcp, 4).first()), 3 * kLinkAttempts);
  EXPECT_EQ(logLines().count("Upload device #3 info to gateway..."), 3);
  EXPECT_EQ(logLines().last(), kNotWritten);
  EXPECT_EQ(download(gatewayId), 0);

  // A record that comes back different counts as not written.
  ui().clear();
  w().memCfgCommLog->clear();
  // One differing read fails the first call; the second writes the record again and passes, so the
  // log has one error and the upload still succeeds.
  upload.differOnMemoryRead(0x0080, 1);
  uploadGateway();
  EXPECT_EQ(boxes(), QStringList{kGatewayDone});
  EXPECT_EQ(logLines().count("Operation failed: Data not written correctly."), 1);
}

TEST_F(UploadGateway, StopDuringTheTablesAndDuringTheSlotRecords) {
  // The first marker lies inside the tables queue, the second is the write of the last slot
  // record, so Stop is tried in both writing loops.
  for (const QByteArray& when : {tablesLines().at(3), slotLines(2, kTypeMcp, 4).first()}) {
    ui().clear();
    dongle.clearLog();
    gProjectDb->execSql("UPDATE devices SET download = 0");
    ProgramTimer stop;
    stop.setInterval(2);
    QObject::connect(&stop, &ProgramTimer::timeout, [&] {
      if (!dongle.commandTexts().contains(when)) return;
      stop.stop();
      w().btnStopPreComm->click();
    });
    stop.start();
    uploadGateway();
    // An inactive timer proves that the marker line was seen and Stop was clicked.
    EXPECT_FALSE(stop.isActive()) << when.left(40).constData();
    EXPECT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes().value(0).startsWith("Operation failed: ")) << boxes().value(0).toStdString();
    EXPECT_EQ(download(gatewayId), 0);
    EXPECT_EQ(sent().count(tablesLines().at(1)), 1);  // no further attempt
    EXPECT_FALSE(gBusy);
  }
}

TEST_F(UploadGateway, ChecksThatFailBeforeAnythingIsSent) {
  struct Check {
    const char* sql;
    const char* undo;
    const char* text;
  };
  // Each row breaks the saved project in one way and names the statement that repairs it. Moving
  // slot 2 to 3 leaves the slots 1 and 3 with a gap. The deleted gateway row has no repair, so
  // that case has to stay last.
  const Check cases[] = {
      {"UPDATE configurations SET dfl_power = 64", "UPDATE configurations SET dfl_power = 160",
       "Operation failed: Invalid superframe!"},
      {"UPDATE cfg_nodes_saved SET slot = 3 WHERE slot = 2",
       "UPDATE cfg_nodes_saved SET slot = 2 WHERE slot = 3", "Operation failed: Unknown error"},
      {"DELETE FROM cfg_gateway_saved", "", "Operation failed: The configuration is not locked."},
  };
  for (const Check& c : cases) {
    gProjectDb->execSql(c.sql);
    // The page is opened again so that the upload works from the changed rows.
    openCommissioningPage();
    ui().clear();
    dongle.clearLog();
    uploadGateway();
    EXPECT_EQ(boxes(), QStringList{c.text}) << c.sql;
    EXPECT_EQ(logLines().last(), c.text);
    for (const QByteArray& text : sent()) {
      // Field 13 of a SEND line is the function code, 03 for a bank write and 0A for a memory
      // write. Reads may go out before the check fails, and lines of other kinds, such as
      // wake-ups, are passed over.
      const QList<QByteArray> f = text.split(' ');
      if (f.first() != "SEND") continue;
      ASSERT_GT(f.size(), 13) << text.constData();
      EXPECT_NE(f.at(13), "03") << c.sql;  // no bank write
      EXPECT_NE(f.at(13), "0A") << c.sql;  // no memory write
    }
    EXPECT_EQ(download(gatewayId), 0);
    if (*c.undo) gProjectDb->execSql(c.undo);
  }
}

TEST_F(UploadGateway, ResultInEachMode) {
  // All devices: the log only.
  w().finishUpload = [this](UploadContext& c) { return c.deviceIndex == 0 && w().FinishUpload(c); };
  w().UploadConfiguration(0, false, false, true, 0, 0x11, 0x22, 0x33);
  EXPECT_TRUE(logLines().contains("To start commissioning, double click on gateway and select:"));
  EXPECT_EQ(boxes(), QStringList{"Operation failed! Please see log on the left for details."});
  w().finishUpload = nullptr;

  // Inside the pre-commissioning: the first text alone, no box, no progress.
  ui().clear();
  w().memCfgCommLog->clear();
  EXPECT_TRUE(w().UploadConfigurationToDevice(0, false, false, 0, kUploadPreCommissioning, 255,
                                              0x11, 0x22, 0x33, false));
  EXPECT_EQ(logLines().last(), "Configuration uploaded!");
  EXPECT_TRUE(boxes().isEmpty());
}

TEST_F(UploadGateway, ReusedSyncWordAndSettings) {
  // A gateway of version 32 whose serial number gives another sync word.
  gProjectDb->execSql("UPDATE configurations SET sync1 = 1, sync2 = 2, sync3 = 3");
  openCommissioningPage();
  dongle.withNetwork([](sim::SimNetwork& net) { net.device(kGateway)->version = 32; });
  cfgSYNCF = true;
  cfgFC0B = 0x12;
  cfgCVZIS = true;
  ui().answer(mrYes);  // reuse the configuration's sync word
  uploadGateway();
  const QStringList shown = boxes();
  ASSERT_EQ(shown.size(), 2);
  EXPECT_EQ(shown.at(1),
            "Configuration uploaded!\r\n\r\nPower OFF and ON device to start commissioning!\r\n\r\n"
            "To monitor commissioning, double click on gateway and select:\r\n MANUAL COMMISSIONING "
            "SENSING");
  QList<int> fill(32, 0xFF);
  // Register 66, the first behind the image, becomes 0 instead of 0xFF when the configuration's
  // sync word is reused.
  fill[0] = 0;
  EXPECT_TRUE(sent().contains(gatewayBankWrite('B', 66, fill)));
  // The usual flags 0x5A with bit 0x20 added give 0x7A. In the same way the next line expects 0x12
  // with bit 0x80 added, 0x92. The log shows both in decimal, 146 and 122.
  EXPECT_TRUE(sent().contains(gatewayBankWrite('C', 1, {0x7A})));  // SYNCF
  EXPECT_TRUE(sent().contains(gatewayBankWrite('C', 0, {0x92})));  // the old gateway's bit
  EXPECT_TRUE(sent().contains(gatewayBankWrite('C', 20, {0})));    // a star without indicators
  EXPECT_TRUE(logLines().contains("Information retrieved. [146] [122]"));
  EXPECT_EQ(cfgFC0B, 0x12);  // the setting itself stays
  EXPECT_EQ(node(kGateway).banks[1][66], 0);
}

TEST_F(UploadGateway, ProjectCopyIsWrittenAndReadsBack) {
  cfgABKGTW = true;  // the backup without a question
  uploadGateway();
  EXPECT_EQ(boxes(), QStringList{kGatewayDone});
  const QByteArray size = eeprom.read(0xFFFE, 2);
  // The size is stored high byte first: bytes 0x01 and 0x2C would mean 300.
  const int length = (uchar(size.at(0)) << 8) | uchar(size.at(1));
  EXPECT_GT(length, 100);
  // The size is written last: after the copy's blocks.
  const QList<QByteArray> lines = sent();
  // Until this write the size stays 0, so a copy broken off halfway reads as no copy. The line
  // before it must be a memory write too, the last block of the copy.
  const int sizeAt = int(lines.indexOf(memoryWrite(0xFFFE, {(length >> 8) & 0xFF, length & 0xFF})));
  ASSERT_GT(sizeAt, 0);
  EXPECT_TRUE(lines.at(sizeAt - 1).contains(" 0A "));
  const auto firstWrite = std::find_if(lines.begin(), lines.end(),
                                       [](const QByteArray& l) { return l.contains(" 0A "); });
  ASSERT_NE(firstWrite, lines.end());
  EXPECT_EQ(*firstWrite, memoryWrite(0xFFFE, {0, 0}));
  // The tables queue no longer starts with the reset.
  EXPECT_EQ(lines.count(memoryWrite(0xFFFE, {0, 0})), 1);

  QByteArray copy;
  QString error;
  // The round trip goes through the program's own reader: the bytes are fetched from the gateway,
  // saved as a project file and opened as a database, which must list the gateway and its two
  // devices.
  ASSERT_TRUE(ReadGatewayCopy(copy, error, nullptr)) << error.toStdString();
  EXPECT_EQ(copy.size(), length);
  QString path;
  ASSERT_TRUE(SaveRecoveredProject(copy, path));
  TSQLiteDatabase restored(path);
  auto t = restored.getTable("SELECT COUNT(*) AS n FROM devices");
  EXPECT_EQ(t->fieldAsInteger("n"), 3);
}

TEST_F(UploadGateway, FailedProjectCopyFailsTheUpload) {
  cfgABKGTW = true;
  // Refusing one call's worth of attempts is enough: a block of the copy is not called again,
  // unlike a slot record. The size was reset before the copy began, so it still reads 0
  // afterwards.
  upload.refuseMemoryWrite(0xEC20, kLinkAttempts);
  uploadGateway();
  EXPECT_EQ(boxes(), QStringList{"Operation failed: NO ANSWER"});
  // Nothing of the tables was sent; the size still reads as no copy.
  EXPECT_FALSE(sent().contains(tablesLines().at(1)));
  EXPECT_EQ(eeprom.read(0xFFFE, 2), QByteArray(2, '\0'));
  EXPECT_EQ(download(gatewayId), 0);
}
