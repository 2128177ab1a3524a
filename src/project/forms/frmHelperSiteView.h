#pragma once

class QLabel;

// --- the SITE and AREA SURVEY views (project/forms/frmHelperSiteView.cpp, forms library) ---
// Fill the main window's fields and grids; without a project they do nothing.
void ShowSiteInfo();
void LoadAreas();
void ShowArea(int row);
void LoadConfigurations(int areaId);
void ShowConfiguration(int row);
void LoadLinkSurveys(int areaId);
void ShowLinkSurveyNotes(int row);
void LoadEnergyScans(int areaId);
// Into an image label; its "tag" property: 1 shown, 0 no picture, -1 unreadable.
void LoadAreaPicture(int areaId, QLabel* image);
