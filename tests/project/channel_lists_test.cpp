/*
 * Checks how backup channels are packed into one int and taken apart again. Text such as "16;9" is
 * parsed to a number, and the other helpers read the count, the items and the text back from it. A
 * plain channel stays positive, a list of two to five is negative with five bits per channel, the
 * first one lowest. The last test adds the global phase table, which picks the channel for a
 * phase.
 */
#include <gtest/gtest.h>

#include "app/AppGlobals.h"
#include "support/TestEnv.h"
#include "app/frmHelperChannelList.h"
#include "project/frmHelperChannelLists.h"

namespace {

struct ParseCase {
  const char* text;
  int list;
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ChannelListTexts : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ChannelListTexts, ParseAsTheConfigurationEditorTypesThem) {
  EXPECT_EQ(ParseChannelList(QString::fromUtf8(GetParam().text)), GetParam().list);
}

// -201859 is -(3 + 4*32 + 5*1024 + 6*32768). One trailing semicolon is accepted, but an empty
// field, a space, a channel outside 1 to 17 or a sixth item turns the whole text into 0.
INSTANTIATE_TEST_SUITE_P(
    Table, ChannelListTexts,
    ::testing::Values(ParseCase{"", 0}, ParseCase{"5", 5}, ParseCase{"0", 0}, ParseCase{"18", 0},
                      ParseCase{"17", 17}, ParseCase{"abc", 0}, ParseCase{"5;", 5},
                      ParseCase{"3;4;5;6", -201859}, ParseCase{"16;9", -304},
                      ParseCase{"1;2;3;4;5", -(1 + 2 * 32 + 3 * 1024 + 4 * 32768 + 5 * 1048576)},
                      ParseCase{"1;2;3;4;5;6", 0}, ParseCase{"3;;4", 0}, ParseCase{";3;4", 0},
                      ParseCase{"3; 4", 0}, ParseCase{"3;18", 0}, ParseCase{"3;0", 0},
                      ParseCase{"03;04", -(3 + 4 * 32)}, ParseCase{"3;4;", -(3 + 4 * 32)},
                      ParseCase{"3;4;;", 0}, ParseCase{"٣;4", 0}));

TEST(ChannelLists, TextCountItemsAndMembership) {
  EXPECT_EQ(ChannelListText(-201859), "3;4;5;6");
  EXPECT_EQ(ChannelListText(-304), "16;9");
  EXPECT_EQ(ChannelListText(9), "9");
  EXPECT_EQ(ChannelListText(0), "0");
  for (const char* text : {"3;4;5;6", "16;9", "1;2;3;4;5", "7"})
    EXPECT_EQ(ChannelListText(ParseChannelList(text)), text);

  EXPECT_EQ(ChannelListCount(0), 2);
  EXPECT_EQ(ChannelListCount(9), 2);
  EXPECT_EQ(ChannelListCount(-201859), 5);

  // Item 1 is the main channel, here 99, and items 2 to 6 are the backup fields. Item 7 is out of
  // range and gives the main channel again.
  EXPECT_EQ(ChannelListItem(99, -304, 2), 16);
  EXPECT_EQ(ChannelListItem(99, -304, 3), 9);
  EXPECT_EQ(ChannelListItem(99, -304, 4), 0);
  EXPECT_EQ(ChannelListItem(99, 7, 6), 7);
  EXPECT_EQ(ChannelListItem(99, -304, 1), 99);
  EXPECT_EQ(ChannelListItem(99, -304, 7), 99);

  int n = 0;
  // The -1 entries show that unpacking writes all five places, with 0 in the unused ones.
  int channels[5] = {-1, -1, -1, -1, -1};
  UnpackChannelList(-304, n, channels);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(QList<int>(channels, channels + 5), (QList<int>{16, 9, 0, 0, 0}));
  UnpackChannelList(7, n, channels);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(QList<int>(channels, channels + 5), (QList<int>{7, 0, 0, 0, 0}));

  EXPECT_TRUE(ChannelListHas(5, -201859));
  EXPECT_FALSE(ChannelListHas(7, -201859));
  EXPECT_TRUE(ChannelListHas(7, 7));
  EXPECT_FALSE(ChannelListHas(0, -304));  // empty fields are no channel

  const int values[] = {9, 16, 3, 4};
  EXPECT_EQ(JoinNumbers(values, 4), "9;16;3;4");
  EXPECT_EQ(JoinNumbers(values, 0), "");
}

TEST(ChannelLists, PhaseFieldsFollowThePhaseTable) {
  TestEnv env;
  // Row 3 (three channels): phase 0 none, 1 main, 2 backup 1, 3 backup 2, 4 out of range.
  PhaseChannelTable[2][0] = 0;
  PhaseChannelTable[2][1] = 1;
  PhaseChannelTable[2][2] = 2;
  PhaseChannelTable[2][3] = 3;
  PhaseChannelTable[2][4] = 9;
  // Row 2 (a plain backup channel).
  PhaseChannelTable[1][0] = 3;
  // Two backups plus the main channel count as 3, which selects row index 2. Phase 2 finds entry 2
  // there and gets 16, while entry 9 falls back to the main channel 5.
  const int list = ParseChannelList("16;9");
  EXPECT_EQ(PhaseField(0, 5, list), 0);
  EXPECT_EQ(PhaseField(1, 5, list), 5);
  EXPECT_EQ(PhaseField(2, 5, list), 16);
  EXPECT_EQ(PhaseField(3, 5, list), 9);
  EXPECT_EQ(PhaseField(4, 5, list), 5);
  EXPECT_EQ(PhaseField(0, 5, 9), 9);
}

}  // namespace
