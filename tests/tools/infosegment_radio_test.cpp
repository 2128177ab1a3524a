// The info-segment editor's radio exchanges through the simulated dongle and
// network: segment reads taken whole, writes in three parts, the restart,
// channel 0, the remote indicator's address, time-outs and error answers.
#include <gtest/gtest.h>

#include "app/MainWindowGlobals.h"
#include "platform/ProgramTimer.h"
#include "sim/SimLink.h"
#include "tools/InfoSegmentRadio.h"

using sim::SimDevice;
using sim::SimDongle;

namespace {

// Drives segment reads, writes and restarts against a simulated node and checks both the exact
// lines the dongle received and the state left in the node. SetUp puts one node on the simulated
// network and gives target the same sync bytes, channel and address, so a test changes target and
// adds a device only when it needs another one. The helpers look into the network through
// withNetwork, while sent() gives the command lines in the order they went out. The values array
// is the buffer that reads fill and writes take from.
class InfoSegmentRadio : public SimLinkTest {
 protected:
  void SetUp() override {
    SimLinkTest::SetUp();
    cfgCOMSTX = 0;  // no pause between the bytes of a line
    SimDevice node;
    node.type = 1;  // a sensor: kind 0
    node.address = 12;
    node.channel = 3;
    node.sync[0] = 0x01;
    node.sync[1] = 0x62;
    node.sync[2] = 0x08;
    // Each byte tells its bank and register: bank 2, register 5 holds 105. The sum passes 255 only
    // in bank 3, where register 106 (150 + 106 = 256) is stored as 0.
    for (int bank = 0; bank < 4; ++bank)
      for (int i = 0; i < 128; ++i) node.banks[bank][i] = static_cast<unsigned char>(bank * 50 + i);
    dongle.withNetwork([&](sim::SimNetwork& net) { net.add(node); });
    target.s1 = 0x01;
    target.s2 = 0x62;
    target.s3 = 0x08;
    target.channel = 3;
    target.address = 12;
    target.deviceType = 1;
  }
  void addDevice(const SimDevice& d) {
    dongle.withNetwork([&](sim::SimNetwork& net) { net.add(d); });
  }
  // Looks at the device's memory in the network itself, not through a radio read. The address must
  // belong to a device already added, since the result of the lookup is used unchecked.
  int bankByte(int address, int bank, int reg) {
    int value = -1;
    dongle.withNetwork([&](sim::SimNetwork& net) { value = net.device(address)->banks[bank][reg]; });
    return value;
  }
  int restarts(int address) {
    int n = -1;
    dongle.withNetwork([&](sim::SimNetwork& net) { n = net.device(address)->restarts; });
    return n;
  }
  QList<QByteArray> sent() const { return dongle.commandTexts(); }

  DirectTarget target;
  int values[128];
};

}  // namespace

TEST_F(InfoSegmentRadio, ReadsASegmentInThreePartsWithoutWakeUp) {
  QString error;
  ASSERT_TRUE(ReadInfoSegment(target, 2, nullptr, values, error)) << qPrintable(error);
  for (int i = 0; i < 128; ++i) ASSERT_EQ(values[i], (100 + i) % 256) << i;
  // The parts start at 00, 30 and 60 hex and take 48 + 48 + 32 = 128 bytes. The byte before the
  // offset is 64 times the segment plus the length: 2 * 64 + 48 = B0, and 2 * 64 + 32 = A0 for the
  // last part.
  EXPECT_EQ(sent(), (QList<QByteArray>{"SEND 00 03 03 01 62 08 20 08 10 0C 0C 00 02 B0 00",
                                       "SEND 00 03 03 01 62 08 20 08 10 0C 0C 00 02 B0 30",
                                       "SEND 00 03 03 01 62 08 20 08 10 0C 0C 00 02 A0 60"}));
}

TEST_F(InfoSegmentRadio, WritesASegmentInThreeParts) {
  for (int i = 0; i < 128; ++i) values[i] = 255 - i;
  QString error;
  ASSERT_TRUE(WriteInfoSegment(target, 1, values, nullptr, error)) << qPrintable(error);
  ASSERT_EQ(sent().size(), 3);
  EXPECT_TRUE(sent().at(0).startsWith("SEND 00 03 03 01 62 08 20 38 10 0C 0C 00 03 70 00 FF FE "));
  // The data of each part go on where the last one stopped: 255 - 48 = CF here and 255 - 96 = 9F
  // in the third.
  EXPECT_TRUE(sent().at(1).contains(" 00 03 70 30 CF "));
  EXPECT_TRUE(sent().at(2).contains(" 00 03 60 60 9F "));
  // The old content 50 + i equals 255 - i for no whole i, so each match proves that the byte was
  // written.
  for (int i = 0; i < 128; ++i) ASSERT_EQ(bankByte(12, 1, i), 255 - i) << i;
  EXPECT_EQ(bankByte(12, 2, 0), 100);  // the other segments stay
}

