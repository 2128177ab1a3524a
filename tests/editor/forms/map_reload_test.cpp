// After every reload of the project (Save As, Open, New) the map shows, edits
// and undoes the configuration the SITE tab selects, never one loaded before.
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "support/MapWindowSupport.h"
#include "app/UiServices.h"
#include "editor/forms/ToolGroup.h"
#include "platform/SQLiteTable3.h"
#include "project/ProjectDb.h"
#include "project/ProjectGlobals.h"
#include "design/frmHelperDesign.h"
#include "design/frmHelperDevices.h"
#include "design/frmHelperLinks.h"
#include "project/frmHelperProject.h"
#include "project/frmHelperProjectFile.h"

namespace {

class MapReload : public MapWindowTest {
 protected:
  static int linksOf(int cfgId) {
    ProjectQuery q("SELECT COUNT(*) AS n FROM links WHERE id_cfg = ?", {cfgId});
    return FieldInt(QStringLiteral("n"));
  }
  static int devicesOf(int cfgId) {
    ProjectQuery q("SELECT COUNT(*) AS n FROM devices WHERE id_cfg = ?", {cfgId});
    return FieldInt(QStringLiteral("n"));
  }
  void selectConfigurationRow(int row) {
    w().pcMain->setActivePage(w().tsSiteInfo);
    w().pcMainChange(w().pcMain);
    w().sgCfgs->setRow(row);  // as a click on the row does
    QApplication::processEvents();
  }
};

// The steps a user took: configurations A (older) and B (its newer copy); A
// selected and its DESIGN page open; Save As under a new name, No to saving
// the file being left. The map must go on showing and editing A.
TEST_F(MapReload, SaveAsKeepsTheShownConfigurationTheOneEditedAndUndone) {
  const int a = cfgId();
  AddDevice(a, 7, 300, 100);
  LoadDesign(a);
  ASSERT_EQ(gDeviceCount, 2);
  AddLink(a, gDevId[0], gDevId[1], kPrimaryLink, -1);
  selectConfigurationRow(1);
  ui().answer(mrYes);
  w().btnCfgBack->click();  // B: the copy, newest, first row
  ASSERT_EQ(w().sgCfgs->rowCount(), 3);
  const int b = w().sgCfgs->cell(8, 1).toInt();
  ASSERT_NE(a, b);
  ASSERT_EQ(linksOf(b), 1);

  selectConfigurationRow(2);  // A
  ASSERT_EQ(cfgId(), a);
  openDesign();
  ASSERT_TRUE(w().lblwhere->text().contains(QStringLiteral("CONFIGURATION: Main")));
  ASSERT_TRUE(gProjectModified);

  ui().clear();
  ui().answerFile(m_projects.filePath(QStringLiteral("renamed.qmx")));
  ui().answer(mrNo);  // do not save into the file being left
  w().btnSaveAsSite->click();
  QApplication::processEvents();

  // Shown, drawn and edited: A.
  EXPECT_EQ(cfgId(), a);
  EXPECT_TRUE(w().lblwhere->text().contains(QStringLiteral("CONFIGURATION: Main")))
      << w().lblwhere->text().toStdString();
  EXPECT_EQ(w().pcMain->activePage(), w().tsConfiguration);
  ASSERT_EQ(gLinkCount, 1);

  // The Delete tool takes the shared link from A only, and Undo brings it back to A.
  static_cast<ToolGroup*>(w().bgDesignNodes10)->button()->click();
  click(200, 100);
  EXPECT_EQ(gLinkCount, 0);
  EXPECT_EQ(linksOf(a), 0);
  EXPECT_EQ(linksOf(b), 1);
  ASSERT_TRUE(w().btnDesignUndo->isEnabled());
  w().btnDesignUndo->click();
  EXPECT_EQ(linksOf(a), 1);
  EXPECT_EQ(linksOf(b), 1);
  EXPECT_EQ(gLinkCount, 1);
  EXPECT_EQ(devicesOf(b), 2);
}

// Opening another project while the map shows a configuration: the map
// follows the new project's selection, not the old project's design.
TEST_F(MapReload, OpenShowsTheNewProjectsSelectedConfiguration) {
  const QString first = projectPath();
  AddDevice(cfgId(), 7, 300, 100);
  SaveProject();
  const QString other = m_projects.filePath(QStringLiteral("other.qmx"));
  ASSERT_TRUE(QFile::copy(first, other));
  {
    TSQLiteDatabase db(other);
    db.execSql("DELETE FROM devices WHERE type <> 0");
  }
  LoadDesign(cfgId());
  ASSERT_EQ(gDeviceCount, 2);
  ui().answerFile(other);
  w().btnOpenSite->click();
  QApplication::processEvents();
  EXPECT_EQ(gProjectPath, other);
  ASSERT_EQ(w().pcMain->activePage(), w().tsConfiguration);
  EXPECT_EQ(gDeviceCount, 1);
}

}  // namespace
