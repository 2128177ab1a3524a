#pragma once
#include <QString>

// A new file written beside the file it replaces and then renamed over it, so
// that the target is either the old file or the whole new one, also when the
// program is killed half-way. A durable commit syncs the new file before the
// rename and the folder after it, so that after a power cut the target is
// still one or the other.
//
//   FileReplacement next(target);
//   if (!next.copyFrom(source) || !next.commit(true)) fail(next.errorText());
//
// The new file gets the target's permissions (a new target gets the usual
// ones for a new file). Until commit() it is removed again when the object
// goes out of scope, with the "-journal" a database writer may have left
// beside it.
//
// The new file is named after the target (target + ".qvsave-" + eight
// letters or digits) and locked (flock) for as long as the object lives, so a
// writer that was killed half-way leaves a file that nobody holds:
// removeLeftovers() finds those beside a target and deletes them, and leaves
// a file that a live writer, of this or another running program, holds.
//
// A new file that cannot be locked fails the replacement. So does one that
// is no longer the one locked when it is put in place (another program
// deleted it, or put a file of its own under its name), and commit() looks
// again once the target's name holds it. Where the file system exchanges
// two names at once, the target is then as it was. Elsewhere the plain
// rename has already put the other program's file in the target's place,
// and commit() fails with a message that says so: it never reports success
// unless the target's name holds the file written.
class FileReplacement {
 public:
  explicit FileReplacement(const QString& target);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // False when the new file could not be made; errorText() says why.
  bool ok() const { return m_error.isEmpty(); }
  QString errorText() const { return m_error; }
  // The new file, empty until written.
  QString path() const { return m_path; }

  // Copies the whole of `source` into the new file (in the kernel where the
  // system can, else in large blocks). False with errorText() on failure.
  bool copyFrom(const QString& source);
  // Puts the new file in the target's place (see above). False with
  // errorText() on failure; the target is then unchanged, but for another
  // program's file renamed in where names cannot be exchanged.
  bool commit(bool durable);

  // Deletes what interrupted replacements of `target` left beside it: the
  // new files nobody holds and their "-journal"s. Files of other names are
  // never touched. Returns how many files were deleted.
  static int removeLeftovers(const QString& target);

 private:
  // `error` 0 adds no system message.
  bool fail(const QString& what, int error);
  // True when `path` names the file this object holds open and locked.
  bool holdsName(const QString& path) const;

  QString m_target;
  QString m_path;
  QString m_error;
  int m_lock = -1;  // the new file, open and locked while the object lives
  bool m_committed = false;
};
