#include "firmware/TiTxt.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr qint64 kAddressLimit = Q_INT64_C(0x100000000);  // one past the last 32-bit address
constexpr int kMaxAddressDigits = 8;
constexpr int kShownTokenChars = 20;
constexpr int kBytesPerLine = 16;

// Per character: its value as a hexadecimal digit (0..15), -1 for no digit,
// -2 for a blank that separates tokens.
constexpr std::array<qint8, 256> kCharClass = [] {
  std::array<qint8, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = -1;
  for (int c = '0'; c <= '9'; ++c) table[c] = static_cast<qint8>(c - '0');
  for (int c = 'A'; c <= 'F'; ++c) table[c] = static_cast<qint8>(c - 'A' + 10);
  for (int c = 'a'; c <= 'f'; ++c) table[c] = static_cast<qint8>(c - 'a' + 10);
  for (const char c : {' ', '\t', '\r', '\f', '\v'}) table[static_cast<quint8>(c)] = -2;
  return table;
}();

int hexValue(char c) {
  const int value = kCharClass[static_cast<quint8>(c)];
  return value >= 0 ? value : -1;
}

bool isBlank(char c) { return kCharClass[static_cast<quint8>(c)] == -2; }

QString tokenText(const char* begin, qsizetype size) {
  const QString shown = QString::fromLatin1(begin, std::min<qsizetype>(size, kShownTokenChars));
  return QLatin1Char('"') + shown +
         (size > kShownTokenChars ? QStringLiteral("...\"") : QStringLiteral("\""));
}

bool fail(QString* error, const QString& reason) {
  if (error) *error = reason;
  return false;
}

QString atLine(int line, const QString& reason) {
  return QStringLiteral("line %1: %2").arg(line).arg(reason);
}

// The first address that two runs both hold, or -1 when they are disjoint.
qint64 firstOverlap(const QVector<BslDataBlock>& runs) {
  QVector<std::pair<qint64, qint64>> spans;  // [start, end)
  spans.reserve(runs.size());
  for (const BslDataBlock& run : runs)
    spans.append({run.startAddress, run.startAddress + run.data.size()});
  std::sort(spans.begin(), spans.end());
  for (int i = 1; i < spans.size(); ++i)
    if (spans[i].first < spans[i - 1].second) return spans[i].first;
  return -1;
}

}  // namespace

QString TiTxtAddressText(qint64 address) {
  return QStringLiteral("0x") + QString::number(address, 16).toUpper().rightJustified(4, u'0');
}

qint64 TiTxtImage::byteCount() const {
  qint64 count = 0;
  for (const BslDataBlock& run : runs) count += run.data.size();
  return count;
}

bool TiTxtImage::byteAt(quint32 address, quint8* value) const {
  for (const BslDataBlock& run : runs) {
    const qint64 offset = qint64(address) - run.startAddress;
    if (offset >= 0 && offset < run.data.size()) {
      *value = static_cast<quint8>(run.data.at(offset));
      return true;
    }
  }
  return false;
}

bool ParseTiTxt(const QByteArray& text, TiTxtImage* image, QString* error, qint64 maxDataBytes) {
  image->runs.clear();
  const char* p = text.constData();
  const qsizetype size = text.size();
  // Every byte takes two digits and a separator, so the text bounds the data:
  // all bytes go into one buffer, the runs are cut from it at the end.
  const qint64 capacity = std::min<qint64>(size / 3 + 1, maxDataBytes);
  QByteArray bytes(capacity, Qt::Uninitialized);
  char* out = bytes.data();
  qint64 count = 0;
  struct Span {
    quint32 start;
    qint64 offset;
  };
  QVector<Span> spans;  // where each run starts in the buffer
  int line = 1;
  bool haveAddress = false;
  bool ended = false;
  qint64 address = 0;
  bool continuing = false;  // the next byte extends the last run
  qsizetype pos = 0;
  while (pos < size && !ended) {
    const char c = p[pos];
    if (c == '\n') {
      ++line;
      ++pos;
      continue;
    }
    if (isBlank(c)) {
      ++pos;
      continue;
    }
    const qsizetype start = pos;
    while (pos < size && p[pos] != '\n' && !isBlank(p[pos])) ++pos;
    const char* token = p + start;
    const qsizetype length = pos - start;

    if (length == 2 && hexValue(token[0]) >= 0 && hexValue(token[1]) >= 0) {
      if (!haveAddress)
        return fail(error, atLine(line, QStringLiteral("data before the first address")));
      if (address >= kAddressLimit)
        return fail(error,
                    atLine(line, QStringLiteral("the data runs past the last address 0xFFFFFFFF")));
      if (count >= maxDataBytes)
        return fail(error, QStringLiteral("the file holds more than %1 bytes").arg(maxDataBytes));
      if (count >= capacity) return fail(error, atLine(line, QStringLiteral("bytes run together")));
      if (!continuing) {
        spans.append({static_cast<quint32>(address), count});
        continuing = true;
      }
      out[count++] = static_cast<char>(hexValue(token[0]) * 16 + hexValue(token[1]));
      ++address;
    } else if (token[0] == '@') {
      qint64 value = 0;
      bool valid = length >= 2 && length - 1 <= kMaxAddressDigits;
      for (qsizetype i = 1; valid && i < length; ++i) {
        const int digit = hexValue(token[i]);
        valid = digit >= 0;
        value = value * 16 + digit;
      }
      if (!valid)
        return fail(error,
                    atLine(line, tokenText(token, length) + QStringLiteral(" is not an address")));
      // A section that starts where the last run ends continues it.
      continuing = continuing && value == address;
      address = value;
      haveAddress = true;
    } else if (length == 1 && (token[0] == 'q' || token[0] == 'Q')) {
      ended = true;
    } else {
      return fail(error,
                  atLine(line, tokenText(token, length) +
                                   QStringLiteral(" is not a byte (two hexadecimal digits)")));
    }
  }
  if (!ended)
    return fail(error, QStringLiteral("the end mark \"q\" is missing (the file may be cut short)"));
  TiTxtImage parsed;
  for (int i = 0; i < spans.size(); ++i) {
    const qint64 end = i + 1 < spans.size() ? spans[i + 1].offset : count;
    parsed.runs.append({spans[i].start, bytes.mid(spans[i].offset, end - spans[i].offset)});
  }
  const qint64 overlap = firstOverlap(parsed.runs);
  if (overlap >= 0)
    return fail(error,
                QStringLiteral("the byte at %1 is given twice").arg(TiTxtAddressText(overlap)));
  *image = std::move(parsed);
  return true;
}

