// The request lines the diagnostics send to a gateway, byte for byte, and the
// plain hex reply of the dongle.
#include <gtest/gtest.h>

#include "diagnostics/DiagnosticsGlobals.h"
#include "support/TestEnv.h"
#include "dongle/frmHelperDiagFrames.h"

namespace {


TEST(DiagnosticFrames, DiagnosticRequestWithAndWithoutTheLogSummary) {
  const struct {
    int cycles;
    bool withoutSummary;
    const char* line;
  } cases[] = {
      // 18 bytes, byte 7 = 11: registers 14h, 45h, 25h and 40h.
      {4, false, "SEND 01 03 03 11 22 33 04 0B 1B 05 01 14 01 45 01 25 01 40"},
      // 16 bytes, byte 7 = 9: no event-log summary.
      {4, true, "SEND 01 03 03 11 22 33 04 09 1B 05 01 14 01 25 01 40"},
      // A cycle count below 1 goes as 0.
      {0, true, "SEND 01 03 03 11 22 33 00 09 1B 05 01 14 01 25 01 40"},
      {-3, false, "SEND 01 03 03 11 22 33 00 0B 1B 05 01 14 01 45 01 25 01 40"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DiagnosticRequestText(5, 3, 0x11, 0x22, 0x33, c.cycles, c.withoutSummary),
              c.line)
        << c.cycles << ' ' << c.withoutSummary;
}

TEST(DiagnosticFrames, EventLogRequest) {
  EXPECT_EQ(GatewayLogRequestText(0x2A, 17, 0xA1, 0x02, 0xFF, 3),
            "SEND 01 11 11 A1 02 FF 03 05 13 2A 2A 46");
  EXPECT_EQ(GatewayLogRequestText(1, 0, 1, 2, 3, 0), "SEND 01 00 00 01 02 03 00 05 13 01 01 46");
}

TEST(DiagnosticFrames, PayloadFramesOfSeveralLengths) {
  // Byte 7 = n + 3, the whole frame n + 10 bytes.
  const int payload[8] = {0x07, 0x00, 0x03, 0x81, 0x00, 0x80, 0x07, 0x00};
  EXPECT_EQ(PayloadFrameText(payload, 0, 7, 2, 1, 2, 3, 2), "SEND 01 02 02 01 02 03 02 03 11 07");
  EXPECT_EQ(PayloadFrameText(payload, 5, 7, 2, 1, 2, 3, 2),
            "SEND 01 02 02 01 02 03 02 08 11 07 07 00 03 81 00");
  EXPECT_EQ(PayloadFrameText(payload, 8, 7, 2, 1, 2, 3, 2),
            "SEND 01 02 02 01 02 03 02 0B 11 07 07 00 03 81 00 80 07 00");
}

TEST(DiagnosticFrames, HexReplyLinesAreReadWhereverTheyStandInTheAnswer) {
  int values[32];
  for (int& v : values) v = -7;
  // Lower case, a network-state tag before, "[OK]" after.
  ASSERT_TRUE(ParseHexReplyBytes(
      "[NETSTAT: 05]\r\nRSSI  : 40\r\nFrame : 7\r\n0x00  : 07 15 05 05 00 8a 11\r\n[OK]\r\n",
      values));
  EXPECT_EQ(QList<int>(values, values + 8), (QList<int>{7, 0x15, 5, 5, 0, 0x8A, 0x11, -7}));
  // A line longer than its count says.
  EXPECT_FALSE(ParseHexReplyBytes("0x00  : 02 01 03\r\n[OK]\r\n", values));
  // The count alone; a line of 9 characters is no reply line.
  for (int& v : values) v = -7;
  EXPECT_TRUE(ParseHexReplyBytes("0x00  : 01\r\n[OK]\r\n", values));
  EXPECT_EQ(values[0], 1);
  EXPECT_TRUE(ParseHexReplyBytes("0x00  : 9\r\n[OK]\r\n", values));
  EXPECT_EQ(values[1], -7);
  // More than 32 bytes: the first 32 are kept.
  QByteArray line = "0x00  : 28";
  for (int i = 1; i < 40; ++i) line += ' ' + QByteArray::number(i, 16).rightJustified(2, '0');
  ASSERT_TRUE(ParseHexReplyBytes(line + "\r\n[OK]\r\n", values));
  EXPECT_EQ(values[0], 40);
  EXPECT_EQ(values[31], 31);
}

TEST(DiagnosticFrames, TheRunStateStartsIdleAndIsResetWithTheGlobals) {
  gDiagRunState = 10007;
  ResetAllGlobals();
  EXPECT_EQ(gDiagRunState, kDiagRunIdle);
  EXPECT_EQ(kDiagRunIdle, 0);
}

}  // namespace
