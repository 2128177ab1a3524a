// What the diagnostic run concludes without a window: the network states,
// the event-log summary lines and the slot check.
#include <gtest/gtest.h>

#include "diagnostics/DiagRunChecks.h"
#include "diagnostics/NetworkTable.h"
#include "support/TestEnv.h"
#include "diagnostics/frmHelperGatewayEvents.h"

namespace {

using S = NetStateSource;

// The same number means different things by source: 0 runs when heard but not when read from the
// tag, and "not running" is -1 heard, 0 in the tag and 31 in the status.
TEST(DiagRunChecks, NetworkStatesOfEachSource) {
  TestEnv env;
  const struct {
    int state;
    S source;
    const char* text;
    bool runs;
  } cases[] = {
      {-1, S::Heard, "The network is not running", false},
      {0, S::Heard, "", true},  // a first frame of state kind 0 runs
      {3, S::Heard, "The network is in pre-commissioning state", false},
      {11, S::Heard, "The network is in scanning state", false},
      {13, S::Heard, "The network is in IDLE state", false},
      {5, S::Heard, "", true},
      {0x00, S::Tag, "The network is not running", false},
      {0x03, S::Tag, "The network is in pre-commissioning state", false},
      {0x0B, S::Tag, "The network is in scanning state", false},
      {0x0D, S::Tag, "The network is in IDLE state", false},
      {-3, S::Tag, "", false},  // no tag: no text, not running
      {0x05, S::Tag, "", true},
      {31, S::Status, "The network is not running", false},
      {8, S::Status, "", true},
      {32, S::Status, "The network is in pre-commissioning state", false},
      {47, S::Status, "The network is in pre-commissioning state", false},
      {48, S::Status, "", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(notRunningText(c.state, c.source).toStdString(), c.text) << c.state;
    // Checked apart from the text because an empty text does not prove a running network: the tag
    // row with -3 has no text and still does not run.
    EXPECT_EQ(networkRuns(c.state, c.source), c.runs) << c.state;
  }
}

TEST(DiagRunChecks, TheNetStatTag) {
  // The two digits are read as hexadecimal, so 0B gives 11, the value the tag rows above list as
  // scanning.
  EXPECT_EQ(answerNetState("[NETSTAT: 0B]\r\n[OK]"), 0x0B);
  EXPECT_EQ(answerNetState("x\r\n[NETSTAT: 00]"), 0);
  EXPECT_EQ(answerNetState("[OK]"), kNetStateMissing);
  // Digits that are not hexadecimal count as a missing tag.
  EXPECT_EQ(answerNetState("[NETSTAT: G5]"), kNetStateMissing);
  // A tag cut off before its closing bracket counts as missing, even though its digit is valid.
  EXPECT_EQ(answerNetState("[NETSTAT: 5"), kNetStateMissing);
}

TEST(DiagRunChecks, EventSummaryLines) {
  TestEnv env;
  int block[46];
  std::fill(std::begin(block), std::end(block), -1);
  // Starts as true so that the check below proves the call itself clears it.
  bool available = true;
  EXPECT_EQ(logSummaryLines(block, available),
            (QStringList{QString(), QStringLiteral("Log information not available.")}));
  EXPECT_FALSE(available);

  block[32] = 0;
  block[33] = 0xC5;
  // Version 1 still yields the version line, but the log counts as not available and the closing
  // line says so.
  block[34] = 1;
  QStringList lines = logSummaryLines(block, available);
  EXPECT_FALSE(available);
  EXPECT_EQ(lines.last(), QStringLiteral("Log information not available."));
  EXPECT_EQ(lines.at(1), QStringLiteral("Log version: 1"));

  block[34] = 2;
  // Each register holds its own index, so the number in a line shows which register it came from:
  // #0036 is register 36, kind 1.
  for (int i = 35; i < 46; ++i) block[i] = i;
  block[35] = 255;
  lines = logSummaryLines(block, available);
  EXPECT_TRUE(available);
  ASSERT_EQ(lines.size(), 4 + 4);  // kinds 0..3 only before version 4
  EXPECT_TRUE(lines.at(4).startsWith(QStringLiteral(">0255 "))) << lines.at(4).toStdString();
  EXPECT_TRUE(lines.at(5).startsWith(QStringLiteral("#0036 ")));
  // Skips the six characters of ">0255 " to compare the event text alone.
  EXPECT_EQ(lines.at(4).mid(6),
            DecodeGatewayEvent(0, 0, 0, true, false, QByteArray()));

  block[34] = 4;
  // Kind k sits in register 35 + k, so 43 is kind 8; kinds 6, 7, 9 and 10 remain, and the last
  // line shows register 45.
  block[43] = -1;
  lines = logSummaryLines(block, available);
  ASSERT_EQ(lines.size(), 4 + 4 + 4);  // kinds 6..10 without the missing one
  EXPECT_TRUE(lines.last().startsWith(QStringLiteral("#0045 ")));
}

TEST(DiagRunChecks, SlotsBeyondTheDesignAndMissingSlots) {
  TestEnv env;
  NetworkTable table;
  for (int s : {0, 1, 3, 4, 5}) table.received[s] = true;
  // With 5 slots in the design, 0 to 4 are expected: 2 is missing and 5 lies beyond, and each sets
  // its own flag.
  const SlotCheck check = checkSlots(table, 5);
  EXPECT_EQ(check.lines, (QStringList{QStringLiteral("...Missing slot information: #2"),
                                      QStringLiteral("ERROR! Slot not present in configuration: #5")}));
  EXPECT_TRUE(check.missing);
  EXPECT_TRUE(check.mismatch);
  table.received[5] = false;
  table.received[2] = true;
  const SlotCheck clean = checkSlots(table, 5);
  EXPECT_TRUE(clean.lines.isEmpty());
  EXPECT_FALSE(clean.missing || clean.mismatch);
}

}  // namespace
