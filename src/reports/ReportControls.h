#pragma once
#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

#include "reports/ReportModel.h"

// The builder's scratch controls as plain objects: the reports fill them and
// hand them to the builder, and tests build them without a window. Sizes are
// in report units (1/96 inch), which are the pixels of the screen the
// controls were designed for.

// The memo `txt`: text (lines separated by CR LF), font and colour. Lines are
// never wrapped.
struct ReportMemo {
  ReportMemo();

  QString text;
  QFont font;
  QColor colour = Qt::black;
  int width = 620;

  // The memo's lines: CR LF, LF or CR end a line; a final line break adds
  // no empty line.
  QStringList lines() const;
};

// The string grid `table`: cells by column and row (row 0 the header), the
// column widths that become the table's widths in report units, the font and
// the Tag that gives the row height. The set-up operations mirror the main
// window's grid helpers, so a report sets up this grid as it sets up its own.
class ReportGrid {
 public:
  ReportGrid();

  int colCount() const { return m_cols; }
  void setColCount(int count);
  int rowCount() const { return m_rows; }
  void setRowCount(int count);

  // "" outside the grid; writes outside the grid are ignored.
  QString cell(int col, int row) const;
  void setCell(int col, int row, const QString& text);

  int colWidth(int col) const;
  void setColWidth(int col, int width);
  static constexpr int kDefaultColWidth = 64;

  int tag() const { return m_tag; }
  void setTag(int tag) { m_tag = tag; }

  // The grid's font; callers set its size in points (font.setPointSize(7)).
  QFont font;

  // n + 1 columns and two rows, columns 0..n-1 one unit wide, the last one
  // of the default width, the first data cell emptied.
  void InitGrid(int n);
  // Header text and width of one column.
  void SetGridColumn(int col, const QString& header, int width);
  // Empties every cell below the header row.
  void ClearGridCells();

 private:
  int m_cols = 5;
  int m_rows = 5;
  int m_tag = 0;
  QVector<QStringList> m_cells;  // [row][col]
  QVector<int> m_widths;
};

// An image control: its picture and the size of the control itself (a
// picture band is as high as its control, not as its picture). The picture
// is either decoded (`picture`) or, for large photos, kept as JPEG until its
// page is painted (`jpeg`, with its size): the bytes, or where they are
// stored.
struct ReportImage {
  QImage picture;
  ReportJpeg jpeg;  // used while `picture` is null
  QSize jpegSize;
  int width = 105;
  int height = 105;
  // Loads a picture file (JPEG, PNG, BMP …); false leaves the control as it was.
  bool LoadFromFile(const QString& path);
  // Keeps a JPEG file's bytes compressed after checking its header (the
  // picture's size, a file the decoder takes); false (the control emptied)
  // when the check fails. A picture damaged past its header is found when
  // its page is painted.
  bool LoadJpeg(const QByteArray& bytes);
  // The same for a picture kept where it is stored: its bytes are read to
  // be checked and dropped again, and read anew when the picture is painted.
  bool LoadJpeg(const ReportJpeg& stored);
  bool hasPicture() const { return !picture.isNull() || !jpeg.isEmpty(); }
  QSize pictureSize() const { return picture.isNull() ? jpegSize : picture.size(); }
};

// The label `lblCourier`, whose font is the fixed-width font of report tables.
struct ReportLabel {
  QFont font;
};

// A font of the given face and height in report units (the height of a
// design-time font given in pixels).
QFont ReportPixelFont(const QString& face, int pixels);
