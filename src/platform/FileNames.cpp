#include "platform/FileNames.h"

#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <sys/stat.h>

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

namespace {

// The names in `folder` that are not folders themselves (links followed),
// hidden and special files included. Read straight from the directory: a
// name that is not there exactly makes start-up list its resource folder
// many times, and Qt's sorted listing costs several times this.
QStringList entriesOf(const QString& folder) {
  QStringList entries;
  const QByteArray path = QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder);
  DIR* dir = ::opendir(path.constData());
  if (!dir) return entries;
  while (const dirent* entry = ::readdir(dir)) {
    bool folderEntry = entry->d_type == DT_DIR;
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      struct stat info {};
      const QByteArray full = path + '/' + entry->d_name;
      folderEntry = ::stat(full.constData(), &info) == 0 && S_ISDIR(info.st_mode);
    }
    if (!folderEntry) entries.append(QFile::decodeName(entry->d_name));
  }
  ::closedir(dir);
  return entries;
}

}  // namespace

QString Listing::find(const QString& name) {
  const QString exact = joinPlain(m_folder, name);
  if (exact.isEmpty()) return QString();
  if (QFileInfo(exact).isFile()) return exact;
  if (!m_read) {
    m_entries = entriesOf(m_folder);
    m_read = true;
  }
  // Of several names that differ only in case, the same one every time.
  const QString* found = nullptr;
  for (const QString& entry : std::as_const(m_entries))
    if (entry.compare(name, Qt::CaseInsensitive) == 0 && (!found || entry < *found)) found = &entry;
  return found ? withSlash(m_folder) + *found : QString();
}

QString resolve(const QString& folder, const QString& name) {
  const QString found = find(folder, name);
  return found.isEmpty() ? joinPlain(folder, name) : found;
}

}  // namespace FileNames
