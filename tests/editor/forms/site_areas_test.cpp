/*
 * Drives the area grid of the site window by clicking its buttons and then reads back grid cells,
 * labels, message texts and the stored picture. A dialog runs inside the click that opens it, so a
 * test first queues what will happen there: m_dialogs.then for the dialog's handler, m_ui.answer
 * for a question, m_ui.answerFile for a file choice. The expectations after the click then see the
 * finished result. Recorded messages pile up until m_ui.clear, which is why longer tests clear
 * them between steps. Pictures are checked twice, through the grid's flag in column 4 and through
 * the image read back from the project.
 */
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "editor/forms/dlgEditAreaU.h"
#include "editor/forms/dlgcadU.h"
#include "project/ProjectPictures.h"
#include "support/SiteWindow.h"
#include "project/frmHelperConfigurations.h"
#include "project/frmHelperSite.h"

namespace {

class SiteAreas : public SiteWindow {
 protected:
  void SetUp() override {
    SiteWindow::SetUp();
    startWithNewProject();
  }

  // The handler must be queued before the click, because the click returns after the dialog has
  // closed. The name is captured by value for that later call.
  void addArea(const QString& name) {
    m_dialogs.then<TdlgEditArea>([name](TdlgEditArea& d) {
      d.edtName->setText(name);
      d.btnOk->click();
    });
    w().btnAddArea->click();
  }
  // Grid cells are addressed column first, then row. Column 0 holds the area's id; an empty cell
  // gives 0.
  int areaId() const { return m_window->sgAreas->cell(0, m_window->sgAreas->row()).toInt(); }
  // Reads the picture back from storage instead of trusting the grid. Any state other than 1 gives
  // an invalid QSize (-1, -1), which matches none of the sizes the tests expect.
  QSize storedPicture() const {
    const PictureLoad load = ReadAreaPicture(areaId());
    return load.state == 1 ? load.image.size() : QSize();
  }
  // Lists scaled copies left behind in the user folder; an empty list after storing a picture
  // means the copy was removed.
  QStringList userFiles() const {
    return QDir(userDir()).entryList({QStringLiteral("*.__qmx2temp*")}, QDir::Files);
  }
};

TEST_F(SiteAreas, NewAreaRefusesABlankNameAndTrimsTheName) {
  m_dialogs.then<TdlgEditArea>([this](TdlgEditArea& d) {
    EXPECT_EQ(d.windowTitle(), "Create a new area");
    d.edtName->setText(QStringLiteral("   "));
    d.btnOk->click();
    // The refused OK leaves the dialog open, so the same handler goes on and corrects the name.
    EXPECT_EQ(m_ui.texts(), QStringList{"Invalid area name!"});
    EXPECT_TRUE(d.isVisible());
    d.edtName->setText(QStringLiteral("  Plant room "));
    d.memDetails->setPlainText(QStringLiteral("basement"));
    d.memSurveyors->setPlainText(QStringLiteral("A. Smith"));
    d.btnOk->click();
  });
  w().btnAddArea->click();
  addArea(QStringLiteral("Hall"));
  // Two areas and the header row make three.
  EXPECT_EQ(w().sgAreas->rowCount(), 3);
  EXPECT_EQ(w().sgAreas->cell(3, 1), "Plant room");
  EXPECT_EQ(w().sgAreas->cell(1, 1), "basement");
  EXPECT_EQ(w().sgAreas->row(), 2);  // the new area is selected
  EXPECT_EQ(w().lblwhere->text(), "AREA: Hall");
  // isHidden reports an explicit hide, so this holds whether or not the window itself is on
  // screen.
  EXPECT_FALSE(w().pnlSiteCfg->isHidden());
}

TEST_F(SiteAreas, EditCancelChangesNothingAndOkStores) {
  addArea(QStringLiteral("Hall"));
  m_dialogs.then<TdlgEditArea>([](TdlgEditArea& d) {
    EXPECT_EQ(d.windowTitle(), "Edit selected area");
    EXPECT_EQ(d.edtName->text(), "Hall");
    d.edtName->setText(QStringLiteral("Lost"));
    d.btnCancel->click();
  });
  w().btnEditArea->click();
  // Read from the grid after Cancel: the typed "Lost" must not have reached it.
  EXPECT_EQ(w().sgAreas->cell(3, 1), "Hall");
  m_dialogs.then<TdlgEditArea>([](TdlgEditArea& d) {
    d.edtName->setText(QStringLiteral("Main hall "));
    d.btnOk->click();
  });
  w().btnEditArea->click();
  EXPECT_EQ(w().sgAreas->cell(3, 1), "Main hall");
  EXPECT_EQ(w().windowTitle(), "Quorvel v3.4.14 - site.qmx");
  EXPECT_EQ(w().lblwhere->text(), "AREA: Main hall");
}

TEST_F(SiteAreas, DeleteAsksAndKeepsTheRowOnNo) {
  addArea(QStringLiteral("Hall"));
  addArea(QStringLiteral("Yard"));
  m_ui.answer(mrNo);
  w().btnDelArea->click();
  // Checked before the second click, since the next question would be added to the same list.
  EXPECT_EQ(m_ui.texts(), QStringList{"Are you sure you want to delete the selected area ?"});
  EXPECT_EQ(w().sgAreas->rowCount(), 3);
  EXPECT_EQ(w().sgAreas->row(), 2);
  m_ui.answer(mrYes);
  w().btnDelArea->click();
  EXPECT_EQ(w().sgAreas->rowCount(), 2);
  // The selected row was removed, so the selection has to move to a row that still exists; here
  // that is the remaining area.
  EXPECT_EQ(w().sgAreas->cell(3, w().sgAreas->row()), "Hall");
  EXPECT_EQ(w().lblwhere->text(), "AREA: Hall");
}

TEST_F(SiteAreas, HandlersWithoutAreaDoNothing) {
  // click() does nothing on a disabled button, so this accepts either a disabled button or a
  // handler that returns early.
  for (QPushButton* b : {w().btnEditArea, w().btnDelArea, w().btnAddImageArea, w().btnDelImageArea})
    b->click();
  EXPECT_TRUE(m_ui.messages().isEmpty());
  EXPECT_EQ(m_dialogs.shown(), 0);
  // Called directly with a null sender, so the handler has to answer without using it.
  EXPECT_FALSE(w().sgAreasSelectCell(nullptr, 1));
  EXPECT_FALSE(w().sgAreasSelectCell(nullptr, 0));
}

TEST_F(SiteAreas, PicturesWithinTheLimitAreStoredAsChosen) {
  addArea(QStringLiteral("Hall"));
  // 4096 is the largest side these tests expect to be stored unchanged; the next test goes one
  // pixel beyond it.
  const QString plan = jpegFile(QStringLiteral("square.jpg"), 4096, 4096);
  m_ui.answerFile(plan);
  w().btnAddImageArea->click();
  EXPECT_EQ(m_ui.fileRequests()[0].title, "Choose an image to assign to the area");
  EXPECT_EQ(storedPicture(), QSize(4096, 4096));
  EXPECT_EQ(w().sgAreas->cell(4, 1), "1");
  EXPECT_TRUE(QFileInfo::exists(plan));
  // A file of the user's own is never taken for our scaled copy, whatever its name.
  const QString named = jpegFile(QStringLiteral("plan.jpg.__qmx2temp.jpg"), 640, 480);
  m_ui.answerFile(named);
  w().btnAddImageArea->click();
  EXPECT_EQ(storedPicture(), QSize(640, 480));
  EXPECT_TRUE(QFileInfo::exists(named));
}

TEST_F(SiteAreas, LargerPicturesAreScaledIntoACopyOfOurOwn) {
  addArea(QStringLiteral("Hall"));
  const QString plan = jpegFile(QStringLiteral("wide.jpg"), 4097, 1000);
  const qint64 before = QFileInfo(plan).size();
  m_ui.answerFile(plan);
  w().btnAddImageArea->click();
  EXPECT_TRUE(m_ui.messages().isEmpty());
  // Both sides come out at 99 percent: 4097 * 0.99 = 4056.03 gives 4056, and 1000 * 0.99 = 990.
  EXPECT_EQ(storedPicture(), QSize(4056, 990));
  EXPECT_EQ(QFileInfo(plan).size(), before);  // the user's own file is left alone
  // No working copy may appear in the project folder either.
  EXPECT_TRUE(QDir(m_projects.path()).entryList({QStringLiteral("*temp*")}).isEmpty());
  EXPECT_TRUE(userFiles().isEmpty());  // the scaled copy is gone once stored
}

TEST_F(SiteAreas, ALargePlanIsScaledStepByStepAndAFailedCopyChangesNothing) {
  addArea(QStringLiteral("Hall"));
  // gUserDir is a global, so its value is kept and put back below; the second half needs a folder
  // that can be written. The checks in between are EXPECTs, which do not leave the test, so the
  // restore is reached.
  const QString userFolder = gUserDir;
  gUserDir = m_projects.filePath(QStringLiteral("gone/"));  // the copy cannot be written
  m_ui.answerFile(jpegFile(QStringLiteral("wide.jpg"), 4097, 1000));
  w().btnAddImageArea->click();
  // A copy that cannot be written is reported with the same text as bad dimensions.
  EXPECT_EQ(m_ui.texts(), QStringList{"Invalid image dimensions!"});
  EXPECT_EQ(w().sgAreas->cell(4, 1), "0");
  gUserDir = userFolder;
  // Drops the first attempt's message so that the check for no messages covers the second attempt
  // alone.
  m_ui.clear();
  m_ui.answerFile(jpegFile(QStringLiteral("site plan.jpg"), 8000, 6000));
  w().btnAddImageArea->click();
  EXPECT_TRUE(m_ui.messages().isEmpty());
  // Both sides shrink by about 0.503, so the 4:3 shape holds to within a pixel and 4022 lies under
  // 4096.
  EXPECT_EQ(storedPicture(), QSize(4022, 3017));
  EXPECT_TRUE(userFiles().isEmpty());
}

// A chosen file whose name is as long as the file system allows is still
// scaled: the scaled copy's name does not grow from it.
TEST_F(SiteAreas, ALargePictureWithAVeryLongFileNameIsScaled) {
  addArea(QStringLiteral("Hall"));
  // 248 + 4 = 252 characters. With the usual limit of 255 for a file name, appending even
  // ".__qmx2temp" (11 more) would make the copy impossible to create.
  const QString name = QString(248, u'p') + QStringLiteral(".jpg");
  m_ui.answerFile(jpegFile(name, 4097, 1000));
  w().btnAddImageArea->click();
  EXPECT_TRUE(m_ui.messages().isEmpty()) << m_ui.texts().join(u'|').toStdString();
  EXPECT_EQ(storedPicture(), QSize(4056, 990));
  EXPECT_TRUE(userFiles().isEmpty());
}

// The areas' menu opens the CAD converter; a drawing converted there becomes
// the area's floor plan through the area picture command.
TEST_F(SiteAreas, TheAreaMenuOpensTheCadConverterWhoseJpgBecomesTheAreaPicture) {
  addArea(QStringLiteral("Hall"));
  StringGrid* areas = w().sgAreas;
  const QPoint row = areas->cellRect(2, 1).center();
  // The two grid handlers are called in the order of a real click: mouse down with the global and
  // the local point, then the click.
  w().sgAreasMouseDown(areas, areas->viewport()->mapToGlobal(row), row);
  w().sgAreasClick(areas);
  QAction* entry = nullptr;
  // Looked up by object name, so that the caption can be checked separately.
  for (QAction* a : w().PopupMenu1->actions())
    if (a->objectName() == QLatin1String("btnCadConverter")) entry = a;
  ASSERT_TRUE(entry) << "the areas' menu offers no CAD converter";
  EXPECT_EQ(entry->text(), "Open CAD converter");
  // An open popup grabs mouse and keyboard, so it is closed before the converter dialog runs.
  w().PopupMenu1->close();

  const QString jpg = m_projects.filePath(QStringLiteral("converted.jpg"));
  m_dialogs.then<TfmCADDLLdemo>([this, jpg](TfmCADDLLdemo& d) {
    EXPECT_EQ(d.windowTitle(), "CAD to JPG converter");
    EXPECT_EQ(d.parentWidget(), &w());
    d.setScreenWidth(400, 1600);  // 0.25 mm per pixel
    m_ui.answerFile(testData(QStringLiteral("cad/floorplan.dxf")));
    d.sbLoad2Click();
    ASSERT_TRUE(d.drawing());
    d.findChild<QComboBox*>(QStringLiteral("cbScale"))->setCurrentText(QStringLiteral("30%"));
    m_ui.answerFile(jpg);
    d.btnSaveClick();
    d.accept();
  });
  const int before = m_dialogs.shown();
  entry->trigger();
  EXPECT_EQ(m_dialogs.shown(), before + 1);
  // value(0) gives an empty string when no message came, so the check fails instead of reading
  // past the end.
  EXPECT_EQ(m_ui.texts().value(0), "File saved!");
  const QSize converted = QImage(jpg).size();
  // Stops here when the jpg is missing or unreadable, since the size comparison below would then
  // prove nothing.
  ASSERT_FALSE(converted.isEmpty());

  m_ui.clear();
  m_ui.answerFile(jpg);
  w().btnAddImageArea->click();
  EXPECT_TRUE(m_ui.messages().isEmpty());
  EXPECT_EQ(storedPicture(), converted);
  EXPECT_EQ(w().sgAreas->cell(4, 1), "1");
}

TEST_F(SiteAreas, ClearingThePlanTakesTheSurveyRecordsOffItAndANewPlanKeepsThem) {
  addArea(QStringLiteral("Hall"));
  m_ui.answerFile(jpegFile(QStringLiteral("plan.jpg"), 300, 200));
  w().btnAddImageArea->click();
  // A survey record placed on the plan, written straight to the table; the four coordinates are
  // distinct so that a mix-up would show.
  exec("INSERT INTO rf_link_q_area (id_area, quality, x_ping, y_ping, x_pong, y_pong) "
       "VALUES (?, 0, 10, 20, 30, 40)",
       {areaId()});
  const QByteArray placed =
      "SELECT COUNT(*) FROM rf_link_q_area WHERE x_ping = 10 AND y_ping = 20 AND x_pong = 30 AND "
      "y_pong = 40";
  m_ui.answerFile(jpegFile(QStringLiteral("other.jpg"), 320, 240));
  w().btnAddImageArea->click();
  // The new plan has another size (320x240 after 300x200), yet the coordinates stay as they were
  // and are not rescaled.
  EXPECT_EQ(value(placed), 1);
  m_ui.answer(mrYes);
  w().btnDelImageArea->click();
  EXPECT_EQ(value(placed), 0);
  // The record survives: clearing the plan sets its coordinates to -1 and does not delete the row.
  EXPECT_EQ(value("SELECT COUNT(*) FROM rf_link_q_area WHERE x_ping = -1 AND y_ping = -1 AND "
                  "x_pong = -1 AND y_pong = -1"),
            1);
}

TEST_F(SiteAreas, AFileThatIsNoPictureLeavesTheAreaUnchanged) {
  addArea(QStringLiteral("Hall"));
  // The extension passes for a picture but the content does not, so the refusal has to come from
  // reading the file.
  QFile bad(m_projects.filePath(QStringLiteral("notes.jpg")));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("not a picture");
  bad.close();
  m_ui.answerFile(bad.fileName());
  w().btnAddImageArea->click();
  // Fatal on purpose, because the next line indexes the first message.
  ASSERT_EQ(m_ui.messages().size(), 1);
  EXPECT_EQ(m_ui.messages()[0].kind, 2);
  EXPECT_EQ(w().sgAreas->cell(4, 1), "0");
}

TEST_F(SiteAreas, LockedConfigurationsAreAskedAboutOnceBeforeThePictureChanges) {
  addArea(QStringLiteral("Hall"));
  const int area = areaId();
  AddConfiguration(area, 16, 9, 160, 0, 0, 0, {}, QStringLiteral("A"));
  AddConfiguration(area, 14, 7, 160, 0, 0, 0, {}, QStringLiteral("B"));
  // The lock is set directly in the table, so the window has to be reloaded before it knows of it.
  exec("UPDATE configurations SET signed = 1 WHERE name = ?", {dbText(QStringLiteral("A"))});
  w().ReloadProject(true);
  ASSERT_EQ(w().sgCfgs->cell(9, 2), "1");  // the older one, second row
  const QString plan = jpegFile(QStringLiteral("plan.jpg"), 300, 200);
  m_ui.answer(mrNo);
  w().btnAddImageArea->click();
  EXPECT_EQ(m_ui.texts(), QStringList{"One or more configurations of this area are locked.\r\n\r\n"
                                      "Are you sure you want to change the area image?"});
  // The question comes before the file choice: after No, no file is asked for.
  EXPECT_TRUE(m_ui.fileRequests().isEmpty());
  EXPECT_EQ(w().sgAreas->cell(4, 1), "0");
  m_ui.clear();
  m_ui.answer(mrYes);
  m_ui.answerFile(plan);
  w().btnAddImageArea->click();
  EXPECT_EQ(w().sgAreas->cell(4, 1), "1");

  m_ui.clear();
  m_ui.answer(mrNo);
  w().btnDelImageArea->click();
  // With a locked configuration this question stands in place of the plain "Clear area image ?".
  EXPECT_EQ(m_ui.texts(), QStringList{"One or more configurations of this area are locked.\r\n\r\n"
                                      "Are you sure you want to clear the area image?"});
  EXPECT_EQ(w().sgAreas->cell(4, 1), "1");
}

TEST_F(SiteAreas, ClearingThePictureAsksOnlyWhenTheAreaHasNoConfiguration) {
  addArea(QStringLiteral("Hall"));
  const QString plan = jpegFile(QStringLiteral("plan.jpg"), 300, 200);
  m_ui.answerFile(plan);
  w().btnAddImageArea->click();
  m_ui.answer(mrNo);
  w().btnDelImageArea->click();
  EXPECT_EQ(m_ui.texts(), QStringList{"Clear area image ?"});
  EXPECT_EQ(w().sgAreas->cell(4, 1), "1");
  m_ui.answer(mrYes);
  w().btnDelImageArea->click();
  EXPECT_EQ(w().sgAreas->cell(4, 1), "0");

  m_ui.answerFile(plan);
  w().btnAddImageArea->click();
  // This configuration is not locked, so neither the lock question nor the plain one is expected.
  AddConfiguration(areaId(), 16, 9, 160, 0, 0, 0, {}, QStringLiteral("A"));
  w().ReloadProject(true);
  m_ui.clear();
  w().btnDelImageArea->click();
  EXPECT_TRUE(m_ui.messages().isEmpty());
  EXPECT_EQ(w().sgAreas->cell(4, 1), "0");
}

}  // namespace
