// Page changes of the main window: the guard that refuses them while a radio
// operation runs, what each page loads and arranges, the visibility of the
// main tabs, the SITE page's enable operation, the wheel and the About box.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSplitter>
#include <QToolButton>

#include <exception>

#include "app/MainWindowGlobals.h"
#include "app/Settings.h"
#include "app/StartupRules.h"
#include "app/frmHelperU.h"
#include "app/forms/Controls.h"
#include "app/forms/frmAboutU.h"
#include "app/forms/frmMainU.h"
#include "platform/Clock.h"
#include "platform/ProgramTimer.h"
#include "app/frmHelperFormat.h"

namespace {

void processPendingEvents() { QCoreApplication::processEvents(); }

// An empty cell gives 0, so callers test the cell for text before they use the number as an id.
int idOf(const StringGrid* grid, int col) { return grid->cell(col, grid->row()).toInt(); }

}  // namespace

// Collects what PageChangeRefused needs to decide, so the rule itself does not touch widgets. The
// configuration sub-page is coded as 1 for commissioning, 2 for diagnostics and 0 for anything
// else.
BusyState TfrmMain::busyState() const {
  BusyState s;
  s.configurationPage = pcMain->activePage() == tsConfiguration;
  const QWidget* cfgPage = pcCfg->activePage();
  s.cfgPage = cfgPage == tsCfgCommissioning ? 1 : cfgPage == tsCfgDiagnostic ? 2 : 0;
  s.commCapture = tmrCaptureCommSniffing->isActive();
  s.preCommCapture = tmrCapturePreCommSniffing->isActive();
  s.diagRunning = gDiagRunning;
  s.reportRunning = gReportRunning;
  s.busy = gBusy;
  s.directCommandPage = pcMain->activePage() == tsOther;
  // There is no separate flag for this: a disabled cboOtherDcSync1 counts as a running direct
  // command.
  s.directCommandRunning = !cboOtherDcSync1->isEnabled();
  return s;
}

bool TfrmMain::pcMainChanging() { return !PageChangeRefused(busyState()); }

// Moves only the border between the first two panes, so the third keeps its size. With sizes 300,
// 700 and 200 and a permitted width of 400, the result is 400, 600 and 200. The width is first
// limited to the range set on pcCfg.
void TfrmMain::setCfgWidth(int width) {
  QList<int> sizes = splCfg->sizes();
  if (sizes.size() < 3) return;
  const int total = sizes.at(0) + sizes.at(1);
  width = qBound(pcCfg->minimumWidth(), width, pcCfg->maximumWidth());
  sizes[0] = width;
  sizes[1] = qMax(0, total - width);
  splCfg->setSizes(sizes);
}

// Runs after the page has changed. Leaving the configuration page releases the map first; then the
// new page reloads the records of the selected rows. Exceptions are caught here because they must
// not travel through Qt's event handling.
void TfrmMain::pcMainChange(QObject*) {
  pcMain->ownerTabBar()->update();
  clearMapFocus();
  QWidget* page = pcMain->activePage();
  if (page != tsConfiguration) {
    // The map stops painting before its cache is dropped; enterConfigurationPage attaches the
    // painter again.
    pb->setPaint(nullptr);
    m_mapCache.reset();  // the memory of a picture of the whole map
    imgCfgMap->setVisible(false);
    if (cboShowGuide->isChecked()) pnlCoverGuide->setVisible(true);
  }
  try {
    if (page == tsSiteInfo) {
      if (!sgAreas->cell(0, sgAreas->row()).isEmpty()) {
        // A reload can change the number of rows. RestoreGridRow limits the saved row to the last
        // one: row 5 saved and 4 rows left selects row 3.
        SaveGridRow(sgCfgs);
        loadConfigurations(idOf(sgAreas, 0));
        RestoreGridRow(sgCfgs);
        UpdateSiteView(-1, -1);
      }
      showSiteInfo();
    } else if (page == tsConfiguration) {
      enterConfigurationPage();
    } else if (page == tsSurvey) {
      if (!sgCfgs->cell(8, sgCfgs->row()).isEmpty()) loadDesign(idOf(sgCfgs, 8));
      if (!sgAreas->cell(0, sgAreas->row()).isEmpty()) {
        const int area = idOf(sgAreas, 0);
        // Only the grid on the open survey tab is reloaded.
        StringGrid* grid =
            pcSurvey->activePage() == tsSurveyEnergyScan ? sgScanLocations : sgLocLinkQ;
        SaveGridRow(grid);
        if (grid == sgScanLocations)
          loadEnergyScans(area);
        else
          loadLinkSurveys(area);
        RestoreGridRow(grid);
        showSiteInfo();
      }
    }
  } catch (const std::exception& e) {
    if (frmHelper) ShowError(QString::fromLocal8Bit(e.what()));
  }
}

