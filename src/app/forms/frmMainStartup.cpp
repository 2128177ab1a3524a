// The start-up sequence of the main window, its first show (crash
// recovery), the close rules, the splash timer and the tray icon.
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>

#include "app/AppGlobals.h"
#include "app/Folderhelper.h"
#include "app/MainWindowGlobals.h"
#include "app/Settings.h"
#include "app/startup/SettingsReader.h"
#include "app/StartupRules.h"
#include "app/UiServices.h"
#include "app/frmHelperU.h"
#include "app/forms/Controls.h"
#include "app/forms/frmAboutU.h"
#include "app/forms/frmMainU.h"
#include "design/DeviceTypes.h"
#include "dongle/DongleGlobals.h"
#include "platform/Clock.h"
#include "platform/ProgramTimer.h"
#include "app/forms/frmHelperStyle.h"

namespace {

// Lets the splash paint itself while FormCreate is still running. Other waiting events are
// delivered too, so handlers can run before m_startupDone is set.
void processPendingEvents() { QCoreApplication::processEvents(); }

}  // namespace

// Runs the whole start-up in a fixed order: helper and settings, window state, dongle state,
// layout, devices, splash with dongle search, and last the window itself. Each early return sets
// gAbortStart first and leaves before the show() calls and m_startupDone, so the caller must check
// gAbortStart afterwards.
void TfrmMain::FormCreate() {
  gAdminEntry = AskAdminEntryAtStart(ctrlKeyDown);
  if (initFolders) initFolders();

  cfgLANG = 0;
  // A helper that already exists is used as it is. Only one made here is kept in m_ownHelper,
  // which is how FormDestroy knows whether the global pointer is its own to clear.
  if (!frmHelper) {
    m_ownHelper = std::make_unique<TfrmHelper>();
    frmHelper = m_ownHelper.get();
  }
  if (!frmHelper) {
    ui()->messageBox(2, QStringLiteral("Quorvel - Error"), QStringLiteral("Unknown error"));
    gAbortStart = true;
    return;
  }
  // Must come before the cfg values are used below, for the help buttons, the log boxes, the
  // layout step and the splash plan.
  if (!ReadSettings()) {
    gAbortStart = true;
    return;
  }
  // Window state.
  lblwhere->clear();
  pnlwhere->setFixedHeight(2);
  setTag(btnadvtools, 1);
  btnadvtoolsClick();
  chkDiagLog->setChecked(false);
  chkDiagLog->setVisible(cfgDILOV);
  // The check box keeps its state while hidden, so cfgDILOC takes effect even when cfgDILOV hides
  // the box.
  chkDiagLog->setChecked(cfgDILOC);
  setTag(btnVDS, 0);
  for (QPushButton* help : {btnhelp1, btnhelp2, btnhelp3, btnhelp4, btnhelp5, btnhelp6, btnhelp7,
                            btnhelp8})
    help->setVisible(!cfgHIHELPS);
  btnShortGuidePdf->setVisible(!cfgHISGHE);
  memOtherDcLog->setReadOnly(cfgUSRLVL == 0);

  // Dongle state.
  gComPort = -1;
  // gComPort is set to -1, no port, before the link is created, and it goes back to -1 below when
  // no dongle was connected.
  createDongleLink();
  gWallsCorrection = 0;
  gWallsCorrectionAuto = false;
  gMapBrightness = 8;
  gMapGray = false;
  gReportRunning = gDiagRunning = false;
  gRssiCaption = Translate(QStringLiteral("RSSI"));
  gRssiRangeLow = 0;
  gRssiRangeHigh = 200;

  // Needs the settings, because it reads cfgVDSTOO and cfgNOLOGO and translates the texts.
  applyLayoutStep();

  // Device definitions and pictures.
  LoadDeviceDefinitions();
  PreparePictures();
  gPaletteFirst = 0;
  btnCfgDeviceIncClick(nullptr);
  btnCfgDeviceDecClick(nullptr);
  // The palette has four places, so the two arrows appear only from the fifth offered type on:
  // with 4 types they are hidden, with 5 they show.
  btnCfgDeviceDec->setVisible(gOfferedTypeCount > 4);
  btnCfgDeviceInc->setVisible(gOfferedTypeCount > 4);

  // In this mode start-up ends after the dongle information handler returns: no splash, no dongle
  // search, and this function does not show the main window.
  if (cfgDUPGRADE) {
    btnDongleInfoClick(nullptr);
    gAbortStart = true;
    return;
  }

  // Splash and dongle search.
  gSplash = new TfrmAbout(nullptr);
  // close() then only hides the splash, so gSplash stays valid for later calls of closeSplash.
  gSplash->setAttribute(Qt::WA_DeleteOnClose, false);
  if (cfgVDSVER) gSplash->lblTitleVDS->setVisible(true);
  gSplash->ShowAbout(VersionText(), true);
  // Must precede PlanSplash, so that user level 0 is always planned without cfgFASTS.
  if (cfgUSRLVL == 0) cfgFASTS = false;
  const SplashPlan plan = PlanSplash(cfgFASTS, cfgFILEP, cfgUSRLVL);
  bool connected = false;
  // With connectDongle unset the search is skipped, and start-up goes on through the not connected
  // branch.
  if (plan.searchDongle && connectDongle) {
    Clock::waitMs(300);
    gSplash->lblAction->setText(Translate(QStringLiteral("Looking for dongle...")));
    // Repainting and running the events puts the new text on the screen before the search keeps
    // this thread busy.
    gSplash->repaint();
    processPendingEvents();
    Clock::waitMs(300);
    const DongleSearchOutcome outcome = RunDongleSearch(
        connectDongle, [](const QString& text) { return AskOkCancelCompact(text); },
        cfgSTWD);
    // Only this outcome ends the program. Any outcome other than Connected continues without a
    // dongle.
    if (outcome == DongleSearchOutcome::EndProgram) {
      closeSplash();
      gAbortStart = true;
      return;
    }
    connected = outcome == DongleSearchOutcome::Connected;
  }
  if (!connected) {
    gComPort = -1;
    btnDongleInfo->setIcon(btntmpdisc->icon());
  } else {
    btnDongleInfo->setIcon(btntmpconn->icon());
  }
  addOemInfo();
  lblDongleStatus->setText(dongleStatusText());
  btnPreCommManual->setVisible(cfgUSRLVL == 1);
  gSplash->lblAction->setText(Translate(QStringLiteral("Starting application...")));
  gSplash->repaint();
  processPendingEvents();
  gSplash->ReleasePicture();  // the splash stands painted; a repaint reads the picture again
  tmrSplash->setInterval(plan.splashTimerMs);
  // In file listening mode the timer is not needed, because the splash is closed directly below.
  if (!cfgFILEP) tmrSplash->start();
  if (plan.finalWait) Clock::waitMs(2000);

  // Remaining set-up.
  if (cfgUSRLVL != 0) createInfoSegmentEditor();
  fillFrequencyMemo();
  pnlCoverGuide->setGeometry(panGuide->rect());
  gGuideStep = cfgDESGUI ? 1 : -1;
  ShowGuideStep();
  UpdateSiteView(-1, -1);

  if (cfgFILEP) {
    closeSplash();
    // When listening starts, the window is not shown here; it gets the title suffix and is polled
    // every 50 ms. When it is refused, the normal window appears instead.
    if (StartFileListening()) {
      gRemoteBusy = false;
      tmrFilePolling->start(50);
      setWindowTitle(windowTitle() + FileListeningSuffix());
    } else {
      show();
    }
  } else {
    show();
  }
  m_startupDone = true;
}

