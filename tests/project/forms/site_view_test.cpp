/*
 * Checks that the site page of the main window shows what the project database holds. Rows are
 * added through the project helpers, LoadAreas fills the area grid, and ShowArea fills the fields
 * and grids that belong to one area. The tests then read the widgets back, including which panels
 * and tabs are visible. Grid cells are addressed by column first and then row, and row 0 is the
 * header.
 */
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ProjectWindowSupport.h"

#include "app/MainWindowGlobals.h"
#include "app/forms/Controls.h"
#include "app/forms/frmAboutU.h"
#include "app/forms/frmMainU.h"
#include "platform/Clock.h"
#include "platform/SQLiteTable3.h"
#include "project/ProjectGlobals.h"
#include "project/ProjectValues.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"
#include "project/forms/frmHelperSiteView.h"
#include "project/frmHelperConfigurations.h"
#include "project/frmHelperProjectFile.h"
#include "project/frmHelperSite.h"
#include "project/frmHelperSurveys.h"

namespace {

// A started main window with a new project open.
class SiteView : public ProjectWindowTest {
 protected:
  // The window is started and its first show processed before the project is created, so the
  // recovery question finds no session to offer. Messages up to this point are dropped, and each
  // test begins with an empty list.
  void SetUp() override {
    ProjectWindowTest::SetUp();
    start();
    QCoreApplication::processEvents();
    ASSERT_TRUE(NewProject(m_projects.filePath(QStringLiteral("site.qmx"))));
    m_ui.clear();
  }
  TfrmMain& w() { return *m_window; }
  // Gives the id of the newest row, as ids grow with each insert. The table name is pasted into
  // the SQL, so pass a literal name.
  static int lastId(const char* table) {
    return int(gProjectDb->getTable(QByteArray("SELECT MAX(id) n FROM ") + table)->fieldAsInteger("n"));
  }

};

TEST_F(SiteView, AProjectWithoutAreasShowsEmptyGridsAndNoConfigurationPart) {
  LoadAreas();
  // An empty grid still has two rows, the header and one blank row.
  EXPECT_EQ(w().sgAreas->rowCount(), 2);
  EXPECT_EQ(w().sgAreas->cell(0, 1), "");
  // isVisibleTo() asks whether the panel would show if the window did, so the result does not
  // depend on the window being on screen.
  EXPECT_FALSE(w().pnlSiteCfg->isVisibleTo(&w()));
  EXPECT_EQ(w().sgCfgs->cell(0, 1), "");
  EXPECT_FALSE(w().pcMain->pageVisible(w().tsConfiguration));
  EXPECT_FALSE(w().pcMain->pageVisible(w().tsSurvey));

  SetSiteDetails(QStringLiteral("Fire panel in the basement"));
  ShowSiteInfo();
  EXPECT_EQ(w().memSiteDetails->toPlainText(), "Fire panel in the basement");
  EXPECT_FALSE(w().edtModifiedProject->text().isEmpty());
}

TEST_F(SiteView, LoadingAreasShowsTheSelectedAreaWithItsConfigurationsAndSurveys) {
  for (int i = 1; i <= 7; ++i)
    AddArea(QStringLiteral("notes %1").arg(i), QStringLiteral("team %1").arg(i),
                       QStringLiteral("Floor %1").arg(i), QString());
  // Seven areas were added in a row, so the last id minus four is the third one: 7 - 4 = 3.
  const int third = lastId("areas") - 4;
  AddConfiguration(third, 3, -201859, 0x40, 0x11, 0x22, 0x33, "cfg notes", "Main");
  int rssi[18] = {};
  int quality[18] = {};
  AddEnergyScan(third, "Door", rssi, quality);
  AddLinkSurvey(third, "A", "B", 100, 3, "survey notes", 1, 2, 3, 4, 3, 6400);

  LoadAreas();
  // Seven areas plus the header row.
  ASSERT_EQ(w().sgAreas->rowCount(), 8);
  EXPECT_TRUE(w().pnlSiteCfg->isVisibleTo(&w()));
  EXPECT_EQ(w().sgAreas->rowCells(7).mid(0, 6),
            (QStringList{QString::number(lastId("areas")), "notes 7", "team 7", "Floor 7", "0", "7"}));

  // Setting the row moves the selection and ShowArea fills the fields for that row. Row 3 is the
  // third area, the one that has a configuration and surveys.
  w().sgAreas->setRow(3);
  ShowArea(3);
  EXPECT_EQ(w().memAreaDetails->toPlainText(), "notes 3");
  EXPECT_EQ(w().memAreaSurveyors->toPlainText(), "team 3");
  EXPECT_EQ(w().sgCfgs->cell(11, 1), "Main");
  EXPECT_EQ(w().sgCfgs->cell(12, 1), "1");
  // The channel list is shown as its packed number, not as "3;4;5;6", and the same number goes
  // into the global.
  EXPECT_EQ(w().edtCfgBkChannel->text(), "-201859");
  // The value 0x33 is shown in hexadecimal without a prefix; in decimal it would read 51.
  EXPECT_EQ(w().edtCfgSync3->text(), "33");
  EXPECT_EQ(w().edtCfgSuperframeType->text(), "1");
  EXPECT_EQ(gCfgBkChannel, -201859);
  EXPECT_EQ(w().sgScanLocations->cell(2, 1), "Door");
  EXPECT_EQ(w().sgLocLinkQ->cell(13, 1), "6400");
  EXPECT_EQ(w().memLocLinkQ->toPlainText(), "survey notes");
  EXPECT_TRUE(w().pcMain->pageVisible(w().tsConfiguration));
  EXPECT_TRUE(w().pcMain->pageVisible(w().tsSurvey));

  // An area without configurations: one empty row, numbered 1.
  w().sgAreas->setRow(1);
  ShowArea(1);
  EXPECT_EQ(w().sgCfgs->rowCount(), 2);
  EXPECT_EQ(w().sgCfgs->cell(8, 1), "");
  EXPECT_EQ(w().sgCfgs->cell(12, 1), "1");
  EXPECT_EQ(w().edtCfgChannel->text(), "");
  EXPECT_FALSE(w().pcMain->pageVisible(w().tsConfiguration));

  // The selection stays on its row, or moves up to the last one left.
  w().sgAreas->setRow(7);
  // This leaves the first four areas. Row 7 no longer exists, so the selection moves up to row 4.
  gProjectDb->execSql("DELETE FROM areas WHERE id > ?", {third + 1});
  LoadAreas();
  EXPECT_EQ(w().sgAreas->rowCount(), 5);
  EXPECT_EQ(w().sgAreas->row(), 4);
}

TEST_F(SiteView, PicturesGoIntoImageLabelsWithTheirState) {
  AddArea("", "", "A", "");
  const int area = lastId("areas");
  QLabel image;
  LoadAreaPicture(area, &image);
  // The label's tag tells the cases apart: 0 means the area has no picture, -1 means there are
  // bytes that cannot be read as an image.
  EXPECT_EQ(tagOf(&image), 0);
  gProjectDb->execSql("UPDATE areas SET picture = ?", {SqlValue::blob("broken")});
  LoadAreaPicture(area, &image);
  EXPECT_EQ(tagOf(&image), -1);
  EXPECT_TRUE(image.pixmap().isNull());
}

}  // namespace
