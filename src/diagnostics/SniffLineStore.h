#pragma once
#include <QByteArrayView>
#include <memory>
#include <vector>

// The lines of one of the sniffer's lists, as the list shows them: 8-bit
// text, one line each (a byte below 20h shows as a blank, an empty line as
// one blank). A sniffer left listening through a night gathers millions of
// lines, so they lie packed in large blocks: a line costs its characters and
// four bytes of index, and the lines never move once stored. A line longer
// than kLongestLine (only a garbled exchange file makes one) keeps its start.
class SniffLineStore {
 public:
  static constexpr int kLongestLine = 1 << 20;

  SniffLineStore() = default;
  SniffLineStore(const SniffLineStore&) = delete;
  SniffLineStore& operator=(const SniffLineStore&) = delete;

  void append(QByteArrayView line);
  void clear();

  int size() const { return static_cast<int>(m_starts.size()); }
  bool isEmpty() const { return m_starts.empty(); }
  // Line i (0 <= i < size()); valid until the store is cleared.
  QByteArrayView line(int i) const;
  // The characters of the longest line, and its number (-1 when empty).
  int longestLength() const { return m_longestLength; }
  int longestLine() const { return m_longestLine; }
  // The bytes the store holds for its lines (blocks and index).
  qint64 heldBytes() const;

 private:
  struct Block {
    std::unique_ptr<char[]> data;
    int capacity = 0;
    int used = 0;
    int firstLine = 0;  // the number of its first line
  };
  int blockOf(int line) const;

  std::vector<Block> m_blocks;
  std::vector<quint32> m_starts;  // each line's start in its block
  int m_longestLength = 0;
  int m_longestLine = -1;
};
