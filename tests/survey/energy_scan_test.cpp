// The energy-scan measurement without a window: the sample line, the channel
// classes, the quality byte, and the channel state machine driven tick by tick.
#include <gtest/gtest.h>

#include <QList>

#include "app/Settings.h"
#include "survey/EnergyScan.h"
#include "survey/SurveyGlobals.h"
#include "support/TestEnv.h"

namespace {

// The scan is tested from its small parts up to the whole run: parsing one sample line, building
// the command, classifying a level, packing the quality byte and reading the dwell time.
// EnergyScanRun is then driven without a clock: a test selects a channel, reports it as started,
// adds seconds by hand and calls tick with the lines that arrived. Each tick answers whether the
// channel goes on, is done, needs a restart or has timed out. Thresholds come from the global
// settings.
struct LineCase {
  QByteArray line;
  bool sample;
  int value;
};
// Works on a copy because replace changes the array in place; the carriage return is escaped so
// that it stays visible in the test report.
void PrintTo(const LineCase& c, std::ostream* os) {
  *os << '"' << QByteArray(c.line).replace('\r', "\\r").constData() << '"';
}

class ScanLine : public ::testing::TestWithParam<LineCase> {
 protected:
  TestEnv env;
};

TEST_P(ScanLine, ReadsOnlyWellFormedSamples) {
  const LineCase& c = GetParam();
  // A start value that no row expects, so an accepted line that leaves it unset is noticed. For
  // refused lines the value is not checked.
  int value = -99;
  EXPECT_EQ(ParseEnergyScanLine(c.line, &value), c.sample) << c.line.constData();
  if (c.sample) {
    EXPECT_EQ(value, c.value) << c.line.constData();
  }
}

// Blanks and a carriage return around the line are ignored, but text after the number refuses it.
// Two characters must follow 0x: 0x4 is refused, while 0x4Z counts as 4. Hex digits may be lower
// case, the word RSSI may not. Values are capped, so 0xFF (255) reads as 200.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScanLine,
    ::testing::Values(LineCase{"RSSI = 0xC8", true, 200}, LineCase{"RSSI = 0xFF", true, 200},
                      LineCase{" RSSI = 0x40 ", true, 64}, LineCase{"RSSI = 0x40\r", true, 64},
                      LineCase{"RSSI = 0x4Z", true, 4}, LineCase{"RSSI = 0x4", false, 0},
                      LineCase{"RSSI = 0xZZ", false, 0}, LineCase{"RSSI = 0x00", true, 0},
                      LineCase{"rssi = 0xa0", false, 0}, LineCase{"RSSI = 0xa0", true, 160},
                      LineCase{"RSSI = 0xA0 x", false, 0}, LineCase{"[OK]", false, 0},
                      LineCase{"", false, 0}));

TEST(ScanCommand, ChannelAsTwoUpperCaseHexDigits) {
  const QList<QPair<int, QByteArray>> cases{{0, "ENERGY-SCAN 00"},  {3, "ENERGY-SCAN 03"},
                                            {9, "ENERGY-SCAN 09"},  {10, "ENERGY-SCAN 0A"},
                                            {15, "ENERGY-SCAN 0F"}, {17, "ENERGY-SCAN 11"}};
  for (const auto& c : cases) EXPECT_EQ(EnergyScanCommand(c.first), c.second);
}

// Both thresholds belong to the class above them: with 162 and 182, level 161 is class 1, 162 to
// 181 is class 2, and 182 upward is class 3.
TEST(ScanClass, ByTheStrongestLevelAndTheThresholds) {
  struct Case {
    int lowest, poor, marginal, cls;
  };
  const Case cases[] = {{0, 162, 182, 1},   {161, 162, 182, 1}, {162, 162, 182, 2},
                        {181, 162, 182, 2}, {182, 162, 182, 3}, {200, 162, 182, 3},
                        {149, 150, 170, 1}, {150, 150, 170, 2}, {170, 150, 170, 3}};
  for (const Case& c : cases)
    EXPECT_EQ(ClassifyEnergyScan(c.lowest, c.poor, c.marginal), c.cls) << c.lowest;
}

