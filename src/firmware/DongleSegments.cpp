/*
 * Turns the dongle's answers into segment texts and segment texts into WRITEINFO lines, without
 * keeping any state. An answer is cut at "[OK]", its last non-blank line is split into tokens, and
 * the fields at the end of that line are rebuilt into one fixed layout. The other functions index
 * into that layout by position, three characters to a field.
 */
#include "firmware/DongleSegments.h"

#include "platform/Numbers.h"

namespace DongleSegments {

namespace {

bool isField(const QByteArray& token) {
  return token.size() == 2 && isHexDigit(token.at(0)) && isHexDigit(token.at(1));
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The blank-separated tokens of a line (blanks and tabs; runs count as one).
QList<QByteArray> tokens(const QByteArray& line) {
  QList<QByteArray> out;
  qsizetype i = 0;
  while (i < line.size()) {
    while (i < line.size() && isBlank(line.at(i))) ++i;
    const qsizetype start = i;
    while (i < line.size() && !isBlank(line.at(i))) ++i;
    if (i > start) out.append(line.mid(start, i - start));
  }
  return out;
}

// The last line of `text` that holds more than line ends and blanks.
QByteArray lastLine(const QByteArray& text) {
  // Searches backwards, one line a turn; a line of blanks moves the end to just before its line
  // break. At the start of the text the end becomes -1, which stops the loop.
  qsizetype end = text.size();
  while (end > 0) {
    qsizetype start = end;
    while (start > 0 && text.at(start - 1) != '\r' && text.at(start - 1) != '\n') --start;
    const QByteArray line = text.mid(start, end - start);
    if (!line.trimmed().isEmpty()) return line;
    end = start - 1;
  }
  return QByteArray();
}

}  // namespace

bool ParseReadAnswer(const QByteArray& answer, QByteArray* text) {
  // Upper-casing keeps every byte in its place, so the index found in the copy also cuts the
  // original, whose letter case is kept.
  const qsizetype ok = answer.toUpper().indexOf("[OK]");
  if (ok < 0) return false;
  const QList<QByteArray> fields = tokens(lastLine(answer.left(ok)));
  // The fields that end the line, counted from its end.
  qsizetype first = fields.size();
  while (first > 0 && isField(fields.at(first - 1))) --first;
  // A label of three tokens before 128 fields gives 131 tokens and first = 3, and 131 - 3 = 128 is
  // accepted.
  if (fields.size() - first != kSegmentBytes) return false;
  QByteArray out;
  out.reserve(kTextLength);
  for (qsizetype i = first; i < fields.size(); ++i) out += fields.at(i) + ' ';
  *text = out;
  return true;
}

bool IsSegmentText(const QByteArray& text) {
  if (text.size() != kTextLength) return false;
  // Field i takes characters 3i and 3i + 1 and its blank 3i + 2, so field 127 ends at character
  // 383.
  for (int i = 0; i < kSegmentBytes; ++i)
    if (!isField(text.mid(3 * i, 2)) || text.at(3 * i + 2) != ' ') return false;
  return true;
}

QByteArray WriteCommand(char letter, int half, const QByteArray& text) {
  return QByteArray("WRITEINFO ") + letter + (half == 0 ? '0' : '1') + ' ' +
         text.mid(half == 0 ? 0 : kHalfLength, kHalfLength);
}

QByteArray MarkedSegmentD(const QByteArray& text) {
  QByteArray marked = text;
  // A text too short to hold a value comes back unchanged. Otherwise the length stays the same:
  // "12 34 " becomes "12 AA " and "12 34" becomes "12 AA".
  if (marked.size() < 2) return marked;
  if (marked.endsWith(' ') && marked.size() >= 3)
    marked.replace(marked.size() - 3, 3, "AA ");
  else
    marked.replace(marked.size() - 2, 2, "AA");
  return marked;
}

}  // namespace DongleSegments
