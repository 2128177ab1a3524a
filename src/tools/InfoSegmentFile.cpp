/*
 * Saves and loads the editor's lines as a text file. Loading is all or nothing: Parse must find
 * every byte exactly once with an acceptable value, in any order, before it replaces the caller's
 * lines. Saving writes the lines as given, without checking them.
 */
#include "tools/InfoSegmentFile.h"

#include <QFile>
#include <QSaveFile>
#include <QVector>

#include "app/DateTimeText.h"
#include "platform/TextFile.h"
#include "tools/InfoSegment.h"

namespace InfoSegmentFile {

QString DefaultName(const QDateTime& when) {
  return QStringLiteral("Unknown") + FileDateStamp(when) + QStringLiteral(".IS");
}

QByteArray Bytes(const QStringList& lines) {
  QByteArray bytes;
  for (const QString& line : lines) bytes += line.toLatin1() + kCrLfBytes;
  return bytes;
}

bool Parse(const QByteArray& bytes, QStringList* lines) {
  if (bytes.size() > kMaxFileBytes) return false;
  QVector<QString> values(InfoSegment::kBytes);
  QVector<bool> seen(InfoSegment::kBytes, false);
  int count = 0;
  for (const QString& line : TextFile::splitLines(TextFile::decode(bytes))) {
    if (line.trimmed().isEmpty()) continue;
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0) return false;
    bool ok = false;
    const int byte = line.left(eq).trimmed().toInt(&ok, 10);
    // Refusing repeated bytes here is what lets the final count prove that none is missing.
    if (!ok || byte < 0 || byte >= InfoSegment::kBytes || seen.at(byte)) return false;
    const InfoSegment::EditCheck check = InfoSegment::CheckEditedValue(line.mid(eq + 1).trimmed());
    if (!check.accepted) return false;
    seen[byte] = true;
    // Stores the checked form, so "0x1F" in the file becomes "31" in the grid.
    values[byte] = check.text;
    ++count;
  }
  if (count != InfoSegment::kBytes) return false;
  *lines = InfoSegment::LinesOf(values);
  return true;
}

bool Save(const QString& path, const QStringList& lines) {
  // QSaveFile replaces the target only on commit, so a failed write leaves an existing file as it
  // was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const QByteArray bytes = Bytes(lines);
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

bool Load(const QString& path, QStringList* lines) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes) return false;
  // Reads one byte past the limit so that Parse can refuse a file that grew after the size test.
  const QByteArray bytes = file.read(kMaxFileBytes + 1);
  if (file.error() != QFile::NoError) return false;
  return Parse(bytes, lines);
}

}  // namespace InfoSegmentFile
