// Reading the gateway's event log end to end: the program's own dongle link
// over a pseudo-terminal to the simulated gateway's EEPROM, and the report
// written from what was read.

#include "app/AppGlobals.h"
#include "diagnostics/GatewayLogTestSupport.h"
#include "platform/ProgramTimer.h"
#include "app/frmHelperTime.h"

namespace {

QByteArray counting(int n, int from = 1) {
  QByteArray bytes;
  for (int i = 0; i < n; ++i) bytes.append(char(from + i));
  return bytes;
}

// Four records out of address order: one plain, one of 100 bytes (three
// continuation blocks), one of 40 bytes (one), and the last, linking to
// itself at the end pointer.
QList<gl::Record> fourRecords() {
  gl::Record a;
  a.address = 0x2000;
  a.kind = 2;
  a.data = QByteArray("\x03\x20\x96", 3);
  gl::Record b;
  b.address = 0x2100;
  b.kind = 0;
  b.data = counting(81);
  b.days = 1;
  gl::Record c;
  c.address = 0x0C00;
  c.kind = 3;
  c.data = QByteArray("\x07\x09", 2) + counting(19, 100);
  c.hours = 5;
  gl::Record d;
  d.address = 0x3000;
  d.kind = 1;
  d.minutes = 7;
  return {a, b, c, d};
}

TEST_F(GatewayLogTest, AnEmptyLog) {
  gl::layOut(eeprom, {});
  ASSERT_TRUE(read()) << qPrintable(errorText);
  EXPECT_TRUE(empty);
  EXPECT_EQ(eeprom.readAddresses(), QList<int>{0x0B00});
  EXPECT_EQ(image.size(), GatewayLog::kImageSize);
  EXPECT_EQ(imageBytes(0x0B00, 32), eepromBytes(0x0B00, 32));
  const TimeParts now = CurrentTimeParts();
  EXPECT_EQ(started.year2, now.year2);

  ASSERT_TRUE(report());
  EXPECT_EQ(reportLines(), (QStringList{"Current local time: " +
                                            TimePartsText(started.year2, started.month,
                                                                      started.day, started.hour,
                                                                      started.minute, started.second),
                                        "Log is empty"}));
}

TEST_F(GatewayLogTest, SeveralRecordsWithContinuationBlocks) {
  gl::layOut(eeprom, fourRecords());
  ASSERT_TRUE(read()) << qPrintable(errorText);
  EXPECT_FALSE(empty);
  EXPECT_EQ(eeprom.readAddresses(), (QList<int>{0x0B00, 0x2000, 0x2100, 0x2120, 0x2140, 0x2160,
                                                0x0C00, 0x0C20, 0x3000}));
  // The header read is woken up first; every read goes to the gateway on
  // channel 0 with the default sync word.
  const QList<QByteArray> commands = dongle.commandTexts();
  ASSERT_GE(commands.size(), 3);
  EXPECT_EQ(commands.mid(0, 3), (QList<QByteArray>{".", ".",
                                                   "SEND 00 00 00 11 22 33 20 09 11 00 00 00 09 20 00 0B"}));
  EXPECT_EQ(commands.last(), "SEND 00 00 00 11 22 33 20 09 11 00 00 00 09 20 00 30");
  EXPECT_EQ(commands.count("."), 2);

  // The image mirrors what was read; the last record's link reads FFFFh.
  EXPECT_EQ(imageBytes(0x2000, 32), eepromBytes(0x2000, 32));
  EXPECT_EQ(imageBytes(0x2100, 128), eepromBytes(0x2100, 128));
  EXPECT_EQ(imageBytes(0x0C00, 64), eepromBytes(0x0C00, 64));
  EXPECT_EQ(imageLink(0x3000), 0xFFFF);
  EXPECT_EQ(imageLink(0x2000), 0x2100);
  // The progress label showed each record's time.
  EXPECT_TRUE(progress.captions.contains("2024/03/15 15:30:05"));

  ASSERT_TRUE(report());
  const QStringList lines = reportLines();
  ASSERT_EQ(lines.size(), 6);
  const QStringList header = lines.at(1).split(u'|');
  ASSERT_EQ(header.size(), 4 + 109);
  EXPECT_EQ(header.mid(0, 5), (QStringList{"Index", "Time", "Event", "Event ID", "D001"}));
  EXPECT_EQ(header.last(), "D109");

  const QList<QStringList> records = recordFields();
  ASSERT_EQ(records.size(), 4);
  EXPECT_EQ(records.at(0).mid(0, 4),
            (QStringList{"4", "2024/03/15 10:30:05",
                         "Status changed; Slot: 03; Status byte: 32 (NORMAL)", "02"}));
  EXPECT_EQ(records.at(0).mid(4), (QStringList{"003", "032", "150"}));
  EXPECT_EQ(records.at(1).mid(0, 4),
            (QStringList{"3", "2024/03/16 10:30:05", "Link lost; Parent slot: 01; Child slot: 02",
                         "00"}));
  ASSERT_EQ(records.at(1).size(), 4 + 81);  // data bytes 19 to 99
  EXPECT_EQ(records.at(1).at(4), "001");
  EXPECT_EQ(records.at(1).last(), "081");
  EXPECT_EQ(records.at(2).mid(0, 4),
            (QStringList{"2", "2024/03/15 15:30:05",
                         "Node net changed; Slot: 07; Mesh status byte: 09 (OK)", "03"}));
  EXPECT_EQ(records.at(2).size(), 4 + 21);
  EXPECT_EQ(records.at(3), (QStringList{"1", "2024/03/15 10:37:05", "Set DateTime;", "01"}));
}

TEST_F(GatewayLogTest, TheReportNamesTheDesignDevicesWhenAskedTo) {
  gl::layOut(eeprom, fourRecords());
  ASSERT_TRUE(read()) << qPrintable(errorText);
  loadSmallDesign();
  ASSERT_TRUE(report(true));
  const QList<QStringList> records = recordFields();
  ASSERT_EQ(records.size(), 4);
  EXPECT_EQ(records.at(0).at(2),
            "Status changed; Slot: 03[Device: #2 Address: 12]; Status byte: 32 (NORMAL); "
            "Reg. #2 = 150 (Alarm)");
  EXPECT_EQ(records.at(1).at(2), "Link lost; Parent slot: 01???; Child slot: 02???");
  EXPECT_EQ(records.at(2).at(2),
            "Node net changed; Slot: 07[Device: #3 Address: 40]; Mesh status byte: 09 (OK)");
}

TEST_F(GatewayLogTest, HeaderKindsAndTheirCheckBytes) {
  const struct {
    int kind;
    bool wrongCheck;
    bool noCheck;  // SGTWLOGC
    bool accepted;
  } cases[] = {
      {0xFF, false, false, true}, {1, false, false, true},  {2, false, false, true},
      {3, false, false, true},    {7, true, false, true},   {0xFF, true, false, false},
      {1, true, false, false},    {2, true, false, false},  {3, true, false, false},
      {3, true, true, true},      {1, true, true, true},
  };
  gl::Record only;
  only.address = 0x1000;
  for (const auto& c : cases) {
    gl::Header header;
    header.kind = c.kind;
    header.start = header.end = only.address;
    header.wrongCheck = c.wrongCheck;
    gl::layOut(eeprom, {only}, header);
    cfgSGTWLOGC = c.noCheck;
    const int before = int(eeprom.readAddresses().size());
    EXPECT_EQ(read(), c.accepted) << c.kind << ' ' << c.wrongCheck << ' ' << c.noCheck;
    if (c.accepted) {
      EXPECT_EQ(readsSince(before), (QList<int>{0x0B00, 0x1000})) << c.kind;
      EXPECT_EQ(imageLink(0x1000), 0xFFFF);
    } else {
      // Three attempts, then the reason.
      EXPECT_EQ(readsSince(before), (QList<int>{0x0B00, 0x0B00, 0x0B00})) << c.kind;
      EXPECT_EQ(errorText, "Invalid data checksum.");
    }
  }
}

TEST_F(GatewayLogTest, ARecordThatLinksToItselfIsTheLast) {
  gl::Record only;
  only.address = 0x5000;
  only.kind = 9;
  gl::Header header;
  header.start = 0x5000;
  header.end = 0x6000;  // never reached
  gl::layOut(eeprom, {only}, header);
  ASSERT_TRUE(read()) << qPrintable(errorText);
  EXPECT_EQ(imageLink(0x5000), 0xFFFF);
  ASSERT_TRUE(report());
  EXPECT_EQ(recordFields(), (QList<QStringList>{{"1", "2024/03/15 10:30:05", "[09] ???", "09"}}));
}

TEST_F(GatewayLogTest, PointersAndLinksOutOfRange) {
  gl::Record only;
  only.address = 0x1000;
  for (const auto& [start, end] : {std::pair{0x0B7F, 0x1000}, std::pair{0x1000, 0xEC00},
                                   std::pair{0x0000, 0x0000}}) {
    gl::Header header;
    header.start = start;
    header.end = end;
    gl::layOut(eeprom, {only}, header);
    EXPECT_FALSE(read()) << start << ' ' << end;
    EXPECT_EQ(errorText, "Invalid data.");
  }
  // A link outside the log area: three reads of that record, then refused.
  only.link = 0x0100;
  gl::layOut(eeprom, {only});
  const int before = int(eeprom.readAddresses().size());
  EXPECT_FALSE(read());
  EXPECT_EQ(errorText, "Invalid data.");
  EXPECT_EQ(readsSince(before), (QList<int>{0x0B00, 0x1000, 0x1000, 0x1000}));
  // The highest address a record may start at is read, and its bytes after
  // the area's end too.
  gl::Record top;
  top.address = 0xEBFF;
  top.data = counting(60);
  gl::layOut(eeprom, {top});
  ASSERT_TRUE(read()) << qPrintable(errorText);
  EXPECT_EQ(readsSince(before + 4), (QList<int>{0x0B00, 0xEBFF, 0xEC1F, 0xEC3F}));
  EXPECT_EQ(imageBytes(0xEC1F, 32), eepromBytes(0xEC1F, 32));
}

TEST_F(GatewayLogTest, ShortRepliesAreReadAgain) {
  gl::layOut(eeprom, fourRecords());
  // The first read of the first record comes one byte short: read again.
  eeprom.shortenReplies(1, 1);
  ASSERT_TRUE(read()) << qPrintable(errorText);
  EXPECT_EQ(eeprom.readAddresses().mid(0, 3), (QList<int>{0x0B00, 0x2000, 0x2000}));
  // A continuation block short three times: the record is not read.
  const int before = int(eeprom.readAddresses().size());
  eeprom.shortenReplies(7, 3);  // after header, 2000h and 2100h: every attempt fails
  EXPECT_FALSE(read());
  EXPECT_EQ(errorText, "Invalid data.");
  EXPECT_EQ(readsSince(before), (QList<int>{0x0B00, 0x2000, 0x2100, 0x2120, 0x2140, 0x2160,
                                            0x2120, 0x2140, 0x2160, 0x2120, 0x2140, 0x2160}));
}

TEST_F(GatewayLogTest, SilenceEndsInTheLinksErrorAfterThreeAttempts) {
  gCmdTimeout = 1000;  // unanswered commands give up sooner
  gl::layOut(eeprom, fourRecords());
  eeprom.silenceReads(0x0B00, 3);
  EXPECT_FALSE(read());
  EXPECT_EQ(errorText, "Timeout COM");
  EXPECT_EQ(eeprom.readAddresses(), (QList<int>{0x0B00, 0x0B00, 0x0B00}));
}

TEST_F(GatewayLogTest, TheContinuationBlocksOfARecordGoInOneRun) {
  gCmdTimeout = 1000;
  gl::layOut(eeprom, fourRecords());
  // The second block after 2100h goes unanswered once: the whole run of its
  // three blocks is sent again.
  eeprom.silenceReads(0x2140, 1);
  ASSERT_TRUE(read()) << qPrintable(errorText);
  EXPECT_EQ(eeprom.readAddresses().mid(2, 6),
            (QList<int>{0x2100, 0x2120, 0x2140, 0x2120, 0x2140, 0x2160}));
  EXPECT_EQ(imageBytes(0x2100, 128), eepromBytes(0x2100, 128));
}

TEST_F(GatewayLogTest, ThePauseBeforeEachFirstBlock) {
  gl::layOut(eeprom, fourRecords());
  cfgDBCRM = 4000;
  const qint64 begin = Clock::nowMs();
  ASSERT_TRUE(read()) << qPrintable(errorText);
  // Four records: four pauses, none sent to the dongle.
  EXPECT_GE(Clock::nowMs() - begin, 4 * 4000);
  for (const QByteArray& c : dongle.commandTexts()) EXPECT_FALSE(c.startsWith('*')) << c.constData();
}

TEST_F(GatewayLogTest, StopDuringTheHeader) {
  gl::layOut(eeprom, fourRecords());
  eeprom.silenceReads(0x0B00, 1);
  ProgramTimer::singleShot(150, [] { gUserAbort = true; });
  EXPECT_FALSE(read());
  EXPECT_EQ(errorText, "Operation interrupted by user");
  EXPECT_EQ(eeprom.readAddresses(), QList<int>{0x0B00});
}

TEST_F(GatewayLogTest, StopBetweenRecordsKeepsTheRecordsRead) {
  gl::layOut(eeprom, fourRecords());
  int records = 0;
  progress.onPosition = [&records](int position) {
    if (position == 50 && ++records == 3) gUserAbort = true;
  };
  ASSERT_TRUE(read()) << qPrintable(errorText);
  EXPECT_EQ(eeprom.readAddresses().last(), 0x2160);
  EXPECT_EQ(imageLink(0x0C00), 0x0000);  // not read
  ASSERT_TRUE(report());
  const QList<QStringList> fields = recordFields();
  ASSERT_EQ(fields.size(), 2);
  EXPECT_EQ(fields.at(0).at(0), "2");
  EXPECT_EQ(fields.at(1).at(0), "1");
  EXPECT_EQ(fields.at(1).size(), 4 + 81);
}

TEST_F(GatewayLogTest, StopWhileARecordIsBeingRead) {
  gl::layOut(eeprom, fourRecords());
  eeprom.silenceReads(0x0C00, 1);
  int records = 0;
  progress.onPosition = [&records](int position) {
    if (position == 50 && ++records == 3) ProgramTimer::singleShot(150, [] { gUserAbort = true; });
  };
  ASSERT_TRUE(read()) << qPrintable(errorText);
  EXPECT_EQ(eeprom.readAddresses().last(), 0x0C00);
  EXPECT_EQ(imageLink(0x0C00), 0x0000);
  ASSERT_TRUE(report());
  EXPECT_EQ(recordFields().size(), 2);
}

TEST_F(GatewayLogTest, StopDuringTheContinuationBlocks) {
  gl::layOut(eeprom, fourRecords());
  // Stop as soon as the record of 100 bytes has its first block.
  progress.onCaption = [](const QString& caption) {
    if (caption == "2024/03/16 10:30:05") gUserAbort = true;
  };
  ASSERT_TRUE(read()) << qPrintable(errorText);
  EXPECT_EQ(eeprom.readAddresses(), (QList<int>{0x0B00, 0x2000, 0x2100}));
  EXPECT_EQ(imageLink(0x0C00), 0x0000);  // the record it links to: not read
  ASSERT_TRUE(report());
  const QList<QStringList> fields = recordFields();
  ASSERT_EQ(fields.size(), 2);
  // The record keeps what was read: its first block, zeros after it.
  EXPECT_EQ(fields.at(1).at(4), "001");
  EXPECT_EQ(fields.at(1).at(16), "013");
  EXPECT_EQ(fields.at(1).at(17), "000");
}

TEST_F(GatewayLogTest, AChainThatNeverReachesItsEndGoesOnUntilStop) {
  gl::Record a;
  a.address = 0x4000;
  a.link = 0x4100;
  gl::Record b;
  b.address = 0x4100;
  b.link = 0x4000;
  b.kind = 3;
  gl::Header header;
  header.start = 0x4000;
  header.end = 0x4200;
  gl::layOut(eeprom, {a, b}, header);
  int records = 0;
  progress.onPosition = [&records](int position) {
    if (position == 50 && ++records == 7) gUserAbort = true;
  };
  ASSERT_TRUE(read()) << qPrintable(errorText);
  EXPECT_EQ(eeprom.readAddresses().size(), 1 + 6);
  // The circle ends with the record before the one read again, so the
  // report keeps both.
  ASSERT_TRUE(report());
  const QList<QStringList> fields = recordFields();
  ASSERT_EQ(fields.size(), 2);
  EXPECT_EQ(fields.at(0).at(3), "02");
  EXPECT_EQ(fields.at(1).at(3), "03");
}

}  // namespace
