// The sniffer's line decoder (the raw text of a captured line and the time
// before its decoded frame) and the Resp3 filter of the diagnostic listening.
#include <gtest/gtest.h>

#include <QDateTime>

#include "diagnostics/SniffDecoder.h"
#include "sim/SimSniffer.h"
#include "support/TestEnv.h"
#include "diagnostics/frmHelperSniffLine.h"

namespace {

// Feeds simulated captured lines to the line decoder and compares the raw and decoded texts it
// returns, then checks the marker lines and the filter that accepts only Resp3 frames. The
// fixture's decoder lives for a whole test, so a line it takes moves PreviousCounter, and the next
// line's step is measured from there; the order of the lines matters. Each test gets a new fixture
// and so starts without a previous counter. The time is passed in as kNow, which makes the decoded
// texts exact.
const QDateTime kNow(QDate(2024, 5, 6), QTime(7, 8, 9));
const QByteArray kTime = "2024/05/06 07:08:09";
const QByteArray kResp3 = "065C00013412";  // node 1, SFCN 1234h, no records
// The digits of kResp3 as columns: 06 bytes, kind 5, phase digit C (a Resp3 with both flags clear,
// hence xx), receiver 00 shown as GTW, sender 01, and the counter bytes 34 12 swapped to 1234. The
// 32 blanks are the slot column, which a Resp3 leaves empty.
const QByteArray kResp3Decoded = "06|normal |1234|Resp3|GTW|01 |xx|" + QByteArray(32, ' ') + '|';

class SniffLineTest : public ::testing::Test {
 protected:
  // The raw text of a line, or "<none>" when the decoder drops it.
  QByteArray raw(const QByteArray& line) {
    SniffLineText text;
    return decoder.Process(line, kNow, ext, &text) ? text.raw : QByteArray("<none>");
  }
  // This is a full pass through Process too: asking raw() and then decoded() for one line decodes
  // it twice, the second time with a step of 0.
  QByteArray decoded(const QByteArray& line) {
    SniffLineText text;
    return decoder.Process(line, kNow, ext, &text) ? text.decoded : QByteArray("<none>");
  }

