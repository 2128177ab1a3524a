// The simulated dongle's timed line stream after an answer (the sensing
// modes), and the energy-scan mode built on it, through the real serial path.
#include <gtest/gtest.h>

#include "dongle/CaptureRing.h"
#include "sim/SimEnergyScan.h"
#include "sim/SimLink.h"
#include "sim/SimStream.h"

using sim::LineStream;
using sim::SimEnergyScan;
using sim::StreamPlayer;

namespace {

TEST(StreamPlayerPace, LinesComeAtTheirDelays) {
  StreamPlayer player;
  player.start(LineStream{{{"a", 0}, {"", 10}, {"b", 5}}, false, 0}, 1000);
  EXPECT_EQ(player.take(999), "");
  EXPECT_EQ(player.take(1000), "a\r\n");
  EXPECT_EQ(player.take(1014), "");  // the silence, then b 5 ms later
  EXPECT_TRUE(player.running());
  EXPECT_EQ(player.take(1015), "b\r\n");
  EXPECT_FALSE(player.running());
  EXPECT_EQ(player.take(5000), "");
}

TEST(StreamPlayerPace, RepeatTurnsBackAfterTheLeadIn) {
  StreamPlayer player;
  LineStream stream{{{"[START]", 0}, {"x", 10}, {"y", 10}}, true, 1};
  player.start(stream, 0);
  EXPECT_EQ(player.take(40), "[START]\r\nx\r\ny\r\nx\r\ny\r\n");
  player.stop();
  EXPECT_EQ(player.take(1000), "");
}

TEST(StreamPlayerPace, AStreamWithoutPausesCannotHoldTheSimulator) {
  StreamPlayer player;
  player.start(LineStream{{{"z", 0}}, true, 0}, 0);
  // A turn takes a millisecond at least, so program time can pass it...
  EXPECT_EQ(player.take(0).count('\n'), 1);
  EXPECT_EQ(player.dueMs(), 1);
  // ...and a call hands out a burst at most, however late it comes.
  EXPECT_EQ(player.take(10000).count('\n'), StreamPlayer::kBurst);
  EXPECT_TRUE(player.running());
}

class SimStream : public SimLinkTest {
 protected:
  void SetUp() override {
    SimLinkTest::SetUp();
    scan.install(dongle);
  }
  // Captured lines for `ms` of program time.
  QList<QByteArray> capture(int ms) {
    QList<QByteArray> lines;
    QByteArray line;
    const qint64 end = Clock::nowMs() + ms;
    while (Clock::nowMs() < end) {
      Clock::waitMs(5);
      while (TakeCapturedLine(&line)) lines.append(line);
    }
    return lines;
  }

  SimEnergyScan scan;
};

TEST_F(SimStream, EnergyScanStreamsTheChannelsLevelsUntilTheWakeUp) {
  SimEnergyScan::Channel ten;
  ten.levels = {0xA0, 0x7F, 0xC8};
  ten.intervalMs = 3;
  scan.setChannel(10, ten);
  QString error;
  ASSERT_TRUE(run({".", ".", "ENERGY-SCAN 0A"}, &error)) << qPrintable(error);
  link.SetReceivePump(true);
  StartCapture();
  const QList<QByteArray> lines = capture(1500);
  ASSERT_GE(lines.size(), 6);
  EXPECT_EQ(lines.mid(0, 4),
            (QList<QByteArray>{"RSSI = 0xA0", "RSSI = 0x7F", "RSSI = 0xC8", "RSSI = 0xA0"}));
  EXPECT_FALSE(lines.contains("[START SENSING]"));  // the marker once, dropped by the pump
  StopCapture();
  EXPECT_TRUE(dongle.streaming());
  ASSERT_TRUE(run({"."}, &error)) << qPrintable(error);
  EXPECT_FALSE(dongle.streaming());
}

TEST_F(SimStream, SilentChannelSendsOnlyTheMarker) {
  SimEnergyScan::Channel quiet;
  quiet.silent = true;
  scan.setChannel(4, quiet);
  QString error;
  ASSERT_TRUE(run({"ENERGY-SCAN 04"}, &error));
  link.SetReceivePump(true);
  StartCapture();
  EXPECT_TRUE(capture(1000).isEmpty());
  EXPECT_FALSE(dongle.streaming());  // the marker was all it had
  EXPECT_EQ(scan.starts(4), 1);
  StopCapture();
}

TEST_F(SimStream, FailingCommandStartsNoStream) {
  SimEnergyScan::Channel busy;
  busy.error = "BUSY";
  scan.setChannel(9, busy);
  QString error;
  EXPECT_FALSE(run({"ENERGY-SCAN 09"}, &error));
  EXPECT_EQ(error, "BUSY");
  EXPECT_FALSE(dongle.streaming());
  EXPECT_FALSE(run({"ENERGY-SCAN 12"}, &error));  // no channel 18
}

TEST_F(SimStream, AnyCommandCanStartAScriptedStream) {
  // As the link survey and the sniffer will: a finite stream after "[OK]".
  dongle.scriptReply("SURVEY", sim::SimDongle::ok());
  dongle.streamAfter("SURVEY", [](const sim::WireLine& line) {
    // Paced so that the lines come after the capture is on, as a survey's do.
    return sim::pacedLines({"[START SENSING]", "0B" + line.text.mid(7, 2), "END"}, 40);
  });
  QString error;
  ASSERT_TRUE(run({"SURVEY 42"}, &error)) << qPrintable(error);
  link.SetReceivePump(true);
  StartCapture();
  EXPECT_EQ(capture(800), (QList<QByteArray>{"0B42", "END"}));
  EXPECT_FALSE(dongle.streaming());  // a stream without repeat ends by itself
  StopCapture();
}

}  // namespace
