// The diagnostic report of a 50-device configuration (one record of its 49
// slots, with the register tables) written to PDF, what a user waits for
// after the preview's "Save as PDF", against its floor: the same sheets
// drawn by a plain QPdfWriter loop (ReportBench.h). Each case reports its
// time, the peak memory one run adds (peak_MB, in a fresh process) and the
// PDF's size (pdf_MB). Before either is timed, the report is built and laid
// out once: the floor draws those sheets.
#include "ReportBench.h"
#include "editor/map/MapGlobals.h"
#include "reports/DiagReport.h"
#include "reports/frmReportHelperU.h"
#include "design/frmHelperDesign.h"

namespace {

using ReportBench::site;

// The report reads the design and the result arrays as the DIAGNOSTIC page
// leaves them: the configuration loaded, the record replayed.
void loadRecord() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  site();
  LoadDesign(site().mainCfg);
  for (int d = 0; d < gDeviceCount; ++d) {
    gDevSlot[d] = d;
    gDiagReed[d] = gDiagBattery[d] = gDiagStatusBit7[d] = gDiagCfgMismatch[d] = 0;
    gDiagTamper[d] = 0;
    gDiagStatusWord[d] = 60;
    gDiagReplyByte4[d] = 0;
  }
  for (int l = 0; l < gLinkCount; ++l) {
    gDiagLinkRssi[l] = 120;
    gDiagLinkQuality[l] = 3;
  }
}

DiagReportInput input() {
  DiagReportInput in;
  in.areaName = QStringLiteral("Hall");
  in.cfgName = QStringLiteral("Main");
  in.cfgModified = QStringLiteral("2026/03/04 11:00:00");
  in.recordId = site().record;
  in.recordDate = QStringLiteral("2026/12/01 09:30:00");
  in.recordNotes = QStringLiteral("Night check");
  in.recordLog = QStringLiteral("Diagnostic started...\r\nDiagnostic ended.");
  in.projectFile = gProjectPath;
  in.channel = QStringLiteral("5");
  in.backup = QStringLiteral("6");
  in.sync[0] = QStringLiteral("2C");
  in.sync[1] = QStringLiteral("13");
  in.sync[2] = QStringLiteral("C8");
  in.withRegisters = true;
  in.today = QDate::currentDate();
  return in;
}

void build(TfrmReportHelper& rep) {
  rep.SetPdfPrefix(QStringLiteral("diag_report_"));
  BuildDiagnosticReport(rep, input(), nullptr);
}

const ReportLayout& floorSheets() {
  static const ReportLayout sheets = [] {
    TfrmReportHelper rep;
    build(rep);
    return ReportBench::floorSheets(rep.Prepare());
  }();
  return sheets;
}

bool runJob(const QString& job, const QString& path) {
  if (job == QLatin1String("floor")) return ReportBench::plainPdf(floorSheets(), path);
  TfrmReportHelper rep;
  build(rep);
  return rep.WritePdf(path);
}

const bool kCases = BenchPeak::registerPdfCases(
    {"QV_DIAG_REPORT_BENCH_PEAK", runJob,
     // Both cases start from the same state: the record loaded and the
     // report laid out once (the fonts and the project's pages are read).
     [](const QString&) {
       loadRecord();
       floorSheets();
     },
     5, {}},
    {{"BM_DiagnosticReportPdf", "report"}, {"BM_DiagnosticReportFloor", "floor"}});

}  // namespace
