#include "app/Folderhelper.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/AppGlobals.h"
#include "platform/FileNames.h"

namespace {

QString standardFolder(QStandardPaths::StandardLocation location) {
  const QString path = QStandardPaths::writableLocation(location);
  return path.isEmpty() ? QString() : QDir::cleanPath(path);
}

// Qt names the documents and desktop folders even on a system that has
// none; only a folder that is there can hold ours or take its place.
QString existingOrEmpty(const QString& path) {
  return !path.isEmpty() && QDir(path).exists() ? path : QString();
}

}  // namespace

QString commonAppDataFolder() { return standardFolder(QStandardPaths::GenericConfigLocation); }
QString documentsFolder() { return standardFolder(QStandardPaths::DocumentsLocation); }
QString desktopFolder() { return standardFolder(QStandardPaths::DesktopLocation); }

FolderSet ComputeFolders(const QString& exeDir, const QString& commonAppData,
                         const QString& documents, const QString& home, bool debugLayout) {
  FolderSet f;
  f.exeDir = FileNames::withSlash(exeDir);
  const QString name = QString::fromLatin1(kProgramFolderName);
  const QString dataBase = commonAppData.isEmpty() ? home : commonAppData;
  const QString docsBase = documents.isEmpty() ? home : documents;
  f.dataDir = FileNames::withSlash(dataBase) + name + u'/';
  f.resDir = f.exeDir + QStringLiteral("res/");
  f.userDir = FileNames::withSlash(docsBase) + name + u'/';
  if (debugLayout) {
    f.dataDir = f.exeDir + QStringLiteral("data/");
    f.userDir = f.exeDir;
  }
  return f;
}

void InitFolders(const QString& exeDir) {
  const QString exe = FileNames::withSlash(exeDir);
  const bool debugLayout = QFileInfo::exists(exe + QStringLiteral("debug._debug"));
  const FolderSet f = ComputeFolders(exe, commonAppDataFolder(), existingOrEmpty(documentsFolder()),
                                     QDir::homePath(), debugLayout);
  gExeDir = f.exeDir;
  gDataDir = f.dataDir;
  gResDir = f.resDir;
  gUserDir = f.userDir;
  if (!QDir(gUserDir).exists() && !QDir().mkdir(gUserDir)) {
    const QString desktop = existingOrEmpty(desktopFolder());
    gUserDir = FileNames::withSlash(desktop.isEmpty() ? QDir::homePath() : desktop);
  }
}

QString DefaultProjectFolder() {
  if (!gUserDir.isEmpty() && QDir(gUserDir).exists()) return QDir::cleanPath(gUserDir);
  const QString desktop = existingOrEmpty(desktopFolder());
  return desktop.isEmpty() ? QDir::homePath() : desktop;
}
