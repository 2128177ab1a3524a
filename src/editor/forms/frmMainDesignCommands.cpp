// The map's double click (the editors of devices, walls and floors on the
// DESIGN page, the survey, commissioning and measurement operations of the
// other pages), the view options and the link-clearing commands.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <exception>

#include "app/MainWindowGlobals.h"
#include "app/Settings.h"
#include "app/UiServices.h"
#include "app/forms/ModalRunner.h"
#include "app/frmHelperU.h"
#include "app/forms/Controls.h"
#include "app/forms/frmMainU.h"
#include "design/DesignGlobals.h"
#include "editor/forms/dlgEditDeviceU.h"
#include "editor/forms/dlgEditFloorU.h"
#include "editor/forms/dlgEditWallU.h"
#include "editor/map/MapEditRules.h"
#include "editor/map/MapGlobals.h"
#include "editor/map/MapScene.h"
#include "project/ProjectRecords.h"
#include "project/ProjectValues.h"
#include "app/frmHelperFormat.h"
#include "design/frmHelperBuilding.h"
#include "design/frmHelperDeviceStatus.h"
#include "design/frmHelperDevices.h"
#include "design/frmHelperLinks.h"
#include "design/frmHelperUndo.h"
#include "editor/map/frmHelperMapHits.h"

namespace {

// Links store device ids while the caller passes an array index, so the index is translated
// through gDevId before comparing. Either end of a link counts, and with no links the loop never
// runs and the answer is false.
bool deviceHasLink(int device) {
  for (int k = 0; k < gLinkCount; ++k)
    if (gLinkFather[k] == gDevId[device] || gLinkChild[k] == gDevId[device]) return true;
  return false;
}

// The order of the tests decides what opens where several things overlap: device, link, survey
// line, wall, then floor reference. Links, survey lines and walls are tested only while their
// checkbox is ticked, so what is switched off cannot be picked. Each hit test that succeeds leaves
// the index of its find in i.
void designDoubleClick(TfrmMain& w) {
  const bool showInfo = w.cboShowNodesInfo->isChecked();
  int i = -1;
  w.pnlDesignClick(nullptr);
  if (HitDevice(gClickX, gClickY, false, showInfo, i)) {
    // MapEditDevice returns false after a cancelled dialog or a link search, so the repaint
    // follows only a stored edit.
    if (w.MapEditDevice(i)) w.repaintMap();
  } else if (w.cboDesignShowLinks->isChecked() && HitLink(gClickX, gClickY, i)) {
    w.CreateSurveyFromLink(i, 0, 0);
    w.repaintMap();
  } else if (w.cboDesignLocLinksQ->isChecked() &&
             HitSurveyLine(gClickX, gClickY, w.currentMapScene().surveyLines, i)) {
    w.sgLocLinkQ->setRow(i + 1);
    w.btnLocLinkQeditClick(nullptr);
    w.repaintMap();
  } else if (w.cboDesignShowWalls->isChecked() && HitWall(gClickX, gClickY, i)) {
    w.MapEditWall(i);
    w.repaintMap();
  } else if (HitFloorReference(gClickX, gClickY, i)) {
    w.MapEditFloor(i);
    w.repaintMap();
  } else {
    w.sgAreasClick(w.pb);
  }
}

// After a device operation or a measurement the pick is gone.
void afterOperation(TfrmMain& w, bool repaint) {
  // The operation is evaluated as the argument of this call, so it has finished before the pick is
  // cleared. Clearing happens even when it returned false and nothing is repainted.
  gPickDevice = -1;
  gToolStep = 0;
  if (repaint) w.repaintMap();
}

// Here links are tested without regard to the show-links checkbox, unlike on the DESIGN page.
void commissioningDoubleClick(TfrmMain& w) {
  int i = -1;
  if (HitDevice(gClickX, gClickY, false, w.cboShowNodesInfo->isChecked(), i)) {
    afterOperation(w, w.ManualDeviceOperations(i));
  } else if (HitLink(gClickX, gClickY, i)) {
    afterOperation(w, w.MeasureCfgLinkQuality(i, true));
  } else {
    w.sgAreasClick(w.pb);
  }
}

// At user level 0 the condition stops before the hit test, so a double click on a link is handled
// like one on empty map. Devices are not tested on this page.
void diagnosticDoubleClick(TfrmMain& w) {
  int i = -1;
  if (cfgUSRLVL != 0 && HitLink(gClickX, gClickY, i))
    afterOperation(w, w.MeasureCfgLinkQuality(i, false));
  else
    w.sgAreasClick(w.pb);
}

}  // namespace

