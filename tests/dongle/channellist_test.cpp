// Packed channel lists of configurations and the channel of each phase.
#include <gtest/gtest.h>

#include "app/AppGlobals.h"
#include "app/startup/ResourceFiles.h"
#include "support/TestEnv.h"
#include "app/frmHelperChannelList.h"

namespace {

// Backup channels packed 5 bits each, lowest first, into a negative number.
int pack(const QList<int>& channels) {
  int value = 0;
  for (int i = 0; i < channels.size(); ++i) value |= channels.at(i) << (5 * i);
  return -value;
}

}  // namespace

TEST(ChannelList, CountAndUnpack) {
  const struct {
    int list;
    int count;  // ChannelListCount
    int unpacked;
    QList<int> channels;
  } cases[] = {
      {0, 2, 1, {0, 0, 0, 0, 0}},
      {7, 2, 1, {7, 0, 0, 0, 0}},
      {pack({9, 12}), 3, 2, {9, 12, 0, 0, 0}},
      {pack({1, 2, 3, 4, 17}), 6, 5, {1, 2, 3, 4, 17}},
      {pack({5}), 2, 1, {5, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    EXPECT_EQ(ChannelListCount(c.list), c.count);
    int count = -1;
    int channels[5] = {9, 9, 9, 9, 9};
    UnpackChannelList(c.list, count, channels);
    EXPECT_EQ(count, c.unpacked);
    EXPECT_EQ(QList<int>(channels, channels + 5), c.channels);
  }
}

TEST(ChannelList, PhaseFieldFollowsThePhaseTables) {
  TestEnv env;
  // Row r-1 serves configurations with r channels: entry 0 none, 1 main,
  // 2..6 backup channel entry-1, anything else the main channel.
  for (int r = 0; r < kPhaseRows; ++r)
    for (int k = 0; k < kPhaseCount; ++k) PhaseChannelTable[r][k] = k % 8;
  const int list = pack({9, 12});                     // 3 channels: row 2
  const int expected[8] = {0, 5, 9, 12, 0, 0, 0, 5};  // fields 3 and 4 are empty
  for (int k = 0; k < 8; ++k) EXPECT_EQ(PhaseField(k, 5, list), expected[k]) << k;
  EXPECT_EQ(PhaseField(2, 5, 7), 7);  // a single backup channel is the list itself
  EXPECT_EQ(PhaseField(3, 5, 7), 7);
}
