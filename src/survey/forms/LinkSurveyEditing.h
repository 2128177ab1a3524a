#pragma once
#include <QString>

class TfrmMain;

// What the LINKS QUALITY page's handlers share: the selected area and record,
// the record editor opened on a record's values, and the write of a new one.

// A record's values as the editor and the writes take them.
struct LinkSurveyRecord {
  QString from;
  QString to;
  QString notes;
  int rssi = 0;
  int quality = 0;
  int xPing = -1;
  int yPing = -1;
  int xPong = -1;
  int yPong = -1;
  int channel = 1;
  int attenuation = -1;  // hundredths of a dB; -1 none, -2 infinite
};

// The id of the selected area row, and of the selected record row; kNoId
// when the row holds none.
int LinkSurveyAreaId(const TfrmMain& w);
int LinkSurveyRecordId(const TfrmMain& w);
// The record editor in its New or Edit mode on `record`; true (and the
// values taken back, the attenuation kept) after OK.
bool EditLinkSurveyRecord(TfrmMain& w, int mode, int areaId, LinkSurveyRecord& record);
void AddLinkSurveyRecord(int areaId, const LinkSurveyRecord& record);
// The area's records reloaded, the last one selected, the project dates shown.
void ShowLastLinkSurvey(TfrmMain& w, int areaId);
