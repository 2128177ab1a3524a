#include "platform/ReplaceFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <memory>

namespace {

QByteArray local(const QString& path) { return QFile::encodeName(path); }

// Closes a descriptor however the block is left.
struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
};

// Copies `in` from where it stands into `out`; errno, or 0 when done.
int copyRest(int in, int out) {
  // In the kernel first: no bytes pass through the program.
  for (;;) {
    const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, size_t(1) << 30, 0);
    if (n > 0) continue;
    if (n == 0) return 0;
    if (errno == EINTR) continue;
    if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) return errno;
    break;  // this pair of files cannot: copy through a buffer from where it stopped
  }
  constexpr size_t kBlock = size_t(1) << 20;
  const std::unique_ptr<char[]> buffer(new char[kBlock]);
  for (;;) {
    const ssize_t got = ::read(in, buffer.get(), kBlock);
    if (got == 0) return 0;
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    for (ssize_t done = 0; done < got;) {
      const ssize_t n = ::write(out, buffer.get() + done, size_t(got - done));
      if (n < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      done += n;
    }
  }
}

// The new file's name: the target's, a mark of ours and a random part.
const QLatin1String kMark(".qvsave-");
constexpr int kRandomLength = 8;
const QLatin1String kJournal("-journal");

QString randomPart() {
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  QString part;
  for (int i = 0; i < kRandomLength; ++i)
    part += QLatin1Char(kDigits[QRandomGenerator::global()->bounded(36)]);
  return part;
}

int syncPath(const QString& path, int flags) {
  const Fd f(::open(local(path).constData(), flags | O_CLOEXEC));
  if (f.fd < 0) return errno;
  return ::fsync(f.fd) == 0 ? 0 : errno;
}

}  // namespace

FileReplacement::FileReplacement(const QString& target) : m_target(target) {
  const QByteArray name = local(target);
  struct stat existing {};
  const bool exists = ::stat(name.constData(), &existing) == 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QString candidate = target + kMark + randomPart();
    const int fd = ::open(local(candidate).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      fail(QStringLiteral("cannot create a file beside it"), errno);
      return;
    }
    m_lock = fd;
    // Held until the object ends: the file is ours, not a leftover. Until
    // it is held, another running copy of the program that cleans this
    // folder may take the file for a leftover and delete it.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      if (holdsName(candidate)) ::unlink(local(candidate).constData());
      fail(QStringLiteral("cannot lock the file beside it"), error);
      return;
    }
    if (!holdsName(candidate)) {
      fail(QStringLiteral("another program deleted the file beside it"), 0);
      return;
    }
    if (exists) ::fchmod(fd, existing.st_mode & 07777);
    m_path = candidate;
    return;
  }
  fail(QStringLiteral("cannot create a file beside it"), EEXIST);
}

