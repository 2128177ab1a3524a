#pragma once
#include <QList>

struct SurveyLine;  // editor/map/MapScene.h

// --- floor-plan map: hit tests and snapping (editor/map/frmHelperMapHits.cpp) ---
// (x, y) is a paint-box point; every tolerance is in screen pixels. The
// index is written only when the result is true; the lowest index wins.
// showInfo: "Show devices information" (radius 32 unless smallRadius, else 16).
bool HitDevice(int x, int y, bool smallRadius, bool showInfo, int& index);
bool HitFloorReference(int x, int y, int& index);
bool HitLink(int x, int y, int& index);
bool HitWall(int x, int y, int& index);
bool HitMetricReference(int x, int y);
// index: the survey record counted from 0 (its grid row is index + 1).
bool HitSurveyLine(int x, int y, const QList<SurveyLine>& lines, int& index);
// (x, y) in map coordinates, moved onto a wall end or line within 16 screen pixels.
bool SnapToWall(int& x, int& y);
// Map positions, type and device positions of a link; -1 where a device id
// is not in the design.
void LinkEndPoints(int link, int& fatherX, int& fatherY, int& childX, int& childY,
                          int& type, int& father, int& child);
