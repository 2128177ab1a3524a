#include "diagnostics/SniffFiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/DateTimeText.h"
#include "diagnostics/SniffDecoder.h"
#include "platform/Clock.h"
#include "platform/TextFile.h"

namespace {

constexpr int kHighestLogNumber = 98;
constexpr int kOpenAttempts = 3;
constexpr int kOpenRetryMs = 100;
constexpr int kDeleteAttempts = 3;
constexpr int kDeleteRetryMs = 10;
// A copy holds an exchange file's lock for one append or one read: a lock
// that stays taken for this long belongs to a copy that hangs.
constexpr int kLockWaitMs = 200;

// The exclusive lock of an open file, waited for a little while another copy
// of the program holds it.
bool lockFile(int fd) {
  bool failed = false;
  const bool locked = Clock::waitForOtherProgram(kLockWaitMs, [&] {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    failed = errno != EWOULDBLOCK && errno != EINTR;
    return failed;
  });
  return locked && !failed;
}

bool writeAll(int fd, const QByteArray& text) {
  qsizetype done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.constData() + done, static_cast<size_t>(text.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += n;
  }
  return true;
}

// True while `fd` is still the file that `path` names.
bool stillNamed(int fd, const QByteArray& path) {
  struct stat opened {};
  struct stat named {};
  return ::fstat(fd, &opened) == 0 && ::stat(path.constData(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

int nthBar(const QByteArray& line, int n) {
  qsizetype at = -1;
  for (int i = 0; i < n; ++i) {
    at = line.indexOf('|', at + 1);
    if (at < 0) return -1;
  }
  return static_cast<int>(at);
}

}  // namespace

QString SenseLogPath(const QString& userDir, int number) {
  return userDir + QStringLiteral("sense%1.log").arg(number);
}

int NextSenseLogNumber(const QString& userDir) {
  int highest = -1;
  for (int n = 0; n <= kHighestLogNumber; ++n)
    if (QFileInfo::exists(SenseLogPath(userDir, n))) highest = n;
  return highest + 1;
}

QByteArray SniffHeaderLine() {
  return QByteArray(kSniffRawHeader) + '|' + kSniffDecodedHeader;
}

bool AppendSniffText(const QString& path, const QByteArray& text) {
  QFile file(path);
  for (int attempt = 1; attempt <= kOpenAttempts; ++attempt) {
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
      return file.write(text) == text.size();
    if (attempt < kOpenAttempts) Clock::waitMs(kOpenRetryMs);
  }
  return false;
}

bool WriteSniffText(const QString& path, const QByteArray& text) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return file.write(text) == text.size();
}

QByteArray SniffSaveText(const QStringList& rawHeader, const QStringList& decodedHeader,
                         const QStringList& rawLines, const QStringList& decodedLines) {
  QByteArray text;
  const auto add = [&text](const QStringList& raw, const QStringList& decoded) {
    for (int i = 0; i < raw.size(); ++i)
      AppendSniffLogLine(text, raw.at(i).toLatin1(), decoded.value(i).toLatin1());
  };
  add(rawHeader, decodedHeader);
  add(rawLines, decodedLines);
  return text;
}

void AppendSniffLogLine(QByteArray& text, QByteArrayView raw, QByteArrayView decoded) {
  text.append(raw).append('|').append(decoded).append(kCrLfBytes);
}

QString SniffSaveName(const QDateTime& when) {
  return QStringLiteral("Unknown_Sensing_") + FileDateStamp(when) + QStringLiteral(".TXT");
}

QString ExchangeFilePath(const QString& userDir, int port) {
  return userDir + QStringLiteral("sensemulti%1.log").arg(port);
}

bool AppendExchangeText(const QString& path, const QByteArray& text) {
  const QByteArray name = QFile::encodeName(path);
  for (int attempt = 1; attempt <= kOpenAttempts; ++attempt) {
    const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) {
      bool written = false;
      bool retry = false;
      if (lockFile(fd)) {
        // A collector may have taken the file between the open and the lock:
        // then the text goes into a new file under the usual name.
        retry = !stillNamed(fd, name);
        if (!retry) written = writeAll(fd, text);
      }
      ::close(fd);
      if (written) return true;
      if (retry) continue;
    }
    if (attempt < kOpenAttempts) Clock::waitMs(kOpenRetryMs);
  }
  return false;
}

void RemoveExchangeFiles(const QString& userDir) {
  for (int port = 1; port <= kMaxExchangePort; ++port) {
    const QString path = ExchangeFilePath(userDir, port);
    if (QFileInfo::exists(path)) QFile::remove(path);
  }
}

void SplitCollectedLine(const QByteArray& line, QByteArray* raw, QByteArray* decoded) {
  // A marker's raw text ends with "||": its second and third fields are empty.
  const int second = nthBar(line, 1);
  const bool marker = second >= 0 && line.mid(second + 1, 2) == "||";
  const int end = nthBar(line, marker ? 3 : 4);
  if (end < 0) {
    *raw = line;
    decoded->clear();
    return;
  }
  *raw = line.left(end);
  *decoded = line.mid(end + 1);
}

SniffExchangeReader::SniffExchangeReader(const QString& userDir) : m_userDir(userDir) {}

QList<QByteArray> SniffExchangeReader::Collect() {
  QList<QByteArray> lines;
  const qint64 pid = QCoreApplication::applicationPid();
  for (int port = 1; port <= kMaxExchangePort; ++port) {
    const QString path = ExchangeFilePath(m_userDir, port);
    // A name of this copy's own, from numbers only.
    const QString taken = m_userDir + QStringLiteral("sensemulti%1.%2").arg(port).arg(pid);
    // A file taken at an earlier call but not read then comes first.
    const bool pending = QFileInfo::exists(taken) && !m_undeletable.contains(taken);
    if (pending && !readTaken(taken, lines)) continue;
    if (!QFileInfo::exists(path)) continue;
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(taken).constData()) != 0)
      continue;
    m_undeletable.remove(taken);  // replaced by the file just taken
    readTaken(taken, lines);
  }
  return lines;
}

bool SniffExchangeReader::readTaken(const QString& taken, QList<QByteArray>& lines) {
  const QByteArray name = QFile::encodeName(taken);
  const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  if (!lockFile(fd)) {
    ::close(fd);
    return false;
  }
  QByteArray text;
  char buffer[8192];
  ssize_t n = 0;
  do {
    n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) text.append(buffer, n);
  } while (n > 0 || (n < 0 && errno == EINTR));
  ::close(fd);
  if (n < 0) return false;  // kept whole for the next call
  for (QByteArray& line : text.split('\n')) {
    if (line.endsWith('\r')) line.chop(1);
    if (!line.isEmpty()) lines.append(line);
  }
  for (int attempt = 1; attempt <= kDeleteAttempts; ++attempt) {
    if (::unlink(name.constData()) == 0 || errno == ENOENT) return true;
    if (attempt < kDeleteAttempts) Clock::waitMs(kDeleteRetryMs);
  }
  m_undeletable.insert(taken);
  return true;
}
