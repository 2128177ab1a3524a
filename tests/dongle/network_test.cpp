// Joining and leaving a radio network through the simulated dongle.
#include <gtest/gtest.h>

#include "dongle/CommandQueue.h"
#include "sim/SimLink.h"
#include "dongle/frmHelperNetwork.h"

using sim::SimDongle;

namespace {

class Network : public SimLinkTest {
 protected:
  void SetUp() override {
    SimLinkTest::SetUp();
    // The network is found by sync word 11 22 33 on channels 5, 7 and 12. Clearing the log
    // afterwards lets a test count only its own commands.
    dongle.setNetwork(0x11, 0x22, 0x33, {5, 7, 12});
    dongle.clearLog();
  }
  QByteArray lastCommand() const { return dongle.commandTexts().last(); }
};

}  // namespace

TEST_F(Network, JoinWithExplicitChannels) {
  int joined = -1;
  QString error;
  ASSERT_TRUE(
      NetJoin(joined, error, true, false, false, 5, 9, 12, 13, 14, 0x11, 0x22, 0x33));
  // Channels 12, 13 and 14 are passed in but go out as FF here; the VDS join below does send them.
  EXPECT_EQ(lastCommand(), "NET-JOIN 02 11 22 33 05 09 FF FF FF FF 3E 02");
  EXPECT_EQ(joined, 5);
  EXPECT_EQ(dongle.commandTexts().size(), 1);  // no wake-up
  EXPECT_EQ(gCmdTimeout, 0);
  EXPECT_TRUE(link.IsReceivePumpOn());  // the caller listens next
}

TEST_F(Network, JoinFromTheSelectedConfiguration) {
  struct Case {
    const char* name;
    SiteRadioSelection selected;
    QByteArray command;
    int joined;
  };
  // The packed text is the negative of five 5-bit numbers, lowest first: 1 + 2 x 32 + 3 x 1024 + 4
  // x 32768 + 5 x 1048576 = 5377089. The first case joins on its backup 7, because the network has
  // no channel 3.
  const Case cases[] = {
      {"one_backup",
       {"3", "7", "17", "34", "51"},
       "NET-JOIN 02 11 22 33 03 07 FF FF FF FF 3E 02",
       7},
      {"five_backups",
       {"12", "-5377089", "17", "34", "51"},  // backups 1, 2, 3, 4, 5 packed
       "NET-JOIN 02 11 22 33 0C 01 02 03 04 05 3E 02",
       12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gSiteRadioSource = [&c] { return c.selected; };
    int joined = -1;
    QString error;
    EXPECT_TRUE(
        NetJoin(joined, error, true, false, false, -1, -1, -1, -1, -1, -1, -1, -1));
    EXPECT_EQ(joined, c.joined);
    EXPECT_EQ(lastCommand(), c.command);
  }
  // The hook set in the loop refers to a local array, so it must be replaced before the test ends.
  // The empty selection also provokes the error checked next.
  gSiteRadioSource = [] { return SiteRadioSelection{}; };
  int joined = -1;
  QString error;
  EXPECT_FALSE(
      NetJoin(joined, error, true, false, false, -1, -1, -1, -1, -1, -1, -1, -1));
  EXPECT_EQ(error, "No configuration selected!");
}

TEST_F(Network, VdsJoinUsesItsModeAndParameters) {
  cfgVDSVER = true;
  dongle.scriptReply("NET-JOIN", SimDongle::ok("Joined on channel: 0C\r\n"));
  CommandLogMemo memo;
  gDiagLogMemo = &memo;
  int joined = -1;
  QString error;
  ASSERT_TRUE(NetJoin(joined, error, true, true, false, 5, 9, 12, 13, 14, 1, 2, 3));
  EXPECT_EQ(lastCommand(), "NET-JOIN 01 01 02 03 05 09 0C 0D 0E FF 7A 05");
  EXPECT_EQ(joined, 12);
  EXPECT_EQ(memo.tag, 1240);
  EXPECT_EQ(memo.hint, "Checking network...");
  EXPECT_EQ(gCommandLogMemo, nullptr);
}

TEST_F(Network, JoinFailures) {
  // A network that is not there: the dongle keeps silent until the time-out.
  cfgTNJC = 1;
  cfgTTNJC = 0;  // time-out (1 x 0 + 1) x 1000 + 1000 ms
  // An unusual value shows that the caller's time-out is back in place after the failure.
  gCmdTimeout = 777;
  int joined = -1;
  QString error;
  EXPECT_FALSE(NetJoin(joined, error, true, false, false, 5, 9, -1, -1, -1, 1, 2, 3));
  EXPECT_EQ(error, "Timeout COM");
  EXPECT_EQ(gCmdTimeout, 777);

  // A positive answer is not enough: without a channel in the expected wording the join fails and
  // joined keeps its -1.
  dongle.scriptReply("NET-JOIN", SimDongle::ok("joined somewhere\r\n"));
  EXPECT_FALSE(NetJoin(joined, error, true, false, false, 5, 9, -1, -1, -1, 1, 2, 3));
  EXPECT_EQ(error, "Network information not available.");
  EXPECT_EQ(joined, -1);
}

TEST_F(Network, LeaveTriesUpToThreeTimes) {
  // Refused once, the leave is sent again after a fresh wake-up dot and succeeds. The three
  // refusals scripted below use up the attempts, and the dongle's text becomes the error.
  dongle.scriptReply("NET-LEAVE", SimDongle::error("BUSY"));
  QString error;
  ASSERT_TRUE(NetLeave(error));
  EXPECT_EQ(dongle.commandTexts(), (QList<QByteArray>{".", "NET-LEAVE", ".", "NET-LEAVE"}));
  EXPECT_FALSE(link.IsReceivePumpOn());

  dongle.scriptReply("NET-LEAVE", SimDongle::error("BUSY"), 3);
  EXPECT_FALSE(NetLeave(error));
  EXPECT_EQ(error, "BUSY");
}