// The class sits in the bits above the lower six, the quarter of the average in those six: 1 * 64
// + 170 / 4 = 64 + 42 = 106. The lowest level plays no part in it.
TEST(ScanQuality, ClassTimesSixtyFourPlusAverageOverFour) {
  EnergyScanChannel done;
  done.lowest = 150;
  done.sum = 170 * 3;
  done.count = 3;
  done.cls = 1;
  EXPECT_EQ(EnergyScanQuality(done), 106);
  EnergyScanChannel interrupted = done;  // Stop before its dwell was over
  // An unclassified channel with samples counts as class 0, which leaves just the 42 from its
  // average.
  interrupted.cls = -1;
  EXPECT_EQ(EnergyScanQuality(interrupted), 42);
  // Without samples there is no average to divide; the result is 63, all six low bits set. A
  // parsed level of at most 200 gives no more than 50 there, so the two cannot be confused.
  EnergyScanChannel none;
  EXPECT_EQ(EnergyScanQuality(none), 63);
  EnergyScanChannel truncated;
  truncated.sum = 171 + 172;  // average 171.5 -> 171 -> 42
  truncated.count = 2;
  truncated.cls = 3;
  EXPECT_EQ(EnergyScanQuality(truncated), 3 * 64 + 42);
}

// Blanks around the number are accepted; zero, negative numbers, fractions with either separator
// and a trailing unit are refused.
TEST(ScanDwell, WholeSecondsAboveZero) {
  int s = -1;
  EXPECT_TRUE(ParseDwellSeconds(QStringLiteral("60"), &s));
  EXPECT_EQ(s, 60);
  EXPECT_TRUE(ParseDwellSeconds(QStringLiteral(" 7 "), &s));
  EXPECT_EQ(s, 7);
  for (const char* bad : {"0", "-5", "", "1.5", "1,5", "abc", "12s"})
    EXPECT_FALSE(ParseDwellSeconds(QLatin1String(bad), &s)) << bad;
}

// Feeds scripted lines to the run, tick by tick.
class ScanRun : public ::testing::Test {
 protected:
  // One tick of the run with the given lines waiting. The list is passed by value, so the reader
  // can use it up line by line without touching the caller's.
  EnergyScanRun::Tick tick(QList<QByteArray> lines, int dwell = 2, bool test = false) {
    return run.captureTick(
        [&lines](QByteArray* line) {
          // False tells the run that no more lines are waiting in this tick.
          if (lines.isEmpty()) return false;
          *line = lines.takeFirst();
          return true;
        },
        dwell, test, cfgRSSITHRPOOR, cfgRSSITHRMARG);
  }
  // Padded to two digits because the parser refuses a single one: 5 becomes 0x05, 161 becomes
  // 0xA1.
  static QByteArray sample(int v) {
    return "RSSI = 0x" + QByteArray::number(v, 16).toUpper().rightJustified(2, '0');
  }

  TestEnv env;
  EnergyScanRun run;
};

TEST_F(ScanRun, ChannelsStartUnscanned) {
  int rssi[kScanChannels];
  int quality[kScanChannels];
  run.result(rssi, quality);
  for (int c = 0; c < kScanChannels; ++c) {
    EXPECT_EQ(rssi[c], -1);
    EXPECT_EQ(quality[c], 63);
    EXPECT_TRUE(run.channel(c).windowEmpty());
    // The band starts inverted, low at 200 and high at -1, so that the first sample can pull both
    // ends to itself.
    EXPECT_EQ(run.channel(c).bandLow, 200);
    EXPECT_EQ(run.channel(c).bandHigh, -1);
  }
  EXPECT_FALSE(run.hasClassifiedChannel());
}

// Lines that are no samples are skipped without ending the tick. The first sample fills all 64
// window slots; the second moves in at the end, leaving 170 in slots 0 to 62. The average is (170
// + 150) / 2 = 160, and the class stays -1 while the dwell lasts.
TEST_F(ScanRun, SamplesFillTheWindowBandAndAverage) {
  run.selectChannel(4);
  run.channelStarted();
  EXPECT_EQ(tick({sample(170), "junk", sample(150)}), EnergyScanRun::Tick::Sampled);
  const EnergyScanChannel& ch = run.channel(4);
  EXPECT_EQ(ch.window[0], 170);  // the first sample fills the window
  EXPECT_EQ(ch.window[62], 170);
  EXPECT_EQ(ch.window[63], 150);
  EXPECT_EQ(ch.bandLow, 150);
  EXPECT_EQ(ch.bandHigh, 170);
  EXPECT_EQ(ch.lowest, 150);
  EXPECT_EQ(ch.count, 2);
  EXPECT_EQ(ch.average(), 160);
  EXPECT_EQ(ch.cls, -1);
  // A restart of the channel empties the drawn window, not the statistics.
  run.selectChannel(4);
  EXPECT_TRUE(run.channel(4).windowEmpty());
  EXPECT_EQ(run.channel(4).count, 2);
}

