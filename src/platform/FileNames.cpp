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

QString find(const QString& folder, const QString& name) {
  const QString exact = joinPlain(folder, name);
  if (exact.isEmpty()) return QString();
  if (QFileInfo(exact).isFile()) return exact;
  const QDir dir(folder);
  const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& entry : entries)
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return withSlash(folder) + entry;
  return QString();
}

QString resolve(const QString& folder, const QString& name) {
  const QString found = find(folder, name);
  return found.isEmpty() ? joinPlain(folder, name) : found;
}

}  // namespace FileNames
