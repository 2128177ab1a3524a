// The dongle's info segments as text: the data line of a READINFO answer in
// its forms, the two WRITEINFO halves, the mark of segment D, and the backup
// file kept on disk across an upgrade.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "dongle/DongleGlobals.h"
#include "firmware/DongleBackupFile.h"
#include "firmware/DongleSegments.h"
#include "support/TestEnv.h"

namespace {

// 128 fields "00".."7F" with `separator` between them.
QByteArray fields(int count = 128, const QByteArray& separator = " ") {
  QList<QByteArray> list;
  // Each index becomes two upper-case hexadecimal digits, so 10 gives "0A" and 127 gives "7F";
  // without the padding the first sixteen fields would have one digit only.
  for (int i = 0; i < count; ++i)
    list << QByteArray::number(i % 256, 16).toUpper().rightJustified(2, '0');
  // The separator stands only between fields, so a caller that needs a blank at the end adds it.
  return list.join(separator);
}

// The form a parsed segment takes whatever blanks the answer had: 128 fields of three characters,
// 384 in all, the last field followed by a blank as well.
const QByteArray kText = fields() + ' ';

struct AnswerCase {
  const char* name;
  QByteArray answer;
  bool accepted;
};

}  // namespace

TEST(DongleSegments, ReadAnswerForms) {
  QByteArray lower = kText;
  lower.replace("0A ", "0a ");
  // An extra "00" in front makes 129 fields and is refused, while a label in the same place is
  // skipped, so taking just the last 128 fields would not do. "1FF" and "ZZ" each bring the count
  // to exactly 128, so it is their value or their digits that get them refused.
  const QList<AnswerCase> cases = {
      {"trailing blank", fields() + " \r\n[OK]\r\n", true},
      {"no trailing blank", fields() + "\r\n[OK]\r\n", true},
      {"echo line before", "READINFO C\r\n" + fields() + " \r\n[OK]\r\n", true},
      {"label before", "Serial number   : " + fields() + " \r\n[OK]\r\n", true},
      {"tabs and double blanks", fields(128, " \t ") + "\r\n[ok]\r\n", true},
      {"127 fields", fields(127) + " \r\n[OK]\r\n", false},
      {"129 fields", "00 " + fields() + " \r\n[OK]\r\n", false},
      {"field above FF", fields(127) + " 1FF\r\n[OK]\r\n", false},
      {"not hexadecimal", fields(64) + " ZZ " + fields(63) + "\r\n[OK]\r\n", false},
      {"no [OK]", fields() + " \r\n", false},
      {"error answer", "[ERROR SYNTAX]\r\n", false},
      {"data after [OK] only", "[OK]\r\n" + fields() + "\r\n", false},
  };
  for (const AnswerCase& c : cases) {
    // Set anew for each case, so that a refused answer which still writes to the text, even an
    // empty one, fails the second check.
    QByteArray text = "unchanged";
    EXPECT_EQ(DongleSegments::ParseReadAnswer(c.answer, &text), c.accepted) << c.name;
    EXPECT_EQ(text, c.accepted ? kText : QByteArray("unchanged")) << c.name;
  }
  // The digits keep the dongle's letter case.
  QByteArray text;
  ASSERT_TRUE(DongleSegments::ParseReadAnswer(lower + "\r\n[OK]\r\n", &text));
  EXPECT_EQ(text, lower);
  EXPECT_TRUE(DongleSegments::IsSegmentText(text));
}

TEST(DongleSegments, WriteHalvesAndTheMarkOfSegmentD) {
  const QByteArray first = DongleSegments::WriteCommand('A', 0, kText);
  const QByteArray second = DongleSegments::WriteCommand('A', 1, kText);
  EXPECT_TRUE(first.startsWith("WRITEINFO A0 00 01 02 "));
  EXPECT_TRUE(first.endsWith(" 3E 3F "));
  // Splitting at blanks gives the command word, "A0", 64 fields and an empty entry after the
  // trailing blank, 67 in all.
  EXPECT_EQ(first.split(' ').size(), 2 + 64 + 1);
  // The second half starts at field 64, which is 40 in hexadecimal.
  EXPECT_TRUE(second.startsWith("WRITEINFO A1 40 41 "));
  EXPECT_TRUE(second.endsWith(" 7F "));

  // The last field, 7F, gives way to AA. A trailing blank is kept where there is one and not added
  // where there is none, so the field cannot be found by a fixed distance from the end.
  EXPECT_EQ(DongleSegments::MarkedSegmentD(kText).right(6), "7E AA ");
  EXPECT_EQ(DongleSegments::MarkedSegmentD(kText.trimmed()).right(5), "7E AA");
  EXPECT_EQ(DongleSegments::MarkedSegmentD(kText).size(), kText.size());
}

