// Radio request frames byte for byte, the reply parser, and the sync word a
// network takes from its gateway's serial number.
#include <gtest/gtest.h>

#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "dongle/DongleGlobals.h"
#include "dongle/RadioFrames.h"
#include "support/TestEnv.h"
#include "dongle/frmHelperDiagFrames.h"
#include "dongle/frmHelperFrames.h"
#include "dongle/frmHelperQueries.h"

namespace {


const QByteArray kDefault = "$11:$22:$33";

// A reply as the dongle prints it.
QByteArray reply(const QList<int>& bytes, int rssi = 0x50, bool ok = true) {
  QByteArray text = "RSSI  : " + QByteArray::number(rssi, 16) +
                    "\r\nFrame : " + QByteArray::number(bytes.size()) + "\r\n";
  for (int k = 0; k * 16 < bytes.size(); ++k) {
    text += "0x" + QByteArray::number(k) + "0  :";
    for (int j = k * 16; j < bytes.size() && j < k * 16 + 16; ++j)
      text += ' ' + QByteArray::number(bytes.at(j), 16).rightJustified(2, '0');
    text += "\r\n";
  }
  return ok ? text + "[OK]\r\n" : text;
}

// Values wrap at 256, so range(54, 0xF0) runs from F0 to FF and then from 00 to 25 hex.
QList<int> range(int count, int first = 0) {
  QList<int> bytes;
  for (int i = 0; i < count; ++i) bytes << (first + i) % 256;
  return bytes;
}

class Frames : public ::testing::Test {
 protected:
  TestEnv env;
};

}  // namespace

