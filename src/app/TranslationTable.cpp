/*
 * Reads the translation file into parallel lists and looks texts up in them. loadLines gives each
 * source text an index in list 0 and a slot at the same index in every language list, so translate
 * finds the source and reads that index in the wanted language. After a failed load the table is
 * empty, and lookups in the table languages return the text as given.
 */
#include "app/TranslationTable.h"

#include "platform/TextFile.h"

namespace {

const QString kDollarHead = QStringLiteral("_$_");
const QString kOpener = QStringLiteral("00*");

// Blanks and control characters at both ends go, as the line reader trims them.
QString trimLine(const QString& line) {
  int start = 0;
  int end = line.size();
  while (start < end && line.at(start).unicode() <= 0x20) ++start;
  while (end > start && line.at(end - 1).unicode() <= 0x20) --end;
  return line.mid(start, end - start);
}

bool isOpener(const QString& line) { return line.size() > 3 && line.startsWith(kOpener); }

// Characters between a three-character head and the closing character.
QString innerText(const QString& line) { return line.mid(3, line.size() - 4); }

}  // namespace

bool isCommentLine(const QString& line) { return line.startsWith(QStringLiteral("//")); }

bool TranslationTable::load(const QString& path) {
  m_lists.clear();
  bool ok = false;
  const QStringList lines = TextFile::readLines(path, &ok);
  if (!ok) return false;
  loadLines(lines);
  return true;
}

void TranslationTable::loadLines(const QStringList& rawLines) {
  m_lists = QList<QStringList>(kLanguages + 1);
  int i = 0;
  while (i < rawLines.size()) {
    const QString line = trimLine(rawLines.at(i));
    if (!isOpener(line)) {
      ++i;
      continue;
    }
    // "00*Open;" has 8 characters, so innerText takes 4 from position 3 and stores "Open".
    m_lists[0].append(innerText(line));
    // Every language gets an empty slot at once, so the lists stay equally long even where a
    // translation is missing.
    for (int n = 1; n <= kLanguages; ++n) m_lists[n].append(QString());
    const int entry = m_lists[0].size() - 1;
    ++i;
    while (i < rawLines.size()) {
      const QString inner = trimLine(rawLines.at(i));
      // Leaves i on the opener, so the outer loop reads that line again as a new entry.
      if (isOpener(inner)) break;  // handled as the next opener
      ++i;
      if (isCommentLine(inner) || inner.size() < 4) continue;
      bool isNumber = false;
      const int n = inner.left(2).toInt(&isNumber);
      if (!isNumber || n < 1 || n > kLanguages) continue;
      m_lists[n][entry] = innerText(inner);
    }
  }
}

QString TranslationTable::translate(const QString& text, int language) const {
  if ((language == 0 || language == 1) && text.size() > 3 && text.startsWith(kDollarHead))
    return text.mid(3);
  if (language == 0 || language == 1) return text;
  if (!isLoaded()) return text;
  const bool testMode = language == kTestLanguage;
  if (!testMode && (language < 2 || language > kLanguages)) return text;
  const QStringList& sources = m_lists.at(0);
  for (int e = 0; e < sources.size(); ++e) {
    if (sources.at(e) != text) continue;
    if (testMode) return text.isEmpty() ? text : QString(sources.at(e).size(), u'~');
    const QString& translated = m_lists.at(language).at(e);
    // An empty slot does not end the search: a later entry with the same source may hold the
    // translation.
    if (!translated.isEmpty()) return translated;
  }
  return text;
}
