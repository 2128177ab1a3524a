// The service module's share of the database conventions: whether a project
// is open, the mark-modified step, and the readers of the current row of the
// running reader's result (gQueryTable).
#include "app/frmHelperU.h"
#include "platform/SQLiteTable3.h"
#include "project/ProjectDb.h"
#include "project/ProjectGlobals.h"
#include "project/ProjectValues.h"
#include "project/frmHelperProject.h"

namespace {

const TSQLiteTable& currentTable() {
  if (!gQueryTable) throw ESQLiteException(QStringLiteral("No query result to read"));
  return *gQueryTable;
}

}  // namespace

bool IsProjectOpen() { return gProjectDb != nullptr; }

bool CheckProjectOpen() {
  if (IsProjectOpen()) return true;
  WarnNoProject();
  return false;
}

void MarkProjectModified() { markProjectModified(); }

int FieldInt(const QString& name) { return dbFieldInt(currentTable(), name); }

QString FieldBase64Text(const QString& name) {
  return dbFieldText(currentTable(), name);
}

QString FieldDateText(const QString& name) {
  return dbFieldDateText(currentTable(), name);
}

bool FieldIsNull(const QString& name) { return currentTable().fieldIsNull(name); }

QString FieldFlagText(const QString& name) {
  return dbFieldFlagText(currentTable(), name);
}
