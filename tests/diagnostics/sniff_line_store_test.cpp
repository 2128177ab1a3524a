// The sniffer's line store: lines back as they were shown, across its blocks,
// and what it holds for them.
#include <gtest/gtest.h>

#include <QByteArray>

#include "diagnostics/SniffLineStore.h"

namespace {

TEST(SniffLineStore, LinesComeBackAsAListShowsThem) {
  SniffLineStore store;
  EXPECT_TRUE(store.isEmpty());
  EXPECT_EQ(store.longestLine(), -1);
  const struct {
    QByteArray line;
    QByteArray shown;
  } cases[] = {
      {"0001A2B|0000|05|065C00013412", "0001A2B|0000|05|065C00013412"},
      {"", " "},  // a list has no empty line
      {QByteArray("a\tb\x01\x1F\r", 6) + '\0' + "c\x7F\xE9", "a b    c\x7F\xE9"},
      {" ", " "},
  };
  for (const auto& c : cases) store.append(c.line);
  ASSERT_EQ(store.size(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(store.line(i), cases[i].shown) << i;
  EXPECT_EQ(store.longestLine(), 0);
  EXPECT_EQ(store.longestLength(), 28);

  store.clear();
  EXPECT_EQ(store.size(), 0);
  EXPECT_EQ(store.longestLine(), -1);
  EXPECT_EQ(store.heldBytes(), 0);
  store.append("after");
  EXPECT_EQ(store.line(0), "after");
}

TEST(SniffLineStore, ManyLinesAcrossBlocksCostTheirTextAndAnIndex) {
  SniffLineStore store;
  // Lines of 1..250 characters: several blocks, lines ending where a block
  // is full, and one line larger than a block.
  const auto lineOf = [](int i) {
    return QByteArray(1 + i % 250, char('A' + i % 26)) + QByteArray::number(i);
  };
  constexpr int kLines = 30000;
  qint64 text = 0;
  for (int i = 0; i < kLines; ++i) {
    const QByteArray line = lineOf(i);
    store.append(line);
    text += line.size();
    if (i == kLines / 2) {
      const QByteArray huge(3 << 20, 'h');
      store.append(huge);
      text += SniffLineStore::kLongestLine;
    }
  }
  ASSERT_EQ(store.size(), kLines + 1);
  for (int i = 0, n = 0; i < kLines; ++i, ++n) {
    if (i == kLines / 2 + 1) {
      EXPECT_EQ(store.line(n), QByteArray(SniffLineStore::kLongestLine, 'h'));
      ++n;
    }
    ASSERT_EQ(store.line(n), lineOf(i)) << i;
  }
  EXPECT_EQ(store.longestLine(), kLines / 2 + 1);
  EXPECT_EQ(store.longestLength(), SniffLineStore::kLongestLine);
  // The text, four bytes a line (eight while the index grows), the free
  // room of the last block and of the block the long line cut short.
  EXPECT_GE(store.heldBytes(), text + 4 * store.size());
  EXPECT_LE(store.heldBytes(), text + 8 * store.size() + (2 << 20) + 4096);
}

}  // namespace
