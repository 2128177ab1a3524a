#pragma once
#include <QColor>
#include <QString>

// The texts and styles the floor-plan map writes, as plain functions of the
// values shown. Texts pass through the translation service where the map
// translates them.

// A number as the shortest decimal text with the locale's decimal separator
// (2.5, 3, 12.34).
QString ShortestDecimalText(double value);
// The label of the metric reference: its length in metres and " m".
QString MetricLengthLabel(int lengthCm);

// How a link is drawn, from its style code: 0 primary, 1 secondary, 100 or
// more a plain line without head, -100 or less also dotted grey; any other
// code a dashed link whose label is its number when the code is negative.
struct LinkStyle {
  QColor line;
  QColor halo;
  Qt::PenStyle pen = Qt::SolidLine;
  bool plain = false;        // no arrow head
  bool numberLabel = false;  // label "#" and the number, squares at both ends
};
LinkStyle DecodeLinkStyle(int style);

// The value box of a link from its raw level and its code (power index x
// 10000 + value, the value a quality class + 100 when it is 100 or more);
// not shown while both are -3 or below.
struct LinkLabel {
  bool shown = false;
  QString text;
  int fontSize = 10;
  bool orange = false;  // critical quality
  int icon = -1;        // entry of the grid icon list
};
LinkLabel LinkLabelFor(int level, int code, bool numberLabel, int number);

// "#3 (12 dB)", "#3 (inf. dB)".
QString WallInfoText(int number, int attenuation);
// "Floor #2 h=2.5m (9 dB)".
QString FloorCaption(int number, int heightCm, int attenuation);

// The lines of a device's information box.
QString DeviceKindLetter(int type);  // "R", "S" or "M"
QString DeviceHeaderLine(int deviceIndex, int type);
QString DeviceLocationLine(const QString& location, bool adminMode, int slot);
QString DeviceAddressLine(int type, int loopAddress);
QString DevicePowerLine(int power);
// The status line of the diagnostic block: "DETACHED" or "Reg. #2 = 50".
QString DeviceStatusLine(bool detached, int statusWord);
