#pragma once
#include <QString>

#include <stdexcept>

// A project or working file that cannot be copied, written or deleted; the
// message names the file and carries the system's reason.
class EProjectFileError : public std::runtime_error {
 public:
  explicit EProjectFileError(const QString& message)
      : std::runtime_error(message.toStdString()), m_message(message) {}
  QString message() const { return m_message; }

 private:
  QString m_message;
};

// The format version written into a new project, and the highest one this
// program opens (a project of 30500 or more was made by a newer program).
constexpr int kProjectVersion = 30414;
constexpr int kHighestProjectVersion = 30499;

// The files of the project life cycle in the user folder, and the file
// operations it needs. Every copy writes beside its target and renames it
// into place, so the target is always either the old or the whole new file;
// a copy that a user keeps is also on the disk before it is renamed.
namespace ProjectFiles {

QString templatePath();     // gResDir + "blank._qmx" (any case); "" when missing
QString workingCopyPath();  // gUserDir + "tmp._qmx"
QString markerPath();       // gUserDir + "tmp.info": the path of the open project
QString checkCopyPath();    // gUserDir + "tmpcheck._qmx"

// Copies `from` over `to`, synced before and after the rename.
// EProjectFileError on failure (`to` unchanged).
void copyReplacing(const QString& from, const QString& to);
// The same for a working file, which a crash of the machine may lose: not
// waited for until it is on the disk.
void copyWorkingFile(const QString& from, const QString& to);
// Writes the compacted content of the database `from` (what "VACUUM;" makes
// of it: the same pages) over `to`, synced before and after the rename.
// EProjectFileError, or ESQLiteException from the database, on failure (`to`
// unchanged).
void writeCompacted(const QString& from, const QString& to);
// EProjectFileError, as a copy of `from` to `to` would give it, when `from`
// is no file or cannot be read.
void checkReadable(const QString& from, const QString& to);
// Deletes a file; a file that is not there counts as deleted.
void remove(const QString& path);
// Deletes a database file with the journal files SQLite may have left beside
// it: a stale journal would otherwise be rolled into the next file of that
// name.
void removeDatabase(const QString& path);
// Deletes what saves of `path` that were cut off (the program killed, the
// power gone) left beside it, each as large as the project; a save that
// another running copy of the program is making is left alone.
void removeSaveLeftovers(const QString& path);

// The marker's text: the project path, as UTF-8.
void writeMarker(const QString& projectPath);
QString readMarker();

// Opening a database and reading from it lets SQLite roll back a write that
// a crash left half done (its journal lies beside the file), so that the file
// alone is whole before it is copied. A damaged file is left as it is.
void settleDatabase(const QString& path);
// True when the file is a database whose structure SQLite finds whole
// ("PRAGMA quick_check"); read as a snapshot, never written.
bool isSoundDatabase(const QString& path);

// Moves the working copy of an ended session out of the way, as
// "recovered_" + date stamp + ".qmx" in the user folder (after SQLite has
// rolled back any half-done write in it), and deletes the marker. Returns the
// new path, or "" when there was no working copy.
QString keepWorkingCopy();

// True when the path names one of the working files above (they are deleted
// and overwritten by the life cycle, so no project may live there).
bool isWorkingFile(const QString& path);

// True for a path a recovery may write over: absolute, one line, ending in
// ".qmx" (any case) and not a folder.
bool isProjectFilePath(const QString& path);

}  // namespace ProjectFiles
