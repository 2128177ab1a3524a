// The diagnostic record of a run: created with its notes and log, and a map
// picture stored, removed or read back. The rest of the diagnostic tables
// belongs to the diagnostics.
#include "app/frmHelperU.h"
#include "platform/SQLiteTable3.h"
#include "project/ProjectDb.h"
#include "project/ProjectGlobals.h"
#include "project/ProjectPictures.h"
#include "project/ProjectRecords.h"
#include "project/ProjectValues.h"
#include "project/frmHelperDiagRecords.h"
#include "project/frmHelperProject.h"

int AddDiagnostic(int cfgId, const QString& notes, const QString& log) {
  if (!CheckProjectOpen()) return -1;
  ProjectWrite w;
  w.exec("INSERT INTO diagnostic (id_cfg, _date, notes, type, _log, picture) "
         "VALUES (?, ?, ?, 0, ?, NULL)",
         {cfgId, dbNow(), dbText(notes), dbText(log)});
  const auto id = w.query("SELECT MAX(id) _id FROM diagnostic");
  if (id->count() == 0 || id->fieldIsNull(QStringLiteral("_id"))) {
    ShowDbError(QString());
    return -1;  // rolled back
  }
  const int diagId = dbFieldInt(*id, QStringLiteral("_id"));
  w.commit();
  return diagId;
}

void SetDiagnosticPicture(int diagId, const QString& picture) {
  const PictureAction action = pictureActionOf(picture);
  if (action == PictureAction::Keep) return;
  ProjectWrite w;
  if (action == PictureAction::Clear)
    w.exec("UPDATE diagnostic SET picture = NULL WHERE id = ?", {diagId});
  else
    storePictureFile(openProjectDb(),
                     "UPDATE diagnostic SET picture = ? WHERE id = " + QByteArray::number(diagId),
                     picture);
  w.commit();
}

PictureLoad ReadDiagnosticPicture(int diagId) {
  if (!CheckProjectOpen()) return PictureLoad();
  return readPicture("SELECT picture FROM diagnostic WHERE id = ?", diagId);
}