  TestEnv env;
  SniffLineDecoder decoder;
  int ext[kSniffExtRegisterCount] = {};
};

TEST_F(SniffLineTest, LinesTooShortForAFrameYieldNothing) {
  const QByteArray full = sim::sniffLine(0x1A2B3C, 5, "A");
  ASSERT_EQ(full.size(), 54);
  EXPECT_EQ(raw(full.left(53)), "<none>");
  // Longer than 54 characters as it stands, but the blanks and the carriage return around it are
  // trimmed before the length is checked.
  EXPECT_EQ(raw("   " + full.left(53) + "  \r"), "<none>");
  EXPECT_EQ(raw(""), "<none>");
  EXPECT_EQ(decoder.PreviousCounter, -1);  // nothing changed
  // One character of frame: the frame is too short.
  EXPECT_EQ(decoded(full),
            kTime + "|  |       |    |     |   |   |  |" + QByteArray(32, ' ') +
                "|[Invalid message: [message too short]]");
}

TEST_F(SniffLineTest, RawTextCounterDigitsStepChannelAndFrame) {
  EXPECT_EQ(raw(sim::sniffLine(0x001A2B3C, 5, kResp3)), "01A2B3C|0000|05|" + kResp3);
  EXPECT_EQ(decoded(sim::sniffLine(0x001A2B3C, 5, kResp3)), kTime + '|' + kResp3Decoded);

  // The raw text shows the channel as two decimal digits, although the line has a single column
  // for it.
  const struct {
    int channel;
    const char* text;
  } channels[] = {{0, "00"}, {9, "09"}, {10, "10"}, {15, "15"}, {16, "16"}, {17, "17"}};
  for (const auto& c : channels)
    EXPECT_EQ(raw(sim::sniffLine(0x001A2B3C, c.channel, kResp3)).split('|').at(2), c.text)
        << c.channel;
  QByteArray noChannel = sim::sniffLine(0x001A2B3C, 5, kResp3);
  // Index 46 is the channel column: 25 columns, 8 counter digits and 13 of label come before it.
  // An unreadable channel leaves its field empty, but the line is still taken.
  noChannel[46] = 'Z';
  EXPECT_EQ(raw(noChannel), "01A2B3C|0000||" + kResp3);
}

TEST_F(SniffLineTest, StepsBetweenLinesAndTheirRestartAfterAJump) {
  const struct {
    quint32 counter;
    const char* step;
  } lines[] = {
      {0x00010000, "0000"},  // the first line
      {0x00010064, "0100"},
      {0x00010061, "0003"},  // backwards: the distance
      {0x00010061 + 10000, "0000"},  // a jump of more than 9999
      {0x00010061 + 10005, "0005"},  // measured from the new counter
      {0x00010061 + 10005 + 9999, "9999"},
      {0xFFFFFFFE, "0000"},
      {0x00000003, "0005"},  // the 32-bit counter wrapped
  };
  for (const auto& l : lines)
    EXPECT_EQ(raw(sim::sniffLine(l.counter, 1, kResp3)).split('|').at(1), l.step) << l.counter;

  // An unreadable counter takes the previous one.
  QByteArray bad = sim::sniffLine(0, 1, kResp3);
  // The counter's eight digits start at index 25.
  bad.replace(25, 8, "zzzzzzzz");
  EXPECT_EQ(raw(bad).split('|').at(1), "0000");
  EXPECT_EQ(decoder.PreviousCounter, 3);
  // Without a previous counter it reads 0.
  decoder.PreviousCounter = -1;
  // Measured from 0, a counter of 9999 would show 9999; the 0000 proves that -1 is not taken for a
  // zero counter.
  EXPECT_EQ(raw(sim::sniffLine(9999, 1, kResp3)).split('|').at(1), "0000");
  decoder.PreviousCounter = -1;
  // Called only for its effect on PreviousCounter.
  raw(bad);
  EXPECT_EQ(decoder.PreviousCounter, 0);
}

TEST_F(SniffLineTest, MultiDonglePrefixAndCrcFlag) {
  decoder.prefixChannel = 5;
  EXPECT_EQ(raw(sim::sniffLine(0x1234, 3, kResp3)), "05-0001234|0000|03|" + kResp3);
  decoder.prefixChannel = 17;
  EXPECT_EQ(raw(sim::sniffLine(0x1234, 3, kResp3)).left(3), "17-");

  // The prefix 17 is still set, yet only the raw text carries it. A frame with a CRC error is
  // decoded all the same, with crc* put before its columns.
  EXPECT_EQ(decoded(sim::sniffLine(0x1234, 3, kResp3, true)), kTime + "|crc*" + kResp3Decoded);
  EXPECT_EQ(decoded(sim::sniffLine(0x1234, 3, kResp3, true, true)), kTime + "|crc*" + kResp3Decoded);
}

// The channel is written in decimal and the three bytes after it in hex, so 17 stays 17 while 0xFF
// becomes FF. The decoded side of a marker has the time and blank columns of a frame's widths.
TEST(SniffMarkers, StartStopAndRestart) {
  TestEnv env;
  EXPECT_EQ(SniffStartMarker(5, 0x11, 0xA2, 0x03), "S#05#11A203||");
  EXPECT_EQ(SniffStartMarker(17, 0, 0, 0xFF), "S#17#0000FF||");
  EXPECT_EQ(QByteArray(kSniffStopMarker), "STOP       ||");
  EXPECT_EQ(QByteArray(kSniffRestartMarker), "STP-RESTART||");
  EXPECT_EQ(SniffMarkerDecoded(kNow), kTime + "|  |       |    |     |   |   |  |" +
                                          QByteArray(32, ' ') + '|');
}

// The kind returned is the NetStat digit of an accepted frame. Each rejected line breaks one
// condition: the Resp0 has 13 digits so that its line is long enough and its ML of 6 still fits,
// which leaves the phase as the reason.
TEST(CheckCapturedCrc, AcceptsOnlyErrorFreeResp3FramesOfTheRightLength) {
  TestEnv env;
  const struct {
    const char* what;
    QByteArray line;
    bool accepted;
    int kind;
  } cases[] = {
      {"a Resp3 of NetStat 5", sim::sniffLine(1, 2, kResp3), true, 5},
      {"a Resp3 of NetStat 11", sim::sniffLine(1, 2, "06BC00013412"), true, 11},
      {"a Resp3 of NetStat 1 with records", sim::sniffLine(1, 2, "081F000134120510"), true, 1},
      {"64 characters", sim::sniffLine(1, 2, "055C0001341"), false, -1},
      {"a Resp0", sim::sniffLine(1, 2, "0650000134120"), false, -1},
      {"ML one too many", sim::sniffLine(1, 2, "075C00013412"), false, -1},
      {"ML one too few", sim::sniffLine(1, 2, "055C00013412"), false, -1},
      {"a CRC error", sim::sniffLine(1, 2, kResp3, true), false, -1},
      {"a crc error", sim::sniffLine(1, 2, kResp3, true, true), false, -1},
      {"an unreadable phase", sim::sniffLine(1, 2, "065Z00013412"), false, -1},
  };
  for (const auto& c : cases) {
    // Preset to a value no frame yields, so a rejected line is also seen to leave kind alone.
    int kind = -1;
    EXPECT_EQ(CheckCapturedCrc(c.line, kind), c.accepted) << c.what;
    EXPECT_EQ(kind, c.kind) << c.what;
  }
  // Confirms the case above sits just below the limit of 65: 53 columns and 11 digits. Its ML of 5
  // fits the 11 digits, so the length alone rejects it.
  ASSERT_EQ(sim::sniffLine(1, 2, "055C0001341").size(), 64);
}

}  // namespace
