#include "platform/SQLiteTable3.h"

#include <QIODevice>
#include <QUrl>
#include <sqlite3.h>

#include <new>

#include "platform/SqliteBulkVfs.h"

ESQLiteException::ESQLiteException(const QString& message, int code)
    : std::runtime_error(message.toStdString()), m_message(message), m_code(code) {}

SqlValue SqlValue::text(const QByteArray& utf8) {
  SqlValue v;
  v.m_kind = Kind::Text;
  v.m_bytes = utf8;
  return v;
}

SqlValue SqlValue::blob(const QByteArray& bytes) {
  SqlValue v;
  v.m_kind = Kind::Blob;
  v.m_bytes = bytes;
  return v;
}

namespace {

// Finalizes a prepared statement however the block is left.
struct Statement {
  sqlite3_stmt* stmt = nullptr;
  ~Statement() { sqlite3_finalize(stmt); }
};

// The reals that convert to a 64-bit integer: [-2^63, 2^63).
constexpr double kLowestInteger = -9223372036854775808.0;
constexpr double kBeyondHighestInteger = 9223372036854775808.0;

SqlColumnClass classOfDeclaredType(const char* declared) {
  const QByteArray type = QByteArray(declared).trimmed().toUpper();
  if (type == "INTEGER" || type == "BOOLEAN") return SqlColumnClass::Integer;
  if (type == "NUMERIC" || type == "REAL" || type == "FLOAT" || type == "DOUBLE")
    return SqlColumnClass::Numeric;
  if (type == "BLOB") return SqlColumnClass::Blob;
  return SqlColumnClass::Text;
}

SqlColumnClass classOfValueType(int type) {
  switch (type) {
    case SQLITE_INTEGER:
      return SqlColumnClass::Integer;
    case SQLITE_FLOAT:
      return SqlColumnClass::Numeric;
    case SQLITE_BLOB:
      return SqlColumnClass::Blob;
    case SQLITE_TEXT:
      return SqlColumnClass::Text;
    default:
      return SqlColumnClass::Null;
  }
}

}  // namespace

// --- TSQLiteTable -------------------------------------------------------------

void TSQLiteTable::next() {
  if (m_row < m_rowCount) ++m_row;
}

void TSQLiteTable::moveTo(int row) { m_row = qBound(0, row, m_rowCount); }

