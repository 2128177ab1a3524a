/*
 * Decides whether a folder or file meets the owner rule, by comparing its metadata with the given
 * user id. TrustedPathRefusal joins the parts: the folder is checked first, then the file is
 * opened without following a link and judged through its descriptor. The first failing check
 * supplies the reason.
 */
#include "tools/RemoteOwner.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <cerrno>

#include "app/frmHelperU.h"

namespace {

QString t(const char* text) { return Translate(QLatin1String(text)); }

constexpr mode_t kOthersWrite = S_IWGRP | S_IWOTH;

}  // namespace

QString TrustedFolderRefusal(const QString& folder, uid_t user) {
  struct stat info {};
  // stat follows links, so a linked folder is judged by its target.
  if (folder.isEmpty() || ::stat(QFile::encodeName(folder).constData(), &info) != 0 ||
      !S_ISDIR(info.st_mode))
    return t("The folder cannot be found.");
  if (info.st_uid != user) return t("The folder belongs to another user.");
  // A group's members are other users too; an access list that lets someone
  // write shows in the group bits as well.
  if (info.st_mode & kOthersWrite) return t("Other users can write to the folder.");
  return QString();
}

QString TrustedFileRefusal(int fd, uid_t user) {
  struct stat info {};
  // fstat looks at the file actually opened, even if its path has since been given to another
  // file.
  if (fd < 0 || ::fstat(fd, &info) != 0) return t("The file cannot be read.");
  if (!S_ISREG(info.st_mode)) return t("The file is not a regular file.");
  if (info.st_uid != user) return t("The file belongs to another user.");
  return QString();
}

int OpenWithoutLink(const QString& path) {
  return ::open(QFile::encodeName(path).constData(),
                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

QString TrustedPathRefusal(const QString& path, uid_t user) {
  const QString folder = QFileInfo(path).absolutePath();
  const QString refusal = TrustedFolderRefusal(folder, user);
  if (!refusal.isEmpty()) return refusal;
  const int fd = OpenWithoutLink(path);
  if (fd < 0) {
    // errno is read before t() runs, since a later call could change it.
    if (errno == ENOENT) return QString();
    return errno == ELOOP ? t("The file is a link.") : t("The file cannot be read.");
  }
  // The reason is kept so that the descriptor is closed on either outcome.
  const QString fileRefusal = TrustedFileRefusal(fd, user);
  ::close(fd);
  return fileRefusal;
}
