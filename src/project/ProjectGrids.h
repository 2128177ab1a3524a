#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The rows of the main window's record grids, built from the open project:
// each row holds every cell of the grid, hidden ones included, in the column
// layout the grid drawing reads. A form clears its grid, writes these rows
// from row 1 and restores the selection.

constexpr int kAreaGridColumns = 7;        // sgAreas
constexpr int kConfigurationGridColumns = 14;  // sgCfgs
constexpr int kLinkSurveyGridColumns = 16;     // sgLocLinkQ
constexpr int kEnergyScanGridColumns = 45;     // sgScanLocations

// Areas in ascending id: 0 id, 1 notes, 2 surveyors, 3 name, 4 picture flag,
// 5 row number.
QList<QStringList> areaGridRows();

// The area's configurations, newest first: 0 channel, 1 stored backup value,
// 2 power word, 3-5 sync bytes, 6 date text, 7 notes, 8 id, 9 lock mark,
// 10 picture flag, 11 name, 12 number counted from the bottom.
QList<QStringList> configurationGridRows(int areaId);

// The area's link-quality records in id order: 0 area id, 1 FROM, 2 TO,
// 3 rssi, 4 quality, 5 date text, 6 id, 7 notes, 8-11 positions, 12 channel,
// 13 attenuation, 14 row number.
QList<QStringList> linkSurveyGridRows(int areaId);

// The area's energy scans in id order: 0 id, 1 area id, 2 location, 3 date
// text, 4 type, 5 + 2c rssi and 6 + 2c quality of channel c, 41 x, 42 y,
// 43 row number.
QList<QStringList> energyScanGridRows(int areaId);

// What the SITE tab shows of the configuration in a row of sgCfgs (all empty
// when the row's id cell is empty).
struct ConfigurationFields {
  bool selected = false;
  QString notes;
  QString channel;
  QString backup;      // the stored value (a packed list as its negative number)
  QString superframe;  // bits 7-6 of the power word
  QString sync[3];     // two hexadecimal digits each, or all empty when a byte is 0
  int channelValue = 1;
  int backupValue = 1;
};
ConfigurationFields configurationFields(const QStringList& row);
