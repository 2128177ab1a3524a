// The building of the selected configuration for the radio path-loss model:
// walls (lines with an attenuation), floors (rectangles with a number,
// height and ceiling attenuation) and the one metric reference that gives the
// floor plan its scale.
#include "app/UiServices.h"
#include "app/frmHelperU.h"
#include "design/DesignGlobals.h"
#include "project/ProjectDb.h"
#include "project/ProjectRecords.h"
#include "project/ProjectValues.h"
#include "design/frmHelperBuilding.h"
#include "design/frmHelperDesign.h"
#include "project/frmHelperProject.h"

namespace {

// A new floor: 3 m high, 9 dB through its ceiling.
constexpr int kNewFloorHeight = 300;
constexpr int kNewFloorAttenuation = 9;

bool canWrite(int cfgId) { return IsProjectOpen() && cfgId != kNoId; }

QString limitText(const char* text, int limit) {
  return Translate(QString::fromLatin1(text)) + QStringLiteral(" %1!").arg(limit);
}

// Only the two corners given are tested, edges included; a floor stored
// with its corners the other way round is never found.
bool cornerInFloor(int f, int x, int y) {
  return gFloorX1[f] <= x && x <= gFloorX2[f] && gFloorY1[f] <= y && y <= gFloorY2[f];
}

// One write of the configuration's building: its statement, the touch, the
// commit with the mark-modified step, and the reload of the design.
void writeAndReload(int cfgId, const QByteArray& sql, const SqlParams& params) {
  {
    ProjectWrite w;
    w.exec(sql, params);
    w.touchConfiguration(cfgId);
    w.commit();
  }
  LoadDesign(cfgId);
}

}  // namespace

void AddWall(int cfgId, int x1, int y1, int x2, int y2, int type, int attenuation,
                         const QString& description) {
  if (!canWrite(cfgId)) return;
  if (gWallCount >= kMaxWalls) {
    ShowWarning(limitText("The maximum number of walls is", kMaxWalls));
    return;
  }
  writeAndReload(cfgId,
                 "INSERT INTO walls (x1, y1, x2, y2, id_cfg, attenuation, type, description) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                 {x1, y1, x2, y2, cfgId, attenuation, type, dbText(description)});
}

void EditWall(int cfgId, int wallId, int type, int attenuation,
                          const QString& description) {
  if (!canWrite(cfgId)) return;
  writeAndReload(cfgId,
                 "UPDATE walls SET attenuation = ?, type = ?, description = ? WHERE id = ?",
                 {attenuation, type, dbText(description), wallId});
}

void DeleteWall(int cfgId, int wallId) {
  if (!canWrite(cfgId) || gWallCount == 0) return;
  writeAndReload(cfgId, "DELETE FROM walls WHERE id = ?", {wallId});
}

void AddFloor(int cfgId, int x1, int y1, int x2, int y2) {
  if (!canWrite(cfgId)) return;
  if (gFloorCount >= kMaxFloors) {
    ShowWarning(limitText("The maximum number of floors is", kMaxFloors));
    return;
  }
  for (int f = 0; f < gFloorCount; ++f) {
    if (cornerInFloor(f, x1, y1) || cornerInFloor(f, x2, y2)) {
      ShowWarning(QStringLiteral("Floors cannot have common areas in the map!"));
      return;
    }
  }
  int number = -1;
  for (int f = 0; f < gFloorCount; ++f) number = qMax(number, gFloorNumber[f]);
  ++number;
  writeAndReload(cfgId,
                 "INSERT INTO cfg_floors (x1, y1, x2, y2, xref, yref, number, height, id_cfg, "
                 "attenuation, info) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {x1, y1, x2, y2, x1, y1, number, kNewFloorHeight, cfgId, kNewFloorAttenuation,
                  dbText(QString())});
}

void EditFloor(int cfgId, int floorId, int number, int attenuation, int height,
                           const QString& info) {
  if (!canWrite(cfgId)) return;
  writeAndReload(cfgId,
                 "UPDATE cfg_floors SET attenuation = ?, number = ?, height = ?, info = ? "
                 "WHERE id = ?",
                 {attenuation, number, height, dbText(info), floorId});
}

void MoveFloorReference(int cfgId, int floorId, int xref, int yref) {
  if (!canWrite(cfgId)) return;
  writeAndReload(cfgId, "UPDATE cfg_floors SET xref = ?, yref = ? WHERE id = ?",
                 {xref, yref, floorId});
}

void DeleteFloor(int cfgId, int floorId) {
  if (!canWrite(cfgId) || gFloorCount == 0) return;
  if (AskYesNo(QStringLiteral("Are you sure you want to delete the selected floor ?")) != mrYes)
    return;
  writeAndReload(cfgId, "DELETE FROM cfg_floors WHERE id = ?", {floorId});
}

void SetMetricRuler(int cfgId, int x1, int y1, int x2, int y2, int length) {
  if (!canWrite(cfgId)) return;
  {
    ProjectWrite w;
    w.exec("DELETE FROM cfg_metrics WHERE id_cfg = ?", {cfgId});
    if (length != 0)
      w.exec("INSERT INTO cfg_metrics (x1, y1, x2, y2, lenght, id_cfg) VALUES (?, ?, ?, ?, ?, ?)",
             {x1, y1, x2, y2, length, cfgId});
    w.touchConfiguration(cfgId);
    w.commit();
  }
  LoadDesign(cfgId);
}
