#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <cstring>

// Writes the sniffer's texts into a byte array: the room for a whole text is
// made once (the caller's estimate of its length), then every piece is
// copied in with one comparison and no allocation of its own; a text longer
// than its estimate makes more room. A sniffer listening to a busy network
// writes a few thousand lines a second, and a flood must not hold it up.
class SniffTextWriter {
 public:
  // Appends to `target`, making room for up to `room` more bytes.
  SniffTextWriter(QByteArray& target, qsizetype room) : m_target(target), m_start(target.size()) {
    m_target.resize(m_start + room);
    m_at = m_target.data() + m_start;
    m_end = m_target.data() + m_target.size();
  }
  // Cuts the target to what was written.
  ~SniffTextWriter() { m_target.truncate(m_at - m_target.constData()); }
  SniffTextWriter(const SniffTextWriter&) = delete;
  SniffTextWriter& operator=(const SniffTextWriter&) = delete;

  void put(char c) {
    if (m_at == m_end) makeRoom(1);
    *m_at++ = c;
  }
  void put(QByteArrayView text) {
    if (text.isEmpty()) return;  // an empty view may have no data to copy from
    if (m_end - m_at < text.size()) makeRoom(text.size());
    std::memcpy(m_at, text.data(), static_cast<size_t>(text.size()));
    m_at += text.size();
  }
  template <size_t N>
  void put(const char (&text)[N]) {
    put(QByteArrayView(text, N - 1));
  }
  void fill(char c, int count) {
    if (count <= 0) return;
    if (m_end - m_at < count) makeRoom(count);
    std::memset(m_at, c, static_cast<size_t>(count));
    m_at += count;
  }
  // A number as Pad2, Pad3 and Pad4 write it: decimal, with
  // leading zeros up to `width` digits (a longer number whole).
  void padded(int value, int width) {
    int limit = 10;
    for (int digits = 1; digits < width; ++digits, limit *= 10)
      if (value < limit) put('0');
    char digits[12];
    int n = 0;
    unsigned magnitude =
        value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    do {
      digits[n++] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) put('-');
    while (n > 0) put(digits[--n]);
  }
  qsizetype written() const { return m_at - (m_target.constData() + m_start); }

 private:
  void makeRoom(qsizetype more) {
    const qsizetype at = m_at - m_target.constData();
    m_target.resize(qMax(2 * m_target.size(), at + more));
    m_at = m_target.data() + at;
    m_end = m_target.data() + m_target.size();
  }

  QByteArray& m_target;
  qsizetype m_start;
  char* m_at;
  char* m_end;
};
