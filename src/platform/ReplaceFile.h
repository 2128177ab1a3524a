#pragma once
#include <QString>

// A new file written beside the file it replaces and then renamed over it, so
// that the target is at every moment either the old file or the whole new
// one, also when the program is killed half-way. A durable commit syncs the
// new file before the rename and the folder after it, so that after a power
// cut the target is still one or the other.
//
//   FileReplacement next(target);
//   if (!next.copyFrom(source) || !next.commit(true)) fail(next.errorText());
//
// The new file gets the target's permissions (a new target gets the usual
// ones for a new file). Until commit() it is removed again when the object
// goes out of scope, with the "-journal" a database writer may have left
// beside it.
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
  // errorText() on failure; the target is then unchanged.
  bool commit(bool durable);

 private:
  bool fail(const QString& what, int error);

  QString m_target;
  QString m_path;
  QString m_error;
  bool m_committed = false;
};
