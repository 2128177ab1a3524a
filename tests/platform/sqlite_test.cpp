/*
 * Runs the SQLite wrapper against real database files in temporary folders. One fixture gives each
 * test a fresh table t for values, column classes, errors and transactions; the other builds a
 * file of large blobs with free pages and keeps the surviving blobs in memory, to compare with
 * what whole-file operations and open modes deliver. Statements go in through execSql(), and
 * getTable() returns a result that is read at its current row and moved on with next(). Failures
 * arrive as ESQLiteException, and many tests compare its text, so a changed message breaks them.
 */
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "platform/SQLiteTable3.h"

namespace {

// A database file in a temporary folder with one table of each column kind.
class SQLiteWrapper : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    // The blank and the letter outside ASCII make every test of this fixture depend on the path
    // being encoded correctly.
    m_path = m_dir.filePath(QStringLiteral("t ü.db"));
    m_db = std::make_unique<TSQLiteDatabase>(m_path, TSQLiteDatabase::OpenMode::Create);
    // The declared types matter to the tests: txt is a BLOB that is given text, and i4 is INT
    // where n is INTEGER, which the wrapper classes differently.
    m_db->execSql(
        "CREATE TABLE t (id INTEGER PRIMARY KEY, n INTEGER, txt BLOB, pic BLOB, i4 INT, s TEXT, r REAL)");
  }

  // The message of the ESQLiteException that `f` raises, or "" when none.
  static QString errorOf(const std::function<void()>& f) {
    // Only ESQLiteException is turned into text; an exception of another type passes through and
    // fails the test.
    try {
      f();
    } catch (const ESQLiteException& e) {
      return e.message();
    }
    return QString();
  }

  // Declared before m_db, so it is destroyed after it: the database is closed before its folder is
  // deleted.
  QTemporaryDir m_dir;
  QString m_path;
  std::unique_ptr<TSQLiteDatabase> m_db;
};

TEST_F(SQLiteWrapper, FetchesWholeResultsWithBoundValuesAndCursor) {
  // 5000000000 does not fit 32 bits, so a narrowing anywhere on the way in or out would show. The
  // blob is built with its length because it starts with a zero byte.
  m_db->execSql("INSERT INTO t (n, txt, pic) VALUES (?, ?, ?)",
                {SqlValue(qint64(5000000000)), SqlValue::text("QQBCAA=="), SqlValue::blob(QByteArray("\x00\x01\xFF", 3))});
  m_db->execSql("INSERT INTO t (n, txt, pic) VALUES (?, ?, ?)",
                {SqlValue(-7), SqlValue::text(""), SqlValue::blob(QByteArray())});
  m_db->execSql("INSERT INTO t (n) VALUES (NULL)");

  // A new result already stands on its first row; next() is needed only for the second and later
  // ones.
  auto table = m_db->getTable("SELECT * FROM t ORDER BY id");
  ASSERT_EQ(table->count(), 3);
  EXPECT_EQ(table->fieldAsInteger("N"), 5000000000LL);  // case-insensitive names
  EXPECT_EQ(table->fieldAsBlob("txt"), QByteArray("QQBCAA=="));
  EXPECT_EQ(table->fieldAsBlob("pic"), QByteArray("\x00\x01\xFF", 3));
  EXPECT_FALSE(table->fieldIsNull("pic"));
  table->next();
  EXPECT_EQ(table->fieldAsInteger("n"), -7);
  // Neither value was stored as NULL, yet fieldIsNull() says true for both: in a blob column it
  // cannot tell empty from NULL.
  EXPECT_TRUE(table->fieldIsNull("txt"));  // empty text
  EXPECT_TRUE(table->fieldIsNull("pic"));  // zero-length blob
  table->next();
  EXPECT_EQ(table->fieldAsInteger("n"), 0);  // NULL
  EXPECT_TRUE(table->fieldIsNull("n"));
  EXPECT_EQ(table->fieldAsBlob("txt"), QByteArray());
  // The third step from the first of three rows leads past the last one, which is where eof()
  // turns true.
  table->next();
  EXPECT_TRUE(table->eof());
  // An unknown name gives -1 here, whereas the fieldAs readers raise an exception for it.
  EXPECT_EQ(table->fieldIndex(QStringLiteral("nothing")), -1);
}

