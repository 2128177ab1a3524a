// The remote control's file channel in a temporary program folder: reading
// "input.txt", writing "output.txt", the console lines, and the owner rule.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "app/AppGlobals.h"
#include "support/TestEnv.h"
#include "tools/RemoteChannel.h"
#include "tools/RemoteOwner.h"

namespace {

// Plays the host at the other end of a file exchange: a test puts down input.txt, ReadPollingInput
// returns its command in upper case and deletes the file, and WritePollingOutput turns an answer
// into output.txt. Both report through the callback given to the channel, which collects the
// console lines in lines. SetUp narrows the folder to its owner with mode 0700 before each test.
// The last test calls the owner, mode and link checks directly, apart from the channel.
class Channel : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = env.exeDir();
    ::chmod(QFile::encodeName(folder).constData(), 0700);
  }

  void writeInput(const QByteArray& bytes) const { writeFile("input.txt", bytes); }
  // The file is closed when the QFile goes out of scope, so the channel finds it complete and
  // released.
  void writeFile(const QString& name, const QByteArray& bytes) const {
    QFile file(folder + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  QByteArray output() const {
    QFile file(folder + "output.txt");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
  }
  bool exists(const QString& name) const { return QFile::exists(folder + name); }
  // The console lines without their time stamps.
  QStringList plainLines() const {
    QStringList plain;
    for (const QString& line : lines) {
      // The search starts at 3 to pass the leading "#>#" and finds the mark after the time stamp.
      // "#>#stamp# CONNECT" thus becomes "#>## CONNECT".
      const qsizetype hash = line.indexOf(u'#', 3);
      plain << line.left(3) + line.mid(hash);
    }
    return plain;
  }

  TestEnv env;
  QString folder;
  QStringList lines;
  // Stands after env and lines because members are built in this order and the path comes from
  // env.
  RemoteChannel channel{env.exeDir(), [this](const QString& line) { lines << line; }, ::getuid()};
};

}  // namespace