// Double clicks are dropped while the page's start button is disabled, while a design tool other
// than Move is active, or when no configuration is selected. A page that is neither design nor
// commissioning takes the diagnostic branch.
void TfrmMain::pbDblClick() {
  const QWidget* page = pcCfg->activePage();
  if (page == tsCfgCommissioning && !btnPreComm->isEnabled()) return;
  if (page == tsCfgDiagnostic && !btnStartDiag->isEnabled()) return;
  if (page == tsCfgDesign && gDesignTool != kToolNone && gDesignTool != kToolMove) return;
  if (selectedCfgId() == kNoId) return;
  try {
    if (page == tsCfgDesign)
      designDoubleClick(*this);
    else if (page == tsCfgCommissioning)
      commissioningDoubleClick(*this);
    else
      diagnosticDoubleClick(*this);
  } catch (const std::exception& e) {
    // The throw skipped the repaint in the branch that failed, so it is made up for here. Catching
    // at this point also keeps exceptions out of Qt's event loop, which does not support them.
    ShowError(QString::fromUtf8(e.what()));
    repaintMap();
  }
}

// Returns true only when the edit was stored. The id and the old type are copied before the dialog
// runs, and the later calls use these copies rather than the array index.
bool TfrmMain::MapEditDevice(int device) {
  const int id = gDevId[device], type = gDevType[device];
  const QString caption = QStringLiteral("#") + AddressLabel(device + 1) +
                          QStringLiteral(" ") + DeviceTypeName(type) +
                          QStringLiteral(" - ") + Translate(QStringLiteral("Edit"));
  const bool offerSearch =
      OfferLinkSearch(device, gDeviceCount, gLinkCount, deviceHasLink(device));
  TdlgEditDevice dialog(this);
  dialog.SetDevice(gDevAddress[device], gDevPosition[device], gDevPower[device], gDevInfo[device],
                   caption, gDevLocation[device], gDevOrientation[device], type, offerSearch);
  RunModal(dialog);
  // The search request is a result of its own, tested before the general one. Field changes made
  // in the dialog are not stored in this case.
  if (dialog.ResultState == TdlgEditDevice::kSearchLinks) {
    SearchNodeLinks();
    return false;
  }
  if (dialog.ResultState != 1) return false;
  // A newType still at -1 after GetDevice means the type stays as it is.
  int address = 0, position = 0, power = 0, orientation = gDevOrientation[device], newType = -1;
  QString info, location;
  dialog.GetDevice(address, position, power, info, location, orientation, newType);
  const int cfg = selectedCfgId();
  // The undo state is saved once, ahead of both the type change and the edit, so it holds the
  // device as it was before either.
  SaveUndo(cfg);
  if (newType >= 0) ChangeDeviceType(cfg, id, type, newType);
  // kKeepNumber stands in for the three numbers the dialog does not supply.
  EditDevice(cfg, id, info, kKeepNumber, kKeepNumber, address, position, power,
                        kKeepNumber, location, orientation);
  return true;
}

// Cancelling returns before SaveUndo, so it leaves no undo entry. The caller repaints in either
// case.
void TfrmMain::MapEditWall(int wall) {
  const int id = gWallId[wall];
  TdlgEditWall dialog(this);
  dialog.SetWall(gWallType[wall], gWallAtten[wall], gWallText[wall]);
  if (RunModal(dialog) != mrOk) return;
  int type = 0, attenuation = 0;
  QString notes;
  dialog.GetWall(type, attenuation, notes);
  const int cfg = selectedCfgId();
  SaveUndo(cfg);
  EditWall(cfg, id, type, attenuation, notes);
}

// Follows the same order as MapEditWall: read the id, run the dialog, save the undo state, then
// store by id.
void TfrmMain::MapEditFloor(int floor) {
  const int id = gFloorId[floor];
  TdlgEditFloor dialog(this);
  dialog.SetFloor(gFloorNumber[floor], gFloorAtten[floor], gFloorHeight[floor], gFloorInfo[floor]);
  if (RunModal(dialog) != mrOk) return;
  int number = 0, attenuation = 0, height = 0;
  QString notes;
  dialog.GetFloor(number, attenuation, height, notes);
  const int cfg = selectedCfgId();
  SaveUndo(cfg);
  EditFloor(cfg, id, number, attenuation, height, notes);
}

// The palette's refresh deselects the tool, which repaints the map.
void TfrmMain::cboShowNodesInfoClick() { RefreshDevicePalette(); }

void TfrmMain::cboShowMapClick() {
  imgCfgMap->setVisible(cboShowMap->isChecked());
  pnlDesignClick(nullptr);
}

void TfrmMain::cboShowWallsInfoClick() { repaintMap(); }

// With no links it returns before asking, and the undo state is saved only after a yes.
void TfrmMain::btnCfgDelLinksClick(QObject*) {
  if (gLinkCount == 0) return;
  if (AskYesNo(QStringLiteral("Are you sure you want to delete all links?")) != mrYes)
    return;
  pnlDesignClick(nullptr);
  const int cfg = selectedCfgId();
  SaveUndo(cfg);
  DeleteLinks(cfg, 0, 0, true, true);
}

// Unlike btnCfgDelLinksClick this asks for no confirmation, but it too saves the undo state before
// deleting.
void TfrmMain::btnCfgDelLinksNoRemClick(QObject*) {
  if (gLinkCount == 0) return;
  pnlDesignClick(nullptr);
  const int cfg = selectedCfgId();
  SaveUndo(cfg);
  DeleteLinksExceptType(cfg);
}
