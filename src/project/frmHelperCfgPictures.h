#pragma once
#include <QList>
#include <QString>

struct ConfigurationPicture;  // project/ProjectRecords.h

// --- configuration pictures (project/frmHelperCfgPictures.cpp) ---
QList<int> LoadConfigurationPictures(int cfgId);
// Date text and notes, and the picture when withPicture.
ConfigurationPicture ReadConfigurationPicture(int pictureId, bool withPicture);
void AddConfigurationPicture(int cfgId, const QString& notes, const QString& path);
void SetConfigurationPicture(int pictureId, const QString& path);  // inside the caller's transaction
void EditConfigurationPicture(int pictureId, const QString& notes);
// pictureId -1: every picture of the configuration.
bool DeleteConfigurationPictures(int pictureId, int cfgId);
