#pragma once
#include <QString>
#include <QStringList>

// File names taken from data files or typed by users, on a file system whose
// names are case-sensitive.
namespace FileNames {

// True for a bare file name: not empty, no "/" or "\", not "." or "..".
bool isPlainName(const QString& name);

// `folder` + `name` when name is a plain name, else an empty text.
// `folder` may or may not end with "/".
QString joinPlain(const QString& folder, const QString& name);

// The path of `name` in `folder`: the exact name when it exists, else the first
// entry whose name matches without regard to case, else an empty text.
// A name that is not plain is never looked up.
QString find(const QString& folder, const QString& name);

// find() that falls back to the exact joined path, for callers that want a
// path to report or create even when nothing exists yet.
QString resolve(const QString& folder, const QString& name);

inline bool exists(const QString& folder, const QString& name) {
  return !find(folder, name).isEmpty();
}

// find() for a run of names in one folder that does not change meanwhile:
// the folder is read once, at the first name that is not there exactly.
class Listing {
 public:
  explicit Listing(const QString& folder) : m_folder(folder) {}
  QString find(const QString& name);
  bool exists(const QString& name) { return !find(name).isEmpty(); }

 private:
  QString m_folder;
  QStringList m_entries;
  bool m_read = false;
};

// Ensures a folder path ends with "/".
QString withSlash(const QString& folder);

}  // namespace FileNames