// Start-up step 7: captions, pages, grids, look and translation, the logo.
void TfrmMain::applyLayoutStep() {
  setWindowTitle(QStringLiteral("Quorvel ") + VersionText());
  pcMain->setActivePage(tsSiteInfo);
  pcCfg->setActivePage(tsCfgDesign);
  pcSurvey->setActivePage(tsSurveyEnergyScan);
  // Each part is hidden by itself, so code that shows the areas or configurations must show every
  // one of them, not just the outer panel.
  for (QWidget* w : std::initializer_list<QWidget*>{pnlSiteAreas, pnlSiteCfg, sharea1, sharea2,
                                                    shcfg1, shcfg2, lblareas, lblcfgs, shareas,
                                                    shcfgs})
    w->setVisible(false);
  btnVDS->setVisible(cfgVDSTOO);
  pcMainChange(nullptr);
  pcCfgChange(nullptr);
  gBusy = false;
  pnlDesignClick(nullptr);
  mapCanvas->setFixedSize(4096, 4096);
  // The paint box covers the whole canvas from its origin, so positions in pb and in mapCanvas are
  // the same. Both sizes must change together.
  pb->setGeometry(0, 0, 4096, 4096);
  gCfgChannel = gCfgBkChannel = 1;
  pcMain->setPageVisible(tsConfiguration, false);
  pcMain->setPageVisible(tsSurvey, false);
  pcMain->setPageVisible(tsOther, true);
  ClearAllGrids();
  btnSaveSite->setEnabled(false);
  setUpGridColumns();
  StyleForm(this);
  TranslateComponents();
  const QString logo = brandLogoPath();
  // A missing or unreadable logo file leaves ilBack as it was. A good one replaces the whole list,
  // so that the logo is entry 0, the one shown below.
  if (!logo.isEmpty()) {
    const QImage image(logo);
    if (!image.isNull()) {
      imgtmp->setPixmap(QPixmap::fromImage(image));
      ilBack.clear();
      ilBack.add(image, QColor(0, 255, 0));
    }
  }
  m_logo->setPixmap(ilBack.pixmap(0));
  m_logo->setVisible(!cfgNOLOGO);
}

