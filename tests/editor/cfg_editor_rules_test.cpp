/*
 * Exercises the rules behind the configuration editor as plain functions: channels go in as
 * numbers or packed values, and the text of a refusal or warning comes out. An entry is first
 * judged for completeness, where one refusal is reported at a time. The warnings then gather
 * several findings into one text, asking two caller-supplied predicates whether a channel scans
 * well and whether it is free. No window is needed, and the wording, line breaks included, is part
 * of what is checked.
 */
#include <gtest/gtest.h>

#include <set>

#include "editor/CfgEditorRules.h"
#include "support/PackedChannels.h"
#include "support/TestEnv.h"

namespace {

auto passAll = [](int) { return true; };

class CfgEditorRules : public ::testing::Test {
 protected:
  TestEnv m_env;
  void SetUp() override { m_env.helper(); }
};

TEST_F(CfgEditorRules, PairButtonTags) {
  struct Case {
    int tag;
    bool vds;
    int main, b0, b1, b2, b3;
  };
  // A tag holds two decimal digits per channel with the main one in front, so 1609 is 16 and 09,
  // and 203040506 is 2, 03, 04, 05, 06.
  for (const Case& c : {Case{1609, false, 16, 9, 0, 0, 0}, Case{817, false, 8, 17, 0, 0, 0},
                        Case{211, false, 2, 11, 0, 0, 0},
                        Case{203040506, true, 2, 3, 4, 5, 6},
                        Case{708091011, true, 7, 8, 9, 10, 11},
                        Case{1314151617, true, 13, 14, 15, 16, 17}}) {
    const ChannelPair p = DecodePairTag(c.tag, c.vds);
    EXPECT_EQ(p.main, c.main) << c.tag;
    EXPECT_EQ(p.backups[0], c.b0) << c.tag;
    if (c.vds) {
      EXPECT_EQ(p.backupCount, 4);
      EXPECT_EQ(p.backups[1], c.b1);
      EXPECT_EQ(p.backups[2], c.b2);
      EXPECT_EQ(p.backups[3], c.b3);
    }
  }
}

TEST_F(CfgEditorRules, LayoutSyncItemsAndPowerWord) {
  EXPECT_TRUE(UseVdsLayout(true, -1, -1));
  // Two packed backup channels select this layout even with the flag off; a single plain backup
  // such as 9 does not.
  EXPECT_TRUE(UseVdsLayout(false, 5, packedChannels({3, 4})));
  EXPECT_FALSE(UseVdsLayout(false, -1, -1));  // a new configuration
  EXPECT_FALSE(UseVdsLayout(false, 16, 9));
  EXPECT_EQ(SyncItemText(0), "");
  EXPECT_EQ(SyncItemText(1), "01");
  EXPECT_EQ(SyncItemText(0xAB), "AB");
  EXPECT_EQ(SyncItemText(255), "FF");
  // The superframe counts in steps of 64 above the power index: 2 * 64 + 32 = 160, and 63 still
  // leaves superframe 0.
  EXPECT_EQ(MakePowerWord(2, 32), 160);
  EXPECT_EQ(SuperframeOf(160), 2);
  EXPECT_EQ(PowerIndexOf(160), 32);
  EXPECT_EQ(MakePowerWord(0, 63), 63);
}

TEST_F(CfgEditorRules, RefusalsInTheirOrder) {
  CfgEditorEntry e;
  e.syncPositions[0] = 0x11;
  e.syncPositions[1] = 0;  // the empty item counts as a choice
  e.syncPositions[2] = -1;
  e.name = QStringLiteral("   ");
  e.backupText = QStringLiteral("18");
  // Sync, name and backup text are all unacceptable here, yet only the sync refusal comes back.
  EXPECT_EQ(CfgEditorRefusal(e), "Invalid Sync word!");
  e.syncPositions[2] = 5;
  EXPECT_EQ(CfgEditorRefusal(e), "Invalid name!");
  e.name = QStringLiteral(" Main ");
  // Out of range on either side, empty, an empty item between separators, and six channels where
  // five still pass.
  for (const char* bad : {"18", "0", "", "3;;4", "1;2;3;4;5;6"}) {
    e.backupText = QLatin1String(bad);
    EXPECT_EQ(CfgEditorRefusal(e), "Invalid channels value!") << bad;
  }
  for (const char* good : {"9", "3;4;5;6;7"}) {
    e.backupText = QLatin1String(good);
    EXPECT_EQ(CfgEditorRefusal(e), "") << good;
  }
}

TEST_F(CfgEditorRules, EnergyScanAndChannelUseWarnings) {
  const std::set<int> poor = {16, 4};
  const std::set<int> used = {9};
  const auto scanOk = [&](int c) { return !poor.count(c); };
  const auto useOk = [&](int c) { return !used.count(c); };
  EXPECT_EQ(CfgEditorWarnings(16, 9, false, scanOk, useOk),
            "There are some RF energy scans in which the specified channel\r\n Channel: #1 [16]\r\n"
            "has marginal or unsuitable values.\r\n\r\nThe selected channel is already used in "
            "another area.\r\n Channel: #2 [9]");
  // The number after # is the position counted from the main channel: 2 is #1, 3 is #2, so 4 is
  // #3.
  EXPECT_EQ(CfgEditorWarnings(2, packedChannels({3, 4, 5}), true, scanOk, passAll),
            "There are some RF energy scans in which the specified channel\r\n Channel: #3 [4]\r\n"
            "has marginal or unsuitable values.");
  // The normal layout looks at the first backup channel only.
  EXPECT_EQ(CfgEditorWarnings(2, packedChannels({3, 4}), false, scanOk, passAll), "");
  EXPECT_EQ(CfgEditorWarnings(2, 3, false, passAll, passAll), "");
}

TEST_F(CfgEditorRules, RepeatedChannels) {
  const int normalSame[] = {16};
  EXPECT_TRUE(ChannelsRepeat(16, normalSame, 1, false));
  const int distinct[] = {3, 4, 5, 6};
  EXPECT_FALSE(ChannelsRepeat(2, distinct, 4, true));  // no channel is compared with itself
  const int mainAgain[] = {9, 16, 16, 16};
  EXPECT_TRUE(ChannelsRepeat(16, mainAgain, 4, true));
  const int backupsAgain[] = {3, 4, 3};
  EXPECT_TRUE(ChannelsRepeat(2, backupsAgain, 3, true));
  EXPECT_EQ(CfgEditorWarnings(16, 16, false, passAll, passAll), "Channels should be different.");
  // Both findings land in one text, the scan warning ahead of the repeat.
  EXPECT_EQ(CfgEditorWarnings(
                16, packedChannels({9, 16, 16, 16}), true, [](int c) { return c != 9; }, passAll),
            "There are some RF energy scans in which the specified channel\r\n Channel: #2 [9]\r\n"
            "has marginal or unsuitable values.\r\n\r\nChannels should be different.");
}

}  // namespace
