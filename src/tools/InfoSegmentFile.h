#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The info-segment file (".IS"): the editor's 512 lines "n=value" of one
// device, exported and imported. Export writes them as they stand, 8-bit
// text without a byte-order mark, CR LF after every line. Import takes only
// a file of that form (in any encoding the program reads: 8-bit, UTF-8 or
// UTF-16 with a byte-order mark), so a stray file can never reach a device
// through a later write: keys 0 to 511, each exactly once, values that the
// cell editor accepts. Anything else is refused as a whole.
namespace InfoSegmentFile {

// Larger files are refused unread: the 512 lines take a few kilobytes.
constexpr qint64 kMaxFileBytes = 256 * 1024;

// "Unknown" + the file date stamp of `when` + ".IS".
QString DefaultName(const QDateTime& when);
// The bytes export writes for the lines.
QByteArray Bytes(const QStringList& lines);
// The grid's 512 lines from a file's bytes; false (lines untouched) when
// the file is not of the form above. Blank lines are skipped.
bool Parse(const QByteArray& bytes, QStringList* lines);

// Writes / reads a file; false when it cannot be written, or cannot be read
// or is refused.
bool Save(const QString& path, const QStringList& lines);
bool Load(const QString& path, QStringList* lines);

}  // namespace InfoSegmentFile
