// The link survey without a window: the SURVEY command and the stop frames,
// the survey-line decoder, the error-rate filter, the VdS panel, the
// windows and the weaker direction, the stop passes and the survey log.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/Settings.h"
#include "survey/LinkSurvey.h"
#include "support/TestEnv.h"

namespace {

const int kDefaultSync[3] = {0x11, 0x22, 0x33};

TEST(SurveyCommand, FieldsInOrderAndExchangedWithInv) {
  TestEnv env;
  SurveyParams p;
  p.kind1 = 0;
  p.addr1 = 1;
  p.kind2 = 0;
  p.addr2 = 2;
  p.channel = 3;
  EXPECT_EQ(SurveyCommand(p), "SURVEY 00 01 00 03 02 00 02 11 22 33 00");
  p.kind2 = 1;
  p.inverted = true;
  EXPECT_EQ(SurveyCommand(p), "SURVEY 01 02 00 03 01 00 02 11 22 33 00");
  p.inverted = false;
  p.antenna = 1;
  p.speed = 10;
  p.commChannel = 17;
  p.sync[0] = 0xAB;
  p.sync[1] = 0x0C;
  p.sync[2] = 0xFF;
  p.addr1 = 255;
  EXPECT_EQ(SurveyCommand(p), "SURVEY 00 FF 01 03 02 01 0A AB 0C FF 11");
}

TEST(SurveyCommand, CaptureIntervalFollowsTheSpeed) {
  EXPECT_EQ(SurveyCaptureIntervalMs(2), 151);
  EXPECT_EQ(SurveyCaptureIntervalMs(0), 51);
  EXPECT_EQ(SurveyCaptureIntervalMs(10), 551);
}

TEST(SurveyCommand, RIndicatorAddressRule) {
  const struct {
    int type, address, radio;
  } cases[] = {{8, 5, 165},   {8, 12, 172},   {8, 89, 249}, {8, 90, 255}, {8, 95, 255},
               {8, 170, 170}, {8, 160, 160}, {5, 95, 95},   {1, 12, 12},  {0, 200, 200}};
  for (const auto& c : cases)
    EXPECT_EQ(SurveyAddress(c.type, c.address), c.radio) << c.type << " " << c.address;
}

TEST(SurveyCommand, KindsAndTypeCodes) {
  for (int t : {1, 2, 3, 7}) EXPECT_EQ(SurveyKindOfType(t), 0) << t;
  for (int t : {0, 4, 5, 6, 8, 9, 11}) EXPECT_EQ(SurveyKindOfType(t), 1) << t;
  EXPECT_EQ(SurveyTypeOfKind(0), 1);
  EXPECT_EQ(SurveyTypeOfKind(1), 5);
}

TEST(SurveyStopFrames, SensorAndModuleFrames) {
  const int sync[3] = {0xAA, 0xBB, 0xCC};
  EXPECT_EQ(SurveyStopFrame1(1, 7, 0, 3, sync),
            "SEND 00 00 03 AA BB CC 0F 0B 10 07 07 00 0D 23 5E 5D 00 03");
  EXPECT_EQ(SurveyStopFrame2(1, 7, 3, sync), "SEND 00 03 03 AA BB CC 0F 06 10 07 07 00 0C");
  EXPECT_EQ(SurveyStopFrame1(5, 249, 5, 11, kDefaultSync),
            "SEND 00 05 0B 11 22 33 0F 0B 11 F9 F9 00 0D 23 5E 5D 00 0B");
  EXPECT_EQ(SurveyStopFrame2(5, 255, 11, kDefaultSync),
            "SEND 00 0B 0B 11 22 33 0F 06 11 FF FF 00 0C");
}

TEST(SurveyFields, BytesAndSyncTextAreChecked) {
  int v = -1;
  EXPECT_TRUE(ParseSurveyByte(QStringLiteral(" 255 "), &v));
  EXPECT_EQ(v, 255);
  EXPECT_TRUE(ParseSurveyByte(QStringLiteral("0"), &v));
  for (const char* bad : {"256", "-1", "", "1a", "2.5"})
    EXPECT_FALSE(ParseSurveyByte(QLatin1String(bad), &v)) << bad;
  int sync[3] = {0, 0, 0};
  EXPECT_TRUE(ParseSurveySyncText(QStringLiteral("$11:$22:$3f"), sync));
  EXPECT_EQ(sync[0], 0x11);
  EXPECT_EQ(sync[2], 0x3F);
  for (const char* bad : {"$11:$22:$3", "$11:$22:$GG", "11:22:33", "$11;$22:$33", "$11:$22:$33:"})
    EXPECT_FALSE(ParseSurveySyncText(QLatin1String(bad), sync)) << bad;
}

struct LineCase {
  QByteArray line;
  bool ex0A;
  bool survey;
  int levelA, levelB, h, l, cls;
};

TEST(SurveyLine, DecodesOnlyWellFormedLines) {
  const LineCase cases[] = {
      {"0B100202000D2242420300", true, true, 66, 66, 2, 2, 2},
      {" 0B100202000D2242420300\r", true, true, 66, 66, 2, 2, 2},
      {"0B1002020033C8A00300", true, false, 0, 0, 0, 0, 0},      // 20 characters
      {"0A1002020031C8A003", true, false, 0, 0, 0, 0, 0},        // 18 characters
      {"0A100202000031785003", true, false, 0, 0, 0, 0, 0},      // ex-0A ticked
      {"0A100202000031785003", false, true, 0x78, 0x50, 3, 1, 1},
      {"0B1002020030FF400300", false, false, 0, 0, 0, 0, 0},     // 20 characters "0B"
      {"0B10020200CF00FF0300", true, false, 0, 0, 0, 0, 0},      // 20 characters
      {"0B10020200000300FF0300", true, true, 0, 255, 0, 3, 0},   // levels 0 and 255
      {"0B100202000032ZZ420300", true, false, 0, 0, 0, 0, 0},    // a pair in 13..18
      {"0B100202000032424203G0", true, false, 0, 0, 0, 0, 0},    // a pair after byte 8
      {"0b100202000d2242420300", true, false, 0, 0, 0, 0, 0},    // not "0B"
      {"0B10020200cd0d42420300", true, true, 66, 66, 0, 1, 0},   // lower-case digits; H 0
      {"[OK]", true, false, 0, 0, 0, 0, 0},
      {"", true, false, 0, 0, 0, 0, 0},
  };
  for (const LineCase& c : cases) {
    SurveyReading r;
    r.levelA = 9;
    EXPECT_EQ(ParseSurveyLine(c.line, c.ex0A, &r), c.survey) << c.line.constData();
    EXPECT_EQ(r.levelA, c.levelA) << c.line.constData();
    EXPECT_EQ(r.levelB, c.levelB) << c.line.constData();
    EXPECT_EQ(r.countH, c.h) << c.line.constData();
    EXPECT_EQ(r.countL, c.l) << c.line.constData();
    EXPECT_EQ(r.errorRateClass(), c.cls) << c.line.constData();
  }
}

// Feeds classes and returns the answers.
QList<int> feed(ErrorRateFilter& f, const QList<int>& classes, int length = 20, int hyst = 0,
                int* shown = nullptr) {
  QList<int> out;
  int local = 0;
  int& cur = shown ? *shown : local;
  for (int c : classes) {
    const int r = f.add(c, cur, length, hyst);
    out << r;
    cur = r < 0 ? 0 : r;
  }
  return out;
}

TEST(ErrorRateFilterTest, FirstAnswerAfterFortyNineClasses) {
  ErrorRateFilter f;
  const QList<int> answers = feed(f, QList<int>(60, 2));
  for (int i = 0; i < 49; ++i) EXPECT_EQ(answers.at(i), -1) << i;
  for (int i = 49; i < 60; ++i) EXPECT_EQ(answers.at(i), 2) << i;
  f.reset();
  EXPECT_EQ(f.phase(), 0);
  EXPECT_EQ(feed(f, QList<int>(49, 3)).last(), -1);
}

TEST(ErrorRateFilterTest, MajorityTieAndHysteresis) {
  // Majority over the last N: after the warm-up 40 classes, 10 of 3 and 10 of 1.
  {
    ErrorRateFilter f;
    int shown = 0;
    feed(f, QList<int>(40, 0), 20, 0, &shown);
    const QList<int> a = feed(f, QList<int>(10, 3) + QList<int>(6, 1), 20, 0, &shown);
    EXPECT_EQ(a.at(9), 3);   // ten places of 3: enough, 3 is the only class
    EXPECT_EQ(a.last(), 3);  // 10 x 3 against 6 x 1
  }
  {
    // A tie: the class on display wins; otherwise the lower class.
    ErrorRateFilter f;
    int shown = 0;
    feed(f, QList<int>(40, 0), 4, 0, &shown);  // a short filter: N 4
    EXPECT_EQ(feed(f, {2, 2, 1, 1}, 4, 0, &shown).last(), 2);  // 2 2 1 1: shown 2 wins the tie
    EXPECT_EQ(f.add(1, 2, 4, 0), 1);  // 1 2 1 1: majority 1
    EXPECT_EQ(f.add(2, 1, 4, 0), 1);  // 1 2 1 1 (the 2 replaced a 2)
    EXPECT_EQ(f.add(2, 3, 4, 0), 1);  // 1 2 2 1, shown 3: the lower class of the tie
    EXPECT_EQ(f.add(2, 0, 4, 0), 2);  // 1 2 2 2
  }
  {
    // Hysteresis 2 with N 10: the shown class holds until another class
    // passes min(count + 2, 8).
    ErrorRateFilter f;
    int shown = 0;
    feed(f, QList<int>(20, 3), 10, 2, &shown);
    feed(f, QList<int>(10, 3), 10, 2, &shown);
    EXPECT_EQ(shown, 3);
    const QList<int> a = feed(f, QList<int>(8, 1), 10, 2, &shown);
    // Up to 6 x 1 against 4 x 3 (+2) the shown 3 holds; 7 x 1 passes 3 x 3 + 2.
    EXPECT_EQ(a.at(5), 3);
    EXPECT_EQ(a.at(6), 1);
    // The hold never passes N - H': with H' 4, 3 x 3 holds at min(7, 6), so
    // 7 x 1 takes over (without the cap it would need 8).
    const QList<int> b = feed(f, QList<int>(10, 3) + QList<int>(7, 1), 10, 4, &shown);
    EXPECT_EQ(b.at(9), 3);
    EXPECT_EQ(b.at(15), 3);
    EXPECT_EQ(b.at(16), 1);
  }
}

TEST(ErrorRateFilterTest, LengthIsHeldToTheHistory) {
  ErrorRateFilter f;
  for (int i = 0; i < 400; ++i) f.add(3, 3, 1000, 5000);
  EXPECT_EQ(f.add(3, 3, 1000, 5000), 3);
  ErrorRateFilter g;
  EXPECT_EQ(feed(g, {1, 1, 1}, 0).last(), 1);  // length held to 1
}

TEST(VdsStatusTest, ThreeStatesAndTheNoInformationCounter) {
  VdsStatus s;
  EXPECT_EQ(s.text(), "NO INFORMATION");
  EXPECT_EQ(s.look(), VdsStatus::Look::Face);
  for (int i = 0; i < 9; ++i) s.show(-1);
  EXPECT_EQ(s.text(), "NO INFORMATION");
  s.show(2);  // classes do not clear the counter
  EXPECT_EQ(s.text(), "LOST COMM < 20%");
  EXPECT_EQ(s.look(), VdsStatus::Look::Lime);
  s.show(-1);
  EXPECT_EQ(s.text(), "NO COMMUNICATION");
  EXPECT_EQ(s.look(), VdsStatus::Look::Black);
  EXPECT_EQ(s.counter(), 0);
  s.show(1);
  EXPECT_EQ(s.text(), "LOST COMM > 20%");
  EXPECT_EQ(s.look(), VdsStatus::Look::Red);
  s.show(0);
  EXPECT_EQ(s.look(), VdsStatus::Look::Red);
  s.show(3);
  EXPECT_EQ(s.look(), VdsStatus::Look::Lime);
  s.show(-2);
  EXPECT_EQ(s.text(), "NO INFORMATION");
  EXPECT_EQ(s.look(), VdsStatus::Look::Face);
}

TEST(SurveyWindowsTest, AveragesAndTheWeakerDirection) {
  SurveyWindows w;
  EXPECT_FALSE(w.full());
  for (int i = 0; i < 19; ++i) w.put(100, 50);
  EXPECT_FALSE(w.full());
  w.put(119, 69);
  EXPECT_TRUE(w.full());
  EXPECT_EQ(w.index, 0);
  EXPECT_EQ(w.averageA(), 100);  // 2019 / 20, truncated
  EXPECT_EQ(w.averageB(), 50);
  const struct {
    int a, b;
    bool inv;
    int average, direction;
  } cases[] = {{100, 50, false, 100, 0}, {50, 100, false, 100, 1}, {80, 80, false, 80, 0},
               {100, 50, true, 100, 1},  {50, 100, true, 100, 0},  {80, 80, true, 80, 1}};
  for (const auto& c : cases) {
    const WeakerDirection d = SurveyWeakerDirection(c.a, c.b, c.inv);
    EXPECT_EQ(d.average, c.average);
    EXPECT_EQ(d.direction, c.direction) << c.a << " " << c.b << " " << c.inv;
  }
}

TEST(SurveyGraphTest, ScrollsAfterTheLastPoint) {
  SurveyGraph g;
  EXPECT_EQ(g.count, 0);
  for (int i = 1; i <= 255; ++i) g.add(i % 200, -1);
  EXPECT_EQ(g.count, 255);
  EXPECT_EQ(g.a[1], 1);
  EXPECT_EQ(g.a[255], 55);
  g.add(7, 8);
  EXPECT_EQ(g.count, 255);
  EXPECT_EQ(g.a[1], 2);
  EXPECT_EQ(g.a[254], 55);
  EXPECT_EQ(g.a[255], 7);
  EXPECT_EQ(g.b[255], 8);
  EXPECT_EQ(g.b[254], -1);
}

TEST(SurveyStopPasses, PassesBudgetAndRepeats) {
  const struct {
    int passes, budget;
    QList<bool> results;  // of the passes in the order they run
    int ran;
    bool ok;
  } cases[] = {
      {1, 2, {false, true}, 2, true},          // a failed single pass is repeated once
      {1, 2, {false, false}, 2, false},        // and then the budget is spent
      {1, 2, {true}, 1, true},
      {2, 2, {false, true}, 2, true},          // pass 1 runs whatever its result
      {2, 2, {true, false}, 2, false},         // pass 2 fails: budget spent
      {3, 2, {false, true}, 2, true},          // only two passes; the second decides
      {1, 0, {}, 0, false},                    // no pass: a failure
      {1, -3, {}, 0, false},                   // a negative budget counts as 0
      {2, 5, {true, false, false, true}, 4, true},
  };
  for (const auto& c : cases) {
    int ran = 0;
    QList<bool> firsts;
    const bool ok = RunSurveyStopPasses(c.passes, c.budget, [&](bool first) {
      firsts << first;
      return ran < c.results.size() ? c.results.at(ran++) : false;
    });
    EXPECT_EQ(ok, c.ok) << c.passes << "/" << c.budget;
    EXPECT_EQ(firsts.size(), c.ran) << c.passes << "/" << c.budget;
    for (int i = 0; i < firsts.size(); ++i) EXPECT_EQ(firsts.at(i), i == 0);
  }
}

TEST(SurveyLog, HeaderOnceThenOneLinePerReading) {
  TestEnv env;
  const QString path = SurveyLogPath(env.userDir());
  EXPECT_EQ(QFileInfo(path).fileName(), "survey.log");
  EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(env.userDir() + "x").absolutePath());
  EXPECT_EQ(SurveyLogLine("2026/12/16 10:00:00", "-33,0", "12,5", 2, 1),
            "2026/12/16 10:00:00|-33,0|12,5|MARG|POOR");
  EXPECT_EQ(SurveyLogLine("t", "", "", 0, -1), "t|||UNKN|???");
  EXPECT_EQ(SurveyLogLine("t", "", "", 3, 4), "t|||GOOD|CRIT");
  ASSERT_TRUE(AppendSurveyLog(path, "a"));
  ASSERT_TRUE(AppendSurveyLog(path, "b"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "time|rssi|attenuation|error rate|quality\na\nb\n");
  EXPECT_FALSE(AppendSurveyLog(env.userDir() + "missing/survey.log", "c"));
  EXPECT_FALSE(AppendSurveyLog(QString(), "c"));
}

}  // namespace
