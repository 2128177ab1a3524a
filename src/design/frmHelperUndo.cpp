// One level of undo for the design: before each edit the whole design of the
// selected configuration is copied into the *_undo tables of the project
// file, rows and ids alike, and Undo puts that copy back. The undo tables
// have exactly the columns of their tables, so rows copy with "SELECT *".
#include "design/DesignGlobals.h"
#include "project/ProjectDb.h"
#include "project/ProjectRecords.h"
#include "project/ProjectValues.h"
#include "design/frmHelperDesign.h"
#include "design/frmHelperUndo.h"
#include "project/frmHelperProject.h"

namespace {

const char* const kEmptyUndoTables[] = {
    "DELETE FROM devices_undo;",     "DELETE FROM links_undo;",      "DELETE FROM walls_undo;",
    "DELETE FROM cfg_metrics_undo;", "DELETE FROM cfg_floors_undo;",
};

// In the order the snapshot copies them.
const char* const kTakeSnapshot[] = {
    "INSERT INTO walls_undo SELECT * FROM walls WHERE id_cfg = ?",
    "INSERT INTO devices_undo SELECT * FROM devices WHERE id_cfg = ?",
    "INSERT INTO links_undo SELECT * FROM links WHERE id_cfg = ?",
    "INSERT INTO cfg_metrics_undo SELECT * FROM cfg_metrics WHERE id_cfg = ?",
    "INSERT INTO cfg_floors_undo SELECT * FROM cfg_floors WHERE id_cfg = ?",
};

const char* const kDeleteDesign[] = {
    "DELETE FROM devices WHERE id_cfg = ?",     "DELETE FROM links WHERE id_cfg = ?",
    "DELETE FROM walls WHERE id_cfg = ?",       "DELETE FROM cfg_metrics WHERE id_cfg = ?",
    "DELETE FROM cfg_floors WHERE id_cfg = ?",
};

const char* const kRestoreSnapshot[] = {
    "INSERT INTO devices SELECT * FROM devices_undo;",
    "INSERT INTO links SELECT * FROM links_undo;",
    "INSERT INTO walls SELECT * FROM walls_undo;",
    "INSERT INTO cfg_metrics SELECT * FROM cfg_metrics_undo;",
    "INSERT INTO cfg_floors SELECT * FROM cfg_floors_undo;",
};

// Every design has its gateway, so a snapshot of this configuration holds at
// least that device. Without one, Undo would only delete the design.
bool hasSnapshotOf(int cfgId) {
  ProjectQuery q("SELECT COUNT(*) AS n FROM devices_undo WHERE id_cfg = ?", {cfgId});
  return q.count() > 0 && dbInt32(q.table().fieldAsInteger(QStringLiteral("n"))) > 0;
}

}  // namespace

void SaveUndo(int cfgId) {
  if (!IsProjectOpen() || cfgId == kNoId) return;
  ProjectWrite w;
  for (const char* sql : kEmptyUndoTables) w.exec(sql);
  for (const char* sql : kTakeSnapshot) w.exec(sql, {cfgId});
  w.commit();
  setUndoOffered(true);
}

void Undo(int cfgId) {
  if (!IsProjectOpen() || cfgId == kNoId || !hasSnapshotOf(cfgId)) return;
  {
    ProjectWrite w;
    for (const char* sql : kDeleteDesign) w.exec(sql, {cfgId});
    for (const char* sql : kRestoreSnapshot) w.exec(sql);
    for (const char* sql : kEmptyUndoTables) w.exec(sql);
    w.commit();
  }
  setUndoOffered(false);
  LoadDesign(cfgId);
}
