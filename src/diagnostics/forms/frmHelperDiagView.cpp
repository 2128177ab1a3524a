// What the DIAGNOSTIC page shows of the stored diagnostics: the record grid
// of the selected configuration, and the selected record's notes, log and
// results (replayed into the result arrays that the floor plan draws).
//
// Filling the grid moves its selection, whose handler shows the stored
// record; that stands down while the grid is being filled or a query result
// is open, so one reload never starts a second query.
#include <QPlainTextEdit>

#include "app/forms/Controls.h"
#include "app/forms/GridColumnsFit.h"
#include "app/forms/frmMainU.h"
#include "diagnostics/DiagRecords.h"
#include "diagnostics/DiagnosticsGlobals.h"
#include "project/ProjectGlobals.h"
#include "project/ProjectRecords.h"
#include "diagnostics/forms/frmHelperDiagView.h"
#include "diagnostics/frmHelperDiagStatements.h"
#include "project/forms/frmHelperSiteView.h"
#include "project/frmHelperDiagRecords.h"
#include "project/frmHelperProject.h"

namespace {

// Sets a flag for the length of a scope, however it ends.
struct FlagScope {
  explicit FlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
  ~FlagScope() { m_flag = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;
  bool& m_flag;
};

}  // namespace

void CreateDiagnosticRecord(int& diagId) {
  if (!frmMain) return;
  const int cfgId = frmMain->selectedCfgId();
  if (cfgId == kNoId) return;
  // AddDiagnostic has told the user why it failed.
  diagId = AddDiagnostic(cfgId, QString(), QString());
  if (diagId == -1) return;
  {
    // The newest row is chosen before the reload shows it.
    const FlagScope filling(gFillingDiagnostics);
    frmMain->sgDiagnostic->setRow(1);
  }
  LoadDiagnostics(cfgId);
  frmMain->sgDiagnostic->viewport()->update();
  ShowSiteInfo();
}

void LoadDiagnostics(int cfgId) {
  if (!frmMain || !IsProjectOpen()) return;
  StringGrid* grid = frmMain->sgDiagnostic;
  const int remembered = grid->row();
  {
    const FlagScope filling(gFillingDiagnostics);
    TfrmMain::ClearGrid(grid);
    const QList<QStringList> rows = diagnosticGridRows(cfgId);
    for (int r = 0; r < rows.size(); ++r) {
      grid->setRowCount(r + 2);
      for (int c = 0; c < kDiagnosticGridColumns && c < grid->colCount(); ++c)
        grid->setCell(c, r + 1, rows.at(r).at(c));
    }
    const int last = grid->rowCount() - 1;
    const int row = qMin(remembered, last);
    grid->setRow(row < 2 ? 1 : row);
  }
  GridColumnsFit::refit(grid);
  frmMain->setProperty("diagShownRow", grid->row());
  LoadStoredDiagnostic(grid->row());
  grid->viewport()->update();
}

void LoadStoredDiagnostic(int row) {
  if (gShowingDiagnostic || gFillingDiagnostics || !frmMain) return;
  const FlagScope busy(gShowingDiagnostic);
  if (!IsProjectOpen() || gQueryTable) return;
  TfrmMain& w = *frmMain;
  w.memDiagNotes->clear();
  w.memDiagLog->clear();
  resetDiagnosticResults();
  w.repaintMap();
  const int diagId = gridId(w.sgDiagnostic->cell(0, row));
  if (diagId == kNoId) return;
  w.memDiagNotes->setPlainText(w.sgDiagnostic->cell(3, row));
  w.memDiagLog->setPlainText(w.sgDiagnostic->cell(5, row));
  ReplayStoredDiagnostic(w.selectedCfgId(), diagId);
  w.repaintMap();
}
