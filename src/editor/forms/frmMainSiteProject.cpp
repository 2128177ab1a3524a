// The SITE tab's project commands (new, open, save, save as, the site notes),
// the reload of the whole SITE view after the project changed, and the site
// view every selection refreshes: caption, location line, channel summary.
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "app/Settings.h"
#include "app/UiServices.h"
#include "app/forms/Controls.h"
#include "app/forms/ModalRunner.h"
#include "app/forms/dlgShowTextU.h"
#include "app/forms/frmMainU.h"
#include "app/frmHelperU.h"
#include "editor/SiteRules.h"
#include "editor/forms/dlgEditSiteU.h"
#include "project/ProjectGlobals.h"
#include "project/forms/frmHelperSiteView.h"
#include "project/frmHelperProjectFile.h"
#include "project/frmHelperSite.h"

namespace {

const char* const kProjectFilter = "QMX files (*.QMX)|*.QMX";

}  // namespace

void TfrmMain::btnNewSiteClick(QObject*) {
  const QString path = RunSaveDialog(QLatin1String(kProjectFilter),
                                                QStringLiteral("Create database project"),
                                                QStringLiteral("QMX"), QString(), QString());
  if (path.isEmpty()) return;
  if (!NewProject(path)) return;
  gProjectModified = true;
  btnSaveSite->setEnabled(true);
  ReloadProject(false);
  UpdateMainTabs();
  if (!cfgADSIFA) return;
  // A new project is furnished at once: an area, a configuration and,
  // when the user wants, the area's floor plan.
  btnAddAreaClick(btnNewSite);
  if (!GridRowHasData(sgAreas)) return;
  btnAddCfgClick(btnNewSite);
  if (sgCfgs->cell(8, sgCfgs->row()).isEmpty()) return;
  while (ShowMessageDialog(QStringLiteral("Do you want to add an image of the area?"),
                                      8) == mrYes) {
    btnAddImageAreaClick(nullptr);
    if (sgAreas->cell(4, sgAreas->row()) != QLatin1String("0")) break;
  }
  pcMain->setActivePage(tsConfiguration);
  pcMainChange(pcMain);
}

void TfrmMain::btnOpenSiteClick(QObject* sender) {
  QString path;
  if (sender) {
    const QString folder = projectIsOpen() ? gProjectPath : QString();
    path = RunOpenDialog(QLatin1String(kProjectFilter),
                                    QStringLiteral("Open database project"), QStringLiteral("QMX"),
                                    QString(), folder);
  } else {
    path = hint();
  }
  if (path.isEmpty()) return;
  if (!CheckProjectFile(path)) return;
  if (!OpenProject(path)) return;
  ReloadProject(false);
  UpdateMainTabs();
}

void TfrmMain::btnSaveSiteClick(QObject*) {
  if (projectIsOpen()) SaveProject();
}

void TfrmMain::btnSaveAsSiteClick(QObject*) {
  if (!projectIsOpen()) return;
  const QString path = RunSaveDialog(
      QLatin1String(kProjectFilter), QStringLiteral("Save database project"),
      QStringLiteral("QMX"), QFileInfo(gProjectPath).fileName(), gProjectPath);
  if (path.isEmpty()) return;
  SaveProjectAs(path);
  // The new file holds what the old one held: the same area and configuration
  // stay selected (and shown on the map).
  ReloadProject(true);
}

void TfrmMain::btnEditSiteClick(QObject*) {
  if (!checkProjectOpen()) return;
  TdlgEditSite dialog(this);
  dialog.SetNotes(memSiteDetails->toPlainText(), 0);
  if (RunModal(dialog) != mrOk) return;
  SetSiteDetails(dialog.GetNotes());
  showSiteInfo();
}