TEST_F(Frames, FixedRequestsByteForByte) {
  const int data[3] = {0xAA, 0xBB, 0xCC};
  const int zeros[6] = {0, 0, 0, 0, 0, 0};
  // The byte after 20 is a length that counts itself: 07 for 07 11 05 05 00 00 02 in the clock
  // read. Memory addresses go low byte first, 0x1234 as 34 12, and slot entry 2 lies at A0 = 60 +
  // 2 x 20 hex. A sync text that is not hex falls back to 11 22 33.
  const struct {
    const char* name;
    QByteArray text;
    const char* expected;
  } cases[] = {
      {"clock_read", BuildClockReadRequest(5, 0, 0, kDefault),
       "$3SEND 00 00 00 11 22 33 20 07 11 05 05 00 00 02"},
      {"clock_set", BuildClockSetRequest(26, 12, 16, 8, 30, 59, zeros, 5, 1, 2, "$01:$62:$08"),
       "$3SEND 00 01 02 01 62 08 20 13 11 05 05 00 01 02 1A 0C 10 08 1E 3B 00 00 00 00 00 00"},
      {"version", BuildVersionRequest(7, 0, 0, kDefault),
       "$3SEND 80 00 00 11 22 33 20 07 11 07 07 00 00 03"},
      {"start", BuildStartRequest(0, 2, 5, "$01:$62:$08", 0, 5, "$01:$62:$08"),
       "$3SEND 80 00 05 01 62 08 20 0B 11 00 00 00 0F 02 05 01 62 08"},
      {"abort", BuildAbortRequest(0),
       "$3SEND 01 00 00 11 22 33 20 0B 11 00 00 00 0F 00 00 11 22 33"},
      {"memory_read", BuildMemoryReadRequest(0x1234, 32, 0, 3, 3, kDefault),
       "$3SEND 00 03 03 11 22 33 20 09 11 00 00 00 09 20 34 12"},
      {"memory_write", BuildMemoryWriteRequest(0x60, 3, 0, 3, 3, kDefault, data),
       "$3SEND 00 03 03 11 22 33 20 0C 11 00 00 00 0A 03 60 00 AA BB CC"},
      {"slot_entry", BuildSlotEntryRead(2, 0, 3, 3, kDefault),
       "$3SEND 00 03 03 11 22 33 20 09 11 00 00 00 09 20 A0 00"},
      {"bank_write", BuildBankWriteRequest('C', 91, 42, 1, 0, 0, kDefault, 3, data),
       "$3SEND 00 00 00 11 22 33 20 0B 11 2A 2A 00 03 83 5B AA BB CC"},
      {"bad_sync_text", BuildVersionRequest(1, 0, 0, "$01:$XZ:$08"),
       "$3SEND 80 00 00 11 22 33 20 07 11 01 01 00 00 03"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, c.expected) << c.name;
  // With a time-out set, the $3 in front disappears, while the 20 before the length stays as it
  // was.
  gCmdTimeout = 5000;
  EXPECT_EQ(BuildClockReadRequest(5, 0, 0, kDefault),
            "SEND 00 00 00 11 22 33 20 07 11 05 05 00 00 02");
}

TEST_F(Frames, BankReadsInThreePartsWithTheWaitByte) {
  // A bank is read as 48, 48 and 32 bytes from offsets 00, 30 and 60 hex, 128 in all. Bank and
  // count share one byte: C gives 80 hex, so B0 is 80 + 30 and A0 is 80 + 20.
  const QList<QByteArray> parts = BuildBankReadRequests('C', 9, 0, 4, 4, "$01:$62:$08");
  EXPECT_EQ(parts, (QList<QByteArray>{"$3SEND 00 04 04 01 62 08 20 08 10 09 09 00 02 B0 00",
                                      "$3SEND 00 04 04 01 62 08 20 08 10 09 09 00 02 B0 30",
                                      "$3SEND 00 04 04 01 62 08 20 08 10 09 09 00 02 A0 60"}));
  // The expected bytes fit time-out / 100 - 1, held at FF: 20500 gives 205 - 1 = 204 = CC, 35000
  // would give 349, and 150 gives 0. A time-out of 0 is the exception and leaves 20.
  const struct {
    int timeout;
    const char* wait;
  } waits[] = {{0, " 20 08 "}, {20500, " CC 08 "}, {35000, " FF 08 "}, {150, " 00 08 "}};
  for (const auto& w : waits) {
    gCmdTimeout = w.timeout;
    EXPECT_TRUE(BuildBankReadRequests('A', 1, 1, 0, 0, kDefault).at(0).contains(w.wait))
        << w.timeout;
  }
  gCmdTimeout = 0;
  // An unknown bank letter still builds a request, with 70 = 40 + 30 hex, instead of an empty
  // result.
  EXPECT_TRUE(BuildBankReadRequests('Q', 1, 1, 0, 0, kDefault).at(0).endsWith(" 70 00"));
}

TEST_F(Frames, WritesBeyondAFrameAreRefused) {
  QList<int> data = range(240);
  EXPECT_TRUE(BuildMemoryWriteRequest(0, 240, 0, 0, 0, kDefault, data.constData()).isEmpty());
  // Seven bytes up to the 20, nine of length, address and command, and 239 of data make exactly
  // 255; one data byte more is refused above.
  const QByteArray longest =
      BuildMemoryWriteRequest(0, 239, 0, 0, 0, kDefault, data.constData());
  EXPECT_EQ(longest.count(' '), 255);  // 255 bytes after "SEND"
  // 54 data bytes would stay far below 255 in the frame, so the bank write has a tighter bound of
  // its own.
  EXPECT_TRUE(
      BuildBankWriteRequest('B', 0, 1, 1, 0, 0, kDefault, 54, data.constData()).isEmpty());
}

TEST_F(Frames, NodeConfigurationRecord) {
  // All six rows are alike, so the result does not depend on which one is used. The pattern 0, 1,
  // 2 turns into 0, 5, 9 in registers 5 to 22.
  for (int r = 0; r < 6; ++r)
    for (int k = 0; k < 18; ++k) PhaseChannelTable[r][k] = k % 3;  // none, main, first backup
  NodeConfigRecord record;
  record.sync[0] = 1;
  record.sync[1] = 0x62;
  record.sync[2] = 8;
  record.mainChannel = 5;
  record.backupList = 9;
  record.powerIndex = 30;
  record.superframeType = 2;
  record.slot = 7;
  record.childCount = 1;
  record.childSlots[0] = 12;
  record.childDegree = 3;
  record.parentCount = 1;
  record.parentSlots[0] = 0;
  record.parentDegrees[0] = 4;
  for (int d = 0; d < 8; ++d) record.descendants[d] = 20 + d;
  cfgSYNCF = true;
  int registers[kNodeRecordRegisters];
  const QByteArray text = BuildConfigRequest(record, 42, 0, 0, 0, kDefault, registers);
  // Register 24 is the power, 26 the slot, 27 and 28 the parent and its degree, 31 the child, 35
  // the child degree, 36 to 43 the descendants. FF fills the places of the second parent and of
  // the other three children.
  const QList<int> expected{2,    0,  1,    0x62, 8,    0, 5,  9,  0,  5,  9,    0,  5,  9, 0,
                            5,    9,  0,    5,    9,    0, 5,  9,  2,  30, 0x87, 7,  0,  4, 0xFF,
                            0xFF, 12, 0xFF, 0xFF, 0xFF, 3, 20, 21, 22, 23, 24,   25, 26, 27};
  EXPECT_EQ(QList<int>(registers, registers + kNodeRecordRegisters), expected);
  EXPECT_TRUE(
      text.startsWith("$3SEND 00 00 00 11 22 33 20 34 10 2A 2A 00 03 6C 00 02 00 01 62 08"));
  EXPECT_EQ(text.count(' '), 59);
}

TEST_F(Frames, GatewayTablesInTwoFrames) {
  GatewayConfigRecord record;
  record.childCount = 2;
  record.childSlots[0] = 3;
  record.childSlots[1] = 4;
  record.nodesOnNet = 9;
  record.degrees[0] = 1;
  cfgNPHAS = 4;
  int registers[kGatewayRecordRegisters];
  const QList<QByteArray> texts = BuildConfigRequests(record, 0, 1, 1, kDefault, registers);
  // The 66 registers are split after number 24. The first frame carries 25 of them, 59 being 40 +
  // 19 hex; the second carries 41 from offset 19 hex, so its first value is register 25, the 9
  // nodes.
  ASSERT_EQ(texts.size(), 2);
  EXPECT_EQ(registers[23], 4);
  EXPECT_EQ(registers[25], 9);
  EXPECT_EQ(registers[26], 1);
  EXPECT_EQ(QList<int>(registers + 30, registers + 37), (QList<int>{0, 0, 0, 0, 3, 4, 0xFF}));
  EXPECT_TRUE(texts.at(0).startsWith("$3SEND 00 01 01 11 22 33 20 21 11 00 00 00 03 59 00 "));
  EXPECT_TRUE(texts.at(1).startsWith("$3SEND 00 01 01 11 22 33 20 31 11 00 00 00 03 69 19 09 "));
  EXPECT_EQ(texts.at(0).count(' '), 40);
  EXPECT_EQ(texts.at(1).count(' '), 56);
}

TEST_F(Frames, ReplyParser) {
  // A bank part is 48 bytes behind 6 header bytes, hence 54; the parser is told to skip those 6.
  const QList<int> bank = range(54, 0xF0);
  struct Case {
    const char* name;
    QByteArray answer;
    int expected;
    bool ok;
  };
  QByteArray shortLine = reply(bank);
  // Cutting three characters before the line end removes one blank and two digits, so the header
  // still says 54 while only 53 bytes follow.
  shortLine.remove(shortLine.lastIndexOf("\r\n[OK]") - 3, 3);  // the last line one byte short
  const Case cases[] = {
      {"good", reply(bank), 54, true},
      {"any_length", reply(bank), -1, true},
      {"no_ok", reply(bank, 0x50, false), 54, false},
      {"wrong_length", reply(range(18)), 54, false},
      {"short_hex_line", shortLine, 54, false},
      {"no_rssi", QByteArray(reply(bank)).replace("RSSI", "RSS_"), 54, false},
      {"rssi_not_hex", QByteArray(reply(bank)).replace("RSSI  : 50", "RSSI  : ZZ"), 54, false},
      {"lower_case_tags", reply(bank).toLower(), 54, true},
  };
  for (const Case& c : cases) {
    int length = 0, rssi = 0;
    QList<int> bytes;
    EXPECT_EQ(ParseFrameReply(c.expected, c.answer, 6, length, rssi, bytes), c.ok) << c.name;
    if (c.ok) {
      EXPECT_EQ(length, 54) << c.name;
      EXPECT_EQ(rssi, 0x50) << c.name;
      EXPECT_EQ(bytes, bank.mid(6)) << c.name;
    }
  }
}

TEST_F(Frames, ReplyFieldsAndLines) {
  // Tags match in either case and the field is trimmed: the two characters after "Frame : " are 6
  // and CR, which leaves "6".
  EXPECT_EQ(ReplyField("x rssi  : 5A\r\n", "RSSI  : ", 2), "5A");
  EXPECT_EQ(ReplyField("Frame : 6\r\n", "Frame : ", 2), "6");
  EXPECT_TRUE(ReplyField("", "A", 2).isEmpty());
  EXPECT_TRUE(ReplyField("abc", "X", 2).isEmpty());
  // Lines count from 1. A number past the end returns the last piece, which is empty if the text
  // ends with a line break and "B" if it does not.
  EXPECT_EQ(ReplyLine("A\r\nB\r\n", 2), "B");
  EXPECT_EQ(ReplyLine("A\r\nB\r\n", 3), "");
  EXPECT_EQ(ReplyLine("A\r\nB\r\n", 5), "");
  EXPECT_EQ(ReplyLine("A\r\nB", 5), "B");
  EXPECT_EQ(ReplyLine(" A \r\nB", 1), "A");
}

TEST_F(Frames, SyncWordFromTheGatewaySerial) {
  const struct {
    int serial[4];
    int sync[3];
  } cases[] = {
      {{0x00, 0x00, 0x00, 0x00}, {0x11, 0x22, 0x33}},
      {{0x01, 0x02, 0x03, 0x04}, {0x01, 0x62, 0x08}},
      {{0x00, 0x00, 0x0A, 0x53}, {0x40, 0x40, 0x5F}},
      {{0x15, 0x00, 0x00, 0x00}, {0x36, 0x00, 0x01}},
      {{0x2A, 0x1F, 0xFF, 0xFF}, {0x37, 0x3F, 0x01}},
      {{0x51, 0x36, 0x15, 0x94}, {0xB8, 0xB6, 0xAB}},
      {{0x00, 0x00, 0x00, 0x01}, {0x00, 0x00, 0x02}},
  };
  for (const auto& c : cases) {
    // Starting from -1, which no byte can be, shows that all three outputs are written.
    int s1 = -1, s2 = -1, s3 = -1;
    MakeSyncWord(c.serial[0], c.serial[1], c.serial[2], c.serial[3], s1, s2, s3);
    EXPECT_EQ(QList<int>({s1, s2, s3}), QList<int>({c.sync[0], c.sync[1], c.sync[2]}))
        << c.serial[0] << ' ' << c.serial[1] << ' ' << c.serial[2] << ' ' << c.serial[3];
  }
}

TEST_F(Frames, DiagnosticPayloadFrames) {
  const int payload[2] = {0x40, 0x41};
  // The wait byte is held between 00 and FF, so -4 becomes 00 and 900 becomes FF. The 05 after it
  // counts itself, 11, 00 and the two payload bytes.
  EXPECT_EQ(PayloadFrameText(payload, 2, 0, 5, 1, 0x62, 8, 3),
            "SEND 01 05 05 01 62 08 03 05 11 00 40 41");
  EXPECT_EQ(PayloadFrameText(payload, 2, 0, 5, 1, 0x62, 8, -4),
            "SEND 01 05 05 01 62 08 00 05 11 00 40 41");
  EXPECT_EQ(PayloadFrameText(payload, 2, 0, 5, 1, 0x62, 8, 900),
            "SEND 01 05 05 01 62 08 FF 05 11 00 40 41");

  int values[32];
  // No hex byte gives -7, so it marks what the parser left alone: a length of 05 fills values 0 to
  // 4 only.
  for (int& v : values) v = -7;
  ASSERT_TRUE(ParseHexReplyBytes("[OK]\r\nRSSI  : 50\r\nFrame : 5\r\n0x00  : 05 01 02 03 0a\r\n",
                                    values));
  EXPECT_EQ(QList<int>(values, values + 6), (QList<int>{5, 1, 2, 3, 10, -7}));
  EXPECT_FALSE(ParseHexReplyBytes("0x00  : 05 01 02 03\r\n", values));  // one group short
  EXPECT_FALSE(ParseHexReplyBytes("0x00  : 02 ZZ\r\n", values));
  // Text without a hex line also returns true, so success alone does not mean that values were
  // read.
  EXPECT_TRUE(ParseHexReplyBytes("nothing here\r\n", values));
}

TEST_F(Frames, KindAndRadioAddress) {
  // Type 8 answers at its address plus 160: 5 at 165, 89 at 249. 90 and 95 give 255, while 170
  // stays as it is.
  const struct {
    int type;
    int address;
    int kind;
    int radio;
  } cases[] = {{7, 12, 0, 12},   {1, 5, 0, 5},    {4, 5, 1, 5},    {0, 0, 1, 0},
               {8, 5, 1, 165},   {8, 89, 1, 249}, {8, 90, 1, 255}, {8, 95, 1, 255},
               {8, 170, 1, 170}, {-1, 12, 1, 12}};
  for (const auto& c : cases) {
    EXPECT_EQ(KindOf(c.type), c.kind) << c.type;
    EXPECT_EQ(RadioAddress(c.type, c.address), c.radio) << c.type << ' ' << c.address;
  }
  QList<int> entry = range(32, 0x40);
  // Entry 1 starts at 80 = 60 + 1 x 20 hex, and the length 29 hex is 9 bytes of header plus 32 of
  // data.
  EXPECT_TRUE(BuildSlotEntryWrite(1, entry.constData(), 0, 2, 2, kDefault)
                  .startsWith("$3SEND 00 02 02 11 22 33 20 29 11 00 00 00 0A 20 80 00 40 41 "));
}