TEST_F(SQLiteWrapper, ClassesColumnsByDeclaredTypeOrFirstValue) {
  m_db->execSql("INSERT INTO t (n, txt, i4, s, r) VALUES (1, 'x', 2, 'y', 2.5)");
  // The last three columns are expressions and have no declared type, so their class has to come
  // from the value in the first row. MAX() makes this an aggregate query, which returns a single
  // row.
  auto table = m_db->getTable("SELECT *, MAX(id) _id, 'a' lit, NULL nul FROM t");
  const auto cls = [&](const char* name) {
    return table->columnClass(table->fieldIndex(QLatin1String(name)));
  };
  EXPECT_EQ(cls("n"), SqlColumnClass::Integer);
  EXPECT_EQ(cls("txt"), SqlColumnClass::Blob);
  EXPECT_EQ(cls("i4"), SqlColumnClass::Text);  // "INT" is not "INTEGER"
  EXPECT_EQ(cls("s"), SqlColumnClass::Text);
  EXPECT_EQ(cls("r"), SqlColumnClass::Numeric);
  EXPECT_EQ(cls("_id"), SqlColumnClass::Integer);
  EXPECT_EQ(cls("lit"), SqlColumnClass::Text);
  EXPECT_EQ(cls("nul"), SqlColumnClass::Null);

  // A real loses its fraction: 2.5 reads as 2.
  EXPECT_EQ(table->fieldAsInteger("r"), 2);
  EXPECT_EQ(table->fieldAsInteger("nul"), 0);
  // The column's class decides, not the value in it: i4 holds the number 2 but is classed as text,
  // so it is refused.
  EXPECT_EQ(errorOf([&] { table->fieldAsInteger("i4"); }), "Not an integer or numeric field");
  EXPECT_EQ(errorOf([&] { table->fieldAsInteger("txt"); }), "Not an integer or numeric field");
  EXPECT_EQ(errorOf([&] { table->fieldAsBlob("s"); }), "Not a Blob field");
  EXPECT_EQ(errorOf([&] { table->fieldAsBlob("n"); }), "Not a Blob field");
  EXPECT_EQ(table->fieldAsText("s"), "y");
}

TEST_F(SQLiteWrapper, RealsBeyondTheIntegerRangeAreRefusedNotConverted) {
  struct Case {
    const char* sql;
    bool ok;
    // Compared only where ok is true.
    qint64 value;
  } cases[] = {
      {"SELECT 1e300 AS v", false, 0},
      {"SELECT -1e300 AS v", false, 0},
      {"SELECT 9e999 AS v", false, 0},               // +infinity
      {"SELECT -9e999 AS v", false, 0},              // -infinity
      {"SELECT 9223372036854775808.0 AS v", false, 0},  // 2^63
      {"SELECT -9223372036854775808.0 AS v", true, std::numeric_limits<qint64>::min()},
      {"SELECT 9.2e18 AS v", true, 9200000000000000000LL},
      {"SELECT -2.9 AS v", true, -2},
  };
  // A qint64 ends at 2^63-1, so 2^63 is the first real too large, while -2^63 is exactly the
  // smallest value and still fits. Reals in range are cut towards zero, so -2.9 gives -2 and not
  // -3.
  for (const Case& c : cases) {
    auto table = m_db->getTable(c.sql);
    if (c.ok) {
      EXPECT_EQ(table->fieldAsInteger("v"), c.value) << c.sql;
    } else {
      EXPECT_EQ(errorOf([&] { table->fieldAsInteger("v"); }), "Value out of range in field: v") << c.sql;
    }
  }
}