// Locks the controls and hides the map while the selected configuration loads, then hands over to
// pcCfgChange. If no area or configuration is selected, the controls and the map are restored and
// nothing is loaded.
void TfrmMain::enterConfigurationPage() {
  // The tags hold 999 just for the three disabling calls and return to 0 straight after, so these
  // lines have to stay around the calls.
  setTag(btnStopPreComm, 999);
  setTag(btnStopDiag, 999);
  EnableDesignControls(false);
  EnableCommissioningControls(false);
  EnableDiagControls(false);
  setTag(btnStopPreComm, 0);
  setTag(btnStopDiag, 0);
  bool loaded = false;
  {
    // Runs on every way out of the block, including an exception from loading, so the page cannot
    // stay locked. Undo is switched off last, after EnableDesignControls has run.
    const auto restore = qScopeGuard([this] {
      EnableDesignControls(true);
      EnableCommissioningControls(true);
      EnableDiagControls(true);
      btnDesignUndo->setEnabled(false);
    });
    clearMapMarks();
    pb->setVisible(false);
    pnlCfgMap->repaint();
    processPendingEvents();
    // Declared after the other guard and therefore run before it: the map is visible and painted
    // again by the time the controls are enabled.
    const auto showMap = qScopeGuard([this] {
      pb->setVisible(true);
      pb->setPaint([this](QPainter& painter) { pbPaint(painter); }, true);
      lblLoadingMap->setVisible(false);
    });
    const QString area = sgAreas->cell(0, sgAreas->row());
    const QString cfg = sgCfgs->cell(8, sgCfgs->row());
    if (!area.isEmpty() && !cfg.isEmpty()) {
      loadConfigurationIntoPage(area.toInt(), cfg.toInt());
      loaded = true;
    }
  }
  // Called outside the block, so both guards have finished; an exception during loading skips it.
  if (loaded) pcCfgChange(nullptr);
}

// Column 9 of the configuration row decides the layout: "1" means locked and shows commissioning
// and diagnostics, anything else shows only the design page. The design is loaded before the
// picture, the scroll position and the surveys.
void TfrmMain::loadConfigurationIntoPage(int areaId, int cfgId) {
  pcMain->setPageVisible(tsConfiguration, true);
  const bool locked = sgCfgs->cell(9, sgCfgs->row()) == QLatin1String("1");
  const int before = pcCfg->visibleIndexOf(pcCfg->currentIndex());
  pcCfg->setPageVisible(tsCfgDesign, !locked);
  pcCfg->setPageVisible(tsCfgCommissioning, locked);
  pcCfg->setPageVisible(tsCfgDiagnostic, locked);
  // The open sub-page is kept if it is still visible at the same position, as when one locked
  // configuration follows another. Otherwise the first suitable page is opened.
  if (pcCfg->visibleIndexOf(pcCfg->currentIndex()) != before ||
      !pcCfg->pageVisible(pcCfg->activePage()))
    pcCfg->setActivePage(locked ? tsCfgCommissioning : tsCfgDesign);
  const bool design = pcCfg->activePage() == tsCfgDesign;
  // Equal limits fix the width of the design page; the other pages can be sized between 286 and
  // 470, and setCfgWidth obeys these limits.
  pcCfg->setMinimumWidth(design ? DesignPageWidth() : 286);
  pcCfg->setMaximumWidth(design ? DesignPageWidth() : 470);
  setTag(btnDesignEnlarge1, design ? 1 : 2);
  btnDesignEnlarge1Click(nullptr);
  setTag(btnAdvancedCfg, 1);
  btnAdvancedCfgClick(nullptr);
  loadDesign(cfgId);

  lblLoadingMap->move(pnlCfgMap->width() / 2 - lblLoadingMap->width() / 2,
                      pnlCfgMap->height() / 2 - lblLoadingMap->height() / 2);
  lblLoadingMap->setVisible(true);
  lblLoadingMap->raise();
  ProgressStart(QStringLiteral("Load image..."), progress());
  {
    // Closes the progress display and restores the picture's visibility even if the picture fails
    // to load.
    const auto endProgress = qScopeGuard([this] {
      ProgressEnd(progress());
      imgCfgMap->setVisible(cboShowMap->isChecked());
    });
    imgCfgMap->setVisible(false);
    imgCfgMap->setScaledContents(false);
    Clock::waitMs(50);
    ProgressSet(50, progress());
    try {
      showAreaPicture();
      showLoadedPicture();
    } catch (const std::exception&) {
      // A picture that cannot be shown leaves the map without it.
    }
  }
  const QPoint gateway = gatewayMapPosition();
  QScrollBar* h = sbCfg->horizontalScrollBar();
  QScrollBar* v = sbCfg->verticalScrollBar();
  // Scrolls so that the gateway lies in the middle of the view. A screen position of 1000 in a
  // panel 800 wide gives 600, limited to what the scroll bar allows.
  h->setValue(qBound(0, MapToScreen(gateway.x()) - pnlCfgMap->width() / 2, h->maximum()));
  v->setValue(qBound(0, MapToScreen(gateway.y()) - pnlCfgMap->height() / 2, v->maximum()));
  ResetCommissioningState();
  if (sgCfgs->cell(9, sgCfgs->row()) == QLatin1String("1")) {
    btnDesignUndo->setEnabled(false);
    SaveGridRow(sgDiagnostic);
    loadDiagnostics(cfgId);
    RestoreGridRow(sgDiagnostic);
    showSiteInfo();
  }
  loadLinkSurveys(areaId);
  pnlDesignClick(nullptr);
  // Taken at the end, so the undo state holds the design as loaded.
  if (pcCfg->activePage() == tsCfgDesign) saveUndo();
}