void TfrmMain::memSiteDetailsDblClick(QObject* memo) {
  auto* text = qobject_cast<QPlainTextEdit*>(memo);
  if (!text) return;
  TdlgShowText viewer(this);
  const QPalette pal = text->palette();
  viewer.LoadText(text->toPlainText(), pal.color(QPalette::Base), text->font(),
                  pal.color(QPalette::Text));
  RunModal(viewer);
}

void TfrmMain::ReloadProject(bool keepRows) {
  const int areaRow = keepRows ? sgAreas->row() : -1;
  const int cfgRow = keepRows ? sgCfgs->row() : -1;
  if (!projectIsOpen()) return;
  ClearAllGrids();
  for (QWidget* w : std::initializer_list<QWidget*>{pnlSiteAreas, sharea1, sharea2, lblareas, shareas})
    w->setVisible(true);
  showSiteInfo();
  LoadAreas();
  if (keepRows) {
    {
      const QSignalBlocker quiet(sgAreas);
      sgAreas->setRow(areaRow);
    }
    sgAreasSelectCell(nullptr, sgAreas->row());
    {
      const QSignalBlocker quiet(sgCfgs);
      sgCfgs->setRow(cfgRow);
    }
    sgCfgsSelectCell(nullptr, sgCfgs->row());
  }
  UpdateSiteView(areaRow, cfgRow);
  showSelectedConfiguration();
}

// After a reload the configuration page must show, edit and undo the
// configuration the grids select, never a design loaded before: it loads that
// one again, or gives way to the SITE tab when nothing is selected.
void TfrmMain::showSelectedConfiguration() {
  if (pcMain->activePage() != tsConfiguration) return;
  if (!GridRowHasData(sgAreas) || !GridRowHasData(sgCfgs)) {
    pcMain->setActivePage(tsSiteInfo);
    pcMainChange(pcMain);
    return;
  }
  pcMainChange(pcMain);
}

void TfrmMain::ClearAllGrids() {
  for (QLineEdit* e : {edtModifiedProject, edtDateProject, edtCfgSync1, edtCfgSync2, edtCfgSync3,
                       edtCfgChannel, edtCfgBkChannel, edtCfgSuperframeType})
    e->clear();
  for (QPlainTextEdit* m : {memSiteDetails, memCfgDetails, memAreaDetails, memAreaSurveyors})
    m->clear();
  for (StringGrid* g : {sgAreas, sgCfgs, sgDiagnostic, sgLocLinkQ, sgScanLocations}) ClearGrid(g);
}

void TfrmMain::UpdateSiteView(int areaRow, int cfgRow) {
  if (areaRow == -1) areaRow = sgAreas->row();
  if (cfgRow == -1) cfgRow = sgCfgs->row();
  edtcfgch->clear();
  SiteViewInput in;
  in.projectOpen = projectIsOpen();
  in.projectPath = gProjectPath;
  in.admin = cfgUSRLVL == 1;
  in.areaId = sgAreas->cell(0, areaRow);
  in.areaName = sgAreas->cell(3, areaRow);
  in.cfgId = sgCfgs->cell(8, cfgRow);
  in.cfgName = sgCfgs->cell(11, cfgRow);
  in.channel = edtCfgChannel->text();
  in.backup = edtCfgBkChannel->text();
  in.sync[0] = edtCfgSync1->text();
  in.sync[1] = edtCfgSync2->text();
  in.sync[2] = edtCfgSync3->text();
  const SiteView view = BuildSiteView(in, lblwhere->text());
  edtcfgch->setText(view.channelText);
  edtcfgch->setCursorPosition(0);
  btnSaveAsSite->setVisible(view.saveButtonsVisible);
  btnSaveSite->setVisible(view.saveButtonsVisible);
  setWindowTitle(view.caption);
  if (view.whereChanged) {
    lblwhere->setText(view.where);
    lblwhere->adjustSize();
    lblwhere->move(8, qMax(0, (view.whereHeight - lblwhere->height()) / 2));
  }
  pnlwhere->setFixedHeight(view.whereHeight);
}
