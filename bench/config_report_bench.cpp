// The configuration report written to PDF, what a user waits for after the
// preview's "Save as PDF", against its floor: the same sheets drawn by a
// plain QPdfWriter loop (ReportBench.h). Two configurations of one site:
// "Main", 50 devices with the area's plan and its two overlays and 4 map
// pictures of 4096 x 4096 (5 pictures in all); and "Pictures", with 100 map
// pictures of 4096 x 4096. Each case reports its time, the peak memory one
// run adds (peak_MB, in a fresh process) and the PDF's size (pdf_MB). Before
// either is timed, the report is built and laid out once: the floor draws
// those sheets.
#include "ReportBench.h"
#include "reports/ConfigReport.h"
#include "reports/frmReportHelperU.h"

namespace {

using ReportBench::site;

ConfigReportInput input(int cfgId) {
  ConfigReportInput in;
  in.area = areaGridRows().value(0);
  for (const QStringList& row : configurationGridRows(site().areaId))
    if (row.value(8).toInt() == cfgId) in.cfg = row;
  const ConfigurationFields f = configurationFields(in.cfg);
  in.channel = f.channel;
  in.backup = f.backup;
  in.today = QDate::currentDate();
  return in;
}

int cfgOf(const QString& job) {
  return job.endsWith(QLatin1String("100")) ? site().picturesCfg : site().mainCfg;
}

void build(TfrmReportHelper& rep, int cfgId) {
  rep.SetPdfPrefix(QStringLiteral("report_"));
  BuildConfigurationReport(rep, input(cfgId), nullptr);
}

// The floor's sheets, laid out once per configuration before it is timed.
const ReportLayout& floorSheets(int cfgId) {
  static QHash<int, ReportLayout> sheets;
  if (!sheets.contains(cfgId)) {
    TfrmReportHelper rep;
    build(rep, cfgId);
    sheets.insert(cfgId, ReportBench::floorSheets(rep.Prepare()));
  }
  return sheets[cfgId];
}

bool runJob(const QString& job, const QString& path) {
  if (job.startsWith(QLatin1String("floor")))
    return ReportBench::plainPdf(floorSheets(cfgOf(job)), path);
  TfrmReportHelper rep;
  build(rep, cfgOf(job));
  return rep.WritePdf(path);
}

const bool kCases = BenchPeak::registerPdfCases(
    {"QV_CFG_REPORT_BENCH_PEAK", runJob,
     // Both cases start from the same state: the site open and the report
     // laid out once (the fonts and the project's pages are read).
     [](const QString& job) { floorSheets(cfgOf(job)); },
     1, {}},
    {{"BM_ConfigurationReportPdf/pictures:5", "report5"},
     {"BM_ConfigurationReportFloor/pictures:5", "floor5"},
     {"BM_ConfigurationReportPdf/pictures:100", "report100"},
     {"BM_ConfigurationReportFloor/pictures:100", "floor100"}});

}  // namespace
