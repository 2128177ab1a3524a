// The pre-commissioning run from the COMMISSIONING page through the
// simulated gateway: the command sequence, the log, the marks, the download
// flags, the ends of each step and the hand-over state the VdS tool reads.
#include "PreCommWindow.h"

namespace {

class PreCommRun : public PreCommWindow {
 protected:
  // The VdS tool's call: Tag 3 or 4, the manual button as sender.
  void startAsVdsTool(int tag) {
    setTag(w().btnVDS, tag);
    w().btnPreCommManual->click();
  }
  int nodeDownloads() const {
    return int(scalar("SELECT SUM(download) FROM devices WHERE type <> 0"));
  }
};

}  // namespace

TEST_F(PreCommRun, WholeRunAtUserLevelZero) {
  cfgUSRLVL = 0;
  serveWholeRun();
  int asked = 0;
  w().nodeSettingsChoice = [&](int&, int&, int&, int&) { return ++asked > 0; };
  startAsVdsTool(3);
  ASSERT_TRUE(waitForRunEnd());
  EXPECT_EQ(asked, 0);  // no dialog at user level 0
  EXPECT_EQ(tagOf(w().btnVDS), 1);

  const QList<QByteArray> texts = sent();
  const QByteArray restart = "NODE-WCFG-RESTART 11 22 33 00 01 01 08";
  const qsizetype at = texts.indexOf(restart);
  ASSERT_GT(at, 0);
  EXPECT_NE(texts.at(at - 1), ".");  // no wake-up before the restart
  QByteArray missing;
  EXPECT_TRUE(inOrder(texts.mid(at),
                      {restart, ".", ".", "KEY-SYNC 11 22 33",
                       startRequest(2, 0, "$11:$22:$33"), ".", ".", "NET-SENSING 00 11 22 33",
                       ".", ".", ".", ".", networkSensing(), ".", ".", "NET-LEAVE"},
                      &missing))
      << missing.constData();
  EXPECT_TRUE(texts.mid(at).contains(QByteArray("NET-JOIN 02 ") + Hex2(network.sync[0]) + ' ' +
                                     Hex2(network.sync[1]) + ' ' + Hex2(network.sync[2]) +
                                     " 05 06 FF FF FF FF 3E 02"));
  EXPECT_EQ(sniffer.starts(), 2);

  QString gap;
  EXPECT_TRUE(inOrder(logLines(),
                      {"Starting gateway pre-commissioning...", "", "Devices list:",
                       "#N Address Slot Type", "", "Mark devices as not configured...",
                       "Writing network information on gateway...", "Configuration uploaded!",
                       "Restarting gateway...", "Set gateway time...",
                       "Starting pre-commissioning...",
                       "Starting gateway pre-commissioning sensing...",
                       "Slot 01 (device #2 Address: 11) has been configured.",
                       "Slot 03 (device #4 Address: 5) has been configured.",
                       "Pre-commissioning executed.", "All devices pre-commissioned!",
                       "Pre-commissioning executed!", "", "Start gateway commissioning sensing...",
                       "Checking network...", "Commissioning executed.",
                       "All devices commissioned!"},
                      &gap))
      << gap.toStdString() << "\n" << logLines().join('\n').toStdString();
  EXPECT_EQ(logLines().mid(2, 6).size(), 6);
  EXPECT_EQ(logLines().at(4), " 1 001     00   " + TfrmHelper::DeviceTypeShortName(kTypeGateway));

  EXPECT_EQ(nodeDownloads(), 3);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(gPreCommissioned[i]) << i;
    EXPECT_TRUE(gCommissioned[i]) << i;
  }
  EXPECT_TRUE(gCommSensing);
  EXPECT_FALSE(gPreCommSensing);
  ASSERT_FALSE(ui().texts().isEmpty());
  EXPECT_TRUE(ui().texts().last().startsWith("All devices commissioned!"));
  EXPECT_EQ(w().pbOperation->value(), 0);  // ended
}
