// The configuration report from the main window: the configurations'
// context menu offers it, the run shows the preview with the SITE controls
// disabled and the progress display in use, the user saves it as PDF, and
// everything is back afterwards; the wizards' call without sender leaves
// the window alone; a failing preview warns about memory.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include <new>

#include "app/MainWindowGlobals.h"
#include "app/forms/Controls.h"
#include "support/SiteWindow.h"
#include "support/UserInput.h"
#include "support/ReportTestSupport.h"
#include "reports/forms/PreviewTestSupport.h"
#include "project/frmHelperConfigurations.h"
#include "project/frmHelperSite.h"

using namespace ReportTest;

namespace {

const QString kMemoryWarning = QStringLiteral(
    "The report requires more memory than is available.\r\n\r\nIt is possible that some parts "
    "of the report are not completed.\r\n\r\nTry reducing the number of images.");

class ConfigReportWindow : public SiteWindow {
 protected:
  void SetUp() override {
    SiteWindow::SetUp();
    startWithNewProject();
    AddArea(QStringLiteral("Ground floor"), QStringLiteral("J. Doe"),
                       QStringLiteral("Hall"), jpegFile(QStringLiteral("plan.jpg"), 640, 400));
    w().ReloadProject(false);
    const int area = w().sgAreas->cell(0, w().sgAreas->row()).toInt();
    AddConfiguration(area, 5, 6, 32, 0, 0, 0, QStringLiteral("First design"),
                                QStringLiteral("Main"));
    w().ReloadProject(false);
    m_ui.clear();
  }

  // The SITE controls the run disables.
  bool siteControlsEnabled() const {
    return m_window->sgCfgs->isEnabled() && m_window->sgAreas->isEnabled() &&
           m_window->btnNewSite->isEnabled() && m_window->btnCfgReport->isEnabled();
  }
  // The context menu of the configurations grid, opened on its selected row.
  QAction* menuEntry(const QString& name) {
    w().sgAreasMouseDown(w().sgCfgs, QPoint(60, 80), QPoint(5, 40));
    w().sgAreasClick(w().sgCfgs);
    for (QAction* action : w().PopupMenu1->actions())
      if (action->objectName() == name) return action;
    return nullptr;
  }
};

TEST_F(ConfigReportWindow, TheMenuEntryShowsThePreviewAndTheUserSavesAPdf) {
  QAction* entry = menuEntry(QStringLiteral("btnCfgReport"));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->text(), "Open configuration report");
  w().PopupMenu1->close();

  // A saved project: the report changes nothing, so Save stays unoffered.
  w().btnSaveSiteClick(w().btnSaveSite);
  ASSERT_FALSE(gProjectModified);
  ASSERT_FALSE(w().btnSaveSite->isEnabled());

  const QString target = projectPath(QStringLiteral("hall report.pdf"));
  int pages = 0;
  m_dialogs.then<ReportPreview>([&](ReportPreview& preview) {
    EXPECT_TRUE(gReportRunning);
    EXPECT_FALSE(siteControlsEnabled());
    EXPECT_EQ(w().lblProgress->text(), "Building report...");
    EXPECT_EQ(w().pbOperation->value(), 80);
    ReportPageView* view = preview.view();
    pages = view->pageCount();
    // Portrait, then the area and its picture landscape, then portrait
    // again: each page as it prints.
    const ReportLayout layout = preview.report().Prepare();
    ASSERT_GE(layout.sheets.size(), 4);
    EXPECT_FALSE(layout.sheets.at(0).landscape);
    EXPECT_TRUE(layout.sheets.at(1).landscape);
    EXPECT_TRUE(layout.sheets.at(2).landscape);
    EXPECT_FALSE(layout.sheets.at(3).landscape);
    expectPagesUpright(preview, layout);
    view->setCurrentPage(pages);  // the user pages through to the end
    EXPECT_EQ(view->currentPage(), pages);
    const QByteArray shots = qgetenv("QV_SHOT_DIR");
    if (!shots.isEmpty()) {
      preview.resize(1400, 900);
      view->setCurrentPage(2);
      QCoreApplication::processEvents();
      preview.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/config_report.png"));
    }
    m_ui.answerFile(target);
    auto* save = preview.findChild<QAction*>(QStringLiteral("actSavePdf"));
    ASSERT_NE(save, nullptr);
    save->trigger();
    preview.reject();
  });
  entry->trigger();

