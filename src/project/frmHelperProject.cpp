// The service module's share of the database conventions: whether a project
// is open, the mark-modified step, and the readers of the current row of the
// running reader's result (gQueryTable).
#include "app/frmHelperU.h"
#include "platform/SQLiteTable3.h"
#include "project/ProjectDb.h"
#include "project/ProjectGlobals.h"
#include "project/ProjectValues.h"

namespace {

const TSQLiteTable& currentTable() {
  if (!gQueryTable) throw ESQLiteException(QStringLiteral("No query result to read"));
  return *gQueryTable;
}

}  // namespace

bool TfrmHelper::IsProjectOpen() const { return gProjectDb != nullptr; }

bool TfrmHelper::CheckProjectOpen() {
  if (IsProjectOpen()) return true;
  WarnNoProject();
  return false;
}

void TfrmHelper::MarkProjectModified() { markProjectModified(); }

int TfrmHelper::FieldInt(const QString& name) const { return dbFieldInt(currentTable(), name); }

QString TfrmHelper::FieldBase64Text(const QString& name) const {
  return dbFieldText(currentTable(), name);
}

QString TfrmHelper::FieldDateText(const QString& name) const {
  return dbFieldDateText(currentTable(), name);
}

bool TfrmHelper::FieldIsNull(const QString& name) const { return currentTable().fieldIsNull(name); }

QString TfrmHelper::FieldFlagText(const QString& name) const {
  return dbFieldFlagText(currentTable(), name);
}
