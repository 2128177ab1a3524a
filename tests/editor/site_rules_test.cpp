/*
 * Checks the rules behind the site editor: the caption and location bar, defaults for a new
 * configuration, automatic names, floor plan size limits, lock lookup and typed value checks. The
 * view tests start from one complete selection, blank or replace single fields, and compare what
 * BuildSiteView returns. Value input is tested separately through a parameter table that needs no
 * TestEnv.
 */
#include <gtest/gtest.h>

#include "editor/SiteRules.h"
#include "editor/ValueInput.h"
#include "support/TestEnv.h"

namespace {

class SiteRules : public ::testing::Test {
 protected:
  TestEnv m_env;
  void SetUp() override { m_env.helper(); }

  // Returns a fresh, fully filled input by value, so a test can clear fields without affecting
  // another one.
  static SiteViewInput selection() {
    SiteViewInput in;
    in.projectOpen = true;
    in.projectPath = QStringLiteral("/home/eng/jobs/site.qmx");
    in.areaId = QStringLiteral("3");
    in.areaName = QStringLiteral("Hall");
    in.cfgId = QStringLiteral("7");
    in.cfgName = QStringLiteral("Main");
    in.channel = QStringLiteral("16");
    in.backup = QStringLiteral("9");
    in.sync[0] = QStringLiteral("11");
    in.sync[1] = QStringLiteral("22");
    in.sync[2] = QStringLiteral("33");
    return in;
  }
};

TEST_F(SiteRules, SiteViewOfAnAreaAndAConfiguration) {
  const SiteView v = BuildSiteView(selection(), QString());
  EXPECT_EQ(v.caption, "Quorvel v3.4.14 - site.qmx");
  EXPECT_EQ(v.channelText, "Channels: 16;9 - Sync word: $11:$22:$33");
  EXPECT_EQ(v.where, "AREA: Hall   CONFIGURATION: Main (Channels: 16;9 - Sync word: $11:$22:$33)");
  EXPECT_EQ(v.whereHeight, 23);
  EXPECT_TRUE(v.saveButtonsVisible);
}

TEST_F(SiteRules, ChannelSummaryOfMissingAndPackedValues) {
  SiteViewInput in = selection();
  in.backup.clear();
  in.sync[2].clear();
  EXPECT_EQ(BuildSiteView(in, {}).channelText, "Channels: 16;??? - Sync word: / ");
  in = selection();
  in.channel = QStringLiteral("2");
  // A negative backup packs several channels, five bits each with the lowest first: 3 + 128 + 5120
  // + 196608 = 201859, negated, unpacks to 3, 4, 5 and 6 after the main channel 2.
  in.backup = QString::number(-(3 + 4 * 32 + 5 * 1024 + 6 * 32768));
  EXPECT_EQ(BuildSiteView(in, {}).channelText, "Channels: 2;3;4;5;6 - Sync word: $11:$22:$33");
}

TEST_F(SiteRules, SiteViewWithoutConfigurationOrSelection) {
  SiteViewInput in = selection();
  // Just the id is cleared and cfgName still holds Main, so the id decides whether a configuration
  // counts as selected. The same goes for areaId below.
  in.cfgId.clear();
  SiteView v = BuildSiteView(in, QStringLiteral("old"));
  EXPECT_EQ(v.caption, "Quorvel v3.4.14 - site.qmx");
  EXPECT_EQ(v.where, "AREA: Hall");
  EXPECT_TRUE(v.channelText.isEmpty());
  EXPECT_EQ(v.whereHeight, 23);
  in.areaId.clear();
  v = BuildSiteView(in, QStringLiteral("old"));
  EXPECT_EQ(v.where, "");
  // An empty location line collapses the bar from 23 to 2; text made of blanks counts as empty
  // too, as the next test shows.
  EXPECT_EQ(v.whereHeight, 2);
}

TEST_F(SiteRules, WithoutProjectTheLocationLineStaysAndTheSaveButtonsHide) {
  SiteViewInput in;
  in.admin = true;
  // With no project open the previous location text passed in is handed back and whereChanged
  // stays false, whereas an open project replaces it, as with "old" above.
  const SiteView v = BuildSiteView(in, QStringLiteral("AREA: Hall"));
  EXPECT_EQ(v.caption, "Quorvel v3.4.14 - ADMIN");
  EXPECT_FALSE(v.whereChanged);
  EXPECT_EQ(v.where, "AREA: Hall");
  EXPECT_FALSE(v.saveButtonsVisible);
  EXPECT_EQ(WhereBarHeight(QStringLiteral("   ")), 2);
}

TEST_F(SiteRules, NewConfigurationDefaults) {
  struct Case {
    bool vds;
    int userLevel;
    int channel, backup, powerWord, sync0;
  };
  // Same five-bit packing as in the channel summary test, so these defaults would display as
  // channels 2;3;4;5;6.
  const int vdsBackups = -(3 + 4 * 32 + 5 * 1024 + 6 * 32768);
  for (const Case& c : {Case{false, 0, 16, 9, 2 * 64 + 32, 0}, Case{false, 1, 16, 9, 2 * 64 + 32, 0x11},
                        Case{true, 0, 2, vdsBackups, 64 + 32, 0}, Case{true, 1, 2, vdsBackups, 64 + 32, 0x11}}) {
    const NewConfiguration d = NewConfigurationDefaults(c.vds, c.userLevel);
    EXPECT_EQ(d.channel, c.channel);
    EXPECT_EQ(d.backup, c.backup);
    EXPECT_EQ(d.powerWord, c.powerWord);
    EXPECT_EQ(d.sync[0], c.sync0);
    // The third sync word follows the first: both are zero at user level 0, and 0x11 pairs with
    // 0x33 at level 1.
    EXPECT_EQ(d.sync[2], c.sync0 ? 0x33 : 0);
  }
}

TEST_F(SiteRules, AutomaticNamesCutTheExtension) {
  EXPECT_EQ(AutomaticName(QStringLiteral("Area of"), QStringLiteral("/x/site.qmx")), "Area of site");
  // The extension is matched without regard to case, and blanks inside the file name survive.
  EXPECT_EQ(AutomaticName(QStringLiteral("Configuration of"), QStringLiteral("/x/Tower B.QMX")),
            "Configuration of Tower B");
}

TEST_F(SiteRules, FloorPlansAreScaledIntoTheLimitStepByStep) {
  // The limit is inclusive and applies to each side separately, so one side of 4097 is enough to
  // fail.
  EXPECT_TRUE(AreaPictureFits(QSize(4096, 4096)));
  EXPECT_FALSE(AreaPictureFits(QSize(4097, 1000)));
  EXPECT_FALSE(AreaPictureFits(QSize(10, 4097)));
  // One cut of one percent is enough here: 4097 * 0.99 = 4056.03 and 1000 * 0.99 = 990, fractions
  // dropped. Larger pictures repeat the cut, so 8000 x 6000 ends at 4022 x 3017 and not at the
  // exact fit of 4096 x 3072.
  EXPECT_EQ(ScaledAreaPictureSize(QSize(4097, 1000)), QSize(4056, 990));
  EXPECT_EQ(ScaledAreaPictureSize(QSize(8000, 6000)), QSize(4022, 3017));
  EXPECT_EQ(ScaledAreaPictureSize(QSize(1000, 60000)).height() <= kMaxAreaPicture, true);
}

TEST_F(SiteRules, FirstLockedConfiguration) {
  EXPECT_EQ(FirstLockedConfiguration({"0", "0"}), -1);
  // The result is a zero-based position, and the first of several locked entries wins; -1 means
  // none, also for an empty list.
  EXPECT_EQ(FirstLockedConfiguration({"0", "1", "1"}), 1);
  EXPECT_EQ(FirstLockedConfiguration({}), -1);
}

// An empty warning means the text is accepted.
struct ValueCase {
  const char* text;
  int kind, minimum, maximum;
  const char* warning;
};

class ValueInputCases : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueInputCases, WarnsOrAccepts) {
  const ValueCase& c = GetParam();
  EXPECT_EQ(CheckValueInput(QString::fromUtf8(c.text), c.kind, c.minimum, c.maximum),
            QString::fromUtf8(c.warning));
}