  EXPECT_EQ(m_dialogs.shown(), 1);
  EXPECT_GE(pages, 5);  // site, area, area picture, configuration, design
  EXPECT_FALSE(gReportRunning);
  EXPECT_TRUE(siteControlsEnabled());
  EXPECT_FALSE(gProjectModified);
  EXPECT_FALSE(w().btnSaveSite->isEnabled());
  EXPECT_EQ(w().pbOperation->value(), 0);
  EXPECT_TRUE(w().lblProgress->text().isEmpty());
  ASSERT_EQ(m_ui.fileRequests().size(), 1);
  EXPECT_TRUE(m_ui.fileRequests().first().fileName.startsWith("report_"));
  EXPECT_TRUE(m_ui.texts().isEmpty());
  ASSERT_TRUE(QFile::exists(target));
  const QString first = pageText(target, 1);
  EXPECT_TRUE(first.contains("SITE INFORMATION"));
  EXPECT_TRUE(first.contains(projectPath())) << first.toStdString();
  EXPECT_TRUE(pageText(target, 2).contains("AREA INFORMATION"));
  EXPECT_TRUE(pageText(target, 3).contains("Hall - AREA IMAGE"));
  EXPECT_TRUE(pageText(target, 4).contains("First design"));
}

TEST_F(ConfigReportWindow, ACallWithoutSenderLeavesTheProgressAndTheSiteControlsAlone) {
  // A wizard shows its own progress; the window's display holds what it held.
  w().lblProgress->setText(QStringLiteral("Wizard at work"));
  w().pbOperation->setValue(37);
  bool shown = false;
  m_dialogs.then<ReportPreview>([&](ReportPreview& preview) {
    shown = true;
    EXPECT_TRUE(gReportRunning);
    EXPECT_TRUE(siteControlsEnabled());
    EXPECT_EQ(w().lblProgress->text(), "Wizard at work");
    EXPECT_EQ(w().pbOperation->value(), 37);
    preview.reject();
  });
  w().btnCfgReportClick(nullptr);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(gReportRunning);
  EXPECT_TRUE(siteControlsEnabled());
  EXPECT_EQ(w().lblProgress->text(), "Wizard at work");
  EXPECT_EQ(w().pbOperation->value(), 37);
  EXPECT_TRUE(m_ui.texts().isEmpty());
}

TEST_F(ConfigReportWindow, AFailingPreviewWarnsAboutMemoryAndEverythingIsPutBack) {
  m_dialogs.then<ReportPreview>([](ReportPreview&) { throw std::bad_alloc(); });
  // The user right-clicks the configuration and chooses the report.
  StringGrid* grid = w().sgCfgs;
  ASSERT_TRUE(UserInput::chooseFromContextMenu(grid->viewport(),
                                               grid->cellRect(2, grid->row()).center(),
                                               w().PopupMenu1, QStringLiteral("btnCfgReport")));
  EXPECT_EQ(m_ui.texts(), QStringList{kMemoryWarning});
  EXPECT_EQ(m_ui.messages().first().kind, 1);
  EXPECT_FALSE(gReportRunning);
  EXPECT_TRUE(siteControlsEnabled());
  EXPECT_EQ(w().pbOperation->value(), 0);

  // A failure while the report is built ends the run with its message and
  // puts everything back too.
  m_ui.clear();
  exec("DROP TABLE configurations_pictures");
  w().sgCfgs->setCell(10, w().sgCfgs->row(), QStringLiteral("1"));
  w().btnCfgReport->click();
  EXPECT_EQ(m_dialogs.shown(), 1);
  ASSERT_EQ(m_ui.messages().size(), 1);
  EXPECT_EQ(m_ui.messages().first().kind, 2);
  EXPECT_FALSE(gReportRunning);
  EXPECT_TRUE(siteControlsEnabled());
}

TEST_F(ConfigReportWindow, NothingWithoutAProjectOrASelectedConfiguration) {
  w().sgCfgs->setCell(8, w().sgCfgs->row(), QString());  // no configuration id
  w().btnCfgReportClick(w().btnCfgReport);
  EXPECT_EQ(m_dialogs.shown(), 0);
  EXPECT_TRUE(m_ui.messages().isEmpty());

  gProjectModified = false;
  ASSERT_TRUE(w().closeProject());
  m_ui.clear();
  w().btnCfgReportClick(w().btnCfgReport);
  EXPECT_EQ(m_ui.texts(), QStringList{"No project database open!"});
  EXPECT_EQ(m_dialogs.shown(), 0);
  EXPECT_FALSE(gReportRunning);
}

}  // namespace
