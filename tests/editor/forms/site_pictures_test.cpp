/*
 * Drives the picture browser of a configuration, the map screenshot button, the map options dialog
 * and the choice of the shown plan through the real window. The fixture builds a project with one
 * area, whose plan is 400 by 300, and one configuration. A test queues its file answers, message
 * answers and dialog scripts first and clicks afterwards, because the click runs the dialog that
 * uses them up. Results are then read from the dialog, the grids, the database or the saved image.
 */
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QStandardPaths>

#include "app/MainWindowGlobals.h"
#include "app/Settings.h"
#include "app/forms/Controls.h"
#include "design/DesignGlobals.h"
#include "editor/MapPicture.h"
#include "editor/forms/dlgEditCfgImgU.h"
#include "editor/forms/dlgMapEditU.h"
#include "project/ProjectRecords.h"
#include "support/SiteWindow.h"
#include "editor/forms/frmHelperMapPicture.h"
#include "project/frmHelperCfgPictures.h"
#include "project/frmHelperConfigurations.h"
#include "project/frmHelperSite.h"

namespace {

class SitePictures : public SiteWindow {
 protected:
  // The order matters: the configuration needs the id of the area, which areaId() reads from the
  // grid, so the project is reloaded after each addition. Clearing m_ui last lets a test compare
  // the whole list of messages with its own.
  void SetUp() override {
    SiteWindow::SetUp();
    startWithNewProject();
    m_plan = jpegFile(QStringLiteral("plan.jpg"), 400, 300);
    AddArea({}, {}, QStringLiteral("Hall"), m_plan);
    w().ReloadProject(false);
    AddConfiguration(areaId(), 16, 9, 160, 0, 0, 0, {}, QStringLiteral("Main"));
    w().ReloadProject(false);
    m_ui.clear();
  }

  // Both ids come from the selected grid row, so they follow the selection and are right only once
  // ReloadProject has filled the grids.
  int areaId() const { return m_window->sgAreas->cell(0, m_window->sgAreas->row()).toInt(); }
  int cfgId() const { return m_window->sgCfgs->cell(8, m_window->sgCfgs->row()).toInt(); }
  void addStoredPictures(int n) {
    for (int i = 0; i < n; ++i) AddConfigurationPicture(cfgId(), {}, m_plan);
  }
  // Opens the browser and lets the script act on it.
  void browse(std::function<void(TdlgEditCfgImg&)> act) {
    // The script has to be waiting before the click, which opens the dialog.
    m_dialogs.then<TdlgEditCfgImg>(std::move(act));
    w().btnCfgImages->click();
  }
  void enterMap() {
    w().pcMain->setActivePage(w().tsConfiguration);
    w().pcMainChange(w().pcMain);
  }
  // A screenshot of the map; the browser it opens shows `message` and `counter`.
  void screenshot(const QString& message, const QString& counter) {
    // The script compares the complete message list with one message, so m_ui must hold no earlier
    // text when this is called.
    enterMap();
    m_dialogs.then<TdlgEditCfgImg>([this, message, counter](TdlgEditCfgImg& d) {
      EXPECT_EQ(m_ui.texts(), QStringList{message});
      EXPECT_EQ(d.edtNum->text(), counter);
      d.btnOk->click();
    });
    w().btnCfgScreenshot->click();
    // The temporary picture in the user folder must be gone once the browser has closed.
    EXPECT_FALSE(QFileInfo::exists(userDir() + QStringLiteral("_tmp.jpg")));
  }
  QRgb mapPixel() const { return m_window->imgCfgMap->pixmap().toImage().pixel(200, 150); }

