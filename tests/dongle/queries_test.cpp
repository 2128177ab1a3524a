// Gateway and node queries against the simulated network: sync word, serial
// number, information byte, version, the gateway clock and the network state.
#include <gtest/gtest.h>

#include "app/AppGlobals.h"
#include "platform/ProgramTimer.h"
#include "sim/SimLink.h"
#include "dongle/frmHelperQueries.h"

using sim::SimDevice;
using sim::SimDongle;

namespace {

class Queries : public SimLinkTest {
 protected:
  void SetUp() override {
    SimLinkTest::SetUp();
    dongle.withNetwork([](sim::SimNetwork& net) {
      SimDevice gateway;
      gateway.type = 0;
      gateway.address = 0;
      gateway.banks[1][2] = 0x01;  // sync word in bank B
      gateway.banks[1][3] = 0x62;
      gateway.banks[1][4] = 0x08;
      gateway.banks[2][1] = 0x5C;  // information byte
      for (int i = 0; i < 4; ++i) gateway.banks[2][6 + i] = static_cast<unsigned char>(0x10 + i);
      gateway.version = 0x27;
      net.add(gateway);
    });
  }
  void gateway(const std::function<void(SimDevice&)>& change) {
    dongle.withNetwork([&](sim::SimNetwork& net) { change(*net.device(0)); });
  }
};

}  // namespace

TEST_F(Queries, SyncWordSerialInformationAndVersion) {
  int s1 = 0, s2 = 0, s3 = 0;
  ASSERT_TRUE(ReadNodeSyncWord("Reading", nullptr, s1, s2, s3));
  EXPECT_EQ(QList<int>({s1, s2, s3}), QList<int>({0x01, 0x62, 0x08}));
  EXPECT_EQ(dongle.commandTexts().last(), "SEND 00 00 00 11 22 33 20 08 11 00 00 00 02 70 00");

  int serial[4] = {};
  QString error;
  ASSERT_TRUE(ReadGatewaySerial(QString(), nullptr, 0, serial, error));
  EXPECT_EQ(QList<int>(serial, serial + 4), (QList<int>{0x10, 0x11, 0x12, 0x13}));
  int info = 0;
  ASSERT_TRUE(ReadDeviceInfo(QString(), nullptr, 0, info, error));
  EXPECT_EQ(info, 0x5C);
  int version = 0;
  ASSERT_TRUE(ReadGatewayVersion(QString(), nullptr, 0, version, error));
  EXPECT_EQ(version, 0x27);
  EXPECT_TRUE(ui.messages().isEmpty());
  EXPECT_FALSE(link.IsReceivePumpOn());
}

TEST_F(Queries, StoredSyncWordWithAZeroByteIsRefused) {
  gateway([](SimDevice& g) { g.banks[1][3] = 0; });
  int s1 = -1, s2 = -1, s3 = -1;
  EXPECT_FALSE(ReadNodeSyncWord(QString(), nullptr, s1, s2, s3));
  EXPECT_EQ(ui.texts(), QStringList{"Operation failed: Wrong data received"});
  EXPECT_EQ(s1, -1);
}

TEST_F(Queries, NoAnswerKeepsTheQueueText) {
  gCmdTimeout = 300;
  gateway([](SimDevice& g) { g.silent = true; });
  dongle.setSilent(true);
  int version = 0;
  QString error;
  EXPECT_FALSE(ReadGatewayVersion(QString(), nullptr, 0, version, error));
  EXPECT_EQ(error, "Timeout COM");
}

TEST_F(Queries, GatewayClockIsSetAndReadBack) {
  for (const int late : {0, 2, 3}) {
    SCOPED_TRACE(late);
    gateway([late](SimDevice& g) { g.clockLateSeconds = late; });
    dongle.clearLog();
    QString error;
    const bool ok = SetGatewayTime(QString(), nullptr, 0, error);
    EXPECT_EQ(ok, late <= 2);
    if (ok) {
      EXPECT_EQ(error.size(), 19);  // the time that was set
    } else {
      EXPECT_EQ(error, "Wrong data received");
    }
    const QList<QByteArray> sent = dongle.commandTexts();
    ASSERT_EQ(sent.size(), 4);
    EXPECT_EQ(sent.at(0), ".");
    EXPECT_TRUE(sent.at(2).startsWith("SEND 00 00 00 11 22 33 20 13 11 00 00 00 01 02 "));
    EXPECT_TRUE(sent.at(2).endsWith(" 00 00 00 00 00 00"));
    EXPECT_EQ(sent.at(3), "SEND 00 00 00 11 22 33 20 07 11 00 00 00 00 02");
  }
}