bool FileReplacement::holdsName(const QString& path) const {
  struct stat held {};
  struct stat named {};
  return m_lock >= 0 && ::fstat(m_lock, &held) == 0 && ::lstat(local(path).constData(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

FileReplacement::~FileReplacement() {
  // A file that another program put under the name is not ours to delete
  // (the next start's clean-up takes it once nobody holds it).
  if (!m_committed && !m_path.isEmpty() && holdsName(m_path)) {
    ::unlink(local(m_path).constData());
    ::unlink(local(m_path + kJournal).constData());
  }
  if (m_lock >= 0) ::close(m_lock);
}

int FileReplacement::removeLeftovers(const QString& target) {
  const QFileInfo info(target);
  const QDir folder = info.absoluteDir();
  const QRegularExpression ours(
      QStringLiteral("^%1%2[0-9a-z]{%3}(%4)?$")
          .arg(QRegularExpression::escape(info.fileName()), QRegularExpression::escape(kMark))
          .arg(kRandomLength)
          .arg(QRegularExpression::escape(kJournal)));
  int removed = 0;
  const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
  // The new files first: a journal goes only once its file is gone.
  for (const QString& name : names) {
    if (!ours.match(name).hasMatch() || name.endsWith(kJournal)) continue;
    const QString path = folder.filePath(name);
    const Fd f(::open(local(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (f.fd < 0) continue;
    struct stat st {};
    if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::flock(f.fd, LOCK_EX | LOCK_NB) != 0) continue;  // a live writer holds it
    if (::unlink(local(path).constData()) == 0) ++removed;
  }
  for (const QString& name : names) {
    if (!ours.match(name).hasMatch() || !name.endsWith(kJournal)) continue;
    const QString path = folder.filePath(name);
    if (QFileInfo::exists(path.chopped(kJournal.size()))) continue;  // its writer lives on
    struct stat st {};
    if (::lstat(local(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlink(local(path).constData()) == 0) ++removed;
  }
  return removed;
}

bool FileReplacement::fail(const QString& what, int error) {
  m_error = error == 0 ? what : what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
  return false;
}

bool FileReplacement::copyFrom(const QString& source) {
  if (!ok()) return false;
  const Fd in(::open(local(source).constData(), O_RDONLY | O_CLOEXEC));
  if (in.fd < 0) return fail(QStringLiteral("cannot read it"), errno);
  // Written through the descriptor that holds the lock, so the bytes go to
  // the file that is ours whatever happens to its name. No O_TRUNC on the
  // new file, which is still empty: ext4 takes a file cut to nothing and
  // written again for a replacement of its content and starts writing all
  // of it to the disk when it is closed, and a later sync of any other file
  // then waits for that.
  struct stat written {};
  if (::fstat(m_lock, &written) != 0) return fail(QStringLiteral("cannot write beside the target"), errno);
  if (written.st_size != 0 && ::ftruncate(m_lock, 0) != 0)
    return fail(QStringLiteral("cannot write beside the target"), errno);
  if (::lseek(m_lock, 0, SEEK_SET) != 0) return fail(QStringLiteral("cannot write beside the target"), errno);
  const int error = copyRest(in.fd, m_lock);
  if (error != 0) return fail(QStringLiteral("the copy broke off"), error);
  return true;
}

bool FileReplacement::commit(bool durable) {
  if (!ok()) return false;
  // What goes in the target's place must be the file held all along, not
  // one another program put under its name (a writer by name would have
  // made a new, unheld file where ours was deleted).
  if (!holdsName(m_path)) return fail(QStringLiteral("another program deleted or replaced the file beside it"), 0);
  if (durable && ::fsync(m_lock) != 0) return fail(QStringLiteral("cannot write it to the disk"), errno);
  // Again: the sync of a large file takes seconds, time enough for the name
  // to change hands.
  if (!holdsName(m_path)) return fail(QStringLiteral("another program deleted or replaced the file beside it"), 0);
  // The name may still change hands between that look and the rename, so
  // the target is looked at once more after it. Exchanging the two names
  // keeps the previous file under the new file's name, so a wrong file can
  // be sent back and the target stands as it was.
  const QByteArray from = local(m_path);
  const QByteArray to = local(m_target);
  struct stat previous {};
  const bool hadTarget = ::lstat(to.constData(), &previous) == 0;
  if (hadTarget && ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0) {
    if (!holdsName(m_target)) {
      if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) != 0) {
        const int error = errno;
        return fail(QStringLiteral("another program replaced the file beside it, and the previous file could "
                                   "not be put back; it is now \"%1\"")
                        .arg(m_path),
                    error);
      }
      return fail(QStringLiteral("another program deleted or replaced the file beside it"), 0);
    }
    m_committed = true;
    // The previous file, now under the new file's name, is no longer needed.
    struct stat left {};
    if (::lstat(from.constData(), &left) == 0 && left.st_dev == previous.st_dev && left.st_ino == previous.st_ino)
      ::unlink(from.constData());
  } else {
    // A file system that cannot exchange names, or no target yet.
    if (hadTarget && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
      return fail(QStringLiteral("cannot put it in place"), errno);
    if (::rename(from.constData(), to.constData()) != 0) return fail(QStringLiteral("cannot put it in place"), errno);
    if (!holdsName(m_target))
      return fail(QStringLiteral("another program replaced the file beside it just before it was put in "
                                 "place; the file is now that program's, not the one written"),
                  0);
    m_committed = true;
  }
  if (durable) {
    // The rename itself lasts only once the folder is on the disk.
    const QString folder = QFileInfo(m_target).absolutePath();
    const int error = syncPath(folder, O_RDONLY | O_DIRECTORY);
    if (error != 0 && error != EINVAL) return fail(QStringLiteral("cannot write its folder to the disk"), error);
  }
  return true;
}
