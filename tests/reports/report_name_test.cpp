// The PDF name and folder the preview proposes: prefix, default prefix,
// date stamp and the folder of the open project; translations that would
// leave the folder are not taken.
#include <QDir>
#include <gtest/gtest.h>

#include "app/Settings.h"
#include "app/TranslationTable.h"
#include "project/ProjectGlobals.h"
#include "reports/ReportFileName.h"
#include "reports/frmReportHelperU.h"
#include "support/TestEnv.h"

namespace {

const QDateTime kWhen(QDate(2026, 12, 15), QTime(9, 30, 12));

TEST(ReportPdfName, PrefixDefaultAndDateStamp) {
  TestEnv env;
  env.helper();
  struct {
    const char* prefix;
    const char* name;
  } cases[] = {
      {"report_", "report_20261215_093012.pdf"},
      {"diag_report_", "diag_report_20261215_093012.pdf"},
      {"", "Diag_20261215_093012.pdf"},
      {"../up_", "Diag_20261215_093012.pdf"},
      {"a/b_", "Diag_20261215_093012.pdf"},
      {"a\\b_", "Diag_20261215_093012.pdf"},
      {"rapport ", "rapport 20261215_093012.pdf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReportFile::proposedName(QString::fromUtf8(c.prefix), kWhen), c.name) << c.prefix;
    TfrmReportHelper rep;
    rep.pdfPrefix = QString::fromUtf8(c.prefix);
    rep.InitReport(kWhen);
    EXPECT_EQ(rep.pdfFileName(), c.name) << c.prefix;
  }
}

TEST(ReportPdfName, TranslatedPrefixAndDateFormat) {
  TestEnv env;
  TranslationTable table;
  table.loadLines({"00*report_|", "03*rapporto_|", "00*diag_report_|", "03*../../etc/diag_|",
                   "00*yyyy/mm/dd hh:nn:ss|", "03*dd.mm.yyyy hh:nn:ss|"});
  env.helper().setTranslationTable(table);
  cfgLANG = 3;
  TfrmReportHelper rep;
  rep.SetPdfPrefix(QStringLiteral("report_"));
  EXPECT_EQ(rep.pdfPrefix, "rapporto_");
  rep.InitReport(kWhen);
  EXPECT_EQ(rep.pdfFileName(), "rapporto_15122026_093012.pdf");
  // A translation that would lead out of the folder falls back to the source.
  rep.SetPdfPrefix(QStringLiteral("diag_report_"));
  EXPECT_EQ(rep.pdfPrefix, "diag_report_");
  rep.InitReport(kWhen);
  EXPECT_EQ(rep.pdfFileName(), "diag_report_15122026_093012.pdf");
}

TEST(ReportPdfName, FolderOfTheOpenProject) {
  TestEnv env;
  TfrmReportHelper rep;
  rep.InitReport(kWhen);
  EXPECT_EQ(rep.pdfFolder(), env.userDir());  // no project opened yet
  gProjectPath = QDir(env.dataDir()).filePath(QStringLiteral("sites/North Hall.qmx"));
  rep.InitReport(kWhen);
  EXPECT_EQ(rep.pdfFolder(), QDir(env.dataDir()).filePath(QStringLiteral("sites")));
  EXPECT_EQ(rep.pdfFileName(), "Diag_20261215_093012.pdf");
}

}  // namespace
