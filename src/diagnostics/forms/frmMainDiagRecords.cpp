// The DIAGNOSTIC page's record operations: selecting a stored diagnostic,
// editing its notes, deleting one or all records, and the floor plan as the
// record's picture. The statements are diagnostics/frmHelperDiagStatements.cpp.
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

#include <exception>

#include "app/AppGlobals.h"
#include "app/UiServices.h"
#include "app/forms/Controls.h"
#include "app/forms/ModalRunner.h"
#include "app/forms/frmMainU.h"
#include "app/frmHelperU.h"
#include "editor/forms/dlgEditSiteU.h"
#include "project/ProjectRecords.h"
#include "diagnostics/forms/frmHelperDiagView.h"
#include "diagnostics/frmHelperDiagStatements.h"
#include "editor/forms/frmHelperMapPicture.h"
#include "project/frmHelperDiagRecords.h"
#include "project/frmHelperProject.h"

namespace {

constexpr char kShownRow[] = "diagShownRow";

// The selected record's configuration and id, when a project is open and
// both grids have a record row selected; recordNeeded false accepts a
// configuration without records.
bool recordSelected(TfrmMain& w, bool recordNeeded, int& cfgId, int& diagId) {
  if (!w.checkProjectOpen() || !TfrmMain::GridRowHasData(w.sgDiagnostic) ||
      !TfrmMain::GridRowHasData(w.sgCfgs))
    return false;
  cfgId = w.selectedCfgId();
  diagId = gridId(w.sgDiagnostic->cell(0, w.sgDiagnostic->row()));
  return cfgId != kNoId && (!recordNeeded || diagId != kNoId);
}

// The list again after a deletion: the remembered row, lowered to the last
// row when the list became shorter, and the site's new modification time.
void reloadAfterDelete(TfrmMain& w, int cfgId) {
  TfrmMain::SaveGridRow(w.sgDiagnostic);
  w.loadDiagnostics(cfgId);
  TfrmMain::RestoreGridRow(w.sgDiagnostic);
  w.showSiteInfo();
}

}  // namespace

void TfrmMain::loadDiagnostics(int cfgId) {
  if (frmHelper) LoadDiagnostics(cfgId);
}

bool TfrmMain::sgDiagnosticSelectCell(QObject* sender, int row) {
  const int shown = property(kShownRow).toInt();
  if (row == 0 || sgDiagnostic->cell(0, row).isEmpty()) {
    // Refused: the grid goes back to the row it showed.
    if (shown > 0 && shown < sgDiagnostic->rowCount() && shown != sgDiagnostic->row())
      sgDiagnostic->setRow(shown);
    return false;
  }
  if (row != shown || !sender) {
    setProperty(kShownRow, row);
    LoadStoredDiagnostic(row);
  }
  return true;
}

void TfrmMain::btnEditDiagClick(QObject*) {
  int cfgId = kNoId;
  int diagId = kNoId;
  if (!recordSelected(*this, true, cfgId, diagId)) return;
  TdlgEditSite editor(this);
  editor.SetNotes(memDiagNotes->toPlainText(), 1);
  if (RunModal(editor) != mrOk) return;
  UpdateDiagnosticNotes(diagId, editor.GetNotes());
  loadDiagnostics(cfgId);
}

void TfrmMain::btnDelDiagClick(QObject*) {
  int cfgId = kNoId;
  int diagId = kNoId;
  if (!recordSelected(*this, true, cfgId, diagId)) return;
  DeleteDiagnostic(diagId);
  reloadAfterDelete(*this, cfgId);
}

void TfrmMain::btnDelDiagAllClick(QObject*) {
  int cfgId = kNoId;
  int diagId = kNoId;
  if (!recordSelected(*this, false, cfgId, diagId)) return;
  DeleteAllDiagnostics(cfgId);
  reloadAfterDelete(*this, cfgId);
}

void TfrmMain::SetDiagnosticImage() {
  int cfgId = kNoId;
  int diagId = kNoId;
  if (!CheckProjectOpen() || !GridRowHasData(sgDiagnostic)) return;
  cfgId = selectedCfgId();
  diagId = gridId(sgDiagnostic->cell(0, sgDiagnostic->row()));
  if (cfgId == kNoId || diagId == kNoId) return;
  if (sgDiagnostic->cell(6, sgDiagnostic->row()) != QLatin1String("0") &&
      AskYesNo(QStringLiteral("Do you want to change the diagnostic image?")) != mrYes)
    return;
  const QString file = gUserDir + QStringLiteral("_tmp.jpg");
  // The temporary file goes on every path, errors included.
  struct RemoveFile {
    QString path;
    ~RemoveFile() { QFile::remove(path); }
  } const cleanup{file};
  bool done = false;
  try {
    SaveMapImage(file, done);
  } catch (const std::exception&) {
    ShowWarning(
        QStringLiteral("The screenshot is too big for the report. Please reduce the zoom and retry."));
    repaintMap();
    return;
  }
  if (!done || !QFile::exists(file)) return;
  SetDiagnosticPicture(diagId, file);
  loadDiagnostics(cfgId);
}
