// The gateway's answers to the diagnostic requests, as the dongle prints
// them: the network table (gateway and slot lines) and the event-log packets.
#include <gtest/gtest.h>

#include <QStringList>

#include "app/Settings.h"
#include "diagnostics/NetworkTable.h"
#include "support/TestEnv.h"
#include "diagnostics/frmHelperDiagDecoders.h"

namespace {


// Builds the dongle's answers as text, decodes them and checks the values and event lines that
// come out. Byte lists from gatewayBytes, slotBytes, record and logLine go through frameLine to
// become printed lines, and answer or packetAnswer wraps these in the request echo and the closing
// "[OK]". The network decoder skips a line of the wrong form but fails on one of the right form
// with bad hex; the packet decoder also fails on a wrong count. In both, what was decoded before a
// failure stays. Tests that decode several answers into one network table clear it in between.
constexpr int kGateway = 0x05;

// The dongle's 15-character prefix, then the bytes as hex text.
QByteArray frameLine(const QList<int>& bytes) {
  // Byte n ends up at characters 15 + 2n and 16 + 2n. The tests that damage a line by character
  // index depend on this.
  QByteArray line = "[OK] RX FRAME: ";
  // Padding to two digits keeps the bytes in step; a value outside 0..255 would come out longer
  // and shift what follows.
  for (int b : bytes) line += QByteArray::number(b, 16).rightJustified(2, '0');
  return line;
}

QList<int> gatewayBytes(const QList<int>& values) {
  QList<int> bytes{0, 0x1F, kGateway, 0x00, 0x94};
  bytes << values;
  // The count includes itself and the four other header bytes, so 32 values give 37. It is set
  // last because the size is known just then.
  bytes[0] = int(bytes.size());
  return bytes;
}

// A slot's 55 bytes: registers 1..19 = slot * 10 + n, 30..35, 36 and 64
// likewise recognisable.
QList<int> slotBytes(int slot, int gateway = kGateway) {
  // The filler 0xEE stays in bytes 3, 4, 25, 36 and 37, which carry no register. A decoder reading
  // one place off would pick it up and miss the expected value.
  QList<int> bytes(55, 0xEE);
  bytes[0] = 0x37;
  bytes[1] = 0x1F;
  bytes[2] = gateway;
  // Slot 3 gives 30 to 48. The mask keeps the value in one byte for large slots, such as the 50
  // and 0xFF used as bad slot numbers.
  for (int r = 0; r < 19; ++r) bytes[5 + r] = (slot * 10 + r) & 0xFF;
  // The slot number follows the 19 registers. The decoder files the line by this byte and not by
  // its position in the answer.
  bytes[24] = slot;
  for (int r = 0; r < 6; ++r) bytes[26 + r] = 0x30 + r;
  for (int r = 0; r < 4; ++r) bytes[32 + r] = 0x60 + r;
  for (int r = 0; r < 17; ++r) bytes[38 + r] = 0x80 + r;
  return bytes;
}

QByteArray answer(const QList<QByteArray>& lines) {
  // The echo and the state tag come before the table lines in each answer, so the decoder has to
  // pass over lines that are not its own.
  QByteArray text = "SEND 01 05 05 11 22 33 04 0B 1B 05 01 14 01 45 01 25 01 40\r\n[NETSTAT: 05]\r\n";
  for (const QByteArray& l : lines) text += l + "\r\n";
  return text + "[OK]\r\n";
}

QList<int> values(const int* from, int n) { return QList<int>(from, from + n); }

class NetworkTableDecoding : public ::testing::Test {
 protected:
  TestEnv env;
  // Entries read -1 and the received flags false until a line fills them.
  NetworkTable table;
};

TEST_F(NetworkTableDecoding, GatewayLineWithAndWithoutTheLogSummary) {
  QList<int> quality;
  for (int c = 0; c < 32; ++c) quality << 0x40 + c;
  // 32 quality bytes only: the summary values stay unset.
  ASSERT_TRUE(DecodeNetworkTable(answer({frameLine(gatewayBytes(quality))}), kGateway, table));
  EXPECT_TRUE(table.received[0]);
  EXPECT_EQ(values(table.gatewayBlock, 32), quality);
  // 46 values less the 32 quality bytes leave 14 unset.
  EXPECT_EQ(values(table.gatewayBlock + 32, 14), QList<int>(14, -1));

  QList<int> full = quality;
  full << 0 << 0xC5 << 4 << 1 << 2 << 3 << 0xFF << 0x30 << 0x22 << 6 << 7 << 8 << 9 << 10;
  // Without this the 32 quality bytes of the first answer would still be there and could hide a
  // decoder that skips them.
  table.clear();
  ASSERT_TRUE(DecodeNetworkTable(answer({frameLine(gatewayBytes(full))}), kGateway, table));
  EXPECT_EQ(values(table.gatewayBlock, kGatewayBlockSize), full);
  // Bytes past the 46 values are not read.
  table.clear();
  // The count byte grows with the two extra values, so the line is well formed and is cut by the
  // block size, not refused.
  ASSERT_TRUE(DecodeNetworkTable(answer({frameLine(gatewayBytes(full + QList<int>{1, 2}))}),
                                    kGateway, table));
  EXPECT_EQ(values(table.gatewayBlock, kGatewayBlockSize), full);
}

TEST_F(NetworkTableDecoding, GatewayLinesThatDoNotFitAreSkipped) {
  QList<int> quality(32, 0x41);
  QList<int> wrongCount = gatewayBytes(quality);
  wrongCount[0] += 1;
  QList<int> notRegister20 = gatewayBytes(quality);
  notRegister20[4] = 0x14;
  // 5 + 31 bytes are 72 digits, and the prefix makes 87 characters; with 32 values a line has 89.
  QList<int> tooShort = gatewayBytes(QList<int>(31, 0x41));  // 87 characters
  // The replacement prefix is 15 characters long too, so the bytes keep their places and the
  // missing OK is the sole difference.
  const QByteArray noOk = "[--] RX FRAME: " + frameLine(gatewayBytes(quality)).mid(15);
  for (const QByteArray& line : {frameLine(wrongCount), frameLine(notRegister20),
                                 frameLine(tooShort), noOk}) {
    table.clear();
    // Skipping a line is no failure: the call still returns true, and the received flag is what
    // tells that nothing came.
    EXPECT_TRUE(DecodeNetworkTable(answer({line}), kGateway, table)) << line.constData();
    EXPECT_FALSE(table.received[0]) << line.constData();
    EXPECT_EQ(table.gatewayBlock[0], -1);
  }
}

TEST_F(NetworkTableDecoding, SlotLines) {
  const QByteArray three = frameLine(slotBytes(3));
  // 15 characters of prefix and 55 * 2 digits.
  ASSERT_EQ(three.size(), 125);
  // 49 is the highest slot accepted; 50 is among the ignored lines below.
  ASSERT_TRUE(DecodeNetworkTable(answer({three, frameLine(slotBytes(49))}), kGateway, table));
  EXPECT_TRUE(table.received[3]);
  EXPECT_TRUE(table.received[49]);
  EXPECT_FALSE(table.received[0]);
  const DeviceRegisterSet& s = table.slots[3];
  EXPECT_EQ(s.registers1to19[0], 30);
  EXPECT_EQ(s.registers1to19[18], 48);
  EXPECT_EQ(values(s.registers30to35, 6), (QList<int>{0x30, 0x31, 0x32, 0x33, 0x34, 0x35}));
  EXPECT_EQ(values(s.register36, 4), (QList<int>{0x60, 0x61, 0x62, 0x63}));
  EXPECT_EQ(s.register64[0], 0x80);
  EXPECT_EQ(s.register64[16], 0x90);
  EXPECT_EQ(table.slots[4].registers1to19[0], -1);

  // 124 or 126 characters, another gateway, a slot out of range: ignored.
  const QList<QByteArray> ignored{three.left(124), three + "0", frameLine(slotBytes(4, 0x06)),
                                  frameLine(slotBytes(50)), frameLine(slotBytes(0xFF))};
  for (const QByteArray& line : ignored) {
    table.clear();
    EXPECT_TRUE(DecodeNetworkTable(answer({line}), kGateway, table)) << line.constData();
    for (bool r : table.received) EXPECT_FALSE(r) << line.constData();
  }
}

TEST_F(NetworkTableDecoding, ALineOfTheTablesFormWithoutHexFails) {
  QByteArray bad = frameLine(slotBytes(3));
  // Character 60 is a digit of byte 22, inside the registers. The length stays 125, so the line
  // still counts as a slot line and has to fail instead of being skipped.
  bad[60] = 'G';
  EXPECT_FALSE(DecodeNetworkTable(answer({frameLine(slotBytes(2)), bad}), kGateway, table));
  EXPECT_TRUE(table.received[2]);  // what came before stays
  QByteArray badGateway = frameLine(gatewayBytes(QList<int>(32, 0x41)));
  // Character 40 is a digit of byte 12, one of the quality values, so the header is still right
  // and the bad digit is what fails.
  badGateway[40] = 'Z';
  table.clear();
  EXPECT_FALSE(DecodeNetworkTable(answer({badGateway}), kGateway, table));
}

// --- event-log packets ---

// A log record: length, base time, elapsed time (days and tenths high byte
// first), kind and data.
QList<int> record(int kind, const QList<int>& data, int day = 15) {
  // Index 0 is the length, 1 to 6 the base time with a two-digit year, 7 and 8 the days, 9 the
  // hours, 10 the minutes, 11 and 12 the tenths of a second, 13 the kind. Data starts at 14, so a
  // record without data is 14 bytes long.
  QList<int> r{0, 24, 3, day, 10, 30, 5, 0, 0, 0, 0, 0, 0, kind};
  r << data;
  r[0] = int(r.size());
  return r;
}

QByteArray logLine(const QList<QList<int>>& records) {
  // Several records can follow one header. Their own length bytes separate them, while the line's
  // first byte counts the whole frame.
  QList<int> bytes{0, 0x17, kGateway, kGateway, 0xC6};
  for (const QList<int>& r : records) bytes << r;
  bytes[0] = int(bytes.size());
  return frameLine(bytes);
}

// The sixth byte is the number of log lines, not of records.
QByteArray endLine(int count) { return frameLine({6, 0x17, kGateway, kGateway, 0xC6, count}); }

QByteArray packetAnswer(const QList<QByteArray>& lines) {
  // The word PACKET is required: the decoder fails on an answer that lacks it, even with a good
  // log line inside.
  QByteArray text = "SEND 01 05 05 11 22 33 04 05 13 05 05 46\r\n[NETSTAT: 05]\r\nPACKET\r\n";
  for (const QByteArray& l : lines) text += l + "\r\n";
  return text + "[OK]\r\n";
}

class PacketDecoding : public ::testing::Test {
 protected:
  bool decode(const QByteArray& text) { return DecodePacketReply(text, lines, incomplete); }
  TestEnv env;
  // Starts with an old entry so that the tests show that decoding replaces the list instead of
  // adding to it.
  QStringList lines{QStringLiteral("left from before")};
  bool incomplete = false;
};

TEST_F(PacketDecoding, LogLinesWithTheirEndLine) {
  const QByteArray two = logLine({record(2, {3, 0x20, 5}), record(0, {1, 2})});
  const QByteArray one = logLine({record(3, {4, 9}, 16)});
  // Two log lines carry three records here, and the end count of 2 is the right one.
  ASSERT_TRUE(decode(packetAnswer({two, one, endLine(2)})));
  EXPECT_FALSE(incomplete);
  EXPECT_EQ(lines, (QStringList{
                       "2024/03/15 10:30:05 Status changed; Slot: 03???; Status byte: 32 (NORMAL); "
                       "Reg. #2 = 05",
                       "2024/03/15 10:30:05 Link lost; Parent slot: 01???; Child slot: 02???",
                       "2024/03/16 10:30:05 Node net changed; Slot: 04???; Mesh status byte: 09 (OK)",
                   }));
  // A count that does not confirm every log line, or no end line at all.
  ASSERT_TRUE(decode(packetAnswer({two, one, endLine(1)})));
  EXPECT_TRUE(incomplete);
  EXPECT_EQ(lines.size(), 3);
  ASSERT_TRUE(decode(packetAnswer({two, one})));
  EXPECT_TRUE(incomplete);
  EXPECT_EQ(lines.size(), 3);
  // Lines after the end line are not read.
  ASSERT_TRUE(decode(packetAnswer({one, endLine(1), two})));
  EXPECT_FALSE(incomplete);
  EXPECT_EQ(lines.size(), 1);
}

TEST_F(PacketDecoding, AnEmptyLogIsAnEndLineAlone) {
  // An end line is enough for success; an answer with neither log line nor end line fails, as
  // tested below.
  ASSERT_TRUE(decode(packetAnswer({endLine(0)})));
  EXPECT_FALSE(incomplete);
  EXPECT_TRUE(lines.isEmpty());
}

TEST_F(PacketDecoding, TimeElapsedAndTheDateTimeEvent) {
  // 1 day (high byte first), 2 hours, 3 minutes, 300 tenths.
  QList<int> r = record(1, {});
  // The low byte of the days. 300 tenths are 30 seconds, so 15 March 10:30:05 plus 1 day, 2 h, 3
  // min and 30 s is 16 March 12:33:35.
  r[8] = 1;
  r[9] = 2;
  r[10] = 3;
  r[11] = 0x01;
  r[12] = 0x2C;
  ASSERT_TRUE(decode(packetAnswer({logLine({r}), endLine(1)})));
  EXPECT_EQ(lines, QStringList{"2024/03/16 12:33:35 Set DateTime;\r\n\r\n"});
}

TEST_F(PacketDecoding, EventBytesARecordDoesNotHoldReadAsZero) {
  // The next record's bytes are not this record's data.
  ASSERT_TRUE(decode(packetAnswer({logLine({record(2, {}), record(3, {7, 8})})})));
  EXPECT_EQ(lines.at(0), "2024/03/15 10:30:05 Status changed; Slot: 00???; Status byte: 00 (REJOIN)");
}

TEST_F(PacketDecoding, EventTextsWrapAtLenlev) {
  // "[09] ???" is 8 characters.
  cfgLENLEV = 8;
  ASSERT_TRUE(decode(packetAnswer({logLine({record(9, {1, 2, 3, 4, 5})})})));
  EXPECT_EQ(lines, QStringList{"2024/03/15 10:30:05 [09] ???"});
  cfgLENLEV = 7;
  ASSERT_TRUE(decode(packetAnswer({logLine({record(9, {1, 2, 3, 4, 5})})})));
  // The eighth character moves to a new line, indented by 20 spaces, which is the width of the
  // date, the time and the blank after them.
  EXPECT_EQ(lines, (QStringList{"2024/03/15 10:30:05 [09] ??", QString(20, u' ') + u'?'}));
  cfgLENLEV = 20;
  ASSERT_TRUE(decode(packetAnswer({logLine({record(0, {1, 2})})})));
  // The width counts the event text without the time stamp, and the cut falls inside words.
  EXPECT_EQ(lines, (QStringList{"2024/03/15 10:30:05 Link lost; Parent sl",
                                QString(20, u' ') + "ot: 01???; Child slo",
                                QString(20, u' ') + "t: 02???"}));
  // A width below 1 does not wrap (and never hangs).
  cfgLENLEV = 0;
  ASSERT_TRUE(decode(packetAnswer({logLine({record(0, {1, 2})})})));
  EXPECT_EQ(lines.size(), 1);
}

TEST_F(PacketDecoding, AReplyNeverGivesMoreThan255Lines) {
  QList<QByteArray> many;
  // 90 lines of three records make 270 events, more than the 255 that are kept. The end count is
  // right for the 90 lines, so it is the limit that makes the reply incomplete.
  for (int i = 0; i < 90; ++i) many << logLine({record(9, {}), record(9, {}), record(9, {})});
  many << endLine(90);
  ASSERT_TRUE(decode(packetAnswer(many)));
  EXPECT_EQ(lines.size(), kMaxPacketLines);
  EXPECT_TRUE(incomplete);
}

TEST_F(PacketDecoding, LinesThatFailTheirChecks) {
  const QByteArray good = logLine({record(9, {})});
  QList<int> wrongKind{6, 0x18, kGateway, kGateway, 0xC6, 1};
  QList<int> wrongRegister{6, 0x17, kGateway, kGateway, 0xC5, 1};
  QByteArray wrongCount = good;
  // Character 16 is the second digit of the first byte, so the stated length no longer matches the
  // line.
  wrongCount[16] = '9';  // a count byte of 19h for 13h bytes
  QByteArray notHex = good;
  notHex[40] = 'X';
  for (const QByteArray& bad :
       {frameLine(wrongKind), frameLine(wrongRegister), wrongCount, notHex}) {
    // The good line comes first in each answer, which is why exactly one event is left after the
    // failure.
    EXPECT_FALSE(decode(packetAnswer({good, bad}))) << bad.constData();
    EXPECT_EQ(lines.size(), 1) << "the lines decoded before stay";
  }
  // No word PACKET, or too little after it; no log line at all.
  EXPECT_FALSE(decode(QByteArray("[OK]\r\n") + good + "\r\n"));
  EXPECT_FALSE(decode("xx PACKET\r"));
  EXPECT_FALSE(decode(packetAnswer({"something else"})));
  // A record whose bytes are not all there is not read.
  QList<int> cut = record(9, {1, 2, 3});
  // The line's own count is correct, so decoding succeeds; the record claims 40 bytes where 17 are
  // present and is dropped.
  cut[0] = 40;
  EXPECT_TRUE(decode(packetAnswer({logLine({cut})})));
  EXPECT_TRUE(lines.isEmpty());
  EXPECT_TRUE(incomplete);
}

}  // namespace
