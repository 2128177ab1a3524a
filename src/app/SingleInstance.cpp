/*
 * Keeps one copy of the program running by holding a file lock, and looks for the parameter that
 * switches this off. The open descriptor in m_fd stands for the lock: acquire stores it only after
 * flock succeeds, and until then held stays false.
 */
#include "app/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

SingleInstanceLock::~SingleInstanceLock() {
  if (m_fd >= 0) ::close(m_fd);  // the lock goes with the descriptor
}

QString SingleInstanceLock::defaultFolder() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) folder = QDir::tempPath();
  return folder;
}

bool SingleInstanceLock::acquire(const QString& folder) {
  if (m_fd >= 0) return true;
  const QString dir = folder.isEmpty() ? defaultFolder() : folder;
  m_path = QDir(dir).filePath(QLatin1String(kLockName) + QStringLiteral(".lock"));
  const QByteArray native = QFile::encodeName(m_path);
  const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return true;  // no usable folder: run without the guard
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // errno is read before close can change it. Only EWOULDBLOCK means that another holder has the
    // lock; other failures let the program start unguarded.
    const bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    return !busy;
  }
  m_fd = fd;
  return true;
}

bool NoMutexRequested(const QStringList& args) {
  for (int i = 0; i < 3 && i < args.size(); ++i)
    if (args.at(i).toLower() == QLatin1String("nomutex")) return true;
  return false;
}
