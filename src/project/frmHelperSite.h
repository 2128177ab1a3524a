#pragma once
#include <QString>

struct PictureLoad;  // project/ProjectRecords.h
struct SiteInfo;  // project/ProjectRecords.h

// --- site information and areas (project/frmHelperSite.cpp) ---
// Record ids come from the hidden id cells of the grids (gridId() in
// project/ProjectRecords.h); kNoId stands for an empty cell. Writers follow
// the write pattern of project/ProjectDb.h and warn "No project database
// open!" without a project; the question asking ones return true when done.
SiteInfo ReadSiteInfo();
void SetSiteDetails(const QString& notes);
// Texts: kKeepText() keeps a column. Picture: "" or kKeepText() keeps,
// kClearPicture() removes, else a JPEG file's path; temporaryPicture: the
// file is the caller's own temporary copy and is deleted once stored.
void EditArea(int areaId, const QString& notes, const QString& surveyors, const QString& name,
              const QString& picture, bool temporaryPicture = false);
void AddArea(const QString& notes, const QString& surveyors, const QString& name,
             const QString& picture, bool temporaryPicture = false);
// Inside the caller's transaction; does not mark the project modified.
void SetAreaPicture(int areaId, const QString& picture, bool temporaryPicture = false);
bool DeleteArea(int areaId);
PictureLoad ReadAreaPicture(int areaId);
// The channel checks of the configuration editor against the selected area.
bool CountEnergyScanClasses(int areaId, int channel);
bool CountChannelUse(int areaId, int channel);
