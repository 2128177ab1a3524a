#include "project/ProjectDb.h"

#include "project/ProjectGlobals.h"
#include "project/ProjectValues.h"

TSQLiteDatabase& openProjectDb() {
  if (!gProjectDb) throw ESQLiteException(QStringLiteral("No project database open!"));
  return *gProjectDb;
}

ProjectQuery::ProjectQuery(const QByteArray& sql, const SqlParams& params)
    : m_table(openProjectDb().getTable(sql, params)), m_previous(gQueryTable) {
  gQueryTable = m_table.get();
}

ProjectQuery::~ProjectQuery() { gQueryTable = m_previous; }

ProjectWrite::ProjectWrite() : m_db(&openProjectDb()) { m_db->beginTransaction(); }

ProjectWrite::~ProjectWrite() {
  // The database may have been closed under us only by a programming error;
  // rolling back must never throw out of a destructor.
  try {
    if (gProjectDb == m_db) m_db->rollback();
  } catch (const ESQLiteException&) {
  }
}

void ProjectWrite::exec(const QByteArray& sql, const SqlParams& params) { m_db->execSql(sql, params); }

std::unique_ptr<TSQLiteTable> ProjectWrite::query(const QByteArray& sql, const SqlParams& params) {
  return m_db->getTable(sql, params);
}

void ProjectWrite::touchConfiguration(int configurationId) {
  m_db->execSql("UPDATE configurations SET _date=? WHERE id=?", {dbNow(), configurationId});
}

void ProjectWrite::commit() {
  m_db->commit();
  markProjectModified();
}

void markProjectModified() {
  TSQLiteDatabase& db = openProjectDb();
  gProjectModified = true;
  if (gProjectView) gProjectView->setSaveEnabled(true);
  db.beginTransaction();
  try {
    db.execSql("UPDATE site_information SET modified=?", {dbNow()});
    db.commit();
  } catch (...) {
    db.rollback();
    throw;
  }
}