TEST_F(InfoSegmentRadio, ChannelZeroUsesTheDefaultSyncWordButRestartTheTabs) {
  SimDevice fresh;
  fresh.type = 1;
  fresh.address = 40;
  fresh.channel = 0;  // un-commissioned: default sync word 11 22 33
  fresh.banks[0][7] = 77;
  addDevice(fresh);
  target.channel = 0;
  target.address = 40;
  target.s1 = 0xAA;
  target.s2 = 0xBB;
  target.s3 = 0xCC;
  QString error;
  ASSERT_TRUE(ReadInfoSegment(target, 0, nullptr, values, error)) << qPrintable(error);
  EXPECT_EQ(values[7], 77);
  EXPECT_TRUE(sent().at(0).startsWith("SEND 00 00 00 11 22 33 "));
  dongle.clearLog();
  // The result is left unchecked: this line carries AA BB CC, which the device does not have, and
  // only its text matters here.
  RestartInfoSegmentDevice(target, nullptr, error);
  EXPECT_EQ(sent(), (QList<QByteArray>{".", ".", "NODE-WCFG-RESTART AA BB CC 00 00 28 08"}));

  // With the device's own sync bytes on the tab the restart reaches it.
  target.s1 = 0x11;
  target.s2 = 0x22;
  target.s3 = 0x33;
  ASSERT_TRUE(RestartInfoSegmentDevice(target, nullptr, error)) << qPrintable(error);
  // A count of exactly 1 also shows that the earlier line with the other sync bytes restarted
  // nothing.
  EXPECT_EQ(restarts(40), 1);
}

TEST_F(InfoSegmentRadio, RemoteIndicatorAddressRule) {
  // In the first two cases 160 is added to the loop address: 5 + 160 = A5 and 95 + 160 = FF, the
  // largest byte. 200 goes out unchanged as C8.
  const struct {
    int loop;
    const char* radio;
  } cases[] = {{5, "A5"}, {95, "FF"}, {200, "C8"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.loop);
    SimDevice indicator;
    indicator.type = 8;  // kind 1
    indicator.address = c.loop;
    indicator.channel = 3;
    indicator.sync[0] = 0x01;
    indicator.sync[1] = 0x62;
    indicator.sync[2] = 0x08;
    indicator.banks[3][127] = 9;
    addDevice(indicator);
    target.deviceType = 8;
    target.address = c.loop;
    dongle.clearLog();
    QString error;
    ASSERT_TRUE(ReadInfoSegment(target, 3, nullptr, values, error)) << qPrintable(error);
    EXPECT_EQ(values[127], 9);
    const QByteArray radio(c.radio);
    EXPECT_TRUE(sent().at(0).contains(" 11 " + radio + ' ' + radio + " 00 02 F0 00"));
    EXPECT_TRUE(InfoSegmentRestartLine(target).endsWith(" 01 " + radio + " 08"));
    // Takes the indicator off again, so that each case starts with the SetUp node alone.
    dongle.withNetwork([&](sim::SimNetwork& net) { net.devices().removeLast(); });
  }
}

TEST_F(InfoSegmentRadio, FailuresLeaveTheValuesAlone) {
  // No byte can be -5, so a changed entry would show.
  for (int i = 0; i < 128; ++i) values[i] = -5;
  QString error;
  // The third part's answer is cut short: nothing of the segment is taken.
  dongle.scriptReply("SEND 00 03 03 01 62 08 20 08 10 0C 0C 00 02 20 60",
                     SimDongle::ok("RSSI  : 50\r\nFrame : 38\r\n0x00  : 00 03\r\n"));
  // The parts at 00 and 30 are not scripted and come through, yet values[0] must stay: nothing is
  // handed over until the whole segment has arrived.
  EXPECT_FALSE(ReadInfoSegment(target, 0, nullptr, values, error));
  EXPECT_EQ(error, "Wrong data");
  EXPECT_EQ(values[0], -5);

  // An error answer of the dongle (three attempts of the frame).
  dongle.scriptReply("SEND 00 03 03 01 62 08 20 08 10 0C 0C 00 02 30 00",
                     SimDongle::error("NO ANSWER"), 3);
  // All three attempts must get the error, or a later one would be answered normally and the read
  // would succeed.
  EXPECT_FALSE(ReadInfoSegment(target, 0, nullptr, values, error));
  EXPECT_EQ(error, "NO ANSWER");
  EXPECT_EQ(values[0], -5);

  // A silent dongle: the command time-out.
  gCmdTimeout = 300;
  // This case stands last because the dongle stays silent from here on.
  dongle.setSilent(true);
  EXPECT_FALSE(WriteInfoSegment(target, 0, values, nullptr, error));
  EXPECT_EQ(error, "Timeout COM");
}

TEST_F(InfoSegmentRadio, OtherRadioOperationsHoldTheLink) {
  EXPECT_FALSE(DongleLinkBusy());
  // One flag is set at a time, so each is shown to hold the link by itself.
  gCapturing = true;
  EXPECT_TRUE(DongleLinkBusy());
  gCapturing = false;
  gDiagRunning = true;
  EXPECT_TRUE(DongleLinkBusy());
  gDiagRunning = false;
  // A queue run under way: seen from inside its own wait.
  bool seen = false;
  // The delay keeps the restart waiting long enough for the timer to look at the link in the
  // meantime.
  dongle.setReplyDelayMs(100);
  ProgramTimer::singleShot(0, [&] { seen = DongleLinkBusy(); });
  QString error;
  ASSERT_TRUE(RestartInfoSegmentDevice(target, nullptr, error)) << qPrintable(error);
  EXPECT_TRUE(seen);
  EXPECT_FALSE(DongleLinkBusy());
}
