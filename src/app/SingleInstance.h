#pragma once
#include <QString>
#include <QStringList>

// One running copy of the program. The lock is a file in the user's runtime
// folder held with an exclusive advisory lock (flock) for the life of the
// process: the kernel drops it when the process ends in any way, so the lock
// of a crashed copy never blocks the next start.
class SingleInstanceLock {
 public:
  static constexpr const char* kLockName = "QUORVEL_VENDRA";

  SingleInstanceLock() = default;
  ~SingleInstanceLock();
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

  // Takes the lock in `folder` (the runtime folder when empty). False when
  // another process holds it. A folder or file that cannot be used does not
  // stop the program: the lock is then simply not held, and true is returned.
  bool acquire(const QString& folder = QString());
  bool held() const { return m_fd >= 0; }
  QString path() const { return m_path; }

  // The folder the lock file lives in: the runtime folder, else the temp folder.
  static QString defaultFolder();

 private:
  int m_fd = -1;
  QString m_path;
};

// True when one of the first three command-line parameters is "nomutex" in
// any mix of capital and small letters; the single-instance lock is then skipped.
bool NoMutexRequested(const QStringList& args);
