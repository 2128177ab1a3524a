#pragma once
#include <QString>

// --- walls, floors and metric reference (design/frmHelperBuilding.cpp) ---
void AddWall(int cfgId, int x1, int y1, int x2, int y2, int type, int attenuation,
             const QString& description);
void EditWall(int cfgId, int wallId, int type, int attenuation, const QString& description);
void DeleteWall(int cfgId, int wallId);
void AddFloor(int cfgId, int x1, int y1, int x2, int y2);
void EditFloor(int cfgId, int floorId, int number, int attenuation, int height,
               const QString& info);
void MoveFloorReference(int cfgId, int floorId, int xref, int yref);
void DeleteFloor(int cfgId, int floorId);  // asks first
// length in centimetres; 0 removes the metric reference.
void SetMetricRuler(int cfgId, int x1, int y1, int x2, int y2, int length);