TEST_F(Queries, NetworkStateDecidesTheAnswer) {
  struct Case {
    int state;
    bool ok;
    const char* error;
  };
  const Case cases[] = {
      {0x05, true, ""},
      {0x00, false,
       "The network is not running. Retry operation or proceed with manual un-commissioning."},
      {0x03, false,
       "The network is in pre-commissioning state. Proceed with manual un-commissioning."},
      {0x0B, false, "The network is in scanning state. Proceed with manual un-commissioning."},
      {0x0D, false, "The network is in IDLE state. Proceed with manual un-commissioning."},
  };
  const int payload[2] = {0x40, 0x00};
  const int anyValue[5] = {-1, -1, -1, -1, -1};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    dongle.withNetwork([&c](sim::SimNetwork& net) { net.netState = c.state; });
    QString error;
    EXPECT_EQ(ReadNetStatus(payload, 2, anyValue, 5, 0x11, 0x22, 0x33, 0, 0, error, 0,
                                       nullptr, false),
              c.ok);
    if (!c.ok) {
      EXPECT_EQ(error, c.error);
    }
  }
  // The request waits as many periods as the configuration has channels, plus one.
  EXPECT_EQ(dongle.commandTexts().last(), "SEND 01 00 00 11 22 33 03 05 11 00 40 00");
}

TEST_F(Queries, NetworkValuesAreComparedAndReturned) {
  const int payload[1] = {0x40};
  dongle.withNetwork([](sim::SimNetwork& net) { net.netReply = {0x05, 0x01, 0x02, 0x03, 0xF4}; });
  QString error;
  const int expected[5] = {0x05, 0x01, -1, 0x03, -1};
  unsigned char out[5] = {};
  ASSERT_TRUE(ReadNetStatus(payload, 1, expected, 5, 0x11, 0x22, 0x33, 0, 0, error, 0,
                                       out, false));
  EXPECT_EQ(QList<int>(out, out + 5), (QList<int>{0x05, 0x01, 0x02, 0x03, 0xF4}));
  const int other[3] = {0x05, 0x02, -1};
  EXPECT_FALSE(ReadNetStatus2(payload, 1, other, 3, 0x11, 0x22, 0x33, 0, 0, error, 0));
  EXPECT_EQ(error,
            "Error decoding information. Retry operation or proceed with manual un-commissioning.");
  EXPECT_TRUE(dongle.commandTexts().last().startsWith("SEND 01 "));
}

TEST_F(Queries, OverrideChannelLeavesTheOldNetworkAfterATimeout) {
  cfgTIMFSJ = 0;  // the first attempt waits 5000 ms
  gateway([](SimDevice& g) { g.channel = 9; });
  const int payload[1] = {0x40};
  QString error;
  dongle.scriptReply("SEND 01 09", "");  // the first request goes unanswered
  ASSERT_TRUE(ReadNetStatus(payload, 1, nullptr, 0, 0x11, 0x22, 0x33, 3, 0, error, 9,
                                       nullptr, false))
      << qPrintable(error);
  EXPECT_EQ(dongle.commandTexts(),
            (QList<QByteArray>{"SEND 01 09 09 11 22 33 00 04 11 00 40", ".", "NET-LEAVE",
                               "SEND 01 09 09 11 22 33 03 04 11 00 40"}));
  EXPECT_EQ(gCmdTimeout, 0);

  dongle.clearLog();
  dongle.scriptReply("SEND 01 09", "");
  EXPECT_FALSE(ReadNetStatus(payload, 1, nullptr, 0, 0x11, 0x22, 0x33, 3, 0, error, 9,
                                        nullptr, true));  // keep: no leave
  EXPECT_EQ(error, "Timeout COM");
  EXPECT_EQ(dongle.commandTexts().size(), 1);
}

TEST_F(Queries, NetworkStateMissingAndStop) {
  const int payload[1] = {0x40};
  QString error;
  dongle.scriptReply("SEND", SimDongle::ok("RSSI  : 50\r\nFrame : 1\r\n0x00  : 01\r\n"));
  EXPECT_FALSE(ReadNetStatus(payload, 1, nullptr, 0, 0x11, 0x22, 0x33, 0, 0, error, 0,
                                        nullptr, false));
  EXPECT_EQ(error, "Network information not available.");

  dongle.scriptReply("SEND", "");  // no answer: the user stops the wait
  ProgramTimer::singleShot(80, [] { gUserAbort = true; });
  EXPECT_FALSE(ReadNetStatus2(payload, 1, nullptr, 0, 0x11, 0x22, 0x33, 0, 0, error, 0));
  EXPECT_EQ(error, "Process stopped by user!");
  EXPECT_TRUE(gUserAbort);
  EXPECT_EQ(dongle.commandTexts().mid(dongle.commandTexts().size() - 2),
            (QList<QByteArray>{".", "."}));
}
