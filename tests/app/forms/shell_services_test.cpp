/*
 * Exercises the main window's grids, context menu, zoom and guide, and the About box, by calling
 * their handlers directly and reading back widget state, recorded messages or rendered pixels.
 * Tests that need the whole window share a fixture that replaces its outside hooks before
 * FormCreate runs. The menu takes two calls: a mouse-down records the press position in globals,
 * and the click then uses it up and opens the menu. Globals such as cfgLANG, cfgSMENU and the
 * offered-type flags steer the results, so they are set before the call that reads them. Several
 * About tests write brand files into the resource folder and only then show the box.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

#include "app/AppGlobals.h"
#include "app/LanguageChoice.h"
#include "app/MainWindowGlobals.h"
#include "app/Settings.h"
#include "app/forms/Controls.h"
#include "app/forms/frmAboutU.h"
#include "app/forms/frmMainU.h"
#include "design/DeviceTypes.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"

namespace {

// A main window ready for use. The member order matters: members are destroyed in reverse, so the
// window goes first, while the scripted answers and the environment still exist.
struct Window {
  Window() : env(true) {
    env.writeProgramIni({});
    env.copyPhaseTables();
    env.helper();
    Clock::useTestClock(true);
    // The hooks are replaced before FormCreate so that creation already finds them. A fixed false
    // for the Ctrl key keeps the result independent of the real keyboard.
    w.initFolders = [] {};
    w.ctrlKeyDown = [] { return false; };
    w.connectDongle = [] { return true; };  // a dongle answers at once
    w.FormCreate();
  }
  // The destructor body runs before the members go, so the window still exists when its splash is
  // deleted. A null pointer does no harm here.
  ~Window() { delete w.gSplash; }
  TestEnv env;
  ScriptedUi ui;
  TfrmMain w;
};

// Leaves separators out, so the count covers only entries a user can choose.
int menuEntries(const QMenu* menu) {
  int n = 0;
  for (const QAction* a : menu->actions())
    if (!a->isSeparator()) ++n;
  return n;
}

}  // namespace

TEST(Grids, SaveRestoreRowAndEmptiness) {
  TestEnv env;
  StringGrid grid;
  grid.resize(300, 200);
  // Asking for 6 columns gives 7: column 0, one pixel wide, comes on top of the columns 1 to 6.
  TfrmMain::InitGrid(&grid, 6);
  EXPECT_EQ(grid.colCount(), 7);
  EXPECT_EQ(grid.colWidth(0), 1);
  EXPECT_EQ(grid.colWidth(6), 64);
  TfrmMain::SetGridColumn(&grid, 2, QStringLiteral("Name"), -1);
  // A width of -1 stands for the full width of the grid, 300 pixels here.
  EXPECT_EQ(grid.colWidth(2), grid.width());
  EXPECT_FALSE(TfrmMain::GridRowHasData(&grid));
  grid.setRowCount(6);
  for (int r = 1; r < 6; ++r) grid.setCell(0, r, QString::number(r));
  grid.setRow(5);
  TfrmMain::SaveGridRow(&grid);
  // The grid's hint serves as the store for the saved row, written as text.
  EXPECT_EQ(grid.hint(), QStringLiteral("5"));
  grid.setRowCount(3);  // a reload with fewer rows
  TfrmMain::RestoreGridRow(&grid);
  // Row 5 is gone, as only rows 0 to 2 remain, so the selection ends on the last one.
  EXPECT_EQ(grid.row(), 2);
  EXPECT_TRUE(TfrmMain::GridRowHasData(&grid));
  TfrmMain::ClearGridCells(&grid);
  // ClearGridCells empties the cells but keeps all 3 rows, whereas ClearGrid below also cuts the
  // grid down to 2.
  EXPECT_EQ(grid.rowCount(), 3);
  EXPECT_FALSE(TfrmMain::GridRowHasData(&grid));
  grid.setCell(0, 1, QStringLiteral("x"));
  TfrmMain::ClearGrid(&grid);
  EXPECT_EQ(grid.rowCount(), 2);
  EXPECT_FALSE(TfrmMain::GridRowHasData(&grid));
  QPlainTextEdit memo;
  // A widget that is not a grid is accepted and counts as having no data.
  EXPECT_FALSE(TfrmMain::GridRowHasData(&memo));
}

TEST(ContextMenu, ConsoleEntriesFollowOfferedTypesAndBoundActions) {
  Window s;
  TfrmMain& w = s.w;
  int ran = 0;
  QString senderName;
  // Every button in Panel3 gets the same recording action, and the sender tells which button a
  // menu entry stood for.
  for (QPushButton* b : s.w.Panel3->findChildren<QPushButton*>())
    w.bindAction(b, [&](QObject* sender) {
      ++ran;
      senderName = sender->objectName();
    });
  // With the three flags off the menu has 10 entries; switching all of them on adds three.
  gModulesOffered = gSounderOffered = gSounderStrobeOffered = false;
  w.sgAreasMouseDown(w.memOtherDcLog, QPoint(100, 100), QPoint(5, 5));
  w.sgAreasClick(w.memOtherDcLog);
  EXPECT_EQ(menuEntries(w.PopupMenu1), 10);
  // The click has used up the recorded press, so each further opening needs a new mouse-down.
  EXPECT_EQ(gPopupX, -1);
  w.PopupMenu1->close();
  gModulesOffered = gSounderOffered = gSounderStrobeOffered = true;
  w.sgAreasMouseDown(w.memOtherDcLog, QPoint(100, 100), QPoint(5, 5));
  w.sgAreasClick(w.memOtherDcLog);
  EXPECT_EQ(menuEntries(w.PopupMenu1), 13);
  QAction* first = w.PopupMenu1->actions().first();
  EXPECT_EQ(first->text(), QStringLiteral("Un-commission device"));
  // The tooltip carries the object name of the button behind the entry, and triggering the entry
  // runs that button's action with the button as sender.
  EXPECT_EQ(first->toolTip(), QStringLiteral("btnOtherDcSetAsUnc"));
  first->trigger();
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(senderName, QStringLiteral("btnOtherDcSetAsUnc"));
  w.PopupMenu1->close();
  // A device operation running: no menu.
  w.btnOtherDcSetAsUnc->setEnabled(false);
  // Emptied by hand, as entries left from the last opening would otherwise be counted. A count of
  // 0 then shows that the click added none.
  w.PopupMenu1->clear();
  w.sgAreasMouseDown(w.memOtherDcLog, QPoint(100, 100), QPoint(5, 5));
  w.sgAreasClick(w.memOtherDcLog);
  EXPECT_EQ(menuEntries(w.PopupMenu1), 0);
}

// The menu's own look, read off a picture of it: 38-pixel entries on the pale
// background, the highlight of the entry under the pointer, captions in black
// from 42 pixels in, and a black line at the bottom of an entry that closes
// a group (8 pixels taller) instead of a separator entry.
TEST(ContextMenu, EntriesAreDrawnTallAndPaleWithALineUnderAGroup) {
  Window s;
  TfrmMain& w = s.w;
  for (QPushButton* b : w.Panel3->findChildren<QPushButton*>()) w.bindAction(b, [](QObject*) {});
  gModulesOffered = gSounderOffered = gSounderStrobeOffered = false;
  w.sgAreasMouseDown(w.memOtherDcLog, QPoint(100, 100), QPoint(5, 5));
  w.sgAreasClick(w.memOtherDcLog);
  const QList<QAction*> entries = w.PopupMenu1->actions();
  // Has to hold before the entries are picked by position below.
  ASSERT_EQ(entries.size(), 10);  // no separator entries of their own
  QAction* ping = entries.at(1);
  QAction* restart = entries.at(3);  // "Restart device" closes the first group
  ASSERT_EQ(restart->objectName(), QStringLiteral("btnOtherDcRestartDev"));
  const QRect plain = w.PopupMenu1->actionGeometry(ping);
  const QRect closing = w.PopupMenu1->actionGeometry(restart);
  EXPECT_EQ(plain.height(), 38);
  // The 46 pixels are the plain 38 plus the 8 extra for an entry that closes a group.
  EXPECT_EQ(closing.height(), 46);
  QFont arial(QStringLiteral("Arial"));
  arial.setPointSize(11);
  int widest = 0;
  for (const QAction* a : entries)
    widest = std::max(widest, QFontMetrics(arial, w.PopupMenu1).horizontalAdvance(a->text()));
  // Captions start 42 pixels in, which leaves 2 pixels after the widest one. The metrics take the
  // menu as their device so that they use its resolution.
  EXPECT_EQ(plain.width(), widest + 44);

  // The entry must be active before the picture is taken, or no highlight would be in it.
  w.PopupMenu1->setActiveAction(ping);
  const QImage shot = w.PopupMenu1->grab().toImage();
  const QColor pale(227, 239, 255), selected(167, 205, 240);
  const auto at = [&shot](int x, int y) { return shot.pixelColor(x, y); };
  const int right = plain.right() - 8;  // past every caption
  EXPECT_EQ(at(right, plain.center().y()), selected);
  EXPECT_EQ(at(plain.right(), plain.center().y()), pale);  // the highlight's margin
  EXPECT_EQ(at(right, closing.center().y()), pale);
  EXPECT_EQ(at(2, 1), pale);  // the menu's margin inside its frame
  // The line: black across the closing entry, nowhere in a plain one.
  for (int x : {closing.left() + 1, closing.center().x(), right})
    EXPECT_EQ(at(x, closing.bottom() - 3), QColor(Qt::black)) << x;
  // Scans the full height, since a stray line could sit on any row.
  for (int y = plain.top(); y <= plain.bottom(); ++y) EXPECT_NE(at(right, y), QColor(Qt::black)) << y;
  // The caption: dark pixels right of the glyph column only.
  int ink = 0, inkInGlyphColumn = 0;
  // Columns 38 to 41 count as glyph column, and those from 42 on as caption. The highlight 167,
  // 205, 240 has a grey value of 197, far above the limit of 100, so only dark text is counted.
  for (int y = plain.top(); y <= plain.bottom(); ++y)
    for (int x = plain.left() + 38; x < plain.right(); ++x)
      if (qGray(shot.pixel(x, y)) < 100) ++(x < plain.left() + 42 ? inkInGlyphColumn : ink);
  // A loose lower bound, because the exact number of dark pixels depends on how the font is
  // rendered.
  EXPECT_GT(ink, 20);
  EXPECT_EQ(inkInGlyphColumn, 0);
  w.PopupMenu1->close();

  // Glyphs only: the entries are 30 pixels wide.
  cfgSMENU = true;
  w.sgAreasMouseDown(w.memOtherDcLog, QPoint(100, 100), QPoint(5, 5));
  w.sgAreasClick(w.memOtherDcLog);
  // The entries are fetched anew because the menu is filled again at each opening.
  EXPECT_EQ(w.PopupMenu1->actionGeometry(w.PopupMenu1->actions().at(1)).width(), 30);
  w.PopupMenu1->close();
}

TEST(ContextMenu, GridWithoutProjectWarnsAndHeaderPressRecordsNothing) {
  Window s;
  TfrmMain& w = s.w;
  // The second point is the position inside the grid: 10 pixels down is still the header, while 40
  // pixels down, as in the next press, is a data row.
  w.sgAreasMouseDown(w.sgAreas, QPoint(50, 50), QPoint(5, 10));  // header row
  EXPECT_EQ(gPopupX, -1);
  w.sgAreasMouseDown(w.sgAreas, QPoint(50, 80), QPoint(5, 40));
  // The recorded value is the x of the first point, not of the position inside the grid.
  EXPECT_EQ(gPopupX, 50);
  w.sgAreasClick(w.sgAreas);
  ASSERT_EQ(s.ui.messages().size(), 1);
  EXPECT_EQ(s.ui.messages().first().text, QStringLiteral("No project database open!"));
  // No recorded press (the keyboard's menu key): nothing at all.
  gPopupX = -1;
  // Still one message in total, so this click neither warned nor failed.
  w.sgAreasClick(w.memOtherDcLog);
  EXPECT_EQ(s.ui.messages().size(), 1);
}

TEST(Zoom, ButtonsAndPinchWithinLimits) {
  Window s;
  TfrmMain& w = s.w;
  // At 15 a click on btnzoom2 changes nothing, while btnzoom1 steps down to 14, and gZoomPosition
  // follows the slider.
  w.tbCfgZoom->setValue(15);
  w.btnzoom1Click(w.btnzoom2);
  EXPECT_EQ(w.tbCfgZoom->value(), 15);
  w.btnzoom1Click(w.btnzoom1);
  EXPECT_EQ(gZoomPosition, 14);
  w.tbCfgZoom->setValue(8);
  // The first call starts the pinch at a distance of 100, against which the later distances are
  // measured.
  bool handled = w.pbGesture(true, false, 100, false);
  int distance = 100;
  // Twelve steps of 5 take the distance from 100 to 160 and the slider from 8 to 10. Small changes
  // must therefore add up instead of being dropped one by one.
  for (int i = 0; i < 12; ++i) {  // grows by 60 pixels in small steps
    distance += 5;
    handled = w.pbGesture(false, false, distance, false);
  }
  EXPECT_TRUE(handled);
  EXPECT_EQ(w.tbCfgZoom->value(), 10);
  // The wheel zooms only on the configuration page and not in the logs.
  EXPECT_FALSE(w.FormMouseWheel(120));
  w.pcMain->setPageVisible(w.tsConfiguration, true);
  w.pcMain->setActivePage(w.tsConfiguration);
  // In Qt's units 120 is one notch of a common wheel, and it moves the slider by one, from 10 to
  // 11.
  EXPECT_TRUE(w.FormMouseWheel(120));
  EXPECT_EQ(w.tbCfgZoom->value(), 11);
}

TEST(Guide, StepsFromFileAndDocuments) {
  Window s;
  TfrmMain& w = s.w;
  // Holds steps 3 and 4 only, each with a marker line, a title and a text. The marker of step 3
  // contains > and its Next button is enabled; that of step 4 has none and the button is disabled.
  s.env.writeFile(s.env.resDir(), QStringLiteral("dg_lang1.txt"),
                  "*3*><|$5\nPlace\nClick the plan.\n*4*<\nNext\nMore.\n");
  cfgLANG = 1;
  w.cboShowGuide->setEnabled(true);
  w.cboShowGuide->setChecked(true);
  gGuideStep = 3;
  // setChecked does not emit clicked, so the handler is called by hand, after gGuideStep has been
  // set.
  w.cboShowGuideClick();
  EXPECT_EQ(w.lblGuide->text(), QStringLiteral("Place"));
  EXPECT_TRUE(w.btnGuideNext->isEnabled());
  EXPECT_FALSE(w.imgGuide->pixmap().isNull());
  EXPECT_EQ(w.panGuide->height(), 100);
  w.btnGuideNextClick();
  EXPECT_EQ(w.lblGuide->text(), QStringLiteral("Next"));
  EXPECT_FALSE(w.btnGuideNext->isEnabled());
  // Calling the handler directly works even though the button is disabled, which is how the test
  // gets past the last step.
  w.btnGuideNextClick();  // no step 5: the guide switches off for good
  EXPECT_EQ(gGuideStep, -1);
  EXPECT_FALSE(w.cboShowGuide->isChecked());
  EXPECT_FALSE(w.cboShowGuide->isEnabled());

  QString opened;
  // Records the path instead of starting a viewer, and reports success.
  w.openDocument = [&](const QString& path) {
    opened = path;
    return true;
  };
  cfgLANG = 3;
  s.env.writeFile(s.env.resDir(), QStringLiteral("guide04_QVL.pdf"), "%PDF-1.4\n");
  w.btnShortGuidePdfClick(w.btnhelp4);
  EXPECT_TRUE(opened.endsWith(QStringLiteral("guide04_QVL.pdf")));
  // No guide was written for this button, so the message appears instead of a document.
  w.btnShortGuidePdfClick(w.btnhelp5);
  EXPECT_EQ(s.ui.messages().last().text, QStringLiteral("Help file not available!"));
}

TEST(AboutBox, LanguageChoiceWritesUserFile) {
  TestEnv env;
  env.helper();
  ScriptedUi ui;
  cfgLANG = 1;
  // Without any language file one language is still offered.
  EXPECT_EQ(OfferedLanguages().size(), 1);
  // The file is empty, so the name "Français" checked below cannot come from its contents.
  env.writeFile(env.resDir(), QStringLiteral("lang9._lang"), "");
  env.writeFile(env.resDir(), QStringLiteral("lang2._lang"), "");  // a language without a name
  const QList<LanguageOption> offered = OfferedLanguages();
  ASSERT_EQ(offered.size(), 3);
  // Language 9 was written first yet comes last in the list, after language 2.
  EXPECT_EQ(offered.at(2).number, 9);
  EXPECT_EQ(offered.at(2).name, QStringLiteral("Fran\u00E7ais"));

  TfrmAbout about;
  // Queued first because ShowAbout with false waits until the box is closed. The visibility checks
  // sit inside the callback, since they hold only while the box is up.
  QTimer::singleShot(0, [&] {
    EXPECT_TRUE(about.Panel46->isVisible());
    EXPECT_FALSE(about.lblAction->isVisible());
    about.cbolang->setCurrentIndex(2);
    about.btnOk->click();
  });
  about.ShowAbout(QStringLiteral("v3.4.14"), false);
  IniFile user;
  ASSERT_TRUE(user.load(env.userDir() + QStringLiteral("usercfg.ini")));
  // What is saved is the language number 9, not the combo index 2.
  EXPECT_EQ(user.value(QStringLiteral("GENERAL"), QStringLiteral("LANG")), QStringLiteral("9"));
  ASSERT_EQ(ui.messages().size(), 1);
  EXPECT_EQ(ui.messages().first().text,
            QStringLiteral("To apply new settings, close and restart Quorvel."));
  EXPECT_EQ(PreselectedLanguage(), 9);
  EXPECT_EQ(about.height(), 600);

  TfrmAbout splash;
  env.writeFile(env.resDir(), QStringLiteral("about_dim_QVL.txt"), "480");
  // With true the call returns while the splash is still up, so its state can be read straight
  // away.
  splash.ShowAbout(QStringLiteral("v3.4.14"), true);
  EXPECT_FALSE(splash.btnOk->isVisible());
  EXPECT_FALSE(splash.Panel46->isVisible());
  EXPECT_EQ(splash.height(), 480);
  EXPECT_EQ(splash.lblTitle->text(), QStringLiteral("v3.4.14"));
}

namespace {

// Writes a picture whose colours change along both axes, so that a shifted or wrongly scaled copy
// differs. Red reaches 2 * 119 = 238 and green falls to 255 - 2 * 89 = 77, both within a byte;
// blue is wrapped at 256.
QString saveBrandPicture(const TestEnv& env) {
  QImage logo(120, 90, QImage::Format_RGB32);
  for (int y = 0; y < logo.height(); ++y)
    for (int x = 0; x < logo.width(); ++x) logo.setPixel(x, y, qRgb(2 * x, 255 - 2 * y, (x * y) % 256));
  const QString path = env.resDir() + QStringLiteral("logoabout_QVL.bmp");
  EXPECT_TRUE(logo.save(path));
  return path;
}

// Both sides of a comparison go through the same format, so a difference in format or alpha cannot
// make equal pictures unequal.
QImage shown(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The picture as a label that scales the file's picture itself shows it.
QImage scaledByALabel(const QString& file, const QSize& size) {
  // Builds the expected picture at run time with the same Qt scaling, so no stored reference has
  // to match the platform.
  QLabel plain;
  plain.setScaledContents(true);
  plain.setPixmap(QPixmap(file));
  plain.resize(size);
  return shown(&plain);
}

}  // namespace

TEST(AboutBox, SplashShowsTheBrandPictureScaledToTheBox) {
  TestEnv env;
  env.helper();
  const QString logo = saveBrandPicture(env);
  env.writeFile(env.resDir(), QStringLiteral("about_dim_QVL.txt"), "480");
  TfrmAbout splash;
  splash.ShowAbout(QStringLiteral("v3.4.14"), true);
  // Lets pending layout and paint events run before size and picture are read.
  QApplication::processEvents();
  EXPECT_EQ(splash.Image1->size(), QSize(594, 474));
  EXPECT_EQ(shown(splash.Image1), scaledByALabel(logo, splash.Image1->size()));
  // Let go once painted, the picture comes back as it was at the next paint.
  auto* picture = static_cast<AboutPicture*>(splash.Image1);
  splash.ReleasePicture();
  EXPECT_FALSE(picture->holdsPicture());
  // Grabbing the widget paints it, and that paint loads the picture again, which is why it is held
  // on the next line.
  EXPECT_EQ(shown(splash.Image1), scaledByALabel(logo, splash.Image1->size()));
  EXPECT_TRUE(picture->holdsPicture());
  splash.close();
  EXPECT_FALSE(picture->holdsPicture());
}

// The brand's About picture is shipped at the size a new box shows it, so
// that start-up reads it without scaling.
TEST(AboutBox, TheShippedPictureIsAtTheSizeTheBoxShowsIt) {
  TestEnv env(true);
  env.helper();
  // Without this an empty path would only show up as a confusing size mismatch.
  ASSERT_FALSE(TfrmAbout::BrandPicturePath().isEmpty());
  TfrmAbout splash;
  splash.ShowAbout(QStringLiteral("v3.4.14"), true);
  // The file must match device pixels: at a ratio of 2, an area 100 wide needs 200 picture pixels.
  EXPECT_EQ(QImage(TfrmAbout::BrandPicturePath()).size(),
            splash.Image1->contentsRect().size() * splash.Image1->devicePixelRatio());
  splash.close();
}

// The box takes its height from the brand's dimension file (the standard
// height without one, the height it has for one without a number), and the
// picture is scaled to it.
TEST(AboutBox, SplashTakesItsHeightFromTheBrand) {
  TestEnv env;
  env.helper();
  const QString logo = saveBrandPicture(env);
  const QString dimension = env.resDir() + QStringLiteral("about_dim_QVL.txt");
  // An empty height means no file at all, and "tall" is a file without a number. Both give 594,
  // the standard height of 600 less 6, just as 480 gives 474.
  const struct {
    const char* height;
    QSize picture;
  } cases[] = {{"", QSize(594, 594)}, {"480", QSize(594, 474)}, {"tall", QSize(594, 594)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    // Removes the file of the previous row, so a row without a height really runs without one.
    QFile::remove(dimension);
    if (*c.height) env.writeFile(env.resDir(), QStringLiteral("about_dim_QVL.txt"), c.height);
    // A new box for each row, because a file without a number keeps the height the box already
    // has; a reused box would still be at 480.
    TfrmAbout splash;
    splash.ShowAbout(QStringLiteral("v3.4.14"), true);
    QApplication::processEvents();
    EXPECT_EQ(splash.Image1->size(), c.picture);
    EXPECT_EQ(shown(splash.Image1), scaledByALabel(logo, c.picture));
    splash.close();
  }
}
