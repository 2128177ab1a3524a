// The node information report of a gateway and of a node, and the presence
// check.
#include <gtest/gtest.h>

#include "app/MainWindowGlobals.h"
#include "sim/SimLink.h"
#include "dongle/frmHelperNodeInfo.h"

using sim::SimDevice;

namespace {

class NodeInfo : public SimLinkTest {
 protected:
  void add(const SimDevice& d) {
    dongle.withNetwork([&](sim::SimNetwork& net) { net.add(d); });
  }
};

// The gateway's record lies in banks[1]. Filling it with FF first marks the child slots from 34 on
// as free, so that the two set afterwards are the only children the report counts. Their signal
// bytes start at 66, in the same order.
SimDevice gatewayDevice() {
  SimDevice g;
  g.type = 0;
  g.address = 0;
  g.channel = 5;
  g.sync[0] = 0x01;
  g.sync[1] = 0x62;
  g.sync[2] = 0x08;
  unsigned char* b = g.banks[1];
  for (int i = 0; i < 128; ++i) b[i] = 0xFF;
  b[2] = 0x01;
  b[3] = 0x62;
  b[4] = 0x08;
  b[5] = 5;
  b[6] = 9;
  b[24] = 32;
  b[25] = 3;
  for (int i = 26; i <= 33; ++i) b[i] = static_cast<unsigned char>(i - 25);
  b[34] = 1;
  b[35] = 2;
  b[66] = 0xC0 | 20;  // GOOD, level 80 (-40.0 dBm)
  // The top two bits are the quality, and the low six times 4 are the level, half of which is the
  // negative dBm: 45 gives 180 and so -90.0.
  b[67] = 0x40 | 45;  // POOR
  g.rssi = 100;
  return g;
}

const char kGatewayReport[] =
    "Sync word                    $01:$62:$08\r\n"
    "Channel                               05\r\n"
    "Bk. Channel                           09\r\n"
    "Output Power                   14.60 dBm\r\n"
    "Nodes on net                          03\r\n"
    "Nr. Childs                            02\r\n"
    " slot#01                              01\r\n"
    " rssi#01        -40.0 dBm quality = GOOD\r\n"
    " slot#02                              02\r\n"
    " rssi#02        -90.0 dBm quality = POOR\r\n"
    "Child degree 1           01 001 00000001\r\n"
    "Child degree 2           02 002 00000010\r\n"
    "Child degree 3           03 003 00000011\r\n"
    "Child degree 4           04 004 00000100\r\n"
    "Child degree 5           05 005 00000101\r\n"
    "Child degree 6           06 006 00000110\r\n"
    "Child degree 7           07 007 00000111\r\n"
    "Child degree 8           08 008 00001000\r\n"
    "\r\n"
    "Dongle - device RSSI: -50.0 dBm";

}  // namespace

TEST_F(NodeInfo, GatewayReport) {
  add(gatewayDevice());
  QString error, report;
  int rssi = 0;
  ASSERT_TRUE(ReadNodeInfo(0, 1, 0x62, 8, 5, 0, "Info", nullptr, error, report, rssi));
  EXPECT_EQ(report.toStdString(), kGatewayReport);
  // The caller gets the raw level; the report's last line shows it as -100 / 2 = -50.0 dBm.
  EXPECT_EQ(rssi, 100);
  EXPECT_TRUE(error.isEmpty());
  EXPECT_EQ(dongle.commandTexts().size(), 5);  // two wake-ups and the three parts
}

// The report is built straight from an array, with no dongle involved. Type 7 takes the node
// layout, with parents and descendants in place of the gateway's node count and degree table.
TEST(NodeInfoReport, NodeLayout) {
  TestEnv env;
  gRssiRangeLow = 0;
  gRssiRangeHigh = 200;
  int b[128];
  // Zero is a valid slot, the gateway's own, so a zeroed array has no free places. The second
  // parent and the unused children must therefore be set to 255 one by one below.
  for (int& v : b) v = 0;
  b[2] = 0x11;
  b[3] = 0x22;
  b[4] = 0x33;
  b[5] = 3;
  b[6] = 7;
  b[24] = 36;  // beyond the power table
  b[26] = 12;
  b[27] = 0;  // the gateway is parent 1
  // One value in three notations: 21 hex is 33 and 00100001.
  b[28] = 0x21;
  b[29] = 255;
  b[31] = 14;
  b[32] = 255;
  b[33] = 255;
  b[34] = 255;
  b[35] = 0x42;
  b[60] = 0x80 | 30;
  b[64] = 255;  // no value
  for (int d = 1; d <= 8; ++d) b[35 + d] = d;
  const QString report = NodeInfoReport(7, b, 101);
  const char expected[] =
      "Sync word                    $11:$22:$33\r\n"
      "Slot                                  12\r\n"
      "Channel                               03\r\n"
      "Bk. Channel                           07\r\n"
      "Output Power                         dBm\r\n"
      "Nr. Parent                            01\r\n"
      " slot#01                              00\r\n"
      " rssi#01       ??? dBm quality = UNKNOWN\r\n"
      " degree#01               21 033 00100001\r\n"
      "Nr. Childs:                           01\r\n"
      " slot#01                              14\r\n"
      " rssi#01    -60.0 dBm quality = MARGINAL\r\n"
      "Descendant 1             01 001 00000001\r\n"
      "Descendant 2             02 002 00000010\r\n"
      "Descendant 3             03 003 00000011\r\n"
      "Descendant 4             04 004 00000100\r\n"
      "Descendant 5             05 005 00000101\r\n"
      "Descendant 6             06 006 00000110\r\n"
      "Descendant 7             07 007 00000111\r\n"
      "Descendant 8             08 008 00001000\r\n"
      "Child degree             42 066 01000010\r\n"
      "\r\n"
      "Dongle - device RSSI: -50.5 dBm";
  EXPECT_EQ(report.toStdString(), expected);
}

TEST_F(NodeInfo, PresenceCheckAsksPartOneOnly) {
  SimDevice indicator;
  indicator.type = 8;
  indicator.address = 5;  // answers at 165
  add(indicator);
  QString error, report;
  int rssi = 0;
  // Adding 1000 to the address asks only whether the device is there: one bank part is requested,
  // no report is built and rssi stays -1. Type 8 at 5 is called at 5 + 160 = 165, A5 hex, and
  // channel 0 goes with sync word 11 22 33.
  EXPECT_TRUE(
      ReadNodeInfo(8, 0, 0, 0, 0, 1005, QString(), nullptr, error, report, rssi));
  EXPECT_EQ(error, "Wrong data received");  // set although the check succeeded
  EXPECT_TRUE(report.isEmpty());
  EXPECT_EQ(rssi, -1);
  EXPECT_EQ(dongle.commandTexts().last(), "SEND 00 00 00 11 22 33 20 08 11 A5 A5 00 02 70 00");
  // Address 1000 means device 0, which was not added. The check returns false without showing a
  // box.
  EXPECT_FALSE(
      ReadNodeInfo(1, 0, 0, 0, 0, 1000, QString(), nullptr, error, report, rssi));
  EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(NodeInfo, FailedRunShowsTheError) {
  gCmdTimeout = 200;
  QString error, report;
  int rssi = 0;
  // Address 9 is below 1000, so this is a full run, and its failure does bring up the message.
  EXPECT_FALSE(ReadNodeInfo(1, 0, 0, 0, 0, 9, QString(), nullptr, error, report, rssi));
  EXPECT_EQ(ui.texts(), QStringList{"Operation failed: NO ANSWER"});
}
