#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "platform/ReplaceFile.h"

namespace {

// Runs once, just before the next lock is taken: what another running copy
// of the program may do to a new file in the moment between its creation
// and its lock. It gets the path of the file about to be locked.
std::function<void(const QString&)> gBeforeNextLock;

// Each runs once: in the next sync of a file, and just before the next
// rename or exchange of names, the moments in which another program may put
// its own file under the new file's name.
std::function<void()> gDuringNextSync;
std::function<void()> gBeforeNextRename;
// As on a file system that cannot exchange two names.
bool gNoExchange = false;

void runOnce(std::function<void()>& hook) {
  if (!hook) return;
  const auto run = std::move(hook);
  hook = nullptr;
  run();
}

}  // namespace

extern "C" int fsync(int fd) {
  using Fsync = int (*)(int);
  static const auto real = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
  runOnce(gDuringNextSync);
  return real(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept {
  using Rename = int (*)(const char*, const char*);
  static const auto real = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
  runOnce(gBeforeNextRename);
  return real(from, to);
}

extern "C" int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) noexcept {
  using Renameat2 = int (*)(int, const char*, int, const char*, unsigned int);
  static const auto real = reinterpret_cast<Renameat2>(::dlsym(RTLD_NEXT, "renameat2"));
  if (gNoExchange && (flags & RENAME_EXCHANGE) != 0) {
    errno = EINVAL;
    return -1;
  }
  runOnce(gBeforeNextRename);
  return real(fromDir, from, toDir, to, flags);
}

// Every lock of this test program passes here.
extern "C" int flock(int fd, int operation) {
  using Flock = int (*)(int, int);
  static const auto real = reinterpret_cast<Flock>(::dlsym(RTLD_NEXT, "flock"));
  if (gBeforeNextLock) {
    const auto hook = std::move(gBeforeNextLock);
    gBeforeNextLock = nullptr;
    hook(QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd)));
  }
  return real(fd, operation);
}

namespace {

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

class FileReplacementTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString source = dir.filePath(QStringLiteral("source.qmx"));
  QString target = dir.filePath(QStringLiteral("target.qmx"));
};

// The copy replaces the target whole, durable or not, and the file written
// beside it is gone once it is in place.
TEST_F(FileReplacementTest, CopyReplacesTheTargetWhole) {
  const QByteArray big(3 * 1024 * 1024 + 17, 'p');
  write(source, big);
  for (const bool durable : {false, true}) {
    SCOPED_TRACE(durable);
    write(target, QByteArray(5 * 1024 * 1024, 'o'));  // longer than the source
    FileReplacement next(target);
    ASSERT_TRUE(next.ok()) << next.errorText().toStdString();
    ASSERT_TRUE(next.copyFrom(source)) << next.errorText().toStdString();
    ASSERT_TRUE(next.commit(durable)) << next.errorText().toStdString();
    EXPECT_EQ(readAll(target), big);
    EXPECT_FALSE(QFile::exists(next.path()));
  }
}

// Whatever the new file already held gives way to the copy: a second copy
// into it does not leave the tail of the first.
TEST_F(FileReplacementTest, CopyIntoAWrittenNewFileStartsAfresh) {
  write(source, QByteArray("short"));
  FileReplacement next(target);
  ASSERT_TRUE(next.ok());
  write(next.path(), QByteArray(100000, 'x'));
  ASSERT_TRUE(next.copyFrom(source));
  EXPECT_EQ(readAll(next.path()), QByteArray("short"));
  ASSERT_TRUE(next.copyFrom(source));
  EXPECT_EQ(readAll(next.path()), QByteArray("short"));
}

// Until it is committed the new file leaves no trace, and the target stays.
TEST_F(FileReplacementTest, AnUncommittedCopyLeavesTheTarget) {
  write(source, QByteArray("new"));
  write(target, QByteArray("old"));
  QString beside;
  {
    FileReplacement next(target);
    ASSERT_TRUE(next.copyFrom(source));
    beside = next.path();
    EXPECT_TRUE(QFile::exists(beside));
  }
  EXPECT_FALSE(QFile::exists(beside));
  EXPECT_EQ(readAll(target), QByteArray("old"));
}

}  // namespace

