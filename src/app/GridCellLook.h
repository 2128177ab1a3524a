#pragma once
#include <QColor>
#include <QString>
#include <QStringList>

// How one cell of the main window's string grids is drawn. The grids keep a
// whole record per row, most fields in hidden columns; the grid's Tag selects
// which cell each visible column shows, with which alignment, icon or format:
//   0 areas, 1 configurations, 2 diagnostics, 3 energy scans, 5 link surveys,
//   9 the links list of the pre-commissioning wizard.
// This is the pure part of the drawing: the widget paints what it returns.

struct GridCellQuery {
  int tag = 0;
  int col = 0;
  int row = 0;
  int colCount = 0;
  QStringList rowCells;   // the cells of row `row` (for row 0: the headers)
  bool gridEmpty = false; // column 0 of row 1 is empty
  bool selected = false;  // the cell lies in the selected row
  int hiddenUpTo = 0;     // 1-pixel columns among 0..col (used for the last column)
};

struct GridCellLook {
  enum class Mode { Nothing, PaintOverHidden, Cell };
  Mode mode = Mode::Cell;
  int spreadLeft = 0;  // PaintOverHidden: pixels to fill left of the cell
  QColor background = Qt::white;
  QColor textColour = Qt::black;
  QString text;
  Qt::Alignment alignment = Qt::AlignLeft;
  int icon = -1;             // image of the grid icon list, drawn at left, top + 4; no text then
  bool warningIcon = false;  // the attenuation warning icon (10) before the text
  bool frame = true;         // grey frame around the cell
  int scanChannel = -1;      // energy-scan header of this channel: record its x position
};

GridCellLook GridCellPresentation(const GridCellQuery& q);

// The grid colours.
namespace GridColours {
QColor header();     // header row and column 0
QColor selected();   // selected row
QColor frame();
QColor warning();    // attenuation warning
QColor excluded();   // header of a channel excluded from energy scans
}  // namespace GridColours
