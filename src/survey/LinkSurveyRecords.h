#pragma once
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

// The rules of the LINKS QUALITY page that need no window: the texts of a
// record made from a design link, which record of the area a link matches,
// what the typed attenuation of the record editor stands for, which links the
// export to the survey takes, and how the editor pans its picture.
//
// A record's grid row holds: 0 area id, 1 FROM, 2 TO, 3 rssi, 4 quality,
// 5 date text, 6 id, 7 notes, 8 x_ping, 9 y_ping, 10 x_pong, 11 y_pong,
// 12 channel, 13 attenuation, 14 row number.

// The three callers of the page's delete action.
enum class LinkSurveyDeletion {
  One,         // the selected record, after its question
  All,         // every record of the area, after its question
  Unmeasured,  // the area's records of quality below 1, without a question
};

// A record to be made from design link `link`: silent (no question, no
// editor, the prediction and the walls-correction notes stored) and, when
// replace is set, in place of the record of the survey grid's selected row.
struct LinkSurveyRequest {
  int link = -1;
  bool silent = false;
  bool replace = false;
};

// Location text + " (device #<label> add:<loop address>)", trimmed, of a
// device of the loaded design.
QString DeviceLinkText(int deviceIndex);
// "Walls correction: <dB> dB" (translated).
QString WallsCorrectionNote(int correctionDb);

// The first record row (rows[0] is grid row 1) with an id whose two points
// are a and b in either order and whose channel is `channel` or one of the
// packed backup channels; -1 when none.
int MatchingLinkSurveyRow(const QList<QStringList>& rows, const QPoint& a, const QPoint& b,
                          int channel, int backupList);
// A record counts as measured from quality class 1 on.
bool LinkSurveyMeasured(const QStringList& row);

// The attenuation typed into the record editor (dB, the locale's or a
// decimal point) as the raw level stored at the default power; false for a
// text that is no number or lies outside the levels the radio can report.
bool LinkSurveyAttenuationRssi(const QString& text, int* rssi);

// The export's choices of TdlgChoose2.
constexpr int kExportAllLinks = 0;
constexpr int kExportPrimaryLinks = 1;
constexpr int kExportCriticalLinks = 2;
// Whether a design link of this type and predicted attenuation (hundredths
// of a dB, -2 infinite) becomes a survey record under the choice.
bool LinkExported(int choice, int linkType, int attenuation, int maxAttenuationDb);
// The progress after exported link i of count: 20 to 100 percent.
int ExportProgress(int i, int count);

// The direction (radians) of a device's orientation 0..7 as the editor draws it.
double OrientationAngle(int orientation);
// The end of the 32-pixel orientation line from a device icon's centre.
QPoint OrientationEnd(const QPoint& centre, int orientation);

// One step of drag panning: the scroll positions after the mouse moved from
// the remembered point `start` to `mouse` (distances of more than 8 pixels
// move the picture with the mouse).
QPoint PanScroll(const QPoint& start, const QPoint& mouse, const QPoint& scroll);