// Kind 0 takes whole numbers, so 2.5 is invalid and not merely out of range; kind 1 also takes
// fractions but rejects trailing letters. Both bounds are inclusive. Kind 2 accepts free text,
// even empty, and its 0 to 0 range plays no part.
INSTANTIATE_TEST_SUITE_P(
    Table, ValueInputCases,
    ::testing::Values(ValueCase{"17", 0, 1, 17, ""}, ValueCase{"1", 0, 1, 17, ""},
                      ValueCase{"18", 0, 1, 17, "Please enter a value in range: 1 - 17"},
                      ValueCase{"0", 0, 1, 17, "Please enter a value in range: 1 - 17"},
                      ValueCase{"abc", 0, 1, 17, "Invalid value!"},
                      ValueCase{"", 0, 1, 17, "Invalid value!"},
                      ValueCase{"2.5", 0, 1, 17, "Invalid value!"},
                      ValueCase{"100", 1, 1, 100, ""}, ValueCase{"2.75", 1, 1, 100, ""},
                      ValueCase{"150", 1, 1, 100, "Please enter a value in range: 1 - 100"},
                      ValueCase{"-3", 1, 1, 100, "Please enter a value in range: 1 - 100"},
                      ValueCase{"1m", 1, 1, 100, "Invalid value!"},
                      ValueCase{"", 2, 0, 0, ""}, ValueCase{"SEND 1 2", 2, 0, 0, ""}));

}  // namespace
