/*
 * Starts the real main window over temporary folders and checks what start-up, page changes and
 * the device definitions make of it. Most tests use Started, which prepares the files, answers the
 * dongle search and collects message boxes in ScriptedUi. Tests that need another dongle answer or
 * definition file build the window themselves and call FormCreate() after setting its hooks. Busy
 * and report states are globals, so a test that sets them must put them back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

#include "app/AppGlobals.h"
#include "app/BuiltInPictures.h"
#include "app/MainWindowGlobals.h"
#include "app/Settings.h"
#include "app/forms/Controls.h"
#include "app/forms/frmAboutU.h"
#include "app/forms/frmMainU.h"
#include "design/DeviceTypes.h"
#include "editor/forms/ToolGroup.h"
#include "platform/Clock.h"
#include "platform/ProgramTimer.h"
#include "support/MainWindowStart.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"
#include "app/frmHelperPictures.h"

namespace {

// A started main window over temporary folders with the shipped resources.
struct Started {
  // With writeIni false no program INI exists at all, which differs from the default of an empty
  // one.
  explicit Started(const QByteArray& ini = {}, bool writeIni = true) : env(true) {
    if (writeIni) env.writeProgramIni(ini);
    env.copyPhaseTables();
    env.helper();
    Clock::useTestClock(true);
    // A dongle answers at once.
    startMainWindow(window, [](TfrmMain& w) { w.connectDongle = [] { return true; }; });
  }
  // The splash goes first, while the window still exists, and the global pointer is cleared so
  // that no later test meets a dead window.
  ~Started() {
    deleteSplash(window);
    frmMain = nullptr;
  }
  // The order matters: members are destroyed from last to first, so the window goes before the
  // scripted messages and the folders it works with.
  TestEnv env;
  ScriptedUi ui;
  std::unique_ptr<TfrmMain> window;
};

// Fills one configuration row of sgCfgs and one area row of sgAreas.
void selectConfiguration(TfrmMain& w, bool locked) {
  // setCell takes column, then row. Row 0 holds the captions, so row 1 is the first with data.
  w.sgAreas->setCell(0, 1, QStringLiteral("4"));
  w.sgCfgs->setCell(0, 1, QStringLiteral("3"));
  w.sgCfgs->setCell(8, 1, QStringLiteral("7"));
  // Column 9 carries the lock flag that decides which configuration tabs are shown.
  w.sgCfgs->setCell(9, 1, locked ? QStringLiteral("1") : QStringLiteral("0"));
  w.sgAreas->setRow(1);
  w.sgCfgs->setRow(1);
}

// Draws the tab bar into an image and reads a point three pixels inside the tab's corner, to get
// its background rather than its edge or caption.
QColor tabPixel(PageControl* control, int index) {
  QImage image(control->ownerTabBar()->size(), QImage::Format_RGB32);
  control->ownerTabBar()->render(&image);
  const QRect r = control->ownerTabBar()->tabRect(index);
  return image.pixelColor(r.left() + 3, r.top() + 3);
}

}  // namespace

TEST(MainWindow, StartsWithItsPagesCaptionsAndGrids) {
  Started s;
  TfrmMain& w = *s.window;
  // Stops the test here if start-up was given up, as the checks below need a complete window.
  ASSERT_FALSE(gAbortStart);
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Quorvel v3.4.14"));
  EXPECT_EQ(w.pcMain->count(), 4);
  EXPECT_EQ(w.pcMain->tabText(0), QStringLiteral(" SITE "));
  EXPECT_EQ(w.pcMain->tabText(1), QStringLiteral(" CONFIGURATION MANAGEMENT "));
  EXPECT_EQ(w.pcSurvey->tabText(0), QStringLiteral(" RF ENERGY SCAN  "));
  EXPECT_EQ(w.pcCfg->tabText(2), QStringLiteral(" DIAGNOSTIC "));
  EXPECT_EQ(w.pcMain->activePage(), w.tsSiteInfo);
  // No area or configuration is selected yet, so the pages that depend on one are hidden, while
  // the direct command page is there from the start.
  EXPECT_FALSE(w.pcMain->pageVisible(w.tsConfiguration));
  EXPECT_FALSE(w.pcMain->pageVisible(w.tsSurvey));
  EXPECT_TRUE(w.pcMain->pageVisible(w.tsOther));
  EXPECT_EQ(w.sgCfgs->colCount(), 14);
  EXPECT_EQ(w.sgCfgs->cell(4, 0), QStringLiteral("Date"));
  EXPECT_EQ(w.sgCfgs->colWidth(4), 144);
  EXPECT_EQ(w.sgCfgs->colWidth(6), 1);
  EXPECT_EQ(w.sgScanLocations->cell(20, 0), QStringLiteral("17"));
  EXPECT_EQ(w.sgScanLocations->colCount(), 45);
  EXPECT_EQ(w.findChild<QWidget*>(QStringLiteral("memOtherDcLog")), w.memOtherDcLog);
  // An ordinary start must not ask or report anything.
  EXPECT_TRUE(s.ui.messages().isEmpty());
}

// The hints of the project, area and frame buttons, word for word.
TEST(MainWindow, ButtonHints) {
  Started s;
  const struct {
    const char* name;
    const char* hint;
  } cases[] = {{"btnNewSite", "New database project"},
               {"btnOpenSite", "Open database project"},
               {"btnSaveSite", "Save current configuration"},
               {"btnSaveAsSite", "Save current database project as..."},
               {"btnDongleInfo", "Open dongle manager"},
               {"btnAddArea", "New area"},
               {"btnDelImageArea", "Delete image area"},
               {"btnPreCommClear", "Clear log"}};
  for (const auto& c : cases) {
    const auto* button = s.window->findChild<QAbstractButton*>(QLatin1String(c.name));
    // ASSERT rather than EXPECT, because the next line would follow a null pointer.
    ASSERT_NE(button, nullptr) << c.name;
    EXPECT_EQ(button->toolTip(), QLatin1String(c.hint)) << c.name;
  }
}

// The pictures the start draws or reads ahead are those it would draw and
// read on the spot: the window icon, the brand logo, the tool and grid icons.
TEST(MainWindow, StartsWithItsBuiltInAndBrandPictures) {
  Started s;
  TfrmMain& w = *s.window;
  ASSERT_FALSE(gAbortStart);
  // Both sides are brought to RGB32, so that a different pixel format or alpha channel does not
  // count as a different picture.
  const auto rgb = [](const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); };
  EXPECT_EQ(rgb(w.windowIcon().pixmap(64, 64).toImage()), rgb(BuiltInPictures::appIcon(64)));
  const QImage logo(s.env.resDir() + QStringLiteral("logodx_QVL.bmp"));
  // Two null images would compare equal, so the file must have been read for the checks below to
  // mean anything.
  ASSERT_FALSE(logo.isNull());
  EXPECT_EQ(rgb(w.imgtmp->pixmap().toImage()), rgb(logo));
  EXPECT_EQ(rgb(w.ilBack.image(0)), rgb(logo));
  ASSERT_EQ(w.ilCfgButton.count(), BuiltInPictures::kToolCount);
  for (int i = 0; i < BuiltInPictures::kToolCount; ++i) {
    SCOPED_TRACE(i);
    QImage tool = BuiltInPictures::toolIcon(i);
    // The button list holds the recoloured icons, so the expected picture takes the same step.
    RecolourRed(tool);
    EXPECT_EQ(w.ilCfgButton.image(i), tool);
  }
  ASSERT_EQ(w.ilGrids.count(), BuiltInPictures::kGridIconCount);
  for (int i = 0; i < BuiltInPictures::kGridIconCount; ++i)
    EXPECT_EQ(w.ilGrids.image(i), BuiltInPictures::gridIcon(i));
}

TEST(MainWindow, CaptionMarksAdminAndFileListening) {
  // The first line grants the administrator level through the fixed access code, the second turns
  // on file listening; each adds its part to the caption.
  Started admin("V2USRLVLU=24680\nV2FILEPF=1\n");
  EXPECT_EQ(admin.window->windowTitle(),
            QStringLiteral("Quorvel v3.4.14 - ADMIN (file listening mode)"));
  EXPECT_TRUE(admin.window->tmrFilePolling->isActive());
  EXPECT_FALSE(admin.window->isVisible());  // hidden until the host asks for it
}

TEST(MainWindow, MissingIniEndsStartUpWithItsMessage) {
  // An aborted start still leaves a window object, which has to report the missing file once and
  // then let itself be closed.
  Started s({}, false);
  EXPECT_TRUE(gAbortStart);
  ASSERT_EQ(s.ui.messages().size(), 1);
  EXPECT_EQ(s.ui.messages().first().text, QStringLiteral("INI file not found!"));
  EXPECT_EQ(s.ui.messages().first().caption, QStringLiteral("Quorvel - Error"));
  EXPECT_TRUE(s.window->FormCloseQuery());
}

// Runs the failed dongle search with V2STWDS on and off. Questions and searches are the same in
// both runs; only the outcome after Cancel differs.
TEST(MainWindow, DongleSearchQuestionAndStwd) {
  for (bool stwd : {true, false}) {
    TestEnv env(true);
    env.writeProgramIni(stwd ? "V2STWDS=1\n" : "V2STWDS=0\n");
    env.copyPhaseTables();
    env.helper();
    Clock::useTestClock(true);
    ScriptedUi ui;
    // The answers are used in order: OK after the first failed search starts a second one, and
    // Cancel after that ends the searching.
    ui.answer(mrOk);
    ui.answer(mrCancel);
    TfrmMain w;
    // The hooks have to be in place before FormCreate(), which already uses them.
    w.initFolders = [] {};
    w.ctrlKeyDown = [] { return false; };
    int searches = 0;
    // Counts the call and reports failure each time, as the count is never below zero.
    w.connectDongle = [&] { return ++searches < 0; };
    w.FormCreate();
    EXPECT_EQ(searches, 2);
    EXPECT_EQ(ui.messages().size(), 2u);
    EXPECT_EQ(ui.messages().first().kind, 7);
    // With the setting on, the program goes on without a dongle; with it off, Cancel ends the
    // start.
    EXPECT_EQ(gAbortStart, !stwd);
    // The window was not made through Started, so the test removes the splash itself.
    delete w.gSplash;
  }
}

// Goes through the states that hold the user back, one at a time. A page change and closing have
// separate rules, so both are asked.
TEST(MainWindow, PageChangeGuardRefusesWhileBusy) {
  Started s;
  TfrmMain& w = *s.window;
  EXPECT_TRUE(w.pcMainChanging());
  gBusy = true;
  EXPECT_FALSE(w.pcMainChanging());
  EXPECT_FALSE(w.FormCloseQuery());
  gBusy = false;
  // A running report blocks closing only; the pages can still be changed.
  gReportRunning = true;
  EXPECT_TRUE(w.pcMainChanging());
  EXPECT_FALSE(w.FormCloseQuery());
  gReportRunning = false;
  w.pcMain->setActivePage(w.tsOther);
  // On the direct command page a disabled sync box is enough to refuse the change.
  w.cboOtherDcSync1->setEnabled(false);
  EXPECT_FALSE(w.pcMainChanging());
  w.cboOtherDcSync1->setEnabled(true);
  w.pcMain->setPageVisible(w.tsConfiguration, true);
  w.pcMain->setActivePage(w.tsConfiguration);
  w.pcCfg->setActivePage(w.tsCfgCommissioning);
  // The active timer is the sign of a running capture. Its tick is not needed, hence the long
  // interval.
  w.tmrCaptureCommSniffing->start(100000);
  EXPECT_FALSE(w.pcMainChanging());
  EXPECT_FALSE(w.FormCloseQuery());
  w.tmrCaptureCommSniffing->stop();
  EXPECT_TRUE(w.FormCloseQuery());
}

// A locked configuration offers commissioning and diagnostics but no design; an unlocked one
// offers design and no commissioning.
TEST(MainWindow, LockedAndUnlockedConfigurationTabSets) {
  Started s;
  TfrmMain& w = *s.window;
  w.show();
  selectConfiguration(w, true);
  w.pcMain->setPageVisible(w.tsConfiguration, true);
  w.pcMain->setActivePage(w.tsConfiguration);
  w.pcMainChange(nullptr);
  EXPECT_FALSE(w.pcCfg->pageVisible(w.tsCfgDesign));
  EXPECT_TRUE(w.pcCfg->pageVisible(w.tsCfgCommissioning));
  EXPECT_TRUE(w.pcCfg->pageVisible(w.tsCfgDiagnostic));
  EXPECT_EQ(w.pcCfg->activePage(), w.tsCfgCommissioning);
  // With a locked configuration the side panel may be resized between these two widths.
  EXPECT_EQ(w.pcCfg->minimumWidth(), 286);
  EXPECT_EQ(w.pcCfg->maximumWidth(), 470);
  // The page change has ended, so the busy state must be lifted again; otherwise the next change
  // would be refused.
  EXPECT_FALSE(gBusy);
  EXPECT_FALSE(w.btnStopPreComm->isEnabled());
  EXPECT_FALSE(w.btnDesignUndo->isEnabled());

  selectConfiguration(w, false);
  // The page itself stays the same, so the handler is called by hand to take over the new lock
  // flag.
  w.pcMainChange(nullptr);
  EXPECT_TRUE(w.pcCfg->pageVisible(w.tsCfgDesign));
  EXPECT_FALSE(w.pcCfg->pageVisible(w.tsCfgCommissioning));
  EXPECT_EQ(w.pcCfg->activePage(), w.tsCfgDesign);
  // 214 where the palette's captions fit its tool side; wider by what the
  // two palette columns grew in a wider font.
  const int grown = w.bgDesignNodes->button()->width() - w.bgDesignNodes9->button()->width();
  // Equal limits fix the width. If grown were 5, both would be 214 + 10 = 224.
  EXPECT_EQ(w.pcCfg->minimumWidth(), 214 + 2 * grown);
  EXPECT_EQ(w.pcCfg->maximumWidth(), 214 + 2 * grown);
}

// Entering the page with empty grids must still leave it ready for use: the start buttons enabled
// and the stop buttons off.
TEST(MainWindow, NoConfigurationSelectedLoadsNothingAndEndsEnabled) {
  Started s;
  TfrmMain& w = *s.window;
  w.cboShowMap->setChecked(false);
  w.pcMain->setPageVisible(w.tsConfiguration, true);
  w.pcMain->setActivePage(w.tsConfiguration);
  w.pcMainChange(nullptr);
  EXPECT_TRUE(w.btnStartDiag->isEnabled());
  EXPECT_TRUE(w.btnPreComm->isEnabled());
  EXPECT_FALSE(w.btnStopDiag->isEnabled());
  EXPECT_FALSE(w.btnStopDiag->isVisible());
  EXPECT_FALSE(w.btnStopPreComm->isEnabled());
}

TEST(MainWindow, UpdateMainTabsFollowsTheGrids) {
  Started s;
  TfrmMain& w = *s.window;
  w.UpdateMainTabs();
  EXPECT_FALSE(w.pcMain->pageVisible(w.tsConfiguration));
  EXPECT_FALSE(w.pcMain->pageVisible(w.tsSurvey));
  selectConfiguration(w, false);
  w.UpdateMainTabs();
  EXPECT_TRUE(w.pcMain->pageVisible(w.tsConfiguration));
  EXPECT_TRUE(w.pcMain->pageVisible(w.tsSurvey));
  // Emptying the configuration grid alone is enough to hide the configuration page again.
  TfrmMain::ClearGrid(w.sgCfgs);
  w.UpdateMainTabs();
  EXPECT_FALSE(w.pcMain->pageVisible(w.tsConfiguration));
  EXPECT_TRUE(w.pcMain->pageVisible(w.tsOther));
}

TEST(MainWindow, TabPaintersShowActiveAndInactiveColours) {
  Started s;
  TfrmMain& w = *s.window;
  w.show();
  // Page 0 is active after the start and has the darker blue; page 3 shows the colour of an
  // inactive tab.
  EXPECT_EQ(tabPixel(w.pcMain, 0), QColor(167, 205, 240));
  EXPECT_EQ(tabPixel(w.pcMain, 3), QColor(196, 221, 255));
  w.pcMain->setPageVisible(w.tsSurvey, true);
  w.pcMain->setActivePage(w.tsSurvey);
  w.pcSurvey->setActivePage(w.tsSurveyLinksQ);
  // Lets the pending events of the page switch run before the tab bar is drawn.
  QApplication::processEvents();
  EXPECT_EQ(tabPixel(w.pcSurvey, 1), QColor(167, 205, 240));
  EXPECT_EQ(tabPixel(w.pcSurvey, 0), QColor(196, 221, 255));
}

TEST(MainWindow, MapPanelResizePlacesBusyLabelAndStop) {
  Started s;
  TfrmMain& w = *s.window;
  w.pnlCfgMap->resize(200, 100);
  // Called directly, so the check does not depend on when a resize event arrives.
  w.pnlCfgMapResize();
  EXPECT_EQ(w.btnStopElaborating->pos(), QPoint(136, 36));
  EXPECT_EQ(w.lblElaborating->pos(), QPoint(20, 30));
}

// Offers a single type, 8, and follows the effect into the palette, the device type box and the
// pictures.
TEST(MainWindow, DeviceDefinitionsShrinkPaletteAndAddIndicator) {
  TestEnv env(true);
  env.writeProgramIni({});
  env.copyPhaseTables();
  // The file has to be there before FormCreate(), which reads it. Positions 2 to 12 are switched
  // off one by one, since an absent key would offer a default type.
  env.writeFile(env.resDir(), QStringLiteral("dd_qmx.ini"),
                "[QVL]\notype1=8\notype2=-1\notype3=-1\notype4=-1\notype5=-1\notype6=-1\n"
                "otype7=-1\notype8=-1\notype9=-1\notype10=-1\notype11=-1\notype12=-1\n");
  env.helper();
  Clock::useTestClock(true);
  ScriptedUi ui;
  TfrmMain w;
  w.initFolders = [] {};
  w.ctrlKeyDown = [] { return false; };
  w.FormCreate();
  EXPECT_EQ(gOfferedTypeCount, 1);
  EXPECT_EQ(w.shaddDevice->height(), 124);
  // Type 8 adds a third entry to the box. The count is asserted because the next check reads index
  // 2, and the first entry stays selected.
  ASSERT_EQ(w.cboOtherDcVtype->count(), 3);
  EXPECT_EQ(w.cboOtherDcVtype->itemText(2), QStringLiteral("R. Indicator"));
  EXPECT_EQ(w.cboOtherDcVtype->currentIndex(), 0);
  EXPECT_FALSE(w.btnCfgDeviceInc->isVisible());
  // The brand's device pictures are loaded and their white takes the theme colour;
  // a type without a brand picture keeps the built-in one, white turned yellow.
  EXPECT_EQ(w.ilCfgDevices.image(1).pixel(32, 31) & 0xFFFFFF, 0x88FFFFu);
  // Brand pictures use green as their transparent colour, built-in ones red, so this also tells
  // which of the two was loaded.
  EXPECT_EQ(w.ilCfgDevices.transparentColour(1), QColor(0, 255, 0));
  // Without its file type 2 must fall back to the built-in picture. The list is emptied first, so
  // that the picture checked comes from the new call.
  QFile::remove(env.resDir() + QStringLiteral("QVL_type2.bmp"));
  w.ilCfgDevices.clear();
  w.PreparePictures();
  // The mask removes the alpha byte, leaving red, green and blue to compare.
  EXPECT_EQ(w.ilCfgDevices.image(2).pixel(32, 31) & 0xFFFFFF, 0xFFFF00u);
  EXPECT_EQ(w.ilCfgDevices.transparentColour(2), QColor(255, 0, 0));
  delete w.gSplash;
}
