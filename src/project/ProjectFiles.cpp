#include "project/ProjectFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "app/AppGlobals.h"
#include "platform/FileNames.h"
#include "platform/SQLiteTable3.h"

namespace ProjectFiles {

QString templatePath() { return FileNames::find(gResDir, QStringLiteral("blank._qmx")); }
QString workingCopyPath() { return gUserDir + QStringLiteral("tmp._qmx"); }
QString markerPath() { return gUserDir + QStringLiteral("tmp.info"); }
QString checkCopyPath() { return gUserDir + QStringLiteral("tmpcheck._qmx"); }

namespace {

[[noreturn]] void failCopy(const QString& from, const QString& to, const QString& reason) {
  throw EProjectFileError(QStringLiteral("Cannot copy \"%1\" to \"%2\": %3").arg(from, to, reason));
}

}  // namespace

void copyReplacing(const QString& from, const QString& to) {
  QFile source(from);
  if (!QFileInfo(from).isFile()) failCopy(from, to, QStringLiteral("the file does not exist"));
  if (!source.open(QIODevice::ReadOnly)) failCopy(from, to, source.errorString());
  QSaveFile target(to);
  if (!target.open(QIODevice::WriteOnly)) failCopy(from, to, target.errorString());
  constexpr qint64 kChunk = 1 << 20;
  while (!source.atEnd()) {
    const QByteArray chunk = source.read(kChunk);
    if (chunk.isEmpty() && source.error() != QFileDevice::NoError)
      failCopy(from, to, source.errorString());
    if (target.write(chunk) != chunk.size()) failCopy(from, to, target.errorString());
  }
  if (source.error() != QFileDevice::NoError) failCopy(from, to, source.errorString());
  if (!target.commit()) failCopy(from, to, target.errorString());
}

void remove(const QString& path) {
  QFile file(path);
  if (!file.exists()) return;
  if (!file.remove())
    throw EProjectFileError(QStringLiteral("Cannot delete \"%1\": %2").arg(path, file.errorString()));
}

void removeDatabase(const QString& path) {
  remove(path);
  for (const char* suffix : {"-journal", "-wal", "-shm"}) remove(path + QLatin1String(suffix));
}

void writeMarker(const QString& projectPath) {
  QSaveFile file(markerPath());
  if (!file.open(QIODevice::WriteOnly) || file.write(projectPath.toUtf8()) < 0 || !file.commit())
    throw EProjectFileError(
        QStringLiteral("Cannot write \"%1\": %2").arg(markerPath(), file.errorString()));
}

QString readMarker() {
  QFile file(markerPath());
  if (!file.open(QIODevice::ReadOnly))
    throw EProjectFileError(
        QStringLiteral("Cannot read \"%1\": %2").arg(markerPath(), file.errorString()));
  // A path is short; anything longer is not our marker.
  return QString::fromUtf8(file.read(64 * 1024));
}

void settleDatabase(const QString& path) {
  try {
    TSQLiteDatabase db(path);
    db.getTable("SELECT COUNT(*) FROM sqlite_master");
  } catch (const ESQLiteException&) {
  }
}

QString keepWorkingCopy() {
  const QString work = workingCopyPath();
  QString kept;
  if (QFileInfo(work).isFile()) {
    settleDatabase(work);
    kept = gUserDir + QStringLiteral("recovered_") +
           QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")) +
           QStringLiteral(".qmx");
    copyReplacing(work, kept);
  }
  removeDatabase(work);
  remove(markerPath());
  return kept;
}

bool isWorkingFile(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  for (const QString& own : {workingCopyPath(), markerPath(), checkCopyPath()})
    if (absolute == QFileInfo(own).absoluteFilePath()) return true;
  return false;
}

bool isProjectFilePath(const QString& path) {
  if (path.isEmpty() || path.contains(u'\n') || path.contains(u'\r') || path.contains(QChar(0)))
    return false;
  if (!QDir::isAbsolutePath(path)) return false;
  if (!path.endsWith(QStringLiteral(".qmx"), Qt::CaseInsensitive)) return false;
  return !QFileInfo(path).isDir();
}

}  // namespace ProjectFiles