namespace {

// A writer killed half-way leaves its new file (and the journal a database
// writer made beside it); removeLeftovers() deletes exactly those, never a
// file of another name and never the file of a writer that still runs.
TEST_F(FileReplacementTest, LeftoversOfAKilledWriterGoAndNothingElse) {
  write(source, QByteArray(64 * 1024, 's'));
  write(target, QByteArray("project"));
  // A writer that is killed after its copy: no destructor runs.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FileReplacement next(target);
    const bool copied = next.copyFrom(source);
    QFile journal(next.path() + QStringLiteral("-journal"));
    const bool journalled = journal.open(QIODevice::WriteOnly) && journal.write("j") == 1;
    journal.close();
    if (copied && journalled) ::kill(::getpid(), SIGKILL);
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  const QDir folder(dir.path());
  const QStringList killed = folder.entryList({QStringLiteral("target.qmx.qvsave-*")}, QDir::Files);
  ASSERT_EQ(killed.size(), 2) << killed.join(u' ').toStdString();

  // Names that are not a writer's new file, or not of this target.
  const QStringList others = {
      QStringLiteral("target.qmx.bak"),           QStringLiteral("target.qmx.qvsave-abc"),
      QStringLiteral("target.qmx.qvsave-ABCDEFGH"), QStringLiteral("target.qmx.qvsave-abcdefgh.x"),
      QStringLiteral("other.qmx.qvsave-abcdefgh"), QStringLiteral("target.qmx-journal"),
      QStringLiteral("xtarget.qmx.qvsave-abcdefgh")};
  for (const QString& name : others) write(dir.filePath(name), QByteArray("keep"));
  // A journal whose file is gone, and a writer of this target that runs.
  write(dir.filePath(QStringLiteral("target.qmx.qvsave-0123abcd-journal")), QByteArray("j"));
  FileReplacement running(target);
  ASSERT_TRUE(running.copyFrom(source));
  write(running.path() + QStringLiteral("-journal"), QByteArray("j"));

  EXPECT_EQ(FileReplacement::removeLeftovers(target), 3);
  for (const QString& name : killed) EXPECT_FALSE(folder.exists(name)) << name.toStdString();
  EXPECT_FALSE(folder.exists(QStringLiteral("target.qmx.qvsave-0123abcd-journal")));
  for (const QString& name : others) EXPECT_TRUE(folder.exists(name)) << name.toStdString();
  EXPECT_TRUE(QFile::exists(running.path()));
  EXPECT_TRUE(QFile::exists(running.path() + QStringLiteral("-journal")));
  EXPECT_EQ(readAll(target), QByteArray("project"));
  // The running writer still finishes its work.
  ASSERT_TRUE(running.commit(false));
  EXPECT_EQ(readAll(target), QByteArray(64 * 1024, 's'));
}

}  // namespace

namespace {

// Another running copy of the program cleaning the folder may take the new
// file for a leftover before it is locked: holding it, or deleting it. Or
// another program may put a file of its own under the new file's name
// before the commit. Each fails the save with a message that says so, and
// the project stays as it was; a writer by name (as the database's
// compaction is) never gets its unheld file renamed over the project.
TEST_F(FileReplacementTest, ANewFileThatIsNotHeldFailsTheSaveAndLeavesTheProject) {
  write(source, QByteArray("new"));
  int holder = -1;
  struct Case {
    const char* name;
    std::function<void(const QString&)> beforeLock;
    std::function<void(const QString&)> beforeCommit;
    const char* message;
  } cases[] = {
      {"the cleaner holds it",
       [&holder](const QString& path) {
         holder = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
         ASSERT_GE(holder, 0);
         ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
       },
       nullptr, "cannot lock the file beside it: "},
      {"the cleaner deleted it",
       [](const QString& path) {
         const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
         ASSERT_GE(fd, 0);
         ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
         ASSERT_TRUE(QFile::remove(path));
         ::close(fd);
       },
       nullptr, "another program deleted the file beside it"},
      // As the compaction would, writing by name where the file was deleted.
      {"deleted, then written again by name",
       nullptr,
       [](const QString& path) {
         ASSERT_TRUE(QFile::remove(path));
         write(path, QByteArray("stranger"));
       },
       "another program deleted or replaced the file beside it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write(target, QByteArray("project"));
    QString stranger;
    {
      gBeforeNextLock = c.beforeLock;
      FileReplacement next(target);
      gBeforeNextLock = nullptr;
      if (c.beforeCommit) {
        ASSERT_TRUE(next.copyFrom(source)) << next.errorText().toStdString();
        stranger = next.path();
        c.beforeCommit(stranger);
      } else {
        EXPECT_FALSE(next.ok());
        EXPECT_TRUE(next.path().isEmpty());
      }
      EXPECT_FALSE(next.commit(true));
      EXPECT_TRUE(next.errorText().startsWith(QLatin1String(c.message))) << next.errorText().toStdString();
      EXPECT_EQ(readAll(target), QByteArray("project"));
    }
    if (holder >= 0) ::close(holder);
    holder = -1;
    // Another program's file is left to it; once nobody holds it, the
    // clean-up of the next start takes it.
    if (!stranger.isEmpty()) {
      EXPECT_EQ(readAll(stranger), QByteArray("stranger"));
    }
    FileReplacement::removeLeftovers(target);
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("target.qmx.qvsave-*")}, QDir::Files), QStringList());
    EXPECT_EQ(readAll(target), QByteArray("project"));
  }
}

}  // namespace

