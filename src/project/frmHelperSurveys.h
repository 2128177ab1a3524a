/*
 * Declares the writes to an area's link surveys and energy scans, each made as its own write to
 * the open project and skipped when the id is kNoId.
 */
#pragma once
#include <QString>

// --- link-quality survey records and energy scans (project/frmHelperSurveys.cpp) ---
void AddLinkSurvey(int areaId, const QString& from, const QString& to, int rssi, int quality,
                   const QString& notes, int xPing, int yPing, int xPong, int yPong, int channel,
                   int attenuation);
void EditLinkSurvey(int recordId, const QString& from, const QString& to, int rssi, int quality,
                    const QString& notes, int xPing, int yPing, int xPong, int yPong,
                    int channel);
// gridRow: the copied record's row number, named in the copy's notes.
void CopyLinkSurvey(int recordId, int gridRow);
// Asks first; false means that nothing was deleted.
bool DeleteLinkSurvey(int recordId);
// Deletes without asking.
void DeleteLinkSurveyById(int recordId);
void DeleteAreaLinkSurveys(int areaId);
// Unmeasured means a stored quality below 1.
void DeleteUnmeasuredLinkSurveys(int areaId);
// Both arrays are indexed by channel and must hold 18 values.
void AddEnergyScan(int areaId, const QString& location, const int rssi[18], const int quality[18]);
void EditEnergyScanLocation(int scanId, const QString& location, int x, int y);
bool DeleteEnergyScan(int scanId);