TEST_F(Channel, CommandTextOfAFile) {
  // Any kind of line break inside the text becomes CR LF, while blanks and breaks at the ends go.
  // The two UTF-16 cases give their size, a 2-byte mark plus 4 characters of 2 bytes, because
  // their zero bytes would otherwise end the text early.
  const struct {
    QByteArray file;
    QByteArray command;
  } cases[] = {
      {"connect", "CONNECT"},
      {"  connect \r\n", "CONNECT"},
      {"\tCONNECT\n\n", "CONNECT"},
      {"CONNECT\nsensing\n", "CONNECT\r\nSENSING"},
      {"CONNECT\rSENSING", "CONNECT\r\nSENSING"},
      {"", ""},
      {" \r\n \t\r\n", ""},
      {"\xEF\xBB\xBFshow", "SHOW"},
      {QByteArray("\xFF\xFEh\0i\0d\0e\0", 10), "HIDE"},
      {QByteArray("\xFE\xFF\0s\0e\0n\0d", 10), "SEND"},
      {"ahan caf\xE9,x", "AHAN CAF\xC9,X"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RemoteChannel::CommandFromFile(c.file), c.command) << c.file.toStdString();
}

TEST_F(Channel, ReadsLogsAndDeletesTheInput) {
  EXPECT_EQ(channel.ReadPollingInput(), "");
  EXPECT_TRUE(lines.isEmpty());  // no file: nothing logged

  writeInput("connect\r\n");
  EXPECT_EQ(channel.ReadPollingInput(), "CONNECT");
  EXPECT_FALSE(exists("input.txt"));
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(QRegularExpression(R"(^#>#\d{4}/\d\d/\d\d \d\d:\d\d:\d\d# CONNECT$)")
                  .match(lines.first())
                  .hasMatch())
      << lines.first().toStdString();

  writeInput("  \r\n");
  EXPECT_EQ(channel.ReadPollingInput(), "");
  EXPECT_FALSE(exists("input.txt"));
  // A blank file is used up and logged like a command, though it returns the same empty text as no
  // file at all.
  EXPECT_EQ(plainLines().last(), "#>## ");
  // The exchange is console text only, not dongle log.
  EXPECT_FALSE(QFile::exists(gUserDir + "dongle.log"));
}

TEST_F(Channel, AFileStillHeldByItsWriterIsReadWhenReleased) {
  QFile writer(folder + "input.txt");
  ASSERT_TRUE(writer.open(QIODevice::WriteOnly));
  writer.write("SENS");
  writer.flush();
  // "SENS" is already in the file, but half a command must not be carried out, so the file is left
  // for a later poll.
  EXPECT_EQ(channel.ReadPollingInput(), "");
  EXPECT_TRUE(exists("input.txt"));
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(plainLines().first().startsWith("#>## ERROR READING INPUT.TXT"));
  writer.write("ING");
  writer.close();
  EXPECT_EQ(channel.ReadPollingInput(), "SENSING");
  EXPECT_FALSE(exists("input.txt"));
}

TEST_F(Channel, AnInputThatCannotBeDeletedIsCarriedOutOnce) {
  writeInput("ENUMCOMS");
  // Stands in for the system's delete and fails as it would, with -1 and errno set.
  channel.removeFile = [](const char*) {
    errno = EACCES;
    return -1;
  };
  EXPECT_EQ(channel.ReadPollingInput(), "ENUMCOMS");
  EXPECT_EQ(channel.ReadPollingInput(), "");
  EXPECT_EQ(channel.ReadPollingInput(), "");
  // Three polls leave only two lines: the repeated polls neither return the command nor log
  // anything more.
  EXPECT_EQ(plainLines(), QStringList({"#>## ENUMCOMS",
                                       "#>## INPUT.TXT CANNOT BE DELETED: THE COMMAND IS "
                                       "CARRIED OUT ONCE"}));
  // Deleted by the host: the same text is a new command.
  ASSERT_TRUE(QFile::remove(folder + "input.txt"));
  // This poll sees that the file is gone; the same text written afterwards counts as new.
  EXPECT_EQ(channel.ReadPollingInput(), "");
  writeInput("ENUMCOMS");
  EXPECT_EQ(channel.ReadPollingInput(), "ENUMCOMS");
}

TEST_F(Channel, AnAnswerThatCannotBeWrittenIsLoggedAndLeavesNothing) {
  // An "output.txt" that cannot be deleted (a folder with a file in it).
  ASSERT_TRUE(QDir(folder).mkpath("output.txt/inner"));
  EXPECT_FALSE(channel.WritePollingOutput("OK"));
  EXPECT_EQ(plainLines().last(), "#>## ERROR DELETING INPUT.TXT OR WRITING OUTPUT.TXT");
  EXPECT_FALSE(exists("output.txt.tmp"));
  // The rename fails: the temporary file is removed again.
  ASSERT_TRUE(QDir(folder).rmpath("output.txt/inner"));
  // rmpath also removed output.txt itself once it was empty, so the folder is made again, now with
  // nothing in it.
  ASSERT_TRUE(QDir(folder).mkpath("output.txt"));
  // Cleared so that the exact comparison below covers the second failure alone.
  lines.clear();
  EXPECT_FALSE(channel.WritePollingOutput("OK"));
  EXPECT_EQ(plainLines(), QStringList{"#>## ERROR DELETING INPUT.TXT OR WRITING OUTPUT.TXT"});
  EXPECT_FALSE(exists("output.txt.tmp"));
}

TEST_F(Channel, WritesTheAnswerWholeAndKeepsOnlyTheLast) {
  // Mixed line breaks all come out as CR LF, with one more at the end, whereas the console line
  // keeps plain line feeds.
  ASSERT_TRUE(channel.WritePollingOutput("OK\r\nCOM1|ttyS0\nCOM2|x"));
  EXPECT_EQ(output(), "OK\r\nCOM1|ttyS0\r\nCOM2|x\r\n");
  EXPECT_EQ(plainLines().last(), "#<## OK\nCOM1|ttyS0\nCOM2|x");
  ASSERT_TRUE(channel.WritePollingOutput("$Dongle disconnected"));
  EXPECT_EQ(output(), "$Dongle disconnected\r\n");
  ASSERT_TRUE(channel.WritePollingOutput(""));
  // Even an empty answer leaves a file with a line end, so the host can tell it from no answer.
  EXPECT_EQ(output(), "\r\n");
  ASSERT_TRUE(channel.WritePollingOutput("caf\xE9"));
  EXPECT_EQ(output(), "caf\xE9\r\n");  // 8-bit, no byte-order mark
  EXPECT_FALSE(exists("output.txt.tmp"));
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(folder + "output.txt").constData(), &info), 0);
  // 077 picks the permission bits of group and others: mode 0600 leaves 0, while 0644 would leave
  // 044.
  EXPECT_EQ(info.st_mode & 077, 0u);
}

