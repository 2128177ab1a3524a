#pragma once
#include <QImage>
#include <QString>

// Values the project's record operations hand back to the forms, and the
// conversion of a grid's hidden id cell into a record id.

// The id of no record: the id cell of the selected row is empty.
constexpr int kNoId = -1;

// The record id in a grid's id cell; kNoId when the cell is empty or holds
// no whole number.
int gridId(const QString& cell);

// The one site row: creation and last change as date texts, and the notes
// (all empty when the table has no row).
struct SiteInfo {
  QString created;
  QString modified;
  QString notes;
};

// A stored picture as a form shows it. state: 1 shown, 0 the record has no
// picture, -1 the stored bytes are no readable JPEG picture.
struct PictureLoad {
  int state = -1;
  QImage image;
};

struct ConfigurationPicture {
  QString dateText;
  QString notes;
  bool hasPicture = false;  // false: NULL in the table (the box is left as it is)
  PictureLoad picture;      // when asked for and present
};

struct DeviceTypeCount {
  int type = 0;
  int count = 0;
};
