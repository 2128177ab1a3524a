// Un-commission, restart and the raw register requests of single devices.
#include <gtest/gtest.h>

#include "sim/SimLink.h"
#include "dongle/frmHelperNodeOps.h"

using sim::SimDevice;
using sim::SimDongle;

namespace {

class NodeOps : public SimLinkTest {
 protected:
  void device(const SimDevice& d) {
    dongle.withNetwork([&](sim::SimNetwork& net) { net.add(d); });
  }
  // Returns a copy, so a test can look at the device after the network access has ended. The
  // address must belong to a device that was added, because the lookup result is dereferenced at
  // once.
  SimDevice snapshot(int address) {
    SimDevice copy;
    dongle.withNetwork([&](sim::SimNetwork& net) { copy = *net.device(address); });
    return copy;
  }
  QList<QByteArray> sent() const { return dongle.commandTexts(); }
};

// The defaults, channel 0 and sync word 11 22 33, describe a device that is not commissioned. A
// sync list passed in needs at least three entries, as the loop reads three.
SimDevice make(int type, int address, int channel = 0, QList<int> sync = {0x11, 0x22, 0x33}) {
  SimDevice d;
  d.type = type;
  d.address = address;
  d.channel = channel;
  for (int i = 0; i < 3; ++i) d.sync[i] = sync.at(i);
  return d;
}

}  // namespace

TEST_F(NodeOps, UncommissionAddressesTheDevice) {
  device(make(7, 12));
  device(make(8, 12, 3, {0x01, 0x62, 0x08}));
  QString error;
  // With channel 0 the given sync word 1, 2, 3 is not used: the command carries 11 22 33. The call
  // on channel 3 below sends its own word, then kind 01 and AC = 12 + 160 for the type 8 device.
  ASSERT_TRUE(UncommissionNode(7, 1, 2, 3, 0, 12, QString(), nullptr, error));
  EXPECT_EQ(sent(), (QList<QByteArray>{".", ".", "NODE-UNCOMM 11 22 33 00 00 0C"}));
  dongle.clearLog();
  ASSERT_TRUE(UncommissionNode(8, 1, 0x62, 8, 3, 12, QString(), nullptr, error));
  EXPECT_EQ(sent().last(), "NODE-UNCOMM 01 62 08 03 01 AC");
  int indicatorChannel = -1;
  // The indicator was added second, hence index 1. Both devices have address 12, so the position
  // tells them apart.
  dongle.withNetwork([&](sim::SimNetwork& net) { indicatorChannel = net.devices().at(1).channel; });
  EXPECT_EQ(indicatorChannel, 0);  // un-commissioned: back on channel 0
}