TEST_F(SQLiteWrapper, FieldReadersNameTheirFailure) {
  auto empty = m_db->getTable("SELECT * FROM t");
  // An empty result has its own message, even though column n exists in the table.
  EXPECT_EQ(errorOf([&] { empty->fieldAsInteger("n"); }), "Field n Not found. Empty dataset");
  m_db->execSql("INSERT INTO t (n) VALUES (1)");
  auto one = m_db->getTable("SELECT * FROM t");
  EXPECT_EQ(errorOf([&] { one->fieldAsInteger("missing"); }), "Field not found in dataset: missing");
  // Steps past the only row. The field name is valid, so the next error is about the position
  // alone.
  one->next();
  EXPECT_EQ(errorOf([&] { one->fieldAsInteger("n"); }), "Table is at End of File");
}

TEST_F(SQLiteWrapper, StatementErrorsCarryOperationCodeStatementAndMessage) {
  EXPECT_EQ(errorOf([&] { m_db->execSql("SELEC 1"); }),
            "Could not prepare SQL statement.\nError [1]: SQL logic error.\n"
            "\"SELEC 1\": near \"SELEC\": syntax error");
  m_db->execSql("CREATE TABLE u (k INTEGER UNIQUE)");
  m_db->execSql("INSERT INTO u VALUES (1)");
  // The message quotes the statement with its ? and not the bound value 1. The code is that of the
  // failed step, 19 for a constraint, where a statement that cannot be prepared gave 1.
  EXPECT_EQ(errorOf([&] { m_db->execSql("INSERT INTO u VALUES (?)", {1}); }),
            "Error executing SQL.\nError [19]: constraint failed.\n"
            "\"INSERT INTO u VALUES (?)\": UNIQUE constraint failed: u.k");
  EXPECT_TRUE(errorOf([&] { m_db->getTable("SELECT * FROM missing"); })
                  .startsWith("Could not prepare SQL statement.\nError [1]:"));
  // A parameter list that does not fit the statement is refused, not run.
  EXPECT_TRUE(errorOf([&] { m_db->execSql("INSERT INTO u VALUES (?)"); }).startsWith("Error executing SQL."));
}

TEST_F(SQLiteWrapper, TransactionsCommitRollBackAndRefuseNesting) {
  m_db->beginTransaction();
  EXPECT_TRUE(m_db->inTransaction());
  m_db->execSql("INSERT INTO t (n) VALUES (1)");
  EXPECT_EQ(errorOf([&] { m_db->beginTransaction(); }), "Transaction already open");
  // The refused second begin must leave the first transaction open, otherwise the rollback below
  // would have nothing to undo.
  EXPECT_TRUE(m_db->inTransaction());
  m_db->rollback();
  EXPECT_FALSE(m_db->inTransaction());
  EXPECT_EQ(m_db->getTable("SELECT * FROM t")->count(), 0);

  m_db->beginTransaction();
  m_db->execSql("INSERT INTO t (n) VALUES (2)");
  m_db->commit();
  EXPECT_FALSE(m_db->inTransaction());
  m_db->rollback();  // nothing open: no effect
  EXPECT_EQ(m_db->getTable("SELECT * FROM t")->count(), 1);

  // Closing with an open transaction rolls it back.
  m_db->beginTransaction();
  m_db->execSql("INSERT INTO t (n) VALUES (3)");
  // Destroys the connection while the row with 3 is uncommitted. m_db is null from here on, so the
  // rest of the test uses a new connection.
  m_db.reset();
  TSQLiteDatabase again(m_path);
  // Only the row with 2 was ever committed.
  EXPECT_EQ(again.getTable("SELECT * FROM t")->count(), 1);
}