bool ReadBoundedFile(const QString& path, qint64 maxBytes, QByteArray* text) {
  QFile file(path);
  if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return false;
  // Read one byte past the bound, so that a file that grows meanwhile is caught too.
  const QByteArray bytes = file.read(maxBytes + 1);
  if (bytes.size() > maxBytes || file.error() != QFileDevice::NoError) return false;
  text->append(bytes);
  return true;
}

bool ReadTiTxtFile(const QString& path, TiTxtImage* image, QString* error, qint64 maxDataBytes) {
  image->runs.clear();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return fail(error, QStringLiteral("the file cannot be opened (%1)").arg(file.errorString()));
  if (file.size() > kTiTxtMaxTextBytes)
    return fail(error, QStringLiteral("the file is larger than %1 bytes").arg(kTiTxtMaxTextBytes));
  file.close();
  QByteArray text;
  if (!ReadBoundedFile(path, kTiTxtMaxTextBytes, &text))
    return fail(error, QStringLiteral("the file cannot be read"));
  return ParseTiTxt(text, image, error, maxDataBytes);
}

QVector<BslDataBlock> SplitTiTxtBlocks(const TiTxtImage& image, int maxBytes) {
  QVector<BslDataBlock> blocks;
  if (maxBytes <= 0) return blocks;
  for (const BslDataBlock& run : image.runs) {
    for (qsizetype offset = 0; offset < run.data.size(); offset += maxBytes)
      blocks.append(
          {static_cast<quint32>(run.startAddress + offset), run.data.mid(offset, maxBytes)});
  }
  return blocks;
}

bool TiTxtBlockReader::open(const QString& path, QString* error) {
  close();
  return ReadTiTxtFile(path, &m_image, error);
}

void TiTxtBlockReader::close() {
  m_image.runs.clear();
  m_run = 0;
  m_offset = 0;
}

bool TiTxtBlockReader::hasMore() const { return m_run < m_image.runs.size(); }

BslDataBlock TiTxtBlockReader::next(int maxBytes) {
  BslDataBlock block;
  if (!hasMore() || maxBytes <= 0) return block;
  const BslDataBlock& run = m_image.runs.at(m_run);
  block.startAddress = static_cast<quint32>(run.startAddress + m_offset);
  block.data = run.data.mid(m_offset, maxBytes);
  m_offset += static_cast<int>(block.data.size());
  if (m_offset >= run.data.size()) {
    ++m_run;
    m_offset = 0;
  }
  return block;
}

QByteArray WriteTiTxt(const TiTxtImage& image) {
  static const char kDigits[] = "0123456789ABCDEF";
  QByteArray text;
  text.reserve(image.byteCount() * 3 + image.runs.size() * 12 + 4);
  for (const BslDataBlock& run : image.runs) {
    text += '@' + QByteArray::number(run.startAddress, 16).toUpper().rightJustified(4, '0') + '\n';
    for (qsizetype i = 0; i < run.data.size(); ++i) {
      const quint8 byte = static_cast<quint8>(run.data.at(i));
      text += kDigits[byte >> 4];
      text += kDigits[byte & 0xF];
      text += (i % kBytesPerLine == kBytesPerLine - 1 || i == run.data.size() - 1) ? '\n' : ' ';
    }
  }
  text += "q\n";
  return text;
}
