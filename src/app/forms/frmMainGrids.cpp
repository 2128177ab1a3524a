// The string grids of the main window: set-up, emptying, the selected row
// kept across a reload, and the one cell-drawing handler of all of them.
#include <QFontMetrics>
#include <QPainter>

#include "app/GridCellLook.h"
#include "app/MainWindowGlobals.h"
#include "app/forms/Controls.h"
#include "app/forms/frmMainU.h"

void TfrmMain::InitGrid(StringGrid* grid, int n) {
  grid->setColCount(n + 1);
  grid->setRowCount(2);
  for (int c = 0; c < n; ++c) grid->setColWidth(c, 1);
  grid->setColWidth(n, grid->defaultColWidth());
  grid->setCell(0, 1, QString());
}

void TfrmMain::SetGridColumn(StringGrid* grid, int col, const QString& header, int width) {
  grid->setCell(col, 0, header);
  grid->setColWidth(col, width > 0 ? width : grid->width());
}

void TfrmMain::ClearGrid(StringGrid* grid) {
  grid->setRowCount(2);
  for (int c = 0; c < grid->colCount(); ++c) grid->setCell(c, 1, QString());
}

void TfrmMain::ClearGridCells(StringGrid* grid) {
  for (int r = 1; r < grid->rowCount(); ++r)
    for (int c = 0; c < grid->colCount(); ++c) grid->setCell(c, r, QString());
}

void TfrmMain::SaveGridRow(StringGrid* grid) { grid->setHint(QString::number(grid->row())); }

void TfrmMain::RestoreGridRow(StringGrid* grid) {
  const int saved = grid->hint().toInt();
  grid->setRow(qMin(saved, grid->rowCount() - 1));
}

bool TfrmMain::GridRowHasData(const QObject* control) {
  const auto* grid = qobject_cast<const StringGrid*>(control);
  if (!grid) return false;
  return !grid->cell(0, grid->row()).isEmpty();
}

namespace {

// What a cell of a main-window grid shows, and the font its text is drawn in.
GridCellLook cellLook(const StringGrid* grid, int col, int row, bool selected) {
  GridCellQuery q;
  q.tag = grid->tag();
  q.col = col;
  q.row = row;
  q.colCount = grid->colCount();
  q.rowCells = grid->rowCells(row);
  q.gridEmpty = grid->cell(0, 1).isEmpty();
  q.selected = selected;
  for (int c = 0; c <= col; ++c)
    if (grid->colWidth(c) == 1) ++q.hiddenUpTo;
  return GridCellPresentation(q);
}

QFont gridFont() {
  QFont font(QStringLiteral("Arial"));
  font.setPointSize(11);
  return font;
}

// The text area of a cell: inside its frame, 3 pixels in from either side.
QRect textArea(const QRect& cell) { return cell.adjusted(1, 1, -1, -1).adjusted(3, 0, -3, 0); }
constexpr int kTextMargins = 8;     // what textArea takes off a cell's width
constexpr int kGridIconWidth = 18;  // a grid icon (16 pixels) and a little room

}  // namespace

void TfrmMain::sgAreasDrawCell(StringGrid* grid, int col, int row, const QRect& rect,
                               bool selected, QPainter& painter) {
  const GridCellLook look = cellLook(grid, col, row, selected);
  if (look.mode == GridCellLook::Mode::Nothing) return;
  if (look.mode == GridCellLook::Mode::PaintOverHidden) {
    painter.setClipping(false);
    painter.fillRect(QRect(QPoint(rect.left() - look.spreadLeft, rect.top() - 1),
                           QPoint(rect.right() + 1, rect.bottom() + 1)),
                     Qt::white);
    return;
  }
  painter.setClipping(false);
  painter.fillRect(rect, look.background);
  if (look.frame) {
    painter.setPen(GridColours::frame());
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(-1, -1, 0, 0));
  }
  const QRect textRect = rect.adjusted(1, 1, -1, -1);
  if (look.scanChannel >= 0) gScanColumnX[look.scanChannel] = textRect.left();
  if (look.warningIcon) painter.drawPixmap(rect.left(), rect.top() + 4, ilGrids.pixmap(10));
  if (look.icon >= 0) {
    painter.drawPixmap(rect.left(), rect.top() + 4, ilGrids.pixmap(look.icon));
    return;
  }
  if (look.text.isEmpty()) return;
  painter.setFont(gridFont());
  painter.setPen(look.textColour);
  painter.setClipRect(textRect);
  painter.drawText(textArea(rect), int(look.alignment | Qt::AlignVCenter) | Qt::TextSingleLine,
                   look.text);
}

int TfrmMain::sgAreasCellWidth(const StringGrid* grid, int col) {
  const QFontMetrics metrics(gridFont());
  int widest = 0;
  for (int row = 0; row < grid->rowCount(); ++row) {
    const GridCellLook look = cellLook(grid, col, row, false);
    if (look.mode != GridCellLook::Mode::Cell) continue;
    // A cell's text area is its width less 8 pixels (textArea); an icon is drawn at its left.
    const int needs = look.icon >= 0 ? kGridIconWidth
                                     : metrics.horizontalAdvance(look.text) + kTextMargins;
    widest = qMax(widest, needs);
  }
  return widest;
}

QString TfrmMain::sgAreasCellHint(const StringGrid* grid, int col, int row) {
  if (row < 1) return QString();
  const GridCellLook look = cellLook(grid, col, row, false);
  if (look.mode != GridCellLook::Mode::Cell || look.icon >= 0 || look.text.isEmpty()) return QString();
  // Only a text the cell cuts needs a hint.
  const int room = textArea(grid->cellRect(col, row)).width();
  return QFontMetrics(gridFont()).horizontalAdvance(look.text) > room ? look.text : QString();
}