TEST_F(SQLiteWrapper, UpdateBlobBindsTheWholeStream) {
  m_db->execSql("INSERT INTO t (id) VALUES (1)");
  QByteArray picture(3 * 1024 * 1024, '\0');
  // The bytes run through all 256 values and then repeat, so zero bytes occur throughout and a
  // copy that stops at one of them would come out short.
  for (int i = 0; i < picture.size(); ++i) picture[i] = char(i * 7);
  QBuffer stream(&picture);
  ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
  m_db->updateBlob("UPDATE t SET pic=? WHERE id=1", stream);
  EXPECT_EQ(m_db->getTable("SELECT pic FROM t")->fieldAsBlob("pic"), picture);

  // Rewinds the stream, so that the refusals below are due to the SQL and not to a stream with
  // nothing left to read.
  stream.seek(0);
  EXPECT_EQ(errorOf([&] { m_db->updateBlob("UPDATE t SET pic=NULL", stream); }),
            "SQL must include a ? parameter");
  // There is one stream for two parameters, so the statement is refused rather than run with n
  // left unbound.
  EXPECT_EQ(errorOf([&] { m_db->updateBlob("UPDATE t SET pic=?, n=?", stream); }),
            "Error binding blob to database");
}

TEST(SQLiteOpen, FailsOnlyWhenSQLiteCannotOpen) {
  QTemporaryDir dir;
  const QString missing = dir.filePath(QStringLiteral("no/such/file.db"));
  try {
    // The folders in this path do not exist either, so there is no place where SQLite could create
    // the file.
    TSQLiteDatabase db(missing);
    // Reached only when no exception came. FAIL() records the failure and returns without
    // throwing, so the handler below does not see it.
    FAIL() << "opened a missing file";
  } catch (const ESQLiteException& e) {
    EXPECT_EQ(e.message(), QStringLiteral("Failed to open database \"%1\" : unable to open database file").arg(missing));
  }

  // A file that is no database opens, and fails at its first statement.
  const QString text = dir.filePath(QStringLiteral("notes.qmx"));
  QFile f(text);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(4096, 'x'));
  f.close();
  // Stands outside the try on purpose: SQLite reads the header only when a statement needs it, so
  // opening has to succeed, and an exception here fails the test.
  TSQLiteDatabase db(text);
  try {
    db.getTable("SELECT * FROM sqlite_master");
    FAIL() << "read a file that is no database";
  } catch (const ESQLiteException& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("file is not a database"))) << e.what();
  }
}

// Large blobs over many pages, a row deleted so the file has free pages: the
// whole-file paths must read and write exactly what page-wise SQLite does.
class WholeDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    // In an SQLite URI a ? starts the parameters, a # starts the fragment and %20 stands for a
    // blank. A mode that opens by URI finds this file only if the path is escaped first.
    m_path = m_dir.filePath(QStringLiteral("plans #1 ?x=%20.db"));
    // A local connection, closed at the end of SetUp(), so each test opens the finished file in
    // the mode it needs.
    TSQLiteDatabase db(m_path, TSQLiteDatabase::OpenMode::Create);
    db.execSql("CREATE TABLE pictures (id INTEGER PRIMARY KEY, picture BLOB)");
    for (int i = 0; i < 6; ++i) {
      QByteArray bytes(300000 + i * 70001, Qt::Uninitialized);  // not a whole number of windows
      // The seed is the loop index, so the random words differ from picture to picture but repeat
      // on every run.
      QRandomGenerator(uint(i)).fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
      m_pictures.append(bytes);
      db.execSql("INSERT INTO pictures (picture) VALUES (?)", {SqlValue::blob(bytes)});
    }
    db.execSql("DELETE FROM pictures WHERE id=2");
    // Ids start at 1, so the row with id 2 is entry 1 of the list. Both have to go together, or
    // expectPictures() would compare the wrong pairs.
    m_pictures.removeAt(1);
  }

  static qint64 pragma(TSQLiteDatabase& db, const char* sql) {
    return db.getTable(sql)->fieldAsInteger(QString::fromLatin1(sql).section(u' ', 1));
  }

  void expectPictures(TSQLiteDatabase& db) {
    const auto t = db.getTable("SELECT picture FROM pictures ORDER BY id");
    // Leaves only this helper when the counts differ; the calling test goes on, already marked as
    // failed. The check also keeps the index below within the list.
    ASSERT_EQ(t->count(), m_pictures.size());
    for (int i = 0; !t->eof(); t->next(), ++i) EXPECT_EQ(t->fieldAsBlob("picture"), m_pictures.at(i)) << i;
  }

  QTemporaryDir m_dir;
  QString m_path;
  QList<QByteArray> m_pictures;
};

