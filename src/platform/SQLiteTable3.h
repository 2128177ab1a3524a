#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>
#include <vector>

struct sqlite3;
class QIODevice;

// The error of every failing database operation. what() is the UTF-8 form of
// message(); code() is SQLite's result code (0 for the wrapper's own checks).
class ESQLiteException : public std::runtime_error {
 public:
  explicit ESQLiteException(const QString& message, int code = 0);
  QString message() const { return m_message; }
  int code() const { return m_code; }

 private:
  QString m_message;
  int m_code;
};

// One bound parameter of a statement. Integers bind as integers, texts as
// text values (UTF-8 bytes, as given), blobs as blobs; the default is NULL.
class SqlValue {
 public:
  enum class Kind { Null, Integer, Text, Blob };
  SqlValue() = default;
  SqlValue(int value) : m_kind(Kind::Integer), m_integer(value) {}     // NOLINT: implicit
  SqlValue(qint64 value) : m_kind(Kind::Integer), m_integer(value) {}  // NOLINT: implicit
  static SqlValue text(const QByteArray& utf8);
  static SqlValue blob(const QByteArray& bytes);

  Kind kind() const { return m_kind; }
  qint64 integer() const { return m_integer; }
  const QByteArray& bytes() const { return m_bytes; }

 private:
  Kind m_kind = Kind::Null;
  qint64 m_integer = 0;
  QByteArray m_bytes;
};
using SqlParams = std::vector<SqlValue>;

// How a result column is read. A column of a table takes its class from its
// declared type: exactly "INTEGER" (also "BOOLEAN") integer, "NUMERIC",
// "REAL", "FLOAT" or "DOUBLE" numeric, "BLOB" blob, anything else (even "INT")
// text. A computed column (no declared type) takes the class of its first
// non-NULL value; Null when every value is NULL.
enum class SqlColumnClass { Null, Integer, Numeric, Text, Blob };

// The complete result of one query, fetched when the query runs, with a
// cursor that starts on the first row. Columns are found by name without
// regard to case. The by-name readers fail with the texts the program shows:
// "Field not found in dataset: <name>", "Field <name> Not found. Empty
// dataset", "Table is at End of File", "Not a Blob field", "Not an integer or
// numeric field".
class TSQLiteTable {
 public:
  int count() const { return m_rowCount; }
  bool eof() const { return m_row >= m_rowCount; }
  void next();
  int row() const { return m_row; }
  void moveTo(int row);

  int columnCount() const { return m_names.size(); }
  QString columnName(int column) const { return m_names.value(column); }
  SqlColumnClass columnClass(int column) const { return m_classes.at(size_t(column)); }
  // -1 when the result has no such column.
  int fieldIndex(const QString& name) const;

  // The named column of the current row. NULL reads as 0 or as no bytes. A
  // real outside the 64-bit range (or not finite) fails with "Value out of
  // range in field: <name>".
  qint64 fieldAsInteger(const QString& name) const;
  QByteArray fieldAsBlob(const QString& name) const;
  // True for NULL and for a value of zero length.
  bool fieldIsNull(const QString& name) const;
  // Any value as UTF-8 text, whatever the column's class (pragmas, checks).
  QString fieldAsText(const QString& name) const;

 private:
  friend class TSQLiteDatabase;
  struct Cell {
    int type = 5;  // SQLITE_NULL
    qint64 integer = 0;
    double real = 0;
    QByteArray bytes;
  };
  const Cell& cellOf(const QString& name, int* column) const;

  QStringList m_names;
  std::vector<SqlColumnClass> m_classes;
  std::vector<Cell> m_cells;  // row-major
  int m_rowCount = 0;
  int m_row = 0;
};

// One SQLite database file. Statements run one at a time on the GUI thread;
// every value from outside goes in as a bound parameter. Failures raise
// ESQLiteException with the operation's text, SQLite's code and text, the
// statement and SQLite's own message.
class TSQLiteDatabase {
 public:
  // BulkRead: read-only, read and written in large blocks (for a connection
  // that copies a whole database, see vacuumInto). Snapshot: read-only as
  // well, of a file that nothing changes while it is open (a check before
  // opening): no locks are taken, a journal beside it is not looked at, and
  // nothing is ever written to the file or beside it.
  enum class OpenMode { ReadWrite, ReadOnly, Create, BulkRead, Snapshot };

  // Opens the file (path passed to SQLite as UTF-8). Fails only when SQLite
  // cannot open it: a file that is no database fails at its first statement.
  explicit TSQLiteDatabase(const QString& fileName, OpenMode mode = OpenMode::ReadWrite);
  // Rolls back an open transaction and closes the file.
  ~TSQLiteDatabase();
  TSQLiteDatabase(const TSQLiteDatabase&) = delete;
  TSQLiteDatabase& operator=(const TSQLiteDatabase&) = delete;

  QString fileName() const { return m_fileName; }

  // Runs one statement to its end (rows it returns are ignored).
  void execSql(const QByteArray& sql, const SqlParams& params = {});
  // Runs a query and fetches every row.
  std::unique_ptr<TSQLiteTable> getTable(const QByteArray& sql, const SqlParams& params = {});

  // "BEGIN TRANSACTION" / "COMMIT" / "ROLLBACK". Beginning while a transaction
  // is open fails with "Transaction already open"; rolling back without one
  // does nothing.
  void beginTransaction();
  void commit();
  void rollback();
  bool inTransaction() const { return m_inTransaction; }

  // Runs an update with exactly one "?" and binds the whole remaining content
  // of the stream to it as a blob.
  void updateBlob(const QByteArray& sql, QIODevice& stream);

  qint64 lastInsertRowId() const;

  // Writes a compacted copy of the database (what "VACUUM;" would make of
  // it) into `target`, which must not exist or be empty. SQLite syncs it.
  void vacuumInto(const QString& target);

 private:
  [[noreturn]] void raise(const char* operation, int code, const QByteArray& sql) const;

  sqlite3* m_db = nullptr;
  QString m_fileName;
  bool m_inTransaction = false;
};
