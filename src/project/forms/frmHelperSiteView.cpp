// What the SITE and AREA SURVEY tabs show of the open project: the site
// fields, the grids of areas, configurations, link-quality records and
// energy scans (their rows come from project/ProjectGrids.h), the fields of
// the selected area and configuration, and stored pictures in image labels.
//
// Filling a grid moves its selection, whose handlers call ShowArea and
// ShowConfiguration; those stand down while a grid is being filled, so one
// reload never starts another.
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>

#include "app/MainWindowGlobals.h"
#include "app/forms/Controls.h"
#include "app/forms/frmMainU.h"
#include "project/ProjectGlobals.h"
#include "project/ProjectGrids.h"
#include "project/ProjectRecords.h"
#include "project/forms/frmHelperSiteView.h"
#include "project/frmHelperProject.h"
#include "project/frmHelperSite.h"

namespace {

// Marks a grid fill for ShowArea and ShowConfiguration, however it ends.
struct Filling {
  Filling() { ++gFillingGrids; }
  ~Filling() { --gFillingGrids; }
  Filling(const Filling&) = delete;
  Filling& operator=(const Filling&) = delete;
};

bool standingDown() {
  return !frmMain || !IsProjectOpen() || gQueryTable || gFillingGrids > 0;
}

// Writes the rows from row 1 and selects the remembered row again (the last
// row when rows went away, row 1 at least).
void fillGrid(StringGrid* grid, const QList<QStringList>& rows) {
  Filling filling;
  TfrmMain::SaveGridRow(grid);
  TfrmMain::ClearGrid(grid);
  for (int r = 0; r < rows.size(); ++r) {
    grid->setRowCount(r + 2);
    const QStringList& cells = rows.at(r);
    for (int c = 0; c < cells.size() && c < grid->colCount(); ++c) grid->setCell(c, r + 1, cells.at(c));
  }
  TfrmMain::RestoreGridRow(grid);
  if (grid->row() < 1) grid->setRow(1);
}

// The main tabs follow the shown selection, also when showing it failed.
struct TabsLast {
  TfrmMain& window;
  ~TabsLast() { window.UpdateMainTabs(); }
};

void showPicture(QLabel* image, const PictureLoad& load) {
  image->clear();
  setTag(image, load.state);
  if (load.state == 1) image->setPixmap(QPixmap::fromImage(load.image));
  image->update();
}

}  // namespace

void ShowSiteInfo() {
  if (!frmMain || !IsProjectOpen()) return;
  frmMain->edtDateProject->clear();
  frmMain->edtModifiedProject->clear();
  frmMain->memSiteDetails->clear();
  const SiteInfo info = ReadSiteInfo();
  frmMain->edtDateProject->setText(info.created);
  frmMain->edtModifiedProject->setText(info.modified);
  frmMain->memSiteDetails->setPlainText(info.notes);
}

void LoadAreas() {
  if (!frmMain || !IsProjectOpen()) return;
  const QList<QStringList> rows = areaGridRows();
  fillGrid(frmMain->sgAreas, rows);
  const bool anyArea = !rows.isEmpty();
  for (QWidget* w : {static_cast<QWidget*>(frmMain->pnlSiteCfg), static_cast<QWidget*>(frmMain->shcfg1),
                     static_cast<QWidget*>(frmMain->shcfg2), static_cast<QWidget*>(frmMain->lblcfgs),
                     static_cast<QWidget*>(frmMain->shcfgs)})
    w->setVisible(anyArea);
  ShowArea(frmMain->sgAreas->row());
  frmMain->sgAreas->viewport()->update();
}

void ShowArea(int row) {
  if (standingDown()) return;
  TfrmMain& w = *frmMain;
  const TabsLast tabsLast{w};
  w.memAreaDetails->clear();
  w.memAreaSurveyors->clear();
  const int areaId = gridId(w.sgAreas->cell(0, row));
  if (areaId == kNoId) {
    TfrmMain::ClearGrid(w.sgCfgs);
    return;
  }
  w.memAreaDetails->setPlainText(w.sgAreas->cell(1, row));
  w.memAreaSurveyors->setPlainText(w.sgAreas->cell(2, row));
  LoadConfigurations(areaId);
  LoadLinkSurveys(areaId);
  LoadEnergyScans(areaId);
}

void LoadConfigurations(int areaId) {
  if (!frmMain || !IsProjectOpen()) return;
  StringGrid* grid = frmMain->sgCfgs;
  fillGrid(grid, configurationGridRows(areaId));
  // The one empty row of an area without configurations is numbered too.
  if (grid->cell(8, 1).isEmpty()) grid->setCell(12, 1, QStringLiteral("1"));
  ShowConfiguration(grid->row());
  grid->viewport()->update();
}

void ShowConfiguration(int row) {
  if (standingDown()) return;
  TfrmMain& w = *frmMain;
  const TabsLast tabsLast{w};
  const ConfigurationFields f = configurationFields(w.sgCfgs->rowCells(row));
  w.memCfgDetails->setPlainText(f.notes);
  w.edtCfgChannel->setText(f.channel);
  w.edtCfgBkChannel->setText(f.backup);
  w.edtCfgSuperframeType->setText(f.superframe);
  w.edtCfgSync1->setText(f.sync[0]);
  w.edtCfgSync2->setText(f.sync[1]);
  w.edtCfgSync3->setText(f.sync[2]);
  if (f.selected) {
    gCfgChannel = f.channelValue;
    gCfgBkChannel = f.backupValue;
  }
}

void LoadLinkSurveys(int areaId) {
  if (!frmMain || !IsProjectOpen()) return;
  fillGrid(frmMain->sgLocLinkQ, linkSurveyGridRows(areaId));
  ShowLinkSurveyNotes(frmMain->sgLocLinkQ->row());
  frmMain->sgLocLinkQ->viewport()->update();
}

void ShowLinkSurveyNotes(int row) {
  if (standingDown()) return;
  StringGrid* grid = frmMain->sgLocLinkQ;
  frmMain->memLocLinkQ->clear();
  if (!grid->cell(6, row).isEmpty()) frmMain->memLocLinkQ->setPlainText(grid->cell(7, row));
}

void LoadEnergyScans(int areaId) {
  if (!frmMain || !IsProjectOpen()) return;
  fillGrid(frmMain->sgScanLocations, energyScanGridRows(areaId));
  frmMain->sgScanLocations->viewport()->update();
}

void LoadAreaPicture(int areaId, QLabel* image) {
  if (!CheckProjectOpen()) return;
  setTag(image, -1);
  image->clear();
  showPicture(image, ReadAreaPicture(areaId));
}