int TSQLiteTable::fieldIndex(const QString& name) const {
  for (int i = 0; i < m_names.size(); ++i)
    if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

const TSQLiteTable::Cell& TSQLiteTable::cellOf(const QString& name, int* column) const {
  if (m_rowCount == 0)
    throw ESQLiteException(QStringLiteral("Field ") + name + QStringLiteral(" Not found. Empty dataset"));
  const int c = fieldIndex(name);
  if (c < 0) throw ESQLiteException(QStringLiteral("Field not found in dataset: ") + name);
  if (eof()) throw ESQLiteException(QStringLiteral("Table is at End of File"));
  *column = c;
  return m_cells[size_t(m_row) * size_t(m_names.size()) + size_t(c)];
}

qint64 TSQLiteTable::fieldAsInteger(const QString& name) const {
  int column = 0;
  const Cell& cell = cellOf(name, &column);
  const SqlColumnClass cls = m_classes[size_t(column)];
  if (cls == SqlColumnClass::Text || cls == SqlColumnClass::Blob)
    throw ESQLiteException(QStringLiteral("Not an integer or numeric field"));
  switch (cell.type) {
    case SQLITE_INTEGER:
      return cell.integer;
    case SQLITE_FLOAT:
      // A real that no 64-bit integer holds (huge, or not finite) is refused
      // rather than turned into an arbitrary number.
      if (!(cell.real >= kLowestInteger && cell.real < kBeyondHighestInteger))
        throw ESQLiteException(QStringLiteral("Value out of range in field: ") + name);
      return qint64(cell.real);
    case SQLITE_TEXT:
      return cell.bytes.trimmed().toLongLong();
    default:
      return 0;
  }
}

QByteArray TSQLiteTable::fieldAsBlob(const QString& name) const {
  int column = 0;
  const Cell& cell = cellOf(name, &column);
  const SqlColumnClass cls = m_classes[size_t(column)];
  if (cls != SqlColumnClass::Blob && cls != SqlColumnClass::Null)
    throw ESQLiteException(QStringLiteral("Not a Blob field"));
  switch (cell.type) {
    case SQLITE_INTEGER:
      return QByteArray::number(cell.integer);
    case SQLITE_FLOAT:
      return QByteArray::number(cell.real, 'g', 17);
    default:
      return cell.bytes;
  }
}

QString TSQLiteTable::fieldAsText(const QString& name) const {
  int column = 0;
  const Cell& cell = cellOf(name, &column);
  switch (cell.type) {
    case SQLITE_INTEGER:
      return QString::number(cell.integer);
    case SQLITE_FLOAT:
      return QString::number(cell.real, 'g', 17);
    default:
      return QString::fromUtf8(cell.bytes);
  }
}

bool TSQLiteTable::fieldIsNull(const QString& name) const {
  int column = 0;
  const Cell& cell = cellOf(name, &column);
  if (cell.type == SQLITE_NULL) return true;
  return (cell.type == SQLITE_BLOB || cell.type == SQLITE_TEXT) && cell.bytes.isEmpty();
}

// --- TSQLiteDatabase ----------------------------------------------------------

TSQLiteDatabase::TSQLiteDatabase(const QString& fileName, OpenMode mode) : m_fileName(fileName) {
  int flags = SQLITE_OPEN_READWRITE;
  QByteArray name = fileName.toUtf8();
  const char* vfs = nullptr;
  switch (mode) {
    case OpenMode::ReadWrite:
      break;
    case OpenMode::ReadOnly:
      flags = SQLITE_OPEN_READONLY;
      break;
    case OpenMode::Create:
      flags |= SQLITE_OPEN_CREATE;
      break;
    case OpenMode::BulkRead:
      flags = SQLITE_OPEN_READONLY;
      vfs = SqliteBulkVfs::name();
      break;
    case OpenMode::Snapshot:
      // Only a URI can ask for an immutable file; every byte of the path
      // that could be read as URI syntax is escaped.
      flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
      name = "file:" + QUrl::toPercentEncoding(fileName, "/") + "?immutable=1";
      vfs = SqliteBulkVfs::name();
      break;
  }
  const int rc = sqlite3_open_v2(name.constData(), &m_db, flags, vfs);
  if (rc != SQLITE_OK) {
    const QString detail = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db))
                                : QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_close(m_db);
    m_db = nullptr;
    throw ESQLiteException(
        QStringLiteral("Failed to open database \"%1\" : %2").arg(fileName, detail), rc);
  }
  sqlite3_extended_result_codes(m_db, 0);
}

TSQLiteDatabase::~TSQLiteDatabase() {
  if (m_inTransaction) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close_v2(m_db);
}

void TSQLiteDatabase::raise(const char* operation, int code, const QByteArray& sql) const {
  const QString message = QString::fromUtf8(operation) + QStringLiteral(".\nError [") +
                          QString::number(code) + QStringLiteral("]: ") +
                          QString::fromUtf8(sqlite3_errstr(code)) + QStringLiteral(".\n\"") +
                          QString::fromUtf8(sql) + QStringLiteral("\": ") +
                          QString::fromUtf8(sqlite3_errmsg(m_db));
  throw ESQLiteException(message, code);
}

namespace {

void prepare(sqlite3* db, const QByteArray& sql, Statement& st, int* rc) {
  *rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st.stmt, nullptr);
}

