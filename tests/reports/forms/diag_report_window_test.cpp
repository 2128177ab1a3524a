// The diagnostic report from the DIAGNOSTIC page: its button shows the
// preview of the selected record with the page's controls off and the
// progress display in use, and the user saves it as PDF; the call from code
// builds it without showing anything, leaves the progress display alone and
// hands the reliability mark back in the button's Tag.
#include <QAction>
#include <QLabel>
#include <QProgressBar>

#include <new>

#include "app/AppGlobals.h"
#include "app/forms/Controls.h"
#include "support/DiagWindow.h"
#include "support/SiteWindow.h"
#include "support/UserInput.h"
#include "support/ReportTestSupport.h"
#include "reports/forms/PreviewTestSupport.h"

using namespace ReportTest;

namespace {

class DiagReportWindow : public DiagWindow {
 protected:
  bool pageControlsEnabled() const {
    return w().btnStartDiag->isEnabled() && w().btnrtdiag->isEnabled() &&
           w().btnDiagReport->isEnabled() && w().sgDiagnostic->isEnabled();
  }
  DialogScript m_dialogs;
};

TEST_F(DiagReportWindow, TheButtonShowsThePreviewAndTheUserSavesAPdf) {
  start();
  const int record = newestRecord();
  ASSERT_GT(record, 0);
  ui().clear();
  const QString target = gUserDir + QStringLiteral("diagnostic report.pdf");
  int pages = 0;
  m_dialogs.then<ReportPreview>([&](ReportPreview& preview) {
    EXPECT_TRUE(gReportRunning);
    EXPECT_FALSE(pageControlsEnabled());
    EXPECT_FALSE(w().btnStopDiag->isVisible());
    EXPECT_EQ(w().lblProgress->text(), "Building report...");
    EXPECT_EQ(w().pbOperation->value(), 80);
    pages = preview.view()->pageCount();
    // The record's pages portrait, the tables landscape: each page as it
    // prints.
    const ReportLayout layout = preview.report().Prepare();
    ASSERT_GE(layout.sheets.size(), 2);
    EXPECT_FALSE(layout.sheets.first().landscape);
    EXPECT_TRUE(layout.sheets.last().landscape);
    expectPagesUpright(preview, layout);
    const QByteArray shots = qgetenv("QV_SHOT_DIR");
    if (!shots.isEmpty()) {
      preview.resize(1400, 900);
      preview.view()->setCurrentPage(2);
      QCoreApplication::processEvents();
      preview.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/diag_report.png"));
    }
    ui().answerFile(target);
    auto* save = preview.findChild<QAction*>(QStringLiteral("actSavePdf"));
    ASSERT_NE(save, nullptr);
    save->trigger();
    preview.reject();
  });
  w().btnDiagReport->click();

  EXPECT_EQ(m_dialogs.shown(), 1);
  EXPECT_GE(pages, 2);
  EXPECT_FALSE(gReportRunning);
  EXPECT_TRUE(pageControlsEnabled());
  EXPECT_TRUE(w().lblProgress->text().isEmpty());
  ASSERT_EQ(ui().fileRequests().size(), 1);
  EXPECT_TRUE(ui().fileRequests().first().fileName.startsWith("diag_report_"));
  ASSERT_TRUE(QFile::exists(target));
  const QString first = pageText(target, 1);
  EXPECT_TRUE(first.contains("DIAGNOSTIC INFORMATION"));
  QString rest;
  for (int p = 2; p <= pages; ++p) rest += pageText(target, p);
  EXPECT_TRUE((first + rest).contains("Diagnostic started..."));  // the operation log
  EXPECT_TRUE(rest.contains("LINKS STATUS"));
  EXPECT_TRUE(rest.contains("NODES LINKS DETAILED STATUS"));
}

TEST_F(DiagReportWindow, FromCodeTheMarkComesBackInTheTag) {
  start();
  const int record = newestRecord();
  // The wizard's progress display is its own.
  w().lblProgress->setText(QStringLiteral("Wizard at work"));
  w().pbOperation->setValue(37);
  ui().clear();
  setTag(w().btnDiagReport, record);
  w().btnDiagReportClick(nullptr);
  EXPECT_EQ(m_dialogs.shown(), 0);
  EXPECT_EQ(ui().texts(), QStringList());
  const int first = tagOf(w().btnDiagReport);
  EXPECT_TRUE(first == 0 || first == 1) << first;
  EXPECT_EQ(w().DiagnosticReport(record, false), first);
  EXPECT_EQ(w().lblProgress->text(), "Wizard at work");
  EXPECT_EQ(w().pbOperation->value(), 37);
  EXPECT_FALSE(gReportRunning);
  EXPECT_TRUE(pageControlsEnabled());
  // A detached device marks the report.
  gDiagTamper[2] = 3;
  setTag(w().btnDiagReport, record);
  w().btnDiagReportClick(nullptr);
  EXPECT_EQ(tagOf(w().btnDiagReport), 1);
  EXPECT_EQ(w().DiagnosticReport(record, false), 1);
}

TEST_F(DiagReportWindow, AFailureEndsTheRunWithEverythingPutBack) {
  start();
  ui().clear();
  m_dialogs.then<ReportPreview>([](ReportPreview&) { throw std::bad_alloc(); });
  // The user right-clicks the diagnostic and chooses its report.
  StringGrid* grid = w().sgDiagnostic;
  ASSERT_TRUE(UserInput::chooseFromContextMenu(grid->viewport(),
                                               grid->cellRect(2, grid->row()).center(),
                                               w().PopupMenu1, QStringLiteral("btnDiagReport")));
  ASSERT_EQ(ui().texts().size(), 1);
  EXPECT_EQ(ui().texts().first(),
            "The report requires more memory than is available.\r\n\r\nIt is possible that "
            "some parts of report are not completed.\r\n\r\nTry reducing the number of images.");
  EXPECT_FALSE(gReportRunning);
  EXPECT_TRUE(pageControlsEnabled());
  EXPECT_EQ(w().pbOperation->value(), 0);
  // The build itself fails: its message, and everything back.
  ui().clear();
  gProjectDb->execSql("DROP TABLE diagnostic_device_reg");
  w().btnDiagReport->click();
  EXPECT_EQ(m_dialogs.shown(), 1);
  EXPECT_EQ(ui().texts().size(), 1);
  EXPECT_FALSE(gReportRunning);
  EXPECT_TRUE(pageControlsEnabled());
}

}  // namespace
