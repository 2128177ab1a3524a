// The configuration half of the SITE tab: selecting, creating, editing,
// deleting, copying and locking the configurations of the selected area, and
// two controls of the map's side panel (the advanced options toggle and the
// stop button of long map computations).
#include <QCheckBox>
#include <QLabel>
#include <QSplitter>
#include <QToolButton>
#include <QPushButton>

#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "app/UiServices.h"
#include "app/forms/Controls.h"
#include "app/forms/ModalRunner.h"
#include "app/forms/frmMainU.h"
#include "app/frmHelperU.h"
#include "editor/SiteRules.h"
#include "editor/forms/dlgEditCfgU.h"
#include "project/ProjectGlobals.h"
#include "project/ProjectRecords.h"
#include "design/frmHelperMeshValidation.h"
#include "project/forms/frmHelperSiteView.h"
#include "project/frmHelperConfigurations.h"
#include "design/frmHelperSavedMesh.h"

namespace {

int idIn(const StringGrid* grid, int col) { return gridId(grid->cell(col, grid->row())); }

}  // namespace

bool TfrmMain::sgCfgsSelectCell(QObject*, int row) {
  if (row == 0 || sgCfgs->cell(0, row).isEmpty()) return false;
  ShowConfiguration(row);
  UpdateSiteView(-1, row);
  return true;
}

// The configurations of the area again, the selected row kept.
static void reloadKeepingRow(TfrmMain& w, int areaId) {
  TfrmMain::SaveGridRow(w.sgCfgs);
  LoadConfigurations(areaId);
  TfrmMain::RestoreGridRow(w.sgCfgs);
  w.showSiteInfo();
}

// The configurations of the area again, the newest (row 1) selected.
static void reloadAtTop(TfrmMain& w, int areaId) {
  LoadConfigurations(areaId);
  w.sgCfgs->setRow(1);
  w.showSiteInfo();
  w.UpdateSiteView(-1, -1);
}

void TfrmMain::btnAddCfgClick(QObject* sender) {
  if (!checkProjectOpen() || !GridRowHasData(sgAreas)) return;
  const int areaId = idIn(sgAreas, 0);
  if (areaId == kNoId) return;
  const NewConfiguration d = NewConfigurationDefaults(cfgVDSVER, cfgUSRLVL);
  int channel = d.channel, backup = d.backup, power = d.powerWord;
  int sync[3] = {d.sync[0], d.sync[1], d.sync[2]};
  QString notes, name;
  if (sender == btnNewSite) {
    name = AutomaticName(Translate(QStringLiteral("Configuration of")), gProjectPath);
  } else {
    TdlgEditCfg dialog(this);
    dialog.SetConfiguration(true, -1, -1, d.powerWord, sync[0], sync[1], sync[2], QString(),
                            QString(), false, false);
    if (RunModal(dialog) != mrOk) return;
    dialog.GetConfiguration(channel, backup, power, sync[0], sync[1], sync[2], notes, name);
  }
  AddConfiguration(areaId, channel, backup, power, sync[0], sync[1], sync[2], notes,
                              name);
  reloadAtTop(*this, areaId);
}

void TfrmMain::btnCfgEditClick(QObject* sender) {
  if (!checkProjectOpen() || !GridRowHasData(sgAreas) || !GridRowHasData(sgCfgs)) return;
  const int areaId = idIn(sgAreas, 0);
  if (areaId == kNoId) return;
  const int row = sgCfgs->row();
  auto number = [this, row](int col) { return sgCfgs->cell(col, row).toInt(); };
  const bool locked = sgCfgs->cell(9, row) != QLatin1String("0");
  TdlgEditCfg dialog(this);
  dialog.SetConfiguration(false, number(0), number(1), number(2), number(3), number(4), number(5),
                          sgCfgs->cell(7, row), sgCfgs->cell(11, row), locked,
                          sender == btnCfgStore);
  if (RunModal(dialog) != mrOk) return;
  int channel = 0, backup = 0, power = 0, sync[3] = {0, 0, 0};
  QString notes, name;
  dialog.GetConfiguration(channel, backup, power, sync[0], sync[1], sync[2], notes, name);
  EditConfiguration(idIn(sgCfgs, 8), channel, backup, power, sync[0], sync[1], sync[2],
                               notes, name);
  reloadKeepingRow(*this, areaId);
  UpdateSiteView(-1, -1);
  setTag(btnCfgEdit, 1);
}

