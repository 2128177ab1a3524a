// Info-segment files (".IS") on real files: the name export proposes, the
// bytes it writes, and what import takes or refuses as a whole.
#include <gtest/gtest.h>

#include <QFile>

#include "support/TestEnv.h"
#include "tools/InfoSegment.h"
#include "tools/InfoSegmentFile.h"

namespace {

// Writes info-segment files to disk, reads them back and compares bytes and lines. Export is held
// to one exact text, key=value with CR LF for the 512 bytes in order, while import may meet other
// encodings, orders and number forms and must bring them all to the same lines. A file with
// anything wrong in it is refused as a whole, and the caller's list stays untouched. An unreadable
// file gives empty bytes here, so it shows up as a failed comparison.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Puts the byte-order mark first, then a zero after each character: "7" becomes 37 00. This holds
// for ASCII only, where the high byte is zero.
QByteArray utf16le(const QByteArray& ascii) {
  QByteArray out = "\xFF\xFE";
  for (const char c : ascii) {
    out.append(c);
    out.append('\0');
  }
  return out;
}

// The values wrap at 256, so byte 40 gets 280 % 256 = 24. Byte 5 would be 35 but is given as
// "007", to show whether leading zeros survive.
QStringList sampleLines() {
  QVector<QString> values(InfoSegment::kBytes);
  for (int n = 0; n < InfoSegment::kBytes; ++n) values[n] = QString::number((n * 7) % 256);
  values[5] = QStringLiteral("007");
  return InfoSegment::LinesOf(values);
}

}  // namespace

TEST(InfoSegmentFile, DefaultName) {
  TestEnv env;
  const QDateTime when(QDate(2024, 1, 31), QTime(14, 25, 30));
  EXPECT_EQ(InfoSegmentFile::DefaultName(when), QStringLiteral("Unknown20240131_142530.IS"));
}

TEST(InfoSegmentFile, ExportAfterClearAndRoundTrip) {
  TestEnv env;
  const QString path = env.userDir() + QStringLiteral("cleared.IS");
  ASSERT_TRUE(InfoSegmentFile::Save(path, InfoSegment::ClearedLines()));
  QByteArray expected;
  // Built by hand and not with Bytes(), so the layout is checked against something independent of
  // the code that writes it.
  for (int n = 0; n < 512; ++n) expected += QByteArray::number(n) + "=0\r\n";
  const QByteArray bytes = readAll(path);
  EXPECT_EQ(bytes, expected);  // CR LF after every line, the last too; no byte-order mark

  const QString sample = env.userDir() + QStringLiteral("sample.IS");
  ASSERT_TRUE(InfoSegmentFile::Save(sample, sampleLines()));
  QStringList lines;
  ASSERT_TRUE(InfoSegmentFile::Load(sample, &lines));
  EXPECT_EQ(lines, sampleLines());  // "007" stays as it was typed
  const QString again = env.userDir() + QStringLiteral("again.IS");
  ASSERT_TRUE(InfoSegmentFile::Save(again, lines));
  EXPECT_EQ(readAll(again), readAll(sample));
}

TEST(InfoSegmentFile, ImportReadsEveryEncodingAndOrder) {
  TestEnv env;
  const QByteArray plain = InfoSegmentFile::Bytes(sampleLines());
  QByteArray shuffledLf;  // keys in another order, LF line ends, blanks and hex values
  for (int n = 511; n >= 0; --n)
    shuffledLf += ' ' + QByteArray::number(n) + " = 0x" +
                  QByteArray::number((n * 7) % 256, 16) + "\n";
  QStringList shuffledLines = sampleLines();
  // The shuffled file has 5 * 7 = 35 for this byte, written as 0x23, instead of "007". Import
  // turns hex into decimal and sorts by key, so "5=35" is expected.
  shuffledLines[5] = QStringLiteral("5=35");
  const struct {
    const char* name;
    QByteArray bytes;
    QStringList lines;
  } cases[] = {{"plain", plain, sampleLines()},
               {"utf8", "\xEF\xBB\xBF" + plain, sampleLines()},
               {"utf16", utf16le(plain), sampleLines()},
               {"shuffled", shuffledLf, shuffledLines}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = env.writeFile(env.userDir(), QStringLiteral("in.IS"), c.bytes);
    QStringList lines;
    ASSERT_TRUE(InfoSegmentFile::Load(path, &lines));
    EXPECT_EQ(lines, c.lines);
  }
}

TEST(InfoSegmentFile, RefusedFilesLeaveTheLinesAlone) {
  TestEnv env;
  const QByteArray good = InfoSegmentFile::Bytes(InfoSegment::ClearedLines());
  QByteArray duplicate = good;
  // replace() changes every match, so 17=0 becomes 16=0 as well. The file still has 512 lines, and
  // counting them would not be enough to refuse it.
  duplicate.replace("7=0\r\n", "6=0\r\n");  // byte 6 twice, byte 7 missing
  // The CR LF in front of 3=0 ties the search to key 3 itself; without it 13=0 and 23=0 would
  // change too. The last case is over the limit by the length of the good text, with nothing but
  // empty lines added.
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"short", good.left(good.indexOf("500="))},
      {"extra key", good + "512=0\r\n"},
      {"duplicate", duplicate},
      {"value 256", QByteArray(good).replace("\r\n3=0\r\n", "\r\n3=256\r\n")},
      {"not a number", QByteArray(good).replace("\r\n3=0\r\n", "\r\n3=xyz\r\n")},
      {"no separator", good + "garbage\r\n"},
      {"bad key", QByteArray(good).replace("\r\n3=0\r\n", "\r\nthree=0\r\n")},
      {"empty", QByteArray()},
      {"too large", good + QByteArray(InfoSegmentFile::kMaxFileBytes, '\n')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = env.writeFile(env.userDir(), QStringLiteral("bad.IS"), c.bytes);
    // A line put in beforehand shows that a refused file leaves nothing behind, not even the good
    // lines that came before the bad one.
    QStringList lines{QStringLiteral("kept")};
    EXPECT_FALSE(InfoSegmentFile::Load(path, &lines));
    EXPECT_EQ(lines, QStringList{QStringLiteral("kept")});
  }
  // A missing file and a missing folder are reported by the return value too.
  QStringList lines;
  EXPECT_FALSE(InfoSegmentFile::Load(env.userDir() + QStringLiteral("missing.IS"), &lines));
  EXPECT_FALSE(InfoSegmentFile::Save(env.userDir() + QStringLiteral("no/such/folder/x.IS"),
                                     InfoSegment::ClearedLines()));
}