// Binds the parameters in order; false with SQLite's code when one fails.
int bindAll(sqlite3_stmt* stmt, const SqlParams& params) {
  if (sqlite3_bind_parameter_count(stmt) != int(params.size())) return SQLITE_RANGE;
  for (size_t i = 0; i < params.size(); ++i) {
    const SqlValue& p = params[i];
    const int index = int(i) + 1;
    int rc = SQLITE_OK;
    switch (p.kind()) {
      case SqlValue::Kind::Null:
        rc = sqlite3_bind_null(stmt, index);
        break;
      case SqlValue::Kind::Integer:
        rc = sqlite3_bind_int64(stmt, index, p.integer());
        break;
      case SqlValue::Kind::Text:
        rc = sqlite3_bind_text64(stmt, index, p.bytes().constData(), sqlite3_uint64(p.bytes().size()),
                                 SQLITE_STATIC, SQLITE_UTF8);
        break;
      case SqlValue::Kind::Blob:
        // A zero-length blob stays a (zero-length) blob, not NULL.
        rc = sqlite3_bind_blob64(stmt, index, p.bytes().isEmpty() ? "" : p.bytes().constData(),
                                 sqlite3_uint64(p.bytes().size()), SQLITE_STATIC);
        break;
    }
    if (rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

}  // namespace

void TSQLiteDatabase::execSql(const QByteArray& sql, const SqlParams& params) {
  Statement st;
  int rc = SQLITE_OK;
  prepare(m_db, sql, st, &rc);
  if (rc != SQLITE_OK) raise("Could not prepare SQL statement", rc, sql);
  if (!st.stmt) return;  // only a comment or blanks
  rc = bindAll(st.stmt, params);
  if (rc != SQLITE_OK) raise("Error executing SQL", rc, sql);
  do {
    rc = sqlite3_step(st.stmt);
  } while (rc == SQLITE_ROW);
  if (rc != SQLITE_DONE) raise("Error executing SQL", sqlite3_errcode(m_db), sql);
}

std::unique_ptr<TSQLiteTable> TSQLiteDatabase::getTable(const QByteArray& sql,
                                                        const SqlParams& params) {
  Statement st;
  int rc = SQLITE_OK;
  prepare(m_db, sql, st, &rc);
  if (rc != SQLITE_OK || !st.stmt) raise("Could not prepare SQL statement", rc, sql);
  rc = bindAll(st.stmt, params);
  if (rc != SQLITE_OK) raise("Error executing SQL statement", rc, sql);

  auto table = std::make_unique<TSQLiteTable>();
  const int columns = sqlite3_column_count(st.stmt);
  std::vector<bool> declared(size_t(columns), false);
  table->m_classes.assign(size_t(columns), SqlColumnClass::Null);
  for (int c = 0; c < columns; ++c) {
    table->m_names.append(QString::fromUtf8(sqlite3_column_name(st.stmt, c)));
    if (const char* type = sqlite3_column_decltype(st.stmt, c)) {
      table->m_classes[size_t(c)] = classOfDeclaredType(type);
      declared[size_t(c)] = true;
    }
  }
  while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
    for (int c = 0; c < columns; ++c) {
      TSQLiteTable::Cell cell;
      cell.type = sqlite3_column_type(st.stmt, c);
      switch (cell.type) {
        case SQLITE_INTEGER:
          cell.integer = sqlite3_column_int64(st.stmt, c);
          break;
        case SQLITE_FLOAT:
          cell.real = sqlite3_column_double(st.stmt, c);
          break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
          const void* data = sqlite3_column_blob(st.stmt, c);
          const int size = sqlite3_column_bytes(st.stmt, c);
          if (data && size > 0) cell.bytes = QByteArray(static_cast<const char*>(data), size);
          break;
        }
        default:
          break;
      }
      if (!declared[size_t(c)] && table->m_classes[size_t(c)] == SqlColumnClass::Null)
        table->m_classes[size_t(c)] = classOfValueType(cell.type);
      table->m_cells.push_back(std::move(cell));
    }
    ++table->m_rowCount;
  }
  if (rc != SQLITE_DONE) raise("Error executing SQL statement", sqlite3_errcode(m_db), sql);
  return table;
}

void TSQLiteDatabase::beginTransaction() {
  if (m_inTransaction) throw ESQLiteException(QStringLiteral("Transaction already open"));
  execSql("BEGIN TRANSACTION");
  m_inTransaction = true;
}

void TSQLiteDatabase::commit() {
  execSql("COMMIT");
  m_inTransaction = false;
}

void TSQLiteDatabase::rollback() {
  if (!m_inTransaction) return;
  m_inTransaction = false;
  // SQLite may already have rolled back by itself (after a full disk, say).
  if (sqlite3_get_autocommit(m_db)) return;
  execSql("ROLLBACK");
}

void TSQLiteDatabase::updateBlob(const QByteArray& sql, QIODevice& stream) {
  if (!sql.contains('?')) throw ESQLiteException(QStringLiteral("SQL must include a ? parameter"));
  QByteArray bytes;
  try {
    bytes = stream.readAll();
  } catch (const std::bad_alloc&) {
    throw ESQLiteException(QStringLiteral("Error getting memory to save blob"));
  }
  Statement st;
  int rc = SQLITE_OK;
  prepare(m_db, sql, st, &rc);
  if (rc != SQLITE_OK || !st.stmt) raise("Could not prepare SQL statement", rc, sql);
  if (bindAll(st.stmt, {SqlValue::blob(bytes)}) != SQLITE_OK)
    throw ESQLiteException(QStringLiteral("Error binding blob to database"));
  rc = sqlite3_step(st.stmt);
  if (rc != SQLITE_DONE) raise("Error executing SQL", sqlite3_errcode(m_db), sql);
}

qint64 TSQLiteDatabase::lastInsertRowId() const { return sqlite3_last_insert_rowid(m_db); }

void TSQLiteDatabase::vacuumInto(const QString& target) {
  execSql("VACUUM INTO ?", {SqlValue::text(target.toUtf8())});
}
