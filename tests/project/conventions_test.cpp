/*
 * Pins down how values are stored in a project database and how code reads and writes them. The
 * first tests convert texts and dates without a database. The fixture tests then open a new
 * project and go through ProjectQuery, whose current row the Field functions read by way of the
 * global gQueryTable, and ProjectWrite, which groups statements into one transaction. A commit
 * also stamps the project as modified; a failure leaves both data and stamp alone.
 */
#include <QDateTime>
#include <QTimeZone>

#include <climits>
#include <cstdlib>
#include <ctime>

#include "support/ProjectTestSupport.h"
#include "project/ProjectDb.h"
#include "project/ProjectValues.h"
#include "project/frmHelperProject.h"
#include "project/frmHelperProjectFile.h"

namespace {

// --- free texts ----------------------------------------------------------------

struct TextCase {
  const char* name;
  QString text;
  QByteArray stored;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class StoredTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(StoredTexts, AreBase64OfUtf16LittleEndian) {
  const TextCase& c = GetParam();
  EXPECT_EQ(encodeDbText(c.text), c.stored);
  EXPECT_EQ(decodeDbText(c.stored), c.text);
}

// "AB" is the bytes 41 00 42 00, hence QQBCAA==. The surrogate row is one character made of two
// units, D83D and DD25, so it also takes four bytes.
INSTANTIATE_TEST_SUITE_P(
    Table, StoredTexts,
    ::testing::Values(TextCase{"Empty", QString(), QByteArray()},
                      TextCase{"Ascii", QStringLiteral("AB"), "QQBCAA=="},
                      TextCase{"ThreeUnits", QStringLiteral("abc"), "YQBiAGMA"},
                      TextCase{"Umlaut", QStringLiteral("Büro"), "QgD8AHIAbwA="},
                      TextCase{"Surrogates", QString::fromUtf8("\xF0\x9F\x94\xA5"), "Pdgl3Q=="},
                      TextCase{"LineBreak", QStringLiteral("a\r\nb"), "YQANAAoAYgA="}));

TEST(StoredTextsRead, JoinedBase64TextsReadBackAsOneText) {
  // The "AB" and "Büro" parts end in padding, so the decoder has to carry on after an equals sign
  // in the middle of the text instead of stopping there.
  EXPECT_EQ(decodeDbText(encodeDbText("AB") + encodeDbText("Büro") + encodeDbText("abc") +
                         encodeDbText("!")),
            QStringLiteral("ABBüroabc!"));
  // An odd last byte is dropped; characters outside the alphabet are skipped.
  EXPECT_EQ(decodeDbText("QQBCAEM="), QStringLiteral("AB"));
  EXPECT_EQ(decodeDbText("QQ\nBC AA=="), QStringLiteral("AB"));
  EXPECT_EQ(decodeDbText("%%%"), QString());
}

// --- dates ---------------------------------------------------------------------

// Runs `f` with the process in another time zone (POSIX TZ text).
template <class F>
void inZone(const char* tz, F f) {
  // A null result means TZ was not set at all, which differs from set but empty, so the old state
  // is put back in two different ways. The C library takes over a changed TZ when tzset() runs,
  // hence the call after each change.
  const QByteArray old = qgetenv("TZ");
  qputenv("TZ", tz);
  tzset();
  f();
  if (old.isNull())
    qunsetenv("TZ");
  else
    qputenv("TZ", old);
  tzset();
}

TEST(StoredDates, AreLocalWallClockSecondsWithoutZone) {
  // The expected number is this wall clock counted as if it were UTC, so no zone offset or
  // daylight saving rule may enter the result.
  const QDateTime wall(QDate(2024, 3, 31), QTime(2, 30, 15));  // a DST gap in Europe
  EXPECT_EQ(dbTimeOf(wall), 1711852215);
  EXPECT_EQ(dbDateText(1711852215), "2024/03/31 02:30:15");
  EXPECT_EQ(dbDateText(0), "1970/01/01 00:00:00");
  EXPECT_EQ(dbDateText(-86400), "1969/12/31 00:00:00");
  // Only 32 bits are read: 2^32 + 60 is one minute after the start.
  EXPECT_EQ(dbDateText(4294967296LL + 60), "1970/01/01 00:01:00");

  // "Now" is the wall clock of the zone the machine is in; a stored value
  // gives the same text in every zone.
  for (const char* tz : {"UTC0", "IST-5:30", "NST3:30", "XYZ-14"}) {
    // POSIX zone texts count westward, so IST-5:30 lies 5.5 hours ahead of UTC and NST3:30 lies
    // 3.5 hours behind it.
    inZone(tz, [&] {
      const qint64 offset = dbNow() - QDateTime::currentSecsSinceEpoch();
      const int expected = QDateTime::currentDateTime().offsetFromUtc();
      // The clock is read several times in a row, so a second may pass between the readings.
      EXPECT_NEAR(double(offset), double(expected), 2.0) << tz;
      EXPECT_EQ(dbDateText(1711852215), "2024/03/31 02:30:15") << tz;
    });
  }
  inZone("IST-5:30", [] {
    // 5.5 hours are 19800 seconds.
    EXPECT_NEAR(double(dbNow() - QDateTime::currentSecsSinceEpoch()), 19800.0, 2.0);
  });
}

// --- readers and the write pattern on an open project ---------------------------

class ProjectConventions : public ProjectTest {
 protected:
  void SetUp() override {
    ProjectTest::SetUp();
    m_path = newProject();
  }
  static qint64 siteModified() {
    auto t = gProjectDb->getTable("SELECT modified FROM site_information");
    return t->fieldAsInteger("modified");
  }
  QString m_path;
};

TEST_F(ProjectConventions, FieldReadersReadTheCurrentRowOfTheRunningReader) {
  gProjectDb->execSql(
      "INSERT INTO areas (id, name, details, picture) VALUES (1, ?, ?, ?), (2, NULL, '', NULL)",
      {dbText("Hall"), SqlValue::text(encodeDbText("Line 1") + encodeDbText(", line 2")),
       SqlValue::blob(QByteArray())});
  // 4294967301 is 2^32 + 5 and 2147483648 is 2^31. Read as 32-bit ints they become 5 and INT_MIN.
  // 86400 is one day after the start of the epoch.
  gProjectDb->execSql("INSERT INTO rf_link_q_area (id, rssi, _date) VALUES (1, ?, NULL), (2, ?, ?)",
                      {qint64(4294967301LL), qint64(2147483648LL), qint64(86400)});
  EXPECT_EQ(gQueryTable, nullptr);
  helper();
  {
    // The block ends the reader's life, and with it gQueryTable has to return to null, which the
    // checks after the block rely on.
    ProjectQuery areas("SELECT *,rowid _rowid FROM areas ORDER BY id");
    ASSERT_EQ(areas.count(), 2);
    EXPECT_EQ(gQueryTable, &areas.table());
    // The column is called id, so names are matched without regard to case.
    EXPECT_EQ(FieldInt("ID"), 1);
    EXPECT_EQ(FieldInt("_rowid"), 1);
    EXPECT_EQ(FieldBase64Text("name"), "Hall");
    EXPECT_EQ(FieldBase64Text("details"), "Line 1, line 2");
    EXPECT_EQ(FieldFlagText("picture"), "0");  // zero bytes: no picture
    {
      // A reader inside a reader gets its own result and gives the outer one back.
      ProjectQuery links("SELECT * FROM rf_link_q_area ORDER BY id");
      EXPECT_EQ(FieldInt("rssi"), 5);  // higher bits dropped
      EXPECT_EQ(FieldDateText("_date"), "1970/01/01 00:00:00");  // NULL
      links.next();
      EXPECT_EQ(FieldInt("rssi"), INT_MIN);
      EXPECT_EQ(FieldDateText("_date"), "1970/01/02 00:00:00");
    }
    EXPECT_EQ(gQueryTable, &areas.table());
    areas.next();
    EXPECT_EQ(FieldBase64Text("name"), QString());
    EXPECT_TRUE(FieldIsNull("name"));
    EXPECT_TRUE(FieldIsNull("details"));  // the empty text
    EXPECT_EQ(FieldFlagText("picture"), "0");
    // Stepping past the second and last row reaches the end, where reading a field throws instead
    // of repeating the old row.
    areas.next();
    EXPECT_TRUE(areas.eof());
    EXPECT_THROW(FieldInt("id"), ESQLiteException);
  }
  EXPECT_EQ(gQueryTable, nullptr);
  EXPECT_THROW(FieldInt("id"), ESQLiteException);
}

TEST_F(ProjectConventions, ASuccessfulWriteMarksTheProjectModified) {
  // Starting from 0 makes the stamp set by the commit visible.
  gProjectDb->execSql("UPDATE site_information SET modified=0");
  {
    ProjectWrite w;
    w.exec("INSERT INTO areas (name) VALUES (?)", {dbText("A")});
    w.exec("INSERT INTO areas (name) VALUES (?)", {dbText("B")});
    w.commit();
  }
  EXPECT_TRUE(gProjectModified);
  EXPECT_LE(std::abs(siteModified() - dbNow()), 2);
  EXPECT_FALSE(gProjectDb->inTransaction());
}

TEST_F(ProjectConventions, AFailedWriteChangesNothing) {
  gProjectDb->execSql("UPDATE site_information SET modified=12345");
  // The exception leaves the block before commit(), so w is destroyed with its first insert still
  // pending. By the time the handler runs, the transaction has to be gone.
  try {
    ProjectWrite w;
    w.exec("INSERT INTO areas (name) VALUES (?)", {dbText("first")});
    w.exec("INSERT INTO no_such_table VALUES (1)");
    w.commit();
    FAIL() << "the second statement should fail";
  } catch (const ESQLiteException& e) {
    EXPECT_TRUE(e.message().startsWith("Could not prepare SQL statement.")) << e.what();
  }
  EXPECT_EQ(valueIn(gProjectDb->fileName(), "SELECT COUNT(*) FROM areas"), 0);
  EXPECT_FALSE(gProjectModified);
  EXPECT_EQ(siteModified(), 12345);
  EXPECT_FALSE(gProjectDb->inTransaction());

  // A write started inside another transaction fails and changes nothing.
  gProjectDb->beginTransaction();
  // Here the constructor itself throws. The open transaction belongs to the test, which ends it
  // with its own rollback.
  try {
    ProjectWrite w;
    FAIL() << "a second transaction was opened";
  } catch (const ESQLiteException& e) {
    EXPECT_EQ(e.message(), "Transaction already open");
  }
  gProjectDb->rollback();
  EXPECT_FALSE(gProjectModified);
  EXPECT_EQ(siteModified(), 12345);
}

TEST_F(ProjectConventions, WritesAndReadsNeedAnOpenProject) {
  // Nothing was changed since the project was created, so closing it asks no question.
  ASSERT_TRUE(CloseProject());
  EXPECT_FALSE(IsProjectOpen());
  EXPECT_TRUE(ui().messages().isEmpty());
  EXPECT_FALSE(CheckProjectOpen());
  EXPECT_EQ(ui().texts(), QStringList{"No project database open!"});
  EXPECT_EQ(ui().messages().constFirst().kind, 1);
  EXPECT_THROW(ProjectWrite(), ESQLiteException);
  EXPECT_THROW(ProjectQuery("SELECT 1"), ESQLiteException);
  EXPECT_THROW(MarkProjectModified(), ESQLiteException);
}

}  // namespace
