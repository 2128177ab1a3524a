// The statements on the stored diagnostics: a slot's registers, the notes,
// type and log of a record, deleting one record or all of a configuration,
// reading a slot's registers back, and the look-up of an earlier marked
// diagnostic of a network. Every value is bound; every write is one
// transaction that marks the project modified when it commits.
#include <algorithm>

#include "app/AppGlobals.h"
#include "app/UiServices.h"
#include "app/frmHelperU.h"
#include "design/DesignGlobals.h"
#include "diagnostics/DiagRecords.h"
#include "project/ProjectDb.h"
#include "project/ProjectValues.h"
#include "app/frmHelperFormat.h"
#include "design/frmHelperDesign.h"
#include "diagnostics/frmHelperDiagResults.h"
#include "diagnostics/frmHelperDiagStatements.h"
#include "project/frmHelperProject.h"

namespace {

// FindTypeOneDiagnostic does not search for a network whose three words all equal these; a single
// differing word is enough to let the search go on.
constexpr int kDefaultSync[3] = {0x11, 0x22, 0x33};

// The insert names no columns, so the parameters must follow the table's own column order: the
// record id, the slot, then one placeholder per register column.
QByteArray registerColumnsInsert() {
  QByteArray sql = "INSERT INTO diagnostic_device_reg VALUES (?, ?";
  for (int i = 0; i < kRegisterColumns; ++i) sql += ", ?";
  return sql + ")";
}

void appendAll(SqlParams& params, const int* values, int count) {
  for (int i = 0; i < count; ++i) params.push_back(values[i]);
}

}  // namespace

// The order of the four appends is the storage layout: registers1to19 take values 0 to 18,
// registers30to35 19 to 24, register36 25 to 28 and register64 29 to 45. LoadDiagnosticDeviceReg
// reads them back by position, so a change here must be matched there.
void AddDiagnosticDeviceReg(int diagId, int slot, const DeviceRegisterSet& set) {
  if (!CheckProjectOpen()) return;
  SqlParams params{diagId, slot};
  appendAll(params, set.registers1to19, 19);
  appendAll(params, set.registers30to35, 6);
  appendAll(params, set.register36, 4);
  appendAll(params, set.register64, 17);
  ProjectWrite w;
  w.exec(registerColumnsInsert(), params);
  w.commit();
}

void UpdateDiagnosticNotes(int diagId, const QString& notes) {
  if (!CheckProjectOpen()) return;
  ProjectWrite w;
  w.exec("UPDATE diagnostic SET notes = ? WHERE id = ?", {dbText(notes), diagId});
  w.commit();
}

// Type 1 is the mark FindTypeOneDiagnostic searches for.
void SetDiagnosticType(int diagId, int type) {
  if (!CheckProjectOpen()) return;
  ProjectWrite w;
  w.exec("UPDATE diagnostic SET type = ? WHERE id = ?", {type, diagId});
  w.commit();
}

void SetDiagnosticLog(int diagId, const QString& log) {
  if (!CheckProjectOpen()) return;
  ProjectWrite w;
  w.exec("UPDATE diagnostic SET _log = ? WHERE id = ?", {dbText(log), diagId});
  w.commit();
}

// False means that no project is open or the user declined; true does not prove that a row with
// this id existed.
bool DeleteDiagnostic(int diagId) {
  if (!CheckProjectOpen()) return false;
  if (AskYesNo(QStringLiteral("Are you sure you want to delete the selected record ?")) != mrYes)
    return false;
  DiscardDiagnosticRecord(diagId);
  return true;
}

// Deletes without asking, so a caller that needs the user's consent goes through DeleteDiagnostic.
// Both deletes share one transaction, which keeps a record and its register rows together.
void DiscardDiagnosticRecord(int diagId) {
  if (!frmHelper || !IsProjectOpen()) return;
  ProjectWrite w;
  w.exec("DELETE FROM diagnostic_device_reg WHERE id_diag = ?", {diagId});
  w.exec("DELETE FROM diagnostic WHERE id = ?", {diagId});
  w.commit();
}