// The dwell must be exceeded, not just reached: after two seconds a dwell of 2 still goes on,
// after three the next sample ends it. That sample still counts for the class.
TEST_F(ScanRun, ChannelEndsAtTheFirstSampleAfterItsDwell) {
  run.selectChannel(0);
  run.channelStarted();
  run.addSecond();
  run.addSecond();
  EXPECT_EQ(tick({sample(190)}, 2), EnergyScanRun::Tick::Sampled);  // 2 s is not over 2
  run.addSecond();
  EXPECT_EQ(tick({sample(161), sample(100)}, 2), EnergyScanRun::Tick::ChannelDone);
  EXPECT_EQ(run.channel(0).cls, 1);
  EXPECT_EQ(run.channel(0).lowest, 161);  // the line after the end is not taken
  EXPECT_TRUE(run.hasClassifiedChannel());
}

// A period is 50 waiting ticks and a 51st that reports its end. Lines that are no samples count as
// silence. Reporting the channel as started begins a new period but keeps the retry count, so the
// sixth period gives up.
TEST_F(ScanRun, SilenceRestartsFiveTimesThenTimesOut) {
  run.selectChannel(2);
  run.channelStarted();
  for (int period = 1; period <= 6; ++period) {
    for (int t = 1; t <= 50; ++t)
      ASSERT_EQ(tick({"not a sample"}), EnergyScanRun::Tick::Waiting) << period << "/" << t;
    const EnergyScanRun::Tick expected =
        period <= 5 ? EnergyScanRun::Tick::Retry : EnergyScanRun::Tick::TimedOut;
    EXPECT_EQ(tick({}), expected) << period;
    EXPECT_EQ(run.retries(), period);
    run.channelStarted();  // the restart succeeded
  }
}

TEST_F(ScanRun, ASampleClearsTheSilenceAndTheRetries) {
  run.selectChannel(2);
  run.channelStarted();
  for (int t = 0; t < 51; ++t) tick({});
  EXPECT_EQ(run.retries(), 1);
  run.channelStarted();
  for (int t = 0; t < 30; ++t) tick({});
  EXPECT_EQ(tick({sample(170)}), EnergyScanRun::Tick::Sampled);
  EXPECT_EQ(run.retries(), 0);
  EXPECT_EQ(run.silentTicks(), 0);
}

// At a test location the text of a line is ignored and each line stands for one simulated sample.
// Channel 0 gives 200 plus the random number, here 200 and 219, so these values are not capped at
// 200. A fifth of 60 is 12 seconds: at 12 the channel goes on, at 13 it ends.
TEST_F(ScanRun, TestLocationSimulatesSamplesOverAFifthOfTheDwell) {
  QList<int> randoms{0, 19, 5};
  gSurveyRandom = [&randoms](int bound) {
    EXPECT_EQ(bound, 20);
    // Falls back to 0 once the scripted numbers are used up.
    return randoms.isEmpty() ? 0 : randoms.takeFirst();
  };
  run.selectChannel(0);
  run.channelStarted();
  for (int s = 0; s < 12; ++s) run.addSecond();
  EXPECT_EQ(tick({"anything", "at all"}, 60, true), EnergyScanRun::Tick::Sampled);
  EXPECT_EQ(run.channel(0).bandHigh, 219);
  EXPECT_EQ(run.channel(0).lowest, 200);
  run.addSecond();
  EXPECT_EQ(tick({"x"}, 60, true), EnergyScanRun::Tick::ChannelDone);
  EXPECT_EQ(run.channel(0).cls, 3);
  EXPECT_EQ(EnergyScanRun::simulatedSample(17, 0), 30);
  EXPECT_EQ(EnergyScanRun::simulatedSample(17, 19), 49);
}

// The search for the next channel starts after the given one, so 3 leads to 9 and not to itself;
// -1 means that none is left.
TEST_F(ScanRun, EnabledChannelsInOrder) {
  bool enabled[kScanChannels] = {};
  EXPECT_EQ(EnergyScanRun::firstEnabled(enabled), -1);
  enabled[3] = enabled[9] = enabled[17] = true;
  EXPECT_EQ(EnergyScanRun::firstEnabled(enabled), 3);
  EXPECT_EQ(EnergyScanRun::nextEnabled(3, enabled), 9);
  EXPECT_EQ(EnergyScanRun::nextEnabled(9, enabled), 17);
  EXPECT_EQ(EnergyScanRun::nextEnabled(17, enabled), -1);
}

}  // namespace
