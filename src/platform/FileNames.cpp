#include "platform/FileNames.h"

#include <QDir>
#include <QFileInfo>

namespace FileNames {

bool isPlainName(const QString& name) {
  return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') &&
         name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(QChar(0));
}

QString withSlash(const QString& folder) {
  if (folder.isEmpty() || folder.endsWith(u'/')) return folder;
  return folder + u'/';
}

QString joinPlain(const QString& folder, const QString& name) {
  if (!isPlainName(name)) return QString();
  return withSlash(folder) + name;
}

QString find(const QString& folder, const QString& name) { return Listing(folder).find(name); }

QString Listing::find(const QString& name) {
  const QString exact = joinPlain(m_folder, name);
  if (exact.isEmpty()) return QString();
  if (QFileInfo(exact).isFile()) return exact;
  if (!m_read) {
    m_entries = QDir(m_folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    m_read = true;
  }
  for (const QString& entry : std::as_const(m_entries))
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return withSlash(m_folder) + entry;
  return QString();
}

QString resolve(const QString& folder, const QString& name) {
  const QString found = find(folder, name);
  return found.isEmpty() ? joinPlain(folder, name) : found;
}

}  // namespace FileNames
