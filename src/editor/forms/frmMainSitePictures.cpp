// The configuration pictures browser and the map screenshots of the
// configuration pages, the area picture under the map and the map options.
#include <QCoreApplication>
#include <QFile>

#include <exception>

#include "app/AppGlobals.h"
#include "app/forms/Controls.h"
#include "app/forms/ModalRunner.h"
#include "app/forms/frmMainU.h"
#include "app/frmHelperU.h"
#include "editor/forms/dlgEditCfgImgU.h"
#include "editor/forms/dlgMapEditU.h"
#include "project/ProjectRecords.h"
#include "editor/forms/frmHelperMapPicture.h"
#include "project/forms/frmHelperSiteView.h"

// A null sender first saves the map as a screenshot for the browser; with a button as sender the
// path stays empty. Both ids must be valid before anything is written.
void TfrmMain::btnCfgImagesClick(QObject* sender) {
  if (!checkProjectOpen() || !GridRowHasData(sgAreas) || !GridRowHasData(sgCfgs)) return;
  const int areaId = gridId(sgAreas->cell(0, sgAreas->row()));
  const int cfgId = gridId(sgCfgs->cell(8, sgCfgs->row()));
  if (areaId == kNoId || cfgId == kNoId) return;
  const QString screenshot = gUserDir + QStringLiteral("_tmp.jpg");
  QString path;
  if (!sender) {
    path = screenshot;
    try {
      bool done = false;
      SaveMapImage(path, done);
    } catch (const std::exception&) {
      ShowWarning(
          QStringLiteral("The screenshot is too big for the report. Please reduce the zoom and retry."));
      pb->update();
      return;
    }
  }
  {
    // The block destroys the dialog before the temporary screenshot is deleted.
    TdlgEditCfgImg browser(this);
    browser.SetConfiguration(cfgId, path);
    RunModal(browser);
  }
  // When no screenshot was made there may be no file; remove then just returns false.
  QFile::remove(screenshot);
  // The reload refills the grid, so the selected row is saved before it and restored after.
  SaveGridRow(sgCfgs);
  LoadConfigurations(areaId);
  RestoreGridRow(sgCfgs);
  showSiteInfo();
}

void TfrmMain::btnCfgScreenshotClick(QObject*) {
  // Where the screenshot goes follows the page shown, not the button.
  if (pcMain->activePage() == tsConfiguration && pcCfg->activePage() == tsCfgDiagnostic)
    SetDiagnosticImage();
  else
    btnCfgImagesClick(nullptr);
  pb->update();
  // update() only queues the repaint; this delivers it now, along with other pending events, so
  // handlers may run before the return.
  QCoreApplication::processEvents();
}

void TfrmMain::showAreaPicture() {
  // Does nothing while frmHelper is null.
  if (frmHelper) ShowAreaPicture();
}

int TfrmMain::showMapOptionsDialog() {
  TdlgMapEdit dialog(this);
  return RunModal(dialog);
}
