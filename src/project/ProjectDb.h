#pragma once
#include <QByteArray>

#include <memory>

#include "platform/SQLiteTable3.h"

// The two ways every subsystem touches the open project (gProjectDb).
//
// Reading: a ProjectQuery runs its query into gQueryTable, where the
// TfrmHelper::Field* readers find the current row, and frees it when it goes
// out of scope (also when reading fails). A query run while another reader's
// result is current puts that result back afterwards.
//
//   ProjectQuery q("SELECT *,rowid _rowid FROM areas ORDER BY id");
//   for (; !q.eof(); q.next()) use(FieldInt("id"), ...);
//
// Writing: a ProjectWrite is one transaction. Its statements run in order;
// commit() commits and then marks the project modified. Leaving the scope
// without commit(), or with an error, rolls everything back, so a failed write
// changes nothing and does not mark the project. Values are always bound.
//
//   ProjectWrite w;
//   w.exec("UPDATE areas SET name=? WHERE id=?", {dbText(name), areaId});
//   w.commit();
//
// Both raise ESQLiteException when no project is open; callers that must
// show "No project database open!" test CheckProjectOpen first.
class ProjectQuery {
 public:
  explicit ProjectQuery(const QByteArray& sql, const SqlParams& params = {});
  ~ProjectQuery();
  ProjectQuery(const ProjectQuery&) = delete;
  ProjectQuery& operator=(const ProjectQuery&) = delete;

  TSQLiteTable& table() { return *m_table; }
  int count() const { return m_table->count(); }
  bool eof() const { return m_table->eof(); }
  void next() { m_table->next(); }

 private:
  std::unique_ptr<TSQLiteTable> m_table;
  TSQLiteTable* m_previous = nullptr;
};

class ProjectWrite {
 public:
  ProjectWrite();
  ~ProjectWrite();
  ProjectWrite(const ProjectWrite&) = delete;
  ProjectWrite& operator=(const ProjectWrite&) = delete;

  void exec(const QByteArray& sql, const SqlParams& params = {});
  // A value read inside the transaction (the id of a row just inserted).
  std::unique_ptr<TSQLiteTable> query(const QByteArray& sql, const SqlParams& params = {});
  // Sets `_date` of the configuration to now, inside this transaction; the
  // writers of a configuration's data call it after their own statements.
  void touchConfiguration(int configurationId);
  // Commits, then marks the project modified.
  void commit();

 private:
  TSQLiteDatabase* m_db;
};

// The mark-modified step after every successful write: the modified flag, the
// Save button, and `site_information.modified` set to now in a transaction of
// its own. Never called inside another write's transaction.
void markProjectModified();

// gProjectDb, or ESQLiteException "No project database open!".
TSQLiteDatabase& openProjectDb();