TEST(DongleSegments, BackupFileRoundTripAndRefusals) {
  TestEnv env;
  QByteArray segments[4] = {kText, kText, kText, kText};
  // Makes segment C differ from the other three, so that filling it from another segment's line
  // fails the comparison below.
  segments[2].replace(0, 2, "C2");
  const QDateTime when(QDate(2026, 12, 16), QTime(19, 53, 7));
  const QString path = DongleBackupFile::Save(env.userDir(), "0A1B2C3D", when, segments);
  ASSERT_FALSE(path.isEmpty());
  EXPECT_EQ(QFileInfo(path).fileName(), "dongledata_0A1B2C3D_20261216_195307.txt");
  DongleBackup read;
  ASSERT_TRUE(DongleBackupFile::Load(path, &read));
  EXPECT_EQ(read.serial, "0A1B2C3D");
  EXPECT_EQ(read.saved, when);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(read.segments[i], segments[i]);

  // Offered to that dongle and, saved without a serial, to any dongle.
  const QString unknown = DongleBackupFile::Save(env.userDir(), "", when.addSecs(60), segments);
  ASSERT_FALSE(unknown.isEmpty());
  EXPECT_EQ(DongleBackupFile::PendingFor(env.userDir(), "0A1B2C3D").size(), 2);
  // A dongle with another serial is offered the file without a serial, but not the one that names
  // 0A1B2C3D.
  const QList<DongleBackup> other = DongleBackupFile::PendingFor(env.userDir(), "11223344");
  ASSERT_EQ(other.size(), 1);
  EXPECT_EQ(other.first().path, unknown);

  // A damaged file is never offered.
  QFile saved(path);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QByteArray whole = saved.readAll();
  // Each of the first five spoils one thing in a good file: a field of one digit, a serial of
  // seven digits, segment D missing, an unreadable date, segment A given twice. The last is 5000
  // letters with no line of the format.
  const QList<QByteArray> damaged = {
      QByteArray(whole).replace("A=00 01", "A=00 1"),
      QByteArray(whole).replace("SERIAL=0A1B2C3D", "SERIAL=0A1B2C3"),
      QByteArray(whole).replace("D=", "E="),
      QByteArray(whole).replace("DATE=20261216_195307", "DATE=yesterday"),
      whole + "A=" + kText + "\r\n",
      QByteArray(5000, 'A'),
  };
  for (const QByteArray& content : damaged) {
    // The name carries this dongle's serial, so it is the content that has to keep the file from
    // being offered; the count stays at the two good files saved above.
    const QString bad = env.writeFile(env.userDir(), "dongledata_0A1B2C3D_bad.txt", content);
    EXPECT_FALSE(DongleBackupFile::Load(bad, &read)) << content.left(60).constData();
    EXPECT_EQ(DongleBackupFile::PendingFor(env.userDir(), "0A1B2C3D").size(), 2);
  }
}

TEST(DongleSegments, CurrentSerialNeedsAllFourBytes) {
  TestEnv env;
  EXPECT_EQ(DongleBackupFile::CurrentSerial(), "");
  const int serial[4] = {0x0A, 0x1B, 0x2C, 0x3D};
  for (int i = 0; i < 4; ++i) gDongleSerial[i] = serial[i];
  EXPECT_EQ(DongleBackupFile::CurrentSerial(), "0A1B2C3D");
  // One byte of -1 is enough to empty the whole serial; the three known bytes are not returned as
  // a shorter one.
  gDongleSerial[3] = -1;
  EXPECT_EQ(DongleBackupFile::CurrentSerial(), "");
}
