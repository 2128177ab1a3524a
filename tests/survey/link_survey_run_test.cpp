// The link survey's capture tick driven tick by tick without a window: the
// first line filling both windows, the filter's first answer, unheard
// levels, the weaker direction's power, silence with its restarts and the
// time-out, and what the graph and the log receive.
#include <gtest/gtest.h>

#include <QList>

#include "app/MainWindowGlobals.h"
#include "survey/LinkSurveyRun.h"
#include "support/TestEnv.h"
#include "app/frmHelperRadioValues.h"

namespace {

const QByteArray kLine66 = "0B100202000D2242420300";  // H 2, L 2, both levels 66

QByteArray line(int a, int b, int h, int l) {
  auto hex = [](int v) { return QByteArray::number(v, 16).toUpper().rightJustified(2, '0'); };
  return "0B1002020000" + hex((h << 4) | l) + hex(a) + hex(b) + "0300";
}

class SurveyRun : public ::testing::Test {
 protected:
  // One tick with these lines; returns its outcome.
  LinkSurveyRun::Tick tick(const QList<QByteArray>& lines) {
    QList<QByteArray> queue = lines;
    return run.captureTick(
        [&](QByteArray* l) {
          if (queue.isEmpty()) return false;
          *l = queue.takeFirst();
          return true;
        },
        151, options, [&](const QByteArray& l) { consumed << l; });
  }

  TestEnv env;
  LinkSurveyRun run;
  LinkSurveyRun::Options options;
  QList<QByteArray> consumed;
};

TEST_F(SurveyRun, FirstLineFillsBothWindowsAndTheFilterAnswersAtLine31) {
  ASSERT_EQ(tick({kLine66}), LinkSurveyRun::Tick::Data);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(run.windows().a[i], 66);
    EXPECT_EQ(run.windows().b[i], 66);
  }
  EXPECT_EQ(run.resultRssi(), 66);
  EXPECT_EQ(run.rssiText(), QString::fromLatin1(RssiText(66)));
  EXPECT_EQ(run.attenuationText(), QString::fromLatin1(RssiDbmText(66, -1)));
  EXPECT_EQ(run.errorRateClass(), 0);
  EXPECT_EQ(run.resultQuality(), 0);
  // Twenty answers without information: the panel showed "NO COMMUNICATION"
  // at the tenth and the twentieth.
  EXPECT_EQ(run.vds().text(), "NO COMMUNICATION");
  EXPECT_EQ(run.vds().counter(), 0);
  EXPECT_EQ(run.graph().count, 1);
  EXPECT_EQ(consumed, QList<QByteArray>{kLine66});
  for (int n = 2; n <= 30; ++n) {
    tick({kLine66});
    EXPECT_EQ(run.resultQuality(), 0) << n;
  }
  tick({kLine66});
  EXPECT_EQ(run.errorRateClass(), 2);
  EXPECT_EQ(run.resultQuality(), 2);  // 66 is GOOD by level, held to the error-rate class
  EXPECT_EQ(run.vds().text(), "LOST COMM < 20%");
}

TEST_F(SurveyRun, QualityNeverAboveTheErrorRateClass) {
  for (int i = 0; i < 31; ++i) tick({line(40, 40, 1, 3)});
  EXPECT_EQ(run.errorRateClass(), 1);
  EXPECT_EQ(run.resultQuality(), 1);
  LinkSurveyRun weak;
  for (int i = 0; i < 31; ++i)
    weak.captureTick(
        [n = 0](QByteArray* l) mutable {
          if (n++) return false;
          *l = line(180, 180, 3, 3);
          return true;
        },
        151, options);
  EXPECT_EQ(weak.errorRateClass(), 3);
  EXPECT_EQ(weak.resultQuality(), 1);  // 180: POOR by level
}

TEST_F(SurveyRun, UnheardLevelCountsAsTheScaleEndAndClassZero) {
  tick({kLine66});
  tick({line(66, 255, 3, 3)});
  EXPECT_EQ(run.graph().a[2], gRssiRangeHigh);
  EXPECT_EQ(run.graph().b[2], gRssiRangeHigh);
  EXPECT_EQ(run.windows().a[0], 200);  // the first line's copies went round once
  EXPECT_EQ(run.windows().b[0], 200);
  EXPECT_EQ(run.resultRssi(), (19 * 66 + 200) / 20);
  EXPECT_EQ(run.resultQuality(), 0);
  tick({line(0, 70, 3, 3)});
  EXPECT_EQ(run.windows().a[1], 200);
  EXPECT_EQ(run.windows().b[1], 200);
}

TEST_F(SurveyRun, WeakerDirectionChoosesItsTransmitPower) {
  options.power1 = 0;
  options.power2 = 10;
  tick({line(100, 120, 3, 3)});  // B is weaker: device 2's power
  EXPECT_EQ(run.resultRssi(), 120);
  EXPECT_EQ(run.attenuationText(), QString::fromLatin1(RssiDbmText(120, 10)));
  options.inverted = true;
  run.start();
  tick({line(100, 120, 3, 3)});
  EXPECT_EQ(run.attenuationText(), QString::fromLatin1(RssiDbmText(120, 0)));
  options.inverted = false;
  run.start();
  tick({line(90, 90, 3, 3)});  // equal: direction 0
  EXPECT_EQ(run.attenuationText(), QString::fromLatin1(RssiDbmText(90, 0)));
}

TEST_F(SurveyRun, ShortLinesOnlyWithoutEx0AAndEveryLineIsConsumed) {
  const QByteArray short0A = "0A100202000033505003";
  tick({"garbage", short0A, "[OK]"});
  EXPECT_EQ(run.resultRssi(), -1);
  EXPECT_EQ(consumed.size(), 3);
  EXPECT_EQ(run.graph().count, 1);
  EXPECT_EQ(run.graph().a[1], -1);  // a gap: no survey line in the tick
  options.ex0A = false;
  tick({short0A});
  EXPECT_EQ(run.resultRssi(), 0x50);
}

TEST_F(SurveyRun, SilencesRestartFiveTimesThenTimeOut) {
  QList<LinkSurveyRun::Tick> outcomes;
  int silentTicks = 0;
  for (int period = 1; period <= 6; ++period) {
    for (int t = 1; t <= 33; ++t) {
      ASSERT_EQ(tick({}), LinkSurveyRun::Tick::Silent) << period << " " << t;
      ++silentTicks;
    }
    outcomes << tick({});  // the 34th: 34 x 151 > 5000
    if (period < 6) run.start();
  }
  EXPECT_EQ(outcomes, (QList<LinkSurveyRun::Tick>(5, LinkSurveyRun::Tick::Restart)
                       << LinkSurveyRun::Tick::TimedOut));
  EXPECT_EQ(run.restarts(), 6);
  // A line resets both counts.
  run.start();
  run.clearRestarts();
  for (int t = 0; t < 33; ++t) tick({});
  EXPECT_EQ(tick({kLine66}), LinkSurveyRun::Tick::Restart);  // silence is counted first
  EXPECT_EQ(run.restarts(), 1);
  run.start();
  EXPECT_EQ(tick({kLine66}), LinkSurveyRun::Tick::Data);
  EXPECT_EQ(run.silentTicks(), 0);
  EXPECT_EQ(run.restarts(), 0);
}

}  // namespace