// InitGrid is given more columns than get a header, for example 6 for sgAreas with 3 titled. In
// each grid the last titled column gets -1 in place of a pixel width.
void TfrmMain::setUpGridColumns() {
  const auto t = [](const char* text) { return Translate(QLatin1String(text)); };
  InitGrid(sgAreas, 6);
  SetGridColumn(sgAreas, 0, t("N."), 24);
  SetGridColumn(sgAreas, 1, t("jpg"), 24);
  SetGridColumn(sgAreas, 2, t("Name"), -1);
  InitGrid(sgCfgs, 13);
  SetGridColumn(sgCfgs, 0, t("N."), 24);
  SetGridColumn(sgCfgs, 1, t("loc"), 24);
  SetGridColumn(sgCfgs, 2, t("syn"), 24);
  SetGridColumn(sgCfgs, 3, t("jpg"), 24);
  SetGridColumn(sgCfgs, 4, t("Date"), 144);
  SetGridColumn(sgCfgs, 5, t("Name"), -1);
  InitGrid(sgLocLinkQ, 15);
  SetGridColumn(sgLocLinkQ, 0, t("N."), 24);
  SetGridColumn(sgLocLinkQ, 1, t("From location:"), 263);
  SetGridColumn(sgLocLinkQ, 2, t("To location:"), 263);
  SetGridColumn(sgLocLinkQ, 3, t("Date"), 144);
  SetGridColumn(sgLocLinkQ, 4, t("CH"), 32);
  SetGridColumn(sgLocLinkQ, 5, t("Sim. Att."), 64);
  SetGridColumn(sgLocLinkQ, 6, t("Att."), 48);
  SetGridColumn(sgLocLinkQ, 7, t("Q"), -1);
  InitGrid(sgScanLocations, 44);
  SetGridColumn(sgScanLocations, 0, t("N."), 24);
  SetGridColumn(sgScanLocations, 1, t("Location"), 152);
  SetGridColumn(sgScanLocations, 2, t("Date"), 144);
  // Channel c stands in column 3 + c: 0 goes to column 3 and 16 to column 19. Channel 17 follows
  // in column 20, set apart because of its width of -1.
  for (int c = 0; c < 17; ++c) SetGridColumn(sgScanLocations, 3 + c, QString::number(c), 24);
  SetGridColumn(sgScanLocations, 20, QStringLiteral("17"), -1);
  InitGrid(sgDiagnostic, 8);
  SetGridColumn(sgDiagnostic, 0, t("N."), 21);
  SetGridColumn(sgDiagnostic, 1, t("jpg"), 23);
  SetGridColumn(sgDiagnostic, 2, t("Date"), -1);
}

// Offers the recovery of the last session; an empty path means there is nothing to recover. The
// hint must be set before the open handler runs, since without a sender that handler takes the
// path from it. The recovered project is then marked modified and can be saved.
void TfrmMain::FormShow() {
  if (cfgFILEP) return;
  btnSaveAsSite->setVisible(false);
  btnSaveSite->setVisible(false);
  const QString path = recoverLastSession();
  if (path.isEmpty()) return;
  setHint(path);
  btnOpenSiteClick(nullptr);
  markProjectModified();
  btnSaveSite->setEnabled(true);
}

// The order matters: an aborted start closes without any question, a busy state refuses before the
// project is touched, and only then may closeProject decide.
bool TfrmMain::FormCloseQuery() {
  if (gAbortStart) return true;
  if (CloseRefused(busyState())) return false;
  return closeProject();
}

void TfrmMain::FormDestroy() {
  // Cleared before the helper is destroyed, so the global never dangles; a helper that came from
  // elsewhere is left in place.
  if (m_ownHelper && frmHelper == m_ownHelper.get()) frmHelper = nullptr;
  m_ownHelper.reset();
}

void TfrmMain::closeSplash() {
  if (gSplash) gSplash->close();
}

void TfrmMain::tmrSplashTimer() {
  // Stopping the timer first makes it fire once per start.
  tmrSplash->stop();
  closeSplash();
}

void TfrmMain::ShowApplication(bool visible) {
  if (visible) {
    showNormal();
    raise();
    activateWindow();
  } else {
    showMinimized();
    hide();
  }
  processPendingEvents();
}

void TfrmMain::TrayIcon1DblClick() { ShowApplication(true); }

void TfrmMain::pnlCfgMapResize() {
  lblElaborating->move(20, 30);
  // Keeps the button's corner 64 pixels from the right and bottom edges: a panel of 800 x 600 puts
  // it at (736, 536).
  btnStopElaborating->move(pnlCfgMap->width() - 64, pnlCfgMap->height() - 64);
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  event->accept();
}

void TfrmMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Show events also come when the window returns from the tray; the flag keeps FormShow to the
  // first one.
  if (m_shownOnce) return;
  m_shownOnce = true;
  // The recovery question comes once the window is on the screen.
  QTimer::singleShot(0, this, [this] { FormShow(); });
}
