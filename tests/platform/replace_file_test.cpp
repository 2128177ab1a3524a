#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/ReplaceFile.h"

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