void TfrmMain::showLoadedPicture() {
  if (tagOf(imgCfgMap) != 1) return;
  const QPixmap picture = imgCfgMap->pixmap();
  // Packs the picture's size into one number: 2000 by 1500 becomes 20001500. Splitting it again
  // requires a height below 10000. The 64-bit product keeps a large width from overflowing.
  imgCfgMap->setProperty(
      "hint", QString::number(qint64(picture.width()) * 10000 + picture.height()));
  imgCfgMap->setScaledContents(true);
  tbCfgZoomChange(nullptr);
}

void TfrmMain::pcCfgChange(QObject*) {
  pcCfg->ownerTabBar()->update();
  resetMapTool();
  pb->update();
  processPendingEvents();
  if (cfgDESGUI) {
    const QWidget* page = pcCfg->activePage();
    // Each sub-page has its own range of guide steps, and a page change starts at the first of
    // that range. This also replaces a -1 left by a failed lookup.
    gGuideStep = page == tsCfgDesign ? 1 : page == tsCfgCommissioning ? 101 : 1001;
    cboShowGuideClick();
  }
}

void TfrmMain::pcSurveyChange(QObject*) {
  pcSurvey->ownerTabBar()->update();
  pb->update();
  processPendingEvents();
}

void TfrmMain::UpdateMainTabs() {
  pcMain->setPageVisible(tsConfiguration, GridRowHasData(sgCfgs));
  pcMain->setPageVisible(tsSurvey, GridRowHasData(sgAreas));
  pcMain->setPageVisible(tsOther, true);
}

// The two grids are in the list as well, so the selected area and configuration cannot be changed
// by the user while the page is disabled.
void TfrmMain::EnableSiteControls(bool enable) {
  const QList<QWidget*> controls = {
      btnNewSite,  btnOpenSite,  btnEditSite,   btnAddArea,      btnCadConverter, btnEditArea,
      btnAddImageArea, btnDelImageArea, btnDelArea, sgAreas,     btnAddCfg,       btnCfgEdit,
      btnCfgImages, btnCfgReport, btnCfgStore,  btnCfgBack,      btnCfgDel,       sgCfgs,
      btnAbout,    btnShortGuidePdf, btnDongleInfo, btnSaveSite, btnSaveAsSite};
  for (QWidget* w : controls) w->setEnabled(enable);
}

void TfrmMain::btnAboutClick() {
  TfrmAbout about(this);
  if (cfgVDSVER) about.lblTitleVDS->setVisible(true);
  about.ShowAbout(VersionText(), false);
}

// Returns true when the wheel was used for zooming the map. With the focus in one of the two logs,
// or in a child of one, it returns false so that the log can scroll.
bool TfrmMain::FormMouseWheel(int delta) {
  if (pcMain->activePage() != tsConfiguration) return false;
  QWidget* focus = QApplication::focusWidget();
  if (focus && (focus == memCfgCommLog || focus == memDiagLog ||
                memCfgCommLog->isAncestorOf(focus) || memDiagLog->isAncestorOf(focus)))
    return false;
  btnzoom1Click(delta > 0 ? static_cast<QObject*>(btnzoom2) : static_cast<QObject*>(btnzoom1));
  return true;
}
