// The diagnostic report of the main window: the SITE tab's and the record
// grid's rows read into the report's assembly, the preview shown (or, for
// the wizard, only the reliability mark kept), everything put back on every
// way out.
#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <exception>

#include "app/MainWindowGlobals.h"
#include "app/forms/Controls.h"
#include "app/forms/frmMainU.h"
#include "app/frmHelperU.h"
#include "diagnostics/forms/DiagPageControls.h"
#include "project/ProjectGlobals.h"
#include "project/ProjectRecords.h"
#include "reports/DiagReport.h"
#include "reports/forms/ReportRun.h"
#include "reports/frmReportHelperU.h"
#include "project/frmHelperProject.h"

namespace {

// The record's row of the diagnostic grid: the selected one when it is the
// record's, else the record's own; -1 when the grid does not list it.
int recordRow(const StringGrid* grid, int recordId) {
  if (gridId(grid->cell(0, grid->row())) == recordId) return grid->row();
  for (int r = 1; r < grid->rowCount(); ++r)
    if (gridId(grid->cell(0, r)) == recordId) return r;
  return -1;
}

}  // namespace

void TfrmMain::btnDiagReportClick(QObject* sender) {
  if (!sender) {
    // From code: the record id comes in the Tag, the mark goes out in it.
    DiagnosticReport(tagOf(btnDiagReport), false);
    return;
  }
  if (!CheckProjectOpen() || !GridRowHasData(sgDiagnostic)) return;
  const int recordId = gridId(sgDiagnostic->cell(0, sgDiagnostic->row()));
  if (recordId == kNoId) return;
  DiagnosticReport(recordId, true);
}

int TfrmMain::DiagnosticReport(int recordId, bool show) {
  if (!CheckProjectOpen()) return -1;
  if (!GridRowHasData(sgAreas) || !GridRowHasData(sgCfgs)) return -1;
  const QStringList area = sgAreas->rowCells(sgAreas->row());
  const QStringList cfg = sgCfgs->rowCells(sgCfgs->row());
  if (gridId(area.value(0)) == kNoId || gridId(cfg.value(8)) == kNoId) return -1;
  if (!show) setTag(btnDiagReport, 0);

  DiagReportInput in;
  in.areaName = area.value(3);
  in.cfgName = cfg.value(11);
  in.cfgModified = cfg.value(6);
  in.recordId = recordId;
  const int row = recordRow(sgDiagnostic, recordId);
  if (row > 0) {
    in.recordDate = sgDiagnostic->cell(2, row);
    in.recordNotes = sgDiagnostic->cell(3, row);
    in.recordLog = sgDiagnostic->cell(5, row);
    in.recordHasPicture = sgDiagnostic->cell(6, row) == QLatin1String("1");
  }
  ReadReportSiteFields(*this, in);
  in.projectModified = edtModifiedProject->text();
  in.forUser = show;
  in.withRegisters = chkDiagLog->isChecked();
  in.today = QDate::currentDate();

  ProgressView* view = show ? progress() : nullptr;
  int mark = -1;
  try {
    ReportRunGuard guard(
        [this](bool on) {
          EnableDiagReportControls(on);
          // A report changes nothing: Save offers only the changes there were.
          if (on) btnSaveSite->setEnabled(gProjectModified);
        },
        view);
    ProgressStart(QStringLiteral("Building report..."), view);
    TfrmReportHelper rep;
    rep.SetPdfPrefix(QStringLiteral("diag_report_"));
    const DiagReportResult result = BuildDiagnosticReport(rep, in, view);
    if (result.marked) setTag(btnDiagReport, 1);
    mark = result.marked ? 1 : 0;
    if (show) ShowReportPreview(rep, ReportKind::Diagnostic);
    rep.ResetCounters();
  } catch (const std::exception& e) {
    // The run ends; the guard has put everything back.
    ShowError(QString::fromUtf8(e.what()));
  }
  return mark;
}

void TfrmMain::EnableDiagReportControls(bool enable) {
  for (QWidget* control : DiagPageOperationControls(*this))
    if (control) control->setEnabled(enable);
  btnStopDiag->setEnabled(false);
  btnStopDiag->setVisible(false);
}
