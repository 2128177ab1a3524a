// The sniffer's files in a temporary user folder: log numbering, saved text,
// and the exchange files that pass lines from one program copy to another.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "app/AppGlobals.h"
#include "diagnostics/SniffFiles.h"
#include "support/TestEnv.h"

namespace {

// A file that can't be opened gives the text "<no file>", so a comparison tells a missing file
// from an empty one.
QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
}

class SniffFilesTest : public ::testing::Test {
 protected:
  QString dir() const { return gUserDir; }
  // Writes through env.userDir() while dir() and files() read gUserDir; the tests need both to
  // name the same folder.
  void touch(const QString& name) const { env.writeFile(env.userDir(), name, "x"); }
  // Sorted by name, so a test can compare the list with a literal one whatever order the files
  // were made in.
  QStringList files() const { return QDir(dir()).entryList(QDir::Files, QDir::Name); }
  TestEnv env;
};

TEST_F(SniffFilesTest, LogNumbersContinueAboveTheHighestFileUpTo98) {
  EXPECT_EQ(NextSenseLogNumber(dir()), 0);
  touch("sense0.log");
  EXPECT_EQ(NextSenseLogNumber(dir()), 1);
  touch("sense7.log");
  touch("sense3.log");
  // The highest number counts and gaps are not filled: with 0, 3 and 7 present the next is 8, not
  // 1.
  EXPECT_EQ(NextSenseLogNumber(dir()), 8);
  touch("sense98.log");
  EXPECT_EQ(NextSenseLogNumber(dir()), 99);
  touch("sense99.log");  // beyond the numbers looked at
  touch("sense150.log");
  // 99 is the ceiling, returned here even though sense99.log exists, so it does not promise an
  // unused name.
  EXPECT_EQ(NextSenseLogNumber(dir()), 99);
  EXPECT_EQ(SenseLogPath(dir(), 12), dir() + "sense12.log");
  EXPECT_EQ(SniffHeaderLine(),
            "ms     |step|ch|data        |YYYY/MM/DD HH:MI:SS|ML|NetStat|SFCN|Phase|RID|SID|PB|CB"
            "       1         2         3  |Application content");
}

TEST_F(SniffFilesTest, AppendAndSave) {
  const QString path = dir() + "sense0.log";
  ASSERT_TRUE(AppendSniffText(path, "a|b\r\n"));
  ASSERT_TRUE(AppendSniffText(path, "c|d\r\n"));
  EXPECT_EQ(fileBytes(path), "a|b\r\nc|d\r\n");
  ASSERT_TRUE(WriteSniffText(path, "new\r\n"));
  EXPECT_EQ(fileBytes(path), "new\r\n");
  // A file that cannot be opened: three attempts, then false.
  EXPECT_FALSE(AppendSniffText(dir() + "missing/sense0.log", "x"));

  // Rows pair the two columns by index. The shorter column is filled with empty text, so r2 keeps
  // its bar and becomes "r2|".
  EXPECT_EQ(SniffSaveText({"R"}, {"D"}, {"r1", "r2"}, {"d1"}), "R|D\r\nr1|d1\r\nr2|\r\n");
  EXPECT_EQ(SniffSaveText({"R"}, {"D"}, {}, {}), "R|D\r\n");
  EXPECT_EQ(SniffSaveName(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9))),
            "Unknown_Sensing_20240506_070809.TXT");
}