namespace {

// The moment between the last look at the new file and the rename is the
// last chance for another program to put its own file in its place: while
// the file syncs (seconds for a large project), and right before the rename.
// The save never says that it succeeded then. Where the names are exchanged
// the project stands as it was; where they cannot be, the save fails and
// says that another program's file took the project's place.
TEST_F(FileReplacementTest, AFileSwappedInDuringTheCommitIsNeverTakenForTheSave) {
  write(source, QByteArray("new"));
  const auto swapIn = [](const QString& path) {
    return [path] {
      ASSERT_TRUE(QFile::remove(path));
      write(path, QByteArray("stranger"));
    };
  };
  struct Case {
    const char* name;
    bool duringSync;  // else just before the rename
    bool noExchange;
    const char* message;
    const char* targetAfter;
  } cases[] = {
      {"during the sync", true, false, "another program deleted or replaced the file beside it", "project"},
      {"before the exchange", false, false, "another program deleted or replaced the file beside it", "project"},
      {"before a plain rename", false, true,
       "another program replaced the file beside it just before it was put in place", "stranger"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write(target, QByteArray("project"));
    {
      FileReplacement next(target);
      ASSERT_TRUE(next.copyFrom(source)) << next.errorText().toStdString();
      (c.duringSync ? gDuringNextSync : gBeforeNextRename) = swapIn(next.path());
      gNoExchange = c.noExchange;
      EXPECT_FALSE(next.commit(true));
      gNoExchange = false;
      gDuringNextSync = nullptr;
      gBeforeNextRename = nullptr;
      EXPECT_TRUE(next.errorText().startsWith(QLatin1String(c.message))) << next.errorText().toStdString();
      EXPECT_EQ(readAll(target), QByteArray(c.targetAfter));
    }
    FileReplacement::removeLeftovers(target);
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("target.qmx.qvsave-*")}, QDir::Files), QStringList());
  }
}

// Without a swap the save goes through whether names can be exchanged or
// not, over a project or where none was, and leaves nothing beside it.
TEST_F(FileReplacementTest, ACommitWithoutInterferencePutsTheFileInPlace) {
  write(source, QByteArray("new"));
  for (const bool noExchange : {false, true}) {
    for (const bool existing : {true, false}) {
      SCOPED_TRACE(testing::Message() << "no exchange " << noExchange << ", existing " << existing);
      QFile::remove(target);
      if (existing) write(target, QByteArray("project"));
      gNoExchange = noExchange;
      FileReplacement next(target);
      ASSERT_TRUE(next.copyFrom(source));
      EXPECT_TRUE(next.commit(true)) << next.errorText().toStdString();
      gNoExchange = false;
      EXPECT_EQ(readAll(target), QByteArray("new"));
      EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("target.qmx.qvsave-*")}, QDir::Files), QStringList());
    }
  }
}

}  // namespace
