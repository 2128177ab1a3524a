#include "tools/RemoteChannel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QStringDecoder>
#include <cerrno>
#include <csignal>

#include "app/DateTimeText.h"
#include "app/frmHelperU.h"
#include "platform/TextFile.h"
#include "tools/RemoteOwner.h"

namespace {

// A command is one short line; a larger file is no command of a host.
constexpr qint64 kMaxInputBytes = 1024 * 1024;

QByteArray native(const QString& path) { return QFile::encodeName(path); }

qint64 modifiedNs(const struct stat& info) {
  return qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

// True when some process holds the file open for writing: a read lease is
// refused then. The lease is given back at once. A lease break would be
// signalled with SIGIO, whose default action ends the program, so it is
// ignored unless someone handles it already.
bool heldByWriter(int fd) {
  static const bool ignoreSigio = [] {
    struct sigaction current {};
    if (::sigaction(SIGIO, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
      ::signal(SIGIO, SIG_IGN);
    return true;
  }();
  (void)ignoreSigio;
  if (::fcntl(fd, F_SETLEASE, F_RDLCK) != 0) return errno == EAGAIN;
  ::fcntl(fd, F_SETLEASE, F_UNLCK);
  return false;
}

bool readAll(int fd, QByteArray* bytes) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes->append(buffer, n);
    if (bytes->size() > kMaxInputBytes) return false;
  }
}

bool writeAll(int fd, const QByteArray& bytes) {
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += n;
  }
  return true;
}

// Every line break (CR LF, CR or LF) as CR LF.
QString withCrLf(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == u'\r') {
      if (i + 1 < text.size() && text.at(i + 1) == u'\n') ++i;
      out += kCrLf;
    } else if (c == u'\n') {
      out += kCrLf;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

RemoteChannel::RemoteChannel(const QString& folder, LineSink console, uid_t user)
    : m_folder(folder), m_console(std::move(console)), m_user(user) {}

void RemoteChannel::log(const char* marker, const QString& text) const {
  if (!m_console) return;
  const QString stamp = DateTimeText(QDateTime::currentDateTime());
  QString line = Translate(QLatin1String(marker) + stamp + QStringLiteral("# ") + text);
  line.replace(kCrLf, QStringLiteral("\n"));
  m_console(line);
}

QByteArray RemoteChannel::CommandFromFile(const QByteArray& bytes) {
  QString text;
  if (bytes.startsWith("\xEF\xBB\xBF")) {
    text = QString::fromUtf8(bytes.mid(3));
  } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
    QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                        : QStringDecoder::Utf16BE);
    text = decoder(bytes.mid(2));
  } else {
    text = QString::fromLatin1(bytes);
  }
  text = withCrLf(text).toUpper();
  qsizetype first = 0, last = text.size();
  while (first < last && text.at(first) <= u' ') ++first;
  while (last > first && text.at(last - 1) <= u' ') --last;
  return text.mid(first, last - first).toLatin1();
}

QByteArray RemoteChannel::ReadPollingInput() {
  const QString path = inputPath();
  struct stat info {};
  if (::lstat(native(path).constData(), &info) != 0) {
    m_kept = false;  // deleted after all: the same text is a new command again
    return QByteArray();
  }
  const int fd = OpenWithoutLink(path);
  QString refusal = TrustedFileRefusal(fd, m_user);
  if (fd >= 0 && refusal.isEmpty() && heldByWriter(fd))
    refusal = Translate(QStringLiteral("The file is still being written."));
  QByteArray bytes;
  if (refusal.isEmpty() && (::fstat(fd, &info) != 0 || !readAll(fd, &bytes)))
    refusal = Translate(QStringLiteral("The file cannot be read."));
  if (fd >= 0) ::close(fd);
  if (!refusal.isEmpty()) {
    log("#>#", QStringLiteral("ERROR READING INPUT.TXT (") + refusal + u')');
    return QByteArray();
  }

  const QByteArray command = CommandFromFile(bytes);
  if (m_kept && command == m_keptContent && modifiedNs(info) == m_keptTime) return QByteArray();
  m_kept = false;
  log("#>#", QString::fromLatin1(command));
  if (removeFile(native(path).constData()) != 0 && errno != ENOENT) {
    // Carried out once: a file that stays would otherwise repeat the command
    // (a firmware upgrade too) at every tick.
    m_kept = true;
    m_keptContent = command;
    m_keptTime = modifiedNs(info);
    log("#>#", QStringLiteral("INPUT.TXT CANNOT BE DELETED: THE COMMAND IS CARRIED OUT ONCE"));
  }
  return command;
}

bool RemoteChannel::WritePollingOutput(const QByteArray& answer) {
  const QByteArray out = native(outputPath());
  const QByteArray tmp = native(outputPath() + QStringLiteral(".tmp"));
  const auto fail = [this] {
    log("#>#", QStringLiteral("ERROR DELETING INPUT.TXT OR WRITING OUTPUT.TXT"));
    return false;
  };
  if (::unlink(out.constData()) != 0 && errno != ENOENT) return fail();
  if (::unlink(tmp.constData()) != 0 && errno != ENOENT) return fail();
  // Created fresh: never through a link that someone left in its place.
  const int fd =
      ::open(tmp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return fail();
  const QByteArray bytes = withCrLf(QString::fromLatin1(answer)).toLatin1() + kCrLfBytes;
  const bool written = writeAll(fd, bytes);
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || ::rename(tmp.constData(), out.constData()) != 0) {
    ::unlink(tmp.constData());
    return fail();
  }
  log("#<#", QString::fromLatin1(answer));
  return true;
}