TEST_F(WholeDatabase, VacuumIntoGivesThePagesOfVacuum) {
  const QString copy = m_dir.filePath(QStringLiteral("copy.db"));
  const QString into = m_dir.filePath(QStringLiteral("into.db"));
  // VACUUM rewrites the file it runs on, so it gets a copy, and the original keeps its free pages
  // for vacuumInto().
  ASSERT_TRUE(QFile::copy(m_path, copy));
  qint64 vacuumed = 0;
  {
    TSQLiteDatabase db(copy);
    db.execSql("VACUUM;");
    vacuumed = pragma(db, "PRAGMA page_count");
  }
  {
    TSQLiteDatabase db(m_path, TSQLiteDatabase::OpenMode::BulkRead);
    db.vacuumInto(into);
  }
  TSQLiteDatabase result(into, TSQLiteDatabase::OpenMode::ReadOnly);
  EXPECT_EQ(pragma(result, "PRAGMA page_count"), vacuumed);
  // The deleted picture had left free pages in the source, so a copy made page by page would not
  // give 0 here.
  EXPECT_EQ(pragma(result, "PRAGMA freelist_count"), 0);
  EXPECT_EQ(result.getTable("PRAGMA integrity_check")->fieldAsText("integrity_check"), "ok");
  expectPictures(result);
  EXPECT_FALSE(QFileInfo::exists(into + "-journal"));
  // An existing file is never written over.
  TSQLiteDatabase again(m_path, TSQLiteDatabase::OpenMode::BulkRead);
  // The copy made above is a complete database, and even so it is refused as a destination.
  EXPECT_THROW(again.vacuumInto(copy), ESQLiteException);
}

TEST_F(WholeDatabase, SnapshotReadsTheFileAsItIsAndNeverWritesBesideIt) {
  const QFileInfo before(m_path);
  // Read before the database is opened, to be compared byte for byte with the file afterwards.
  const QByteArray bytes = [this] {
    QFile f(m_path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  // A journal beside the file is not looked at (the file alone is read).
  QFile journal(m_path + "-journal");
  ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
  journal.write(QByteArray(4096, '\x01'));
  journal.close();
  {
    TSQLiteDatabase db(m_path, TSQLiteDatabase::OpenMode::Snapshot);
    EXPECT_EQ(db.getTable("PRAGMA quick_check")->fieldAsText("quick_check"), "ok");
    expectPictures(db);
    // A snapshot cannot be written through: the statement raises an exception, and the comparison
    // below shows that the file kept its bytes.
    EXPECT_THROW(db.execSql("DELETE FROM pictures"), ESQLiteException);
  }
  QFile after(m_path);
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), bytes);
  EXPECT_EQ(QFileInfo(m_path).lastModified(), before.lastModified());
  // A lock, log or shared-memory file left in the folder would raise this count.
  EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 2);  // the file and the journal

  // A file cut short is found damaged, not read past its end.
  ASSERT_TRUE(QFile::resize(m_path, QFileInfo(m_path).size() / 2));
  // Outside the try, so opening the shortened file must succeed; the damage may show only when its
  // pages are read.
  TSQLiteDatabase cut(m_path, TSQLiteDatabase::OpenMode::Snapshot);
  QString result;
  try {
    // The check may report the damage in its result or fail with an exception. Both end up in
    // result, and anything but "ok" passes.
    result = cut.getTable("PRAGMA quick_check")->fieldAsText("quick_check");
  } catch (const ESQLiteException& e) {
    result = e.message();
  }
  EXPECT_NE(result, "ok");
}

}  // namespace
