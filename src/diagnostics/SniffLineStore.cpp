/*
 * Each line is copied whole to the tail of the newest block, and only its start offset is
 * recorded. Its end is derived on reading: the next line's start, or the block's used count for a
 * block's last line. Reading therefore finds the block first, by binary search over first line
 * numbers.
 */
#include "diagnostics/SniffLineStore.h"

#include <algorithm>
#include <cstring>

namespace {

// Large enough that a block holds thousands of lines, small enough that the
// last block's unused room does not count.
constexpr int kBlockBytes = 1 << 20;

}  // namespace

void SniffLineStore::append(QByteArrayView line) {
  const int length = static_cast<int>(qMin<qsizetype>(line.size(), kLongestLine));
  const int stored = qMax(length, 1);
  // A line is not split across blocks: with 6 bytes left, a line of 10 opens a new block and the 6
  // stay unused.
  if (m_blocks.empty() || m_blocks.back().capacity - m_blocks.back().used < stored) {
    Block block;
    block.capacity = qMax(kBlockBytes, stored);
    block.data.reset(new char[static_cast<size_t>(block.capacity)]);  // filled as lines come
    // Taken before the line's start is pushed below, so it is the number of the line being added.
    block.firstLine = size();
    m_blocks.push_back(std::move(block));
  }
  Block& block = m_blocks.back();
  char* to = block.data.get() + block.used;
  if (length == 0) {
    *to = ' ';
  } else {
    std::memcpy(to, line.data(), static_cast<size_t>(length));
    for (int i = 0; i < length; ++i)
      if (static_cast<unsigned char>(to[i]) < 0x20) to[i] = ' ';
  }
  m_starts.push_back(static_cast<quint32>(block.used));
  block.used += stored;
  // Strictly greater, so the earliest of equally long lines keeps its number.
  if (stored > m_longestLength) {
    m_longestLength = stored;
    m_longestLine = size() - 1;
  }
}

void SniffLineStore::clear() {
  m_blocks.clear();
  m_blocks.shrink_to_fit();
  m_starts.clear();
  m_starts.shrink_to_fit();
  m_longestLength = 0;
  m_longestLine = -1;
}

int SniffLineStore::blockOf(int line) const {
  const auto after = std::upper_bound(m_blocks.begin(), m_blocks.end(), line,
                                      [](int n, const Block& b) { return n < b.firstLine; });
  return static_cast<int>(after - m_blocks.begin()) - 1;
}

QByteArrayView SniffLineStore::line(int i) const {
  const size_t b = static_cast<size_t>(blockOf(i));
  const Block& block = m_blocks[b];
  const size_t n = static_cast<size_t>(i);
  const bool lastOfBlock =
      n + 1 == m_starts.size() || (b + 1 < m_blocks.size() && m_blocks[b + 1].firstLine == i + 1);
  const quint32 start = m_starts[n];
  const quint32 end = lastOfBlock ? static_cast<quint32>(block.used) : m_starts[n + 1];
  return QByteArrayView(block.data.get() + start, end - start);
}

qint64 SniffLineStore::heldBytes() const {
  qint64 bytes = static_cast<qint64>(m_starts.capacity() * sizeof(quint32)) +
                 static_cast<qint64>(m_blocks.capacity() * sizeof(Block));
  for (const Block& block : m_blocks) bytes += block.capacity;
  return bytes;
}