void TfrmMain::btnCfgDelClick(QObject*) {
  if (!checkProjectOpen() || !GridRowHasData(sgAreas) || !GridRowHasData(sgCfgs)) return;
  const int areaId = idIn(sgAreas, 0);
  if (areaId == kNoId) return;
  DeleteConfiguration(idIn(sgCfgs, 8));
  reloadKeepingRow(*this, areaId);
  UpdateSiteView(-1, -1);
}

void TfrmMain::btnCfgStoreClick(QObject*) {
  if (!checkProjectOpen() || !GridRowHasData(sgAreas) || !GridRowHasData(sgCfgs)) return;
  const int areaId = idIn(sgAreas, 0);
  const int cfgId = idIn(sgCfgs, 8);
  if (areaId == kNoId || cfgId == kNoId) return;
  if (sgCfgs->cell(9, sgCfgs->row()) != QLatin1String("0")) {
    ShowWarning(QStringLiteral("The configuration is already locked!"));
    return;
  }
  // The editor confirms the values first; they stay stored even when the
  // mesh check then refuses the lock.
  setTag(btnCfgEdit, 0);
  btnCfgEditClick(btnCfgStore);
  if (tagOf(btnCfgEdit) == 0) return;
  loadDesign(cfgId);
  const ProgressScope shown(QStringLiteral("Building..."), progress());
  if (!checkMeshForLock()) return;
  lockConfiguration(cfgId);
  reloadKeepingRow(*this, areaId);
  if (pcMain->activePage() == tsConfiguration) {
    pcMainChange(pcMain);
    pcCfgChange(pcCfg);
  }
}

void TfrmMain::btnCfgBackClick(QObject*) {
  if (!checkProjectOpen() || !GridRowHasData(sgAreas) || !GridRowHasData(sgCfgs)) return;
  const int areaId = idIn(sgAreas, 0);
  const int cfgId = idIn(sgCfgs, 8);
  if (areaId == kNoId || cfgId == kNoId) return;
  DuplicateConfiguration(areaId, cfgId);
  reloadAtTop(*this, areaId);
}

// The options beside the map, collapsed or open; what they offer follows
// the configuration page: the design options on DESIGN, the commissioning
// option on the other pages.
void TfrmMain::btnAdvancedCfgClick(QObject*) {
  const bool open = tagOf(btnAdvancedCfg) == 0;
  setTag(btnAdvancedCfg, open ? 1 : 0);
  pnlAdvancedCfg->setVisible(open);
  const int width = open ? 230 : 46;
  pnlAdvanced->setFixedWidth(width);
  // The map takes the width the panel gives up, and gives what it takes.
  QList<int> sizes = splCfg->sizes();
  if (sizes.size() == 3) {
    sizes[1] = qMax(0, sizes[1] + sizes[2] - width);
    sizes[2] = width;
    splCfg->setSizes(sizes);
  }
  if (!open) return;
  const bool design = pcCfg->activePage() == tsCfgDesign;
  for (const char* name : {"cboDesignShowWalls", "cboDesignAlignWalls", "cboDesignEnableMeas",
                           "cboDesignLocLinksQ", "cboShowWallsInfo"})
    if (auto* box = pnlAdvancedCfg->findChild<QCheckBox*>(QLatin1String(name)))
      box->setVisible(design);
  chkCommOnlyDeviceLink->setVisible(!design);
}

void TfrmMain::btnStopElaboratingClick(QObject*) {
  gUserAbort = true;
  btnStopElaborating->setEnabled(false);
}

// --- the lock's bridges to the mesh rules ------------------------------------

// The masters of the remote indicators and the whole mesh; a refusal has
// shown its own warning.
bool TfrmMain::checkMeshForLock() { return CheckMasters(false); }

// The lock with the saved mesh of the validation model just filled.
void TfrmMain::lockConfiguration(int cfgId) { LockConfiguration(cfgId); }