TEST_F(NodeOps, UncommissionWithoutTypeTriesBothKinds) {
  device(make(4, 20));  // a repeater: kind 1
  QString error;
  // Type -1 leaves the kind open: 00 is tried first and, when nobody answers, 01 follows. The
  // failed first try shows no message.
  ASSERT_TRUE(UncommissionNode(-1, 0, 0, 0, 0, 20, QString(), nullptr, error));
  EXPECT_EQ(sent(), (QList<QByteArray>{".", ".", "NODE-UNCOMM 11 22 33 00 00 14",
                                       "NODE-UNCOMM 11 22 33 00 01 14"}));
  EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(NodeOps, FailuresShowABoxUnlessQuiet) {
  QString error;
  // The 1000 added to address 12 only silences the box; the result and the error text are the same
  // as for a loud call, such as the restart below.
  EXPECT_FALSE(UncommissionNode(7, 0, 0, 0, 0, 1012, QString(), nullptr, error));
  EXPECT_EQ(error, "NO ANSWER");
  EXPECT_TRUE(ui.messages().isEmpty());
  EXPECT_FALSE(RestartNodeConfig(7, 0, 0, 0, 0, 12, QString(), nullptr, error));
  EXPECT_EQ(ui.texts(), QStringList{"Operation failed: NO ANSWER"});
}

TEST_F(NodeOps, RestartWithPauseQuietAndTimeout) {
  device(make(9, 5));
  gCmdTimeout = 12000;
  QString error;
  const qint64 start = Clock::nowMs();
  // The number 11005 is 10000 for a pause of at least a second, 1000 for quiet and 5 for the
  // address. The time-out of 12000 ms goes out as the last byte, 0C, in seconds.
  ASSERT_TRUE(RestartNodeConfig(9, 0, 0, 0, 0, 11005, QString(), nullptr, error));
  EXPECT_GE(Clock::nowMs() - start, 1000);
  EXPECT_EQ(sent(), (QList<QByteArray>{".", ".", "NODE-WCFG-RESTART 11 22 33 00 01 05 0C"}));
  EXPECT_EQ(snapshot(5).restarts, 1);
}

TEST_F(NodeOps, RawRegisterRead) {
  SimDevice d = make(1, 9);
  d.raw[0x24] = 77;
  device(d);
  QString error, value;
  ASSERT_TRUE(
      SendRawFrame(1, 0x11, 0x22, 0x33, 0, 9, QString(), nullptr, error, value, 0x24));
  EXPECT_EQ(value, "Value: 77");
  // Entries 0 and 1 of the log are the wake-up dots, so the two frames of the read are at 2 and 3.
  // Both name register 24, and its content 77 is reported in decimal.
  EXPECT_EQ(sent().at(2), "SEND 00 00 00 11 22 33 20 07 10 09 09 00 10 24");
  EXPECT_EQ(sent().at(3), "SEND 00 00 00 11 22 33 20 05 10 09 09 24");

  // An answer that carries another register reads nothing: false, not a value of -1.
  dongle.scriptReply("SEND 00 00 00 11 22 33 20 05",
                     sim::SimNetwork::replyText(0x50, {0, 0, 0x10, 9, 0xA5, 1}));
  EXPECT_FALSE(
      SendRawFrame(1, 0x11, 0x22, 0x33, 0, 9, QString(), nullptr, error, value, 0x24));
  EXPECT_EQ(value, "Value: -1");
  EXPECT_EQ(error, "Wrong data received");
}

TEST_F(NodeOps, RawFrameReplyInLinesOfTen) {
  device(make(11, 3));
  QList<int> reply;
  for (int i = 0; i < 23; ++i) reply << i;
  // The script is keyed by the start of the command: 03 is the first payload byte, a length that
  // counts itself, 11 and 03. The 23 reply bytes come back as 10, 10 and 3, with no line break
  // after the last.
  dongle.scriptReply("SEND 00 00 00 11 22 33 20 03", sim::SimNetwork::replyText(0x40, reply));
  const int payload[3] = {0x03, 0x11, 0x03};
  QString error, text;
  ASSERT_TRUE(SendRawFrameReply(11, 0x11, 0x22, 0x33, 0, 3, QString(), nullptr, error,
                                           text, payload, 3));
  EXPECT_EQ(text, "00010203040506070809\r\n0A0B0C0D0E0F10111213\r\n141516");
}

TEST_F(NodeOps, RawSequenceReadsRegister20) {
  SimDevice module = make(9, 6);
  module.raw[0x20] = 0x42;
  module.raw[0x01] = 0x80;
  device(module);
  SimDevice indicator = make(8, 7);
  indicator.address = 7;
  indicator.raw[0x20] = 0x33;
  device(indicator);
  QString error;
  bool flag = false;
  EXPECT_EQ(
      SendRawSequence(9, 0x11, 0x22, 0x33, 0, 6, QString(), nullptr, error, false, flag),
      0x42);
  // Register 01 holds 80 hex in the module and the flag comes back true. The indicator has no such
  // value set, and its call turns the flag to false again.
  EXPECT_TRUE(flag);
  EXPECT_TRUE(sent().contains("SEND 00 00 00 11 22 33 20 07 11 06 06 01 06 20"));
  // An R. Indicator answers at 167: the raw sequence to 7 finds nobody.
  EXPECT_EQ(SendRawSequence(8, 0x11, 0x22, 0x33, 0, 167, QString(), nullptr, error, true,
                                       flag),
            0x33);
  EXPECT_FALSE(flag);
  // A run without an answer returns -1, which no register byte can be.
  EXPECT_EQ(
      SendRawSequence(8, 0x11, 0x22, 0x33, 0, 7, QString(), nullptr, error, true, flag),
      -1);
  EXPECT_TRUE(ui.messages().isEmpty());
}
