// The configuration report of the main window: the SITE tab's selections
// and fields read into the report's assembly, the preview shown, everything
// put back on every way out; and what every report run puts back.
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <exception>

#include "app/MainWindowGlobals.h"
#include "app/forms/Controls.h"
#include "app/forms/frmMainU.h"
#include "app/frmHelperU.h"
#include "project/ProjectGlobals.h"
#include "platform/TextFile.h"
#include "project/ProjectRecords.h"
#include "reports/ConfigReport.h"
#include "reports/forms/ReportRun.h"
#include "reports/frmReportHelperU.h"
#include "project/frmHelperProject.h"

ReportRunGuard::ReportRunGuard(std::function<void(bool)> controls, ProgressView* view)
    : m_controls(std::move(controls)), m_view(view) {
  gReportRunning = true;
  if (m_controls) m_controls(false);
}

ReportRunGuard::~ReportRunGuard() {
  gReportRunning = false;
  if (m_controls) m_controls(true);
  if (frmHelper) ProgressEnd(m_view);
}

QString ReportMemoryWarning(ReportKind kind) {
  const QString incomplete =
      kind == ReportKind::Configuration
          ? QStringLiteral("It is possible that some parts of the report are not completed.")
          : QStringLiteral("It is possible that some parts of report are not completed.");
  return Translate(QStringLiteral("The report requires more memory than is available.")) +
         kBlankLine + Translate(incomplete) + kBlankLine +
         Translate(QStringLiteral("Try reducing the number of images."));
}

void ShowReportPreview(TfrmReportHelper& rep, ReportKind kind) {
  bool shown = false;
  try {
    shown = rep.ShowPreview();
  } catch (const std::exception&) {
    shown = false;
  }
  if (!shown) ShowWarning(ReportMemoryWarning(kind));
}

void ReadReportSiteFields(const TfrmMain& w, ReportSiteFields& fields) {
  fields.projectFile = w.edtSiteProject->text();
  fields.cfgNotes = w.memCfgDetails->toPlainText();
  fields.channel = w.edtCfgChannel->text();
  fields.backup = w.edtCfgBkChannel->text();
  fields.sync[0] = w.edtCfgSync1->text();
  fields.sync[1] = w.edtCfgSync2->text();
  fields.sync[2] = w.edtCfgSync3->text();
}

void TfrmMain::btnCfgReportClick(QObject* sender) {
  // The wizards call without sender: they show their own progress, and the
  // window's display and controls stay as they are.
  ProgressView* view = sender ? progress() : nullptr;
  if (!CheckProjectOpen()) return;
  if (!GridRowHasData(sgAreas) || !GridRowHasData(sgCfgs)) return;
  ConfigReportInput in;
  in.area = sgAreas->rowCells(sgAreas->row());
  in.cfg = sgCfgs->rowCells(sgCfgs->row());
  if (in.areaId() == kNoId || in.cfgId() == kNoId) return;
  ReadReportSiteFields(*this, in);
  in.created = edtDateProject->text();
  in.modified = edtModifiedProject->text();
  in.siteNotes = memSiteDetails->toPlainText();
  in.today = QDate::currentDate();

  try {
    // A report changes nothing: Save offers only the changes there were.
    ReportRunGuard guard(sender ? std::function<void(bool)>([this](bool on) {
      EnableSiteControls(on);
      if (on) btnSaveSite->setEnabled(gProjectModified);
    })
                                : std::function<void(bool)>(),
                         view);
    ProgressStart(QStringLiteral("Building report..."), view);
    TfrmReportHelper rep;
    rep.SetPdfPrefix(QStringLiteral("report_"));
    BuildConfigurationReport(rep, in, view);
    ShowReportPreview(rep, ReportKind::Configuration);
    rep.ResetCounters();
  } catch (const std::exception& e) {
    // The run ends; the guard has put everything back.
    ShowError(QString::fromUtf8(e.what()));
  }
}