TEST_F(Channel, LinksAreNeverFollowed) {
  QTemporaryDir elsewhere;
  const QString target = elsewhere.filePath("target");
  QFile(target).open(QIODevice::WriteOnly);
  // A link in place of the answer's temporary file is replaced, its target untouched.
  ASSERT_TRUE(QFile::link(target, folder + "output.txt.tmp"));
  ASSERT_TRUE(channel.WritePollingOutput("OK"));
  // Had the link been followed, the target would hold the 4 bytes of "OK" and its line end.
  EXPECT_EQ(QFileInfo(target).size(), 0);
  EXPECT_EQ(output(), "OK\r\n");
  // A link as "input.txt" is refused and left.
  QFile target2(target);
  ASSERT_TRUE(target2.open(QIODevice::WriteOnly));
  // The target holds a valid command, so the empty result below comes from the refusal and not
  // from an empty file.
  target2.write("CONNECT");
  target2.close();
  ASSERT_TRUE(QFile::link(target, folder + "input.txt"));
  EXPECT_EQ(channel.ReadPollingInput(), "");
  EXPECT_TRUE(plainLines().last().startsWith("#>## ERROR READING INPUT.TXT"));
  EXPECT_TRUE(QFileInfo(folder + "input.txt").isSymLink());
}

TEST_F(Channel, TheOwnerRule) {
  const QByteArray path = QFile::encodeName(folder);
  // An empty text means that there is no objection.
  EXPECT_EQ(TrustedFolderRefusal(folder, ::getuid()), "");
  ::chmod(path.constData(), 0770);
  // Mode 0770 lets the group write and 0702 below only others; either one is enough for a refusal.
  EXPECT_EQ(TrustedFolderRefusal(folder, ::getuid()), "Other users can write to the folder.");
  ::chmod(path.constData(), 0702);
  EXPECT_EQ(TrustedFolderRefusal(folder, ::getuid()), "Other users can write to the folder.");
  ::chmod(path.constData(), 0755);
  // With 0755 others may read but not write, so what is refused here is the owner alone.
  EXPECT_EQ(TrustedFolderRefusal(folder, ::getuid() + 1), "The folder belongs to another user.");
  EXPECT_EQ(TrustedFolderRefusal(folder + "missing", ::getuid()), "The folder cannot be found.");
  writeFile("fw.txt", "@4400\nq\n");
  EXPECT_EQ(TrustedPathRefusal(folder + "fw.txt", ::getuid()), "");
  // Folder and file have the same owner, yet the message names the folder: it is checked before
  // the file.
  EXPECT_EQ(TrustedPathRefusal(folder + "fw.txt", ::getuid() + 1),
            "The folder belongs to another user.");
  ASSERT_TRUE(QFile::link(folder + "fw.txt", folder + "link.txt"));
  EXPECT_EQ(TrustedPathRefusal(folder + "link.txt", ::getuid()), "The file is a link.");
  const int fd = OpenWithoutLink(folder + "fw.txt");
  // This check takes the open descriptor, so it judges the file actually opened, whatever its name
  // points to later.
  EXPECT_EQ(TrustedFileRefusal(fd, ::getuid() + 1), "The file belongs to another user.");
  ::close(fd);
}
