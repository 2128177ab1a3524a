#include "platform/IniFile.h"

#include "platform/TextFile.h"

namespace {

bool isSectionHeader(const QString& trimmed, QString* name) {
  if (!trimmed.startsWith(u'[')) return false;
  const int close = trimmed.indexOf(u']');
  if (close < 0) return false;
  if (name) *name = trimmed.mid(1, close - 1).trimmed();
  return true;
}

QString unquote(const QString& value) {
  if (value.size() >= 2) {
    const QChar first = value.front();
    if ((first == u'"' || first == u'\'') && value.back() == first)
      return value.mid(1, value.size() - 2);
  }
  return value;
}

}  // namespace

bool IniFile::load(const QString& path) {
  bool ok = false;
  const QString text = TextFile::read(path, &ok);
  m_lines.clear();
  if (!ok) return false;
  loadText(text);
  return true;
}

void IniFile::loadText(const QString& text) { m_lines = TextFile::splitLines(text); }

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
  for (int i = 0; i < m_lines.size(); ++i) {
    QString name;
    if (isSectionHeader(m_lines.at(i).trimmed(), &name) &&
        name.compare(section, Qt::CaseInsensitive) == 0)
      return i;
  }
  return -1;
}

int IniFile::findKey(int sectionLine, const QString& key) const {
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

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
  const QString line = key + u'=' + value;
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

bool IniFile::save(const QString& path) const {
  return TextFile::write(path, m_lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}
