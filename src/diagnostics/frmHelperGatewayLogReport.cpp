// The gateway's event log, read into an image by ReadGatewayLog, as a text
// report in the user folder: one line per record, newest first by index,
// each with its time, its event and its data bytes.
#include <QDateTime>
#include <QFile>
#include <QSet>
#include <QStringList>

#include "app/AppGlobals.h"
#include "app/DateTimeText.h"
#include "app/frmHelperU.h"
#include "diagnostics/GatewayLog.h"
#include "platform/FileNames.h"
#include "app/frmHelperFormat.h"
#include "diagnostics/frmHelperGatewayEvents.h"
#include "app/frmHelperTime.h"
#include "platform/TextFile.h"

using namespace GatewayLog;

namespace {

// Serves both as the key for the translation and as the fallback when the translation cannot be
// used.
const QString kFileWord = QStringLiteral("gtw_log");

// The translated file-name word, as a plain name part only.
QString fileWord() {
  // The word becomes part of a file name, so a translation that is empty or holds a path separator
  // or ".." is replaced by the untranslated word.
  const QString word = Translate(kFileWord);
  if (word.isEmpty() || word.contains(u'/') || word.contains(u'\\') || word.contains(QLatin1String("..")))
    return kFileWord;
  return word;
}

// Names a column for the largest number of data bytes; a record's line ends after its own bytes
// and may have fewer columns.
QString columnHeader() {
  QString text = Translate(QStringLiteral("Index|Time|Event|Event ID"));
  for (int d = 1; d <= kMaxDataColumns; ++d)
    text += QStringLiteral("|D") + QString::fromLatin1(Pad3(d));
  return text;
}

// One record's line without its index.
QString recordLine(const QByteArray& image, int at, bool useDesign) {
  // The length counts the whole record, its leading fields included, so the event data is length -
  // kRecordData bytes long.
  const int length = byteAt(image, at + kRecordLength);
  QByteArray data;
  // Gathers at least four bytes because the decoder looks at up to four. The true data length is
  // passed separately, so the decoder can tell whether the optional ones belong to the record.
  for (int i = 0; i < qMax(length - kRecordData, 4); ++i)
    data.append(char(byteAt(image, at + kRecordData + i)));
  const int kind = byteAt(image, at + kRecordKind);
  const QString event = DecodeGatewayEvent(
      kind, wordAt(image, at + kRecordValue), length - kRecordData, useDesign, true, data);
  int base[6];
  for (int i = 0; i < 6; ++i) base[i] = byteAt(image, at + kRecordBase + i);
  const QString time = GatewayLogTimeText(
      base, wordAt(image, at + kRecordElapsed), byteAt(image, at + kRecordElapsed + 2),
      byteAt(image, at + kRecordElapsed + 3), wordAt(image, at + kRecordElapsed + 4));
  QString line = time + u'|' + event + u'|' + QString::fromLatin1(Pad2(kind));
  // The second bound keeps a length byte larger than a record can be from adding columns beyond
  // the limit.
  for (int b = kRecordData; b < length && b < kMaxRecordBytes; ++b)
    line += u'|' + QString::fromLatin1(Pad3(byteAt(image, at + b)));
  return line;
}

// Joins all lines in memory as Latin-1 and writes them in one go. The flush is part of the test
// because buffered data may fail only then; after a failure the file is removed so that no partial
// report stays behind.
bool writeLines(const QString& path, const QStringList& lines) {
  QByteArray bytes;
  for (const QString& line : lines) bytes += line.toLatin1() + kCrLfBytes;
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
      file.write(bytes) == bytes.size() && file.flush()) {
    file.close();
    return true;
  }
  file.close();
  QFile::remove(path);
  return false;
}

}  // namespace

bool GatewayLogReport(const QByteArray& image, QString& path, bool useDesign,
                                  bool empty, const TimeParts& started, const QDateTime& when) {
  path.clear();
  const QString stamp = FileDateStamp(when);
  const int start = wordAt(image, kLogHeaderAddress + kHeaderStart);
  const int end = wordAt(image, kLogHeaderAddress + kHeaderEnd);
  // Both pointers must lie in the log area even for an empty log, as the walk below uses start as
  // an offset source without another check.
  if (!inArea(start) || !inArea(end)) return false;

  QStringList lines;
  lines << Translate(QStringLiteral("Current local time:")) + u' ' +
               TimePartsText(started.year2, started.month, started.day, started.hour,
                             started.minute, started.second);
  if (empty) {
    lines << Translate(QStringLiteral("Log is empty"));
  } else {
    lines << columnHeader();
    QStringList records;
    QSet<int> listed;
    // A record marked kNotRead is where ReadGatewayLog stopped early; it is not listed, since its
    // contents were never fetched.
    for (int current = start; current != 0 && wordAt(image, current + kRecordLink) != kNotRead;) {
      // An image whose links run in a circle ends where it repeats.
      if (listed.contains(current)) break;
      listed.insert(current);
      records << recordLine(image, current, useDesign);
      const int link = wordAt(image, current + kRecordLink);
      // Tested after the line was added, so the last record is still part of the report.
      if (link == kLastRecord) break;
      current = link;
    }
    // The record at the start pointer gets the highest index: three records are numbered 3, 2, 1
    // in walking order.
    for (int i = 0; i < records.size(); ++i)
      lines << QString::number(records.size() - i) + u'|' + records.at(i);
  }

  const QString name = fileWord() + u'_' + stamp + QStringLiteral(".txt");
  const QString target = FileNames::joinPlain(gUserDir, name);
  if (target.isEmpty() || !writeLines(target, lines)) return false;
  // Set only once the file is complete, so a non-empty path means a written report.
  path = target;
  return true;
}
