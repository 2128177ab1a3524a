/*
 * Converts between the editor's "n=value" lines, the texts it draws and plain byte values. Cell
 * values stay as text and are turned into numbers only for drawing, checking or writing, so a cell
 * can hold text that is no number. Edited values try the strict decimal reader before the lenient
 * hexadecimal one. Descriptions take a separate path: the lines are normalised first, then looked
 * up by key, because the lookup accepts no blanks in a key.
 */
#include "tools/InfoSegment.h"

#include "platform/Numbers.h"
#include "platform/TextFile.h"

namespace InfoSegment {

namespace {

// The key of a line is the text before its first "="; -1 without one.
int separatorOf(const QString& line) { return static_cast<int>(line.indexOf(u'=')); }

// A byte number as a key carries it: decimal digits, no sign, no leading zero.
int byteOfKey(const QString& key) {
  // Each byte has a single spelling: "7" is a key, "07" is not. The limit of three characters also
  // keeps the sum below from overflowing.
  if (key.isEmpty() || key.size() > 3 || (key.size() > 1 && key.at(0) == u'0')) return -1;
  int n = 0;
  for (const QChar c : key) {
    if (c < u'0' || c > u'9') return -1;
    n = n * 10 + (c.unicode() - u'0');
  }
  return n < kBytes ? n : -1;
}

// The hexadecimal number at the start of a text, read as the program's hex
// reader does (blanks, a sign and "0x" first): false when no digit follows.
// Values beyond a byte are only reported as such (*value 256).
bool leadingHex(const QString& text, int* value) {
  // Reading stops at the first character that is no hexadecimal digit, so "1Fz" gives 31.
  int i = 0;
  while (i < text.size() && (text.at(i) == u' ' || text.at(i) == u'\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-')) {
    negative = text.at(i) == u'-';
    ++i;
  }
  if (i + 1 < text.size() && text.at(i) == u'0' && (text.at(i + 1) == u'x' || text.at(i + 1) == u'X'))
    i += 2;
  int n = 0;
  int digits = 0;
  for (; i < text.size(); ++i) {
    const int d = hexDigit(text.at(i));
    if (d < 0) break;
    ++digits;
    // Once the number has passed 255 it is held at 256, so a long run of digits cannot overflow.
    // "FFF" reaches 4095 here and is cut to 256 at the end.
    n = n > 255 ? 256 : n * 16 + d;
  }
  // Catches empty text, a lone sign and a bare "0x".
  if (digits == 0) return false;
  // A negative number is no byte (the reader wraps it to a large one).
  *value = negative && n != 0 ? 256 : qMin(n, 256);
  return true;
}

}  // namespace

QStringList ClearedLines() { return LinesOf(QVector<QString>(kBytes, QStringLiteral("0"))); }

QStringList LinesOf(const QVector<QString>& values) {
  QStringList lines;
  lines.reserve(values.size());
  for (int n = 0; n < values.size(); ++n) lines.append(QString::number(n) + u'=' + values.at(n));
  return lines;
}

QChar SegmentLetter(int segment) { return QChar(u'A' + segment); }

QString PadRight(const QString& text, int width) {
  // Longer text is returned whole, never cut.
  return text.size() >= width ? text : text + QString(width - text.size(), u' ');
}

QString BitDigits(int value, int bits) {
  QString digits;
  // The value 5 in 8 bits gives "00000101".
  for (int b = bits - 1; b >= 0; --b) digits += ((value >> b) & 1) ? u'1' : u'0';
  return digits;
}

QString TitleText(int column) {
  if (column == 0)
    return PadRight(QStringLiteral("Description"), kDescriptionWidth) + QStringLiteral("|#offset");
  return QStringLiteral("DEC|HEX|BIN 76543210");
}

QString CellText(int column, int byte, const QString& valueText, const QString& description) {
  QString text;
  if (column == 0) {
    const int offset = byte % kSegmentBytes;
    // The offset restarts in each segment: byte 130 described as "Gain" ends in "|G 02 (2  )". A
    // description over 60 characters is not shortened, so it pushes the offset to the right.
    text = PadRight(description, kDescriptionWidth) + u'|' + description.left(1) + u' ' +
           QStringLiteral("%1").arg(offset, 2, 16, QLatin1Char('0')).toUpper() + QStringLiteral(" (") +
           PadRight(QString::number(offset), 3) + u')';
  } else {
    int value = 0;
    // Text that is no byte value is still drawn as it stands, with blanks for the hexadecimal part
    // and no bit digits. "5" is drawn as "5  | 05|    00000101".
    const bool number = DecimalValue(valueText, &value) && value >= 0 && value <= 255;
    const QString hex =
        number ? QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper() : QStringLiteral("  ");
    text = PadRight(valueText, 3) + QStringLiteral("| ") + hex + QStringLiteral("|    ") +
           (number ? BitDigits(value, 8) : QString());
  }
  return text.left(kMaxDrawnChars);
}

CellColours ColoursOf(int byte, bool titleRow) {
  if (titleRow) return {QColor(192, 192, 192), Qt::black};
  const int segment = byte / kSegmentBytes;
  const bool yellow = segment == 1 || segment == 3;
  return {yellow ? QColor(255, 255, 225) : QColor(Qt::white), Qt::black};
}

QColor TitleFrameLight() { return Qt::white; }
QColor TitleFrameDark() { return QColor(128, 128, 128); }

bool DecimalValue(const QString& text, int* value) {
  int i = 0;
  if (!text.isEmpty() && (text.at(0) == u'+' || text.at(0) == u'-')) i = 1;
  // A sign alone is no number.
  if (i >= text.size()) return false;
  for (int j = i; j < text.size(); ++j)
    if (text.at(j) < u'0' || text.at(j) > u'9') return false;
  bool ok = false;
  // The digits are already checked, so this fails only when the number does not fit an int; *value
  // is then left alone.
  const int n = text.toInt(&ok, 10);
  if (ok && value) *value = n;
  return ok;
}

EditCheck CheckEditedValue(const QString& typed) {
  int value = -1;
  const bool hexPrefix = typed.size() > 1 && typed.at(0) == u'0' &&
                         (typed.at(1) == u'x' || typed.at(1) == u'X');
  // Decimal wins when both readings are possible: "10" is ten, "0x10" is 16 and "1F" is 31. A
  // decimal out of range, such as "300", is refused here without trying hexadecimal.
  if (!hexPrefix && DecimalValue(typed, &value)) {
    if (value >= 0 && value <= 255) return {true, typed};
    return {};
  }
  if (!leadingHex(hexPrefix ? typed.mid(2) : typed, &value) || value > 255) return {};
  return {true, QString::number(value)};
}

QString ValueText(const QStringList& lines, int byte) {
  const QString key = QString::number(byte);
  // The grid holds byte n on line n; other line lists are searched.
  if (byte >= 0 && byte < lines.size()) {
    const QString& line = lines.at(byte);
    const int eq = separatorOf(line);
    // The key is compared even on the expected line, since a list in another order may hold a
    // different byte there.
    if (eq >= 0 && QStringView(line).left(eq) == key) return line.mid(eq + 1);
  }
  for (const QString& line : lines) {
    const int eq = separatorOf(line);
    // The first match counts, and the key must equal the number's plain text exactly.
    if (eq >= 0 && QStringView(line).left(eq) == key) return line.mid(eq + 1);
  }
  return QString();
}

bool SegmentValues(const QStringList& lines, int segment, int values[kSegmentBytes],
                   int* badByte) {
  for (int i = 0; i < kSegmentBytes; ++i) {
    // Entry 3 of segment 2 is byte 259.
    const int byte = segment * kSegmentBytes + i;
    int value = -1;
    // A missing line yields empty text and fails here as well. Values before the bad byte are
    // already stored, so the array must not be used after false.
    if (!DecimalValue(ValueText(lines, byte), &value) || value < 0 || value > 255) {
      if (badByte) *badByte = byte;
      return false;
    }
    values[i] = value;
  }
  return true;
}

QStringList NormaliseDescriptionLines(const QStringList& lines) {
  QStringList out;
  out.reserve(lines.size());
  for (const QString& line : lines) {
    const int eq = separatorOf(line);
    if (eq < 0) {
      out.append(line);
      continue;
    }
    QString value = line.mid(eq + 1);
    // Replaced before trimming, so that quotes and tabs around the value vanish with the blanks.
    // Only the first "=" separates; later ones stay in the value.
    value.replace(u'\t', u' ').replace(u'"', u' ');
    out.append(line.left(eq).trimmed() + u'=' + value.trimmed());
  }
  return out;
}

QVector<QString> DescriptionsOf(const QStringList& normalisedLines) {
  QVector<QString> descriptions(kBytes);
  QVector<bool> taken(kBytes, false);
  for (const QString& line : normalisedLines) {
    const int eq = separatorOf(line);
    if (eq < 0) continue;
    const int byte = byteOfKey(line.left(eq));
    if (byte < 0 || taken.at(byte)) continue;  // the first line of a key counts
    // Kept apart from the text because an empty description also claims its byte: after "5=", a
    // later "5=x" is ignored.
    taken[byte] = true;
    descriptions[byte] = line.mid(eq + 1);
  }
  return descriptions;
}

QVector<QString> LoadDescriptions(const QString& path) {
  bool ok = false;
  const QStringList lines = TextFile::readLines(path, &ok);
  if (!ok) return QVector<QString>(kBytes);
  return DescriptionsOf(NormaliseDescriptionLines(lines));
}

}  // namespace InfoSegment