bool DeleteAllDiagnostics(int cfgId) {
  if (!CheckProjectOpen()) return false;
  if (AskYesNo(QStringLiteral("Are you sure you want to delete all the records ?")) != mrYes)
    return false;
  ProjectWrite w;
  // The register rows must go first: they are found through the diagnostic rows, and once those
  // are gone the subquery would match nothing.
  w.exec("DELETE FROM diagnostic_device_reg WHERE id_diag IN "
         "(SELECT id FROM diagnostic WHERE id_cfg = ?)",
         {cfgId});
  w.exec("DELETE FROM diagnostic WHERE id_cfg = ?", {cfgId});
  w.commit();
  return true;
}

// For slot 0 the values go to gatewayRun and the set stays cleared; for any other slot gatewayRun
// is not touched.
bool LoadDiagnosticDeviceReg(int diagId, int slot, int gatewayRun[46],
                                         DeviceRegisterSet& set) {
  set.clear();
  if (slot == 0) std::fill(gatewayRun, gatewayRun + kGatewayBlockSize, -1);
  if (!IsProjectOpen()) return false;
  bool read = false;
  ProjectQuery q("SELECT * FROM diagnostic_device_reg WHERE id_diag = ? AND slot = ?",
                 {diagId, slot});
  // Should several rows match, the last one read wins.
  for (; !q.eof(); q.next()) {
    const TSQLiteTable& t = q.table();
    if (t.fieldIsNull(QStringLiteral("id_diag"))) break;
    // Column order: id_diag, slot, then the 46 registers.
    int values[kRegisterColumns];
    // A null column becomes -1, which keeps it apart from a stored 0. The offset skips id and
    // slot: i = 19 reads column 21, the first of registers30to35.
    for (int i = 0; i < kRegisterColumns; ++i)
      values[i] = t.fieldIsNull(t.columnName(2 + i)) ? -1 : dbFieldInt(t, t.columnName(2 + i));
    if (slot == 0)
      std::copy(values, values + kRegisterColumns, gatewayRun);
    else
      set = gatewayBlockAsRegisters(values);
    read = true;
  }
  return read;
}

// True means the search ran and matched nothing. A match returns false with found set; false with
// found unchanged means no search was made. Since found is never cleared here, the caller must set
// it to false beforehand.
bool FindTypeOneDiagnostic(const QString& sync1, const QString& sync2,
                                       const QString& sync3, bool& found) {
  const int s[3] = {HexToInt(sync1.toLatin1()), HexToInt(sync2.toLatin1()),
                    HexToInt(sync3.toLatin1())};
  if (s[0] == 0 || s[1] == 0 || s[2] == 0) return false;
  if (s[0] == kDefaultSync[0] && s[1] == kDefaultSync[1] && s[2] == kDefaultSync[2]) return false;
  if (!syncWordListed(memgw, s[0], s[1], s[2])) return false;
  if (!IsProjectOpen()) return false;
  ProjectQuery q(
      "SELECT MAX(d.id) _id FROM diagnostic d JOIN configurations c ON c.id = d.id_cfg "
      "WHERE d.type = 1 AND c.sync1 = ? AND c.sync2 = ? AND c.sync3 = ?",
      {s[0], s[1], s[2]});
  // MAX gives one row even when nothing matches, so the row count cannot show a match; only a
  // positive id does.
  const int id = q.count() == 0 ? 0 : dbFieldInt(q.table(), QStringLiteral("_id"));
  if (id <= 0) return true;
  found = true;
  return false;
}

void ReplayStoredDiagnostic(int cfgId, int diagId) {
  // Resetting before the project check clears earlier results even when nothing can be replayed.
  resetDiagnosticResults();
  if (!IsProjectOpen()) return;
  int gatewayRun[kGatewayBlockSize];
  DeviceRegisterSet set;
  for (int slot = 0; slot <= gDeviceCount && slot < kMaxDevices; ++slot) {
    // Slot 0 comes first: its run (all -1 without a gateway row) goes with
    // every node's registers.
    int run[kGatewayBlockSize];
    // For slots above 0 run stays unset, so it is copied only for slot 0.
    const bool read = LoadDiagnosticDeviceReg(diagId, slot, run, set);
    if (slot == 0) std::copy(run, run + kGatewayBlockSize, gatewayRun);
    if (!read) continue;
    const int device = DeviceIndexBySlot(slot);
    // A stored slot that no device of the present design holds is skipped.
    if (device < 0) continue;
    ApplyDeviceDiagnostic(cfgId, device, set.registers1to19, gatewayRun, set.register64,
                          set.register36, set.registers30to35);
  }
}
