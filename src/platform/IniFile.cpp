/*
 * Keeps an INI file as its list of text lines, so saving writes back comments and unknown lines
 * too, and looks values up by section and key without regard to case. Lookups use an index from
 * lower-case names to line numbers, built at the first lookup and dropped whenever the lines
 * change. When a name is not plain ASCII they scan the lines instead, with the same result: the
 * first section of a name counts, and the first key within it.
 */
#include "platform/IniFile.h"

#include <QScopeGuard>

#include "platform/TextFile.h"

namespace {

// Text after the bracket is ignored: "[ Main ] x" gives "Main". Without a closing bracket the line
// is no header, and parseKeyLine() rejects it too.
bool isSectionHeader(const QString& trimmed, QString* name) {
  if (!trimmed.startsWith(u'[')) return false;
  const int close = trimmed.indexOf(u']');
  if (close < 0) return false;
  if (name) *name = trimmed.mid(1, close - 1).trimmed();
  return true;
}

// Two ASCII names are equal under the case-insensitive compare exactly when
// their lower-case forms are; other letters may fold onto ASCII ones.
bool asciiKey(const QString& name, QString* key) {
  // The Kelvin sign U+212A, for one, equals "k" when case is ignored, yet a hash of lower-case
  // names need not show that.
  for (const QChar c : name)
    if (c.unicode() >= 0x80) return false;
  *key = name.toLower();
  return true;
}

// Removes one matching pair only: "a" in double quotes gives a, while mismatched quotes or a lone
// quote stay.
QString unquote(const QString& value) {
  if (value.size() >= 2) {
    const QChar first = value.front();
    if ((first == u'"' || first == u'\'') && value.back() == first)
      return value.mid(1, value.size() - 2);
  }
  return value;
}

}  // namespace

// A failed read leaves the object empty, not with its former lines.
bool IniFile::load(const QString& path) {
  bool ok = false;
  const QString text = TextFile::read(path, &ok);
  m_lines.clear();
  dropIndex();
  if (!ok) return false;
  loadText(text);
  return true;
}

void IniFile::loadText(const QString& text) {
  m_lines = TextFile::splitLines(text);
  dropIndex();
}

void IniFile::dropIndex() {
  m_sectionLines.clear();
  m_keyLines.clear();
  m_indexState = IndexState::None;
}

bool IniFile::buildIndex() const {
  if (m_indexState != IndexState::None) return m_indexState == IndexState::Built;
  // Set first, so that an early return below sticks until the lines change and lookups do not
  // retry or use a half-filled index.
  m_indexState = IndexState::Unusable;
  int header = -1;  // of the section being read when it is the first of its name, else -1
  for (int i = 0; i < m_lines.size(); ++i) {
    QString name, value, key;
    if (isSectionHeader(m_lines.at(i).trimmed(), &name)) {
      if (!asciiKey(name, &key)) return false;
      header = m_sectionLines.contains(key) ? -1 : i;
      if (header >= 0) m_sectionLines.insert(key, i);
      continue;
    }
    if (!parseKeyLine(m_lines.at(i), &name, &value)) continue;
    // Checked even for keys that are not indexed, so one non-ASCII key name anywhere sends all
    // lookups to the scan.
    if (!asciiKey(name, &key)) return false;
    if (header < 0) continue;
    QHash<QString, int>& keys = m_keyLines[header];
    if (!keys.contains(key)) keys.insert(key, i);
  }
  m_indexState = IndexState::Built;
  return true;
}

// Splits at the first "=": "a = b=c" gives "a" and "b=c". Only ";" marks a comment. Spaces are
// trimmed before the quotes go, so those inside quotes survive. The outputs are set only on
// success.
bool IniFile::parseKeyLine(const QString& line, QString* name, QString* value) {
  const QString trimmed = line.trimmed();
  if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'[')) return false;
  const int eq = trimmed.indexOf(u'=');
  if (eq < 0) return false;
  *name = trimmed.left(eq).trimmed();
  *value = unquote(trimmed.mid(eq + 1).trimmed());
  return true;
}

int IniFile::findSection(const QString& section) const {
  if (QString key; buildIndex() && asciiKey(section, &key)) return m_sectionLines.value(key, -1);
  for (int i = 0; i < m_lines.size(); ++i) {
    QString name;
    if (isSectionHeader(m_lines.at(i).trimmed(), &name) &&
        name.compare(section, Qt::CaseInsensitive) == 0)
      return i;
  }
  return -1;
}

// sectionLine must come from findSection(), since the index holds keys only under the first header
// of each name.
int IniFile::findKey(int sectionLine, const QString& key) const {
  if (QString plain; buildIndex() && asciiKey(key, &plain))
    return m_keyLines.value(sectionLine).value(plain, -1);
  for (int i = sectionLine + 1; i < m_lines.size(); ++i) {
    if (isSectionHeader(m_lines.at(i).trimmed(), nullptr)) return -1;
    QString name, value;
    if (parseKeyLine(m_lines.at(i), &name, &value) &&
        name.compare(key, Qt::CaseInsensitive) == 0)
      return i;
  }
  return -1;
}

bool IniFile::hasKey(const QString& section, const QString& key) const {
  const int s = findSection(section);
  return s >= 0 && findKey(s, key) >= 0;
}

// The default stands in for a missing section or key only; a key with nothing after "=" returns an
// empty text.
QString IniFile::value(const QString& section, const QString& key,
                       const QString& defaultValue) const {
  const int s = findSection(section);
  if (s < 0) return defaultValue;
  const int k = findKey(s, key);
  if (k < 0) return defaultValue;
  QString name, value;
  parseKeyLine(m_lines.at(k), &name, &value);
  return value;
}

// The value is written as given, so one whose outer spaces matter must bring its own quotes.
void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
  const QString line = key + u'=' + value;
  // Runs on every return, after the lines have changed: the lookups below may build the index
  // anew, and its line numbers would then be stale.
  const auto changed = qScopeGuard([this] { dropIndex(); });
  int s = findSection(section);
  if (s < 0) {
    if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty()) m_lines.append(QString());
    m_lines.append(u'[' + section + u']');
    m_lines.append(line);
    return;
  }
  const int k = findKey(s, key);
  if (k >= 0) {
    m_lines[k] = line;
    return;
  }
  // Append after the last non-empty line of the section.
  int insertAt = s + 1;
  for (int i = s + 1; i < m_lines.size(); ++i) {
    if (isSectionHeader(m_lines.at(i).trimmed(), nullptr)) break;
    if (!m_lines.at(i).trimmed().isEmpty()) insertAt = i + 1;
  }
  m_lines.insert(insertAt, line);
}

// The last line gets a line end too, so an object without lines writes a single one.
bool IniFile::save(const QString& path) const {
  return TextFile::write(path, m_lines.join(kCrLf) + kCrLf);
}