// The bar just before the date belongs to neither part. It is the third bar in the S#, STOP and
// STP-RESTART lines and the fourth in the data lines, so a fixed bar count would not split them
// all.
TEST_F(SniffFilesTest, CollectedLinesAreSplitWhereTheirRawTextEnds) {
  const struct {
    QByteArray line;
    QByteArray raw;
    QByteArray decoded;
  } cases[] = {
      {"S#05#112233|||2024/05/06 07:08:09|  |       |", "S#05#112233||",
       "2024/05/06 07:08:09|  |       |"},
      {"STOP       |||2024/05/06 07:08:09|  |", "STOP       ||", "2024/05/06 07:08:09|  |"},
      {"STP-RESTART|||2024/05/06 07:08:09|", "STP-RESTART||", "2024/05/06 07:08:09|"},
      {"05-0001234|0000|03|065C00013412|2024/05/06 07:08:09|06|normal |",
       "05-0001234|0000|03|065C00013412", "2024/05/06 07:08:09|06|normal |"},
      {"0001234|0012||065C|2024/05/06 07:08:09|crc*06|", "0001234|0012||065C",
       "2024/05/06 07:08:09|crc*06|"},
      {"no bars at all", "no bars at all", ""},
  };
  for (const auto& c : cases) {
    QByteArray raw;
    QByteArray decoded;
    SplitCollectedLine(c.line, &raw, &decoded);
    EXPECT_EQ(raw, c.raw) << c.line.constData();
    EXPECT_EQ(decoded, c.decoded) << c.line.constData();
  }
}

TEST_F(SniffFilesTest, ExchangeFilesChangeHandsWhole) {
  const QString port7 = ExchangeFilePath(dir(), 7);
  const QString port3 = ExchangeFilePath(dir(), 3);
  EXPECT_EQ(port7, dir() + "sensemulti7.log");
  // Port 7 is written before port 3, so the ascending order expected below can't come from the
  // order of writing.
  ASSERT_TRUE(AppendExchangeText(port7, "7a|x\r\n"));
  ASSERT_TRUE(AppendExchangeText(port7, "7b|x\r\n\r\n"));
  ASSERT_TRUE(AppendExchangeText(port3, "3a|x\n"));

  SniffExchangeReader reader(dir());
  // Ports in ascending order, each file's lines in order, empty lines dropped.
  EXPECT_EQ(reader.Collect(), (QList<QByteArray>{"3a|x", "7a|x", "7b|x"}));
  EXPECT_TRUE(files().isEmpty()) << qPrintable(files().join(u' '));
  // Collected lines are handed over once; a second call finds nothing.
  EXPECT_TRUE(reader.Collect().isEmpty());
}

TEST_F(SniffFilesTest, AFileLockedByAWriterIsReadAtTheNextCollection) {
  const QString path = ExchangeFilePath(dir(), 9);
  ASSERT_TRUE(AppendExchangeText(path, "first\r\n"));
  // A writer of another copy is in the middle of its append.
  const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND);
  ASSERT_GE(fd, 0);
  // flock locks belong to the open file description, so this one conflicts with a lock taken
  // through another open, even within one process. That lets the test stand in for a second
  // program copy.
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);

  SniffExchangeReader reader(dir());
  EXPECT_TRUE(reader.Collect().isEmpty());
  // The file has changed hands already: a new append starts a new file.
  EXPECT_FALSE(QFile::exists(path));
  ASSERT_TRUE(AppendExchangeText(path, "third\r\n"));
  // The descriptor follows the file, not its path, so these 8 bytes (six letters, CR, LF) land
  // after "first" and not in the new file holding "third".
  ASSERT_EQ(::write(fd, "second\r\n", 8), 8);
  ::close(fd);

  // The file held back earlier comes before the newer one of the same port, which keeps the lines
  // in the order written.
  EXPECT_EQ(reader.Collect(), (QList<QByteArray>{"first", "second", "third"}));
  EXPECT_TRUE(files().isEmpty()) << qPrintable(files().join(u' '));
}

TEST_F(SniffFilesTest, ACollectingCopyStartsWithoutOldExchangeFiles) {
  touch("sensemulti1.log");
  touch("sensemulti255.log");
  touch("sensemulti256.log");
  touch("sense1.log");
  RemoveExchangeFiles(dir());
  // Ports 1 and 255 are cleared; 256 is past the range and sense1.log is a numbered log, so both
  // stay.
  EXPECT_EQ(files(), (QStringList{"sense1.log", "sensemulti256.log"}));
}

}  // namespace
