#include "project/ProjectFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "app/AppGlobals.h"
#include "platform/FileNames.h"
#include "platform/ReplaceFile.h"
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

namespace {

void copyInto(const QString& from, const QString& to, bool durable) {
  checkReadable(from, to);
  FileReplacement target(to);
  if (!target.copyFrom(from) || !target.commit(durable)) failCopy(from, to, target.errorText());
}

// True when the file holds exactly the pages its header counts: a database
// that was written to its end.
bool wholeDatabase(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray header = file.read(100);
  if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0"))) return false;
  const auto byte = [&header](int i) { return quint32(quint8(header.at(i))); };
  const quint32 pageSize = (byte(16) << 8 | byte(17)) == 1 ? 65536 : (byte(16) << 8 | byte(17));
  const auto word = [&byte](int i) { return byte(i) << 24 | byte(i + 1) << 16 | byte(i + 2) << 8 | byte(i + 3); };
  if (pageSize < 512 || file.size() % pageSize != 0) return false;
  // The page count in the header holds when its stamp matches the change
  // counter (every writer of the last years keeps it so).
  return word(92) != word(24) || qint64(pageSize) * word(28) == file.size();
}

}  // namespace

void copyReplacing(const QString& from, const QString& to) { copyInto(from, to, true); }

void copyWorkingFile(const QString& from, const QString& to) { copyInto(from, to, false); }

void checkReadable(const QString& from, const QString& to) {
  if (!QFileInfo(from).isFile()) failCopy(from, to, QStringLiteral("the file does not exist"));
  QFile source(from);
  if (!source.open(QIODevice::ReadOnly)) failCopy(from, to, source.errorString());
}

void writeCompacted(const QString& from, const QString& to) {
  FileReplacement target(to);
  if (!target.ok()) failCopy(from, to, target.errorText());
  {
    TSQLiteDatabase db(from, TSQLiteDatabase::OpenMode::BulkRead);
    db.vacuumInto(target.path());
  }
  if (!wholeDatabase(target.path()))
    failCopy(from, to, QStringLiteral("the compacted copy is incomplete"));
  if (!target.commit(true)) failCopy(from, to, target.errorText());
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

void removeSaveLeftovers(const QString& path) { FileReplacement::removeLeftovers(path); }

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

bool isSoundDatabase(const QString& path) {
  try {
    TSQLiteDatabase db(path, TSQLiteDatabase::OpenMode::Snapshot);
    const auto result = db.getTable("PRAGMA quick_check");
    return result->count() == 1 && result->fieldAsText(result->columnName(0)) == QLatin1String("ok");
  } catch (const ESQLiteException&) {
    return false;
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