  QString m_plan;
};

TEST_F(SitePictures, AnEmptyBrowserCountsNothingAndAddsTheChosenFileAsLast) {
  // The rows are added and then deleted with plain SQL, so the browser has to count what the table
  // holds. A counter kept from the additions would show 7 here and 8 after the add.
  addStoredPictures(7);
  exec("DELETE FROM configurations_pictures");
  browse([this](TdlgEditCfgImg& d) {
    EXPECT_EQ(d.windowTitle(), "Configuration images");
    EXPECT_EQ(d.edtNum->text(), "0/0");
    EXPECT_FALSE(d.btnPrev->isEnabled());
    EXPECT_FALSE(d.btnNext->isEnabled());
    EXPECT_FALSE(d.memNotes->isEnabled());
    m_ui.answerFile(m_plan);
    d.btnAdd->click();
    EXPECT_EQ(m_ui.fileRequests().last().title, "Choose image to add to the configuration");
    EXPECT_EQ(d.edtNum->text(), "1/1");
    EXPECT_TRUE(d.memNotes->isEnabled());
    EXPECT_FALSE(d.img->pixmap().isNull());
    EXPECT_FALSE(d.edtDate->text().isEmpty());
    d.btnOk->click();
  });
  EXPECT_EQ(w().sgCfgs->cell(10, 1), "1");
}

TEST_F(SitePictures, StepsNotesAndDeletesKeepTheCounterRight) {
  addStoredPictures(5);
  browse([this](TdlgEditCfgImg& d) {
    EXPECT_EQ(d.edtNum->text(), "1/5");
    d.btnNext->click();
    d.btnNext->click();
    EXPECT_EQ(d.edtNum->text(), "3/5");
    d.memNotes->setPlainText(QStringLiteral("riser cupboard"));
    // Called directly in place of the focus leaving the field; it stores the text with picture 3.
    // Stepping to 2 and back to 3 then shows that the note was read again and not just left in the
    // field.
    d.memNotesExit();
    d.btnPrev->click();
    d.btnNext->click();
    EXPECT_EQ(d.memNotes->toPlainText(), "riser cupboard");
    // Two steps lead from 3/5 to 5/5, where there is no next picture.
    for (int i = 0; i < 2; ++i) d.btnNext->click();
    EXPECT_FALSE(d.btnNext->isEnabled());
    m_ui.answer(mrYes);
    d.btnDe->click();  // the last one shown: the new last one follows
    EXPECT_EQ(d.edtNum->text(), "4/4");
    // Two steps back lead from 4/4 to 2/4. After the deletion the former third picture is the
    // second of three, hence 2/3.
    d.btnPrev->click();
    d.btnPrev->click();
    m_ui.answer(mrYes);
    d.btnDe->click();  // another one: the one after it follows
    EXPECT_EQ(d.edtNum->text(), "2/3");
    m_ui.answer(mrNo);
    d.btndeall->click();
    EXPECT_EQ(d.edtNum->text(), "2/3");
    m_ui.answer(mrYes);
    d.btndeall->click();
    EXPECT_EQ(d.edtNum->text(), "0/0");
    EXPECT_FALSE(d.memNotes->isEnabled());
    d.btnOk->click();
  });
  // The first two texts are the questions for the single deletions; the next two belong to the
  // delete-all that was refused and the one that was confirmed.
  EXPECT_EQ(m_ui.texts().mid(2, 2),
            QStringList({"Are you sure you want to delete all the images ?",
                         "Are you sure you want to delete all the images ?"}));
  EXPECT_EQ(w().sgCfgs->cell(10, 1), "0");
}

TEST_F(SitePictures, AHundredPicturesAreTheLimit) {
  addStoredPictures(99);
  browse([this](TdlgEditCfgImg& d) {
    m_ui.answerFile(m_plan);
    d.btnAdd->click();
    EXPECT_EQ(d.edtNum->text(), "100/100");
    // This answer must stay unused: the limit is checked before the file chooser opens, so only
    // the first add counts as a file request.
    m_ui.answerFile(m_plan);
    d.btnAdd->click();
    EXPECT_EQ(m_ui.texts(), QStringList{"Maximum number of images reached!"});
    EXPECT_EQ(d.count(), 100);
    d.btnOk->click();
  });
  EXPECT_EQ(m_ui.fileRequests().size(), 1);

  // A screenshot of the map meets the same limit: the browser warns and adds nothing.
  m_ui.clear();
  // The browser opens on the first picture because nothing was added; after a successful
  // screenshot it opens on the new last one, as in 3/3.
  screenshot(QStringLiteral("Maximum number of images reached!"), QStringLiteral("1/100"));
  EXPECT_EQ(LoadConfigurationPictures(cfgId()).size(), 100);
}

TEST_F(SitePictures, LeavingTheNotesUnchangedStillDatesThePicture) {
  addStoredPictures(1);
  // Moves the date 400 days of 86400 seconds back, so that even a text showing only the day must
  // change when the picture is dated anew.
  exec("UPDATE configurations_pictures SET _date = _date - 400 * 86400");
  browse([](TdlgEditCfgImg& d) {
    const QString old = d.edtDate->text();
    EXPECT_FALSE(old.isEmpty());
    d.memNotesExit();
    EXPECT_NE(d.edtDate->text(), old);
    EXPECT_EQ(d.memNotes->toPlainText(), "");
    d.btnOk->click();
  });
}

TEST_F(SitePictures, AStoredFileThatIsNoPictureShowsAsInvalid) {
  // The text starts like a marker of a JPEG file but cannot be decoded. Storing it succeeds, and
  // only showing it reports the problem, with the notes still readable and editable.
  QFile bad(m_projects.filePath(QStringLiteral("bad.jpg")));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("JFIF? no");
  bad.close();
  AddConfigurationPicture(cfgId(), QStringLiteral("door"), bad.fileName());
  browse([](TdlgEditCfgImg& d) {
    EXPECT_EQ(d.lblImageCaption->text(), "Invalid image");
    EXPECT_EQ(d.memNotes->toPlainText(), "door");
    EXPECT_TRUE(d.memNotes->isEnabled());
    d.btnOk->click();
  });
}

TEST_F(SitePictures, AScreenshotOfTheMapIsAddedAsTheLastPicture) {
  addStoredPictures(2);
  screenshot(QStringLiteral("Image added!"), QStringLiteral("3/3"));
  const QList<int> ids = LoadConfigurationPictures(cfgId());
  ASSERT_EQ(ids.size(), 3);
  const ConfigurationPicture shot = ReadConfigurationPicture(ids.last(), true);
  ASSERT_EQ(shot.picture.state, 1);
  EXPECT_EQ(shot.picture.image.size(), QSize(400, 300));  // the plan at zoom 8
}

TEST_F(SitePictures, MapImagesAreRefusedAboveTheLimitAndFittedToTheDesignWithoutPicture) {
  const QString keep = kKeepText();
  // Keeps the three texts of the area and removes only its picture, so the size of the map image
  // has to come from the design.
  EditArea(areaId(), keep, keep, keep, kClearPicture());
  w().ReloadProject(true);
  enterMap();
  gDeviceCount = 2;
  gDevX[0] = 100, gDevY[0] = 200;
  gDevX[1] = 300, gDevY[1] = 50;
  gDevType[0] = 0, gDevType[1] = 1;
  gDevAddress[1] = 12;
  gFloorCount = gWallCount = 0;
  const QString file = userDir() + QStringLiteral("map.jpg");
  bool done = false;
  SaveMapImage(file, done);
  EXPECT_TRUE(done);
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The largest x of the two devices is 300 and the largest y is 200; the image extends 128 beyond
  // each, which gives 428 by 328.
  EXPECT_EQ(Jpeg::decode(f.readAll()).size(), QSize(428, 328));
  // ImageMagick reads it too, every pixel (%k counts the colours).
  const QString identify = QStandardPaths::findExecutable(QStringLiteral("identify"));
  ASSERT_FALSE(identify.isEmpty()) << "ImageMagick is a build dependency";
  QProcess im;
  im.start(identify, {QStringLiteral("-regard-warnings"), QStringLiteral("-format"),
                      QStringLiteral("%m %wx%h %k"), file});
  ASSERT_TRUE(im.waitForFinished(20000));
  EXPECT_EQ(im.exitCode(), 0) << im.readAllStandardError().constData();
  // The format string yields three parts separated by blanks: the file type, the size and the
  // number of colours.
  const QList<QByteArray> seen = im.readAllStandardOutput().split(' ');
  ASSERT_EQ(seen.size(), 3);
  EXPECT_EQ(seen.at(0) + ' ' + seen.at(1), "JPEG 428x328");
  EXPECT_GT(seen.at(2).toInt(), 2);  // the devices drawn on white
  // With QV_SHOT_DIR set, the image is also kept for looking at. QFile::copy does not replace a
  // file, so an older map_image.jpg stays as it is.
  const QByteArray shots = qgetenv("QV_SHOT_DIR");
  if (!shots.isEmpty()) QFile::copy(file, QString::fromLocal8Bit(shots) + QStringLiteral("/map_image.jpg"));
  EXPECT_TRUE(w().lblElaborating->isHidden());

  // One zoom step above 8 is already too big. SaveMapImage reports this by throwing, while the
  // button turns it into a message and opens no browser.
  w().tbCfgZoom->setValue(9);
  w().tbCfgZoomChange(nullptr);
  EXPECT_THROW(SaveMapImage(file, done), std::exception);
  w().btnCfgScreenshot->click();
  EXPECT_EQ(m_ui.texts(), QStringList{"The screenshot is too big for the report. Please reduce the "
                                      "zoom and retry."});
  EXPECT_EQ(m_dialogs.shown(), 0);
}

TEST_F(SitePictures, MapOptionsChangeTheShownPictureOnlyOnOk) {
  enterMap();
  ASSERT_EQ(tagOf(w().imgCfgMap), 1);
  const QRgb normal = mapPixel();
  m_dialogs.then<TdlgMapEdit>([](TdlgMapEdit& d) {
    EXPECT_EQ(d.tbBrightness->value(), 8);
    // Two settings are changed before Cancel, and neither may reach the map or gMapBrightness.
    d.tbBrightness->setValue(4);
    d.cboGray->setChecked(true);
    d.btnCancel->click();
  });
  w().btnCfgMapOptionsClick();
  EXPECT_EQ(mapPixel(), normal);
  EXPECT_EQ(gMapBrightness, 8);
  m_dialogs.then<TdlgMapEdit>([](TdlgMapEdit& d) {
    d.tbBrightness->setValue(4);
    d.btnOk->click();
  });
  w().btnCfgMapOptionsClick();
  EXPECT_EQ(gMapBrightness, 4);
  // Brightness 4 is half of 8, so red should fall to about half; the bound of six tenths leaves
  // room for rounding. A red of 250, for example, must end below 150.
  EXPECT_LT(qRed(mapPixel()), qRed(normal) * 6 / 10);
  EXPECT_FALSE(w().imgCfgMap->isHidden());

  cfgMAPBR = false;  // pictures are shown as stored
  m_dialogs.then<TdlgMapEdit>([](TdlgMapEdit& d) {
    d.tbBrightness->setValue(15);
    d.btnOk->click();
  });
  w().btnCfgMapOptionsClick();
  // Even at 15 the pixel matches the one taken at brightness 8, so 8 leaves a picture unchanged.
  // The tolerance of 3 absorbs small differences in colour.
  EXPECT_NEAR(qRed(mapPixel()), qRed(normal), 3);
}

TEST_F(SitePictures, OnlyAnAreaNamedExactlyCommandBridgeShowsTheBuiltInPlan) {
  const QString keep = kKeepText();
  EditArea(areaId(), keep, keep, QStringLiteral("Command Bridge"), kClearPicture());
  w().ReloadProject(true);
  ShowAreaPicture();
  EXPECT_EQ(tagOf(w().imgCfgMap), 0);
  // The picture was cleared by the first edit and is kept cleared here, so the two cases differ
  // only in the capitals of the name.
  EditArea(areaId(), keep, keep, QStringLiteral("command bridge"), keep);
  w().ReloadProject(true);
  ShowAreaPicture();
  EXPECT_EQ(tagOf(w().imgCfgMap), 1);
  EXPECT_EQ(w().imgCfgMap->pixmap().size(), QSize(854, 640));
}

}  // namespace
