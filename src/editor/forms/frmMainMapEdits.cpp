// The edits the map's tools make: each takes the undo snapshot of the
// selected configuration and then calls the design operation, which checks
// its limits and rules, writes the project and reloads the design.
#include "app/Settings.h"
#include "app/UiServices.h"
#include "app/frmHelperU.h"
#include "app/forms/Controls.h"
#include "app/forms/frmMainU.h"
#include "design/DesignGlobals.h"
#include "project/ProjectRecords.h"
#include "project/ProjectValues.h"
#include "design/frmHelperBuilding.h"
#include "design/frmHelperDevices.h"
#include "design/frmHelperLinks.h"
#include "design/frmHelperUndo.h"
#include "design/frmHelperWalls.h"
#include "project/forms/frmHelperSiteView.h"
#include "project/frmHelperSurveys.h"

namespace {

// The configuration to edit, after its undo snapshot.
int snapshot(const TfrmMain& w) {
  const int cfg = w.selectedCfgId();
  SaveUndo(cfg);
  return cfg;
}

}  // namespace

void TfrmMain::MapAddDevice(int type, int x, int y) {
  const int cfg = snapshot(*this);
  AddDevice(cfg, type, x, y);
}

void TfrmMain::MapAddLink(int first, int second, bool primary) {
  const int cfg = snapshot(*this);
  AddLink(cfg, gDevId[first], gDevId[second], primary ? kPrimaryLink : kSecondaryLink,
                     kNoAttenuation);
}

// A new wall takes the material and attenuation of the design's last wall;
// the first wall takes the material of setting ITYPDWN with its attenuation.
void TfrmMain::MapAddWall(int x1, int y1, int x2, int y2) {
  int type = cfgITYPDWN;
  int attenuation = 0;
  if (gWallCount > 0) {
    type = gWallType[gWallCount - 1];
    attenuation = gWallAtten[gWallCount - 1];
  } else {
    QString name;
    FillWallMaterials(type, attenuation, name);
  }
  const int cfg = snapshot(*this);
  AddWall(cfg, x1, y1, x2, y2, type, attenuation, QString());
}

void TfrmMain::MapAddFloor(int x1, int y1, int x2, int y2) {
  const int cfg = snapshot(*this);
  AddFloor(cfg, x1, y1, x2, y2);
}

void TfrmMain::MapSetMetricReference(int x1, int y1, int x2, int y2, int lengthCm) {
  const int cfg = snapshot(*this);
  SetMetricRuler(cfg, x1, y1, x2, y2, lengthCm);
}

void TfrmMain::MapMoveDevice(int device, int x, int y) {
  const int id = gDevId[device];
  const int cfg = snapshot(*this);
  EditDevice(cfg, id, kKeepText(), x, y, kKeepNumber, kKeepNumber, kKeepNumber,
                        kKeepNumber, kKeepText(), kKeepNumber);
}

void TfrmMain::MapMoveFloorReference(int floor, int x, int y) {
  const int id = gFloorId[floor];
  const int cfg = snapshot(*this);
  MoveFloorReference(cfg, id, x, y);
}

void TfrmMain::MapDeleteDevice(int device) {
  const int id = gDevId[device];
  const int cfg = snapshot(*this);
  DeleteDevice(cfg, id);
}

void TfrmMain::MapDeleteLink(int link) {
  const int father = gLinkFather[link], child = gLinkChild[link];
  const int cfg = snapshot(*this);
  DeleteLinks(cfg, father, child, true, false);
}

void TfrmMain::MapDeleteWall(int wall) {
  const int id = gWallId[wall];
  const int cfg = snapshot(*this);
  DeleteWall(cfg, id);
}

void TfrmMain::MapDeleteFloor(int floor) {
  const int id = gFloorId[floor];
  const int cfg = snapshot(*this);
  DeleteFloor(cfg, id);
}

// Survey records belong to the area, not to the design: no undo snapshot.
void TfrmMain::MapDeleteSurveyLink(int record) {
  const int id = gridId(sgLocLinkQ->cell(6, record + 1));
  const int area = gridId(sgAreas->cell(0, sgAreas->row()));
  if (id == kNoId || area == kNoId) return;
  if (AskYesNo(QStringLiteral("Are you sure you want to delete the survey link?")) !=
      mrYes)
    return;
  DeleteLinkSurveyById(id);
  LoadLinkSurveys(area);
}
