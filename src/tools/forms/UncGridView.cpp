/*
 * Draws the address grid into a pixmap and copies that to the widget. Both repaintCells() and
 * paintEvent() go through drawCells(), which keeps the old picture while gGridPaintEnabled is off,
 * so uncovering the window shows no newer states. A left press is turned into a cell and handed to
 * the owner's callback. A double-click is only signalled.
 */
#include "tools/forms/UncGridView.h"

#include <QMouseEvent>
#include <QPainter>

#include "tools/ToolsGlobals.h"
#include "tools/UncToolModel.h"

namespace {
constexpr int kLine = 1;  // grid line width
constexpr int kInset = 2;
}  // namespace

UncGridView::UncGridView(int rows, QWidget* parent) : QWidget(parent), m_rows(rows) {
  // sizeHint() uses m_rows, which the initialiser list has already set.
  setFixedSize(sizeHint());
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize UncGridView::sizeHint() const {
  // Each cell brings one line and one more closes the grid: 20 columns give 20 * 49 + 1 = 981
  // pixels, 10 rows give 191.
  return {kColumns * (kCellWidth + kLine) + kLine, m_rows * (kCellHeight + kLine) + kLine};
}

QRect UncGridView::cellRect(int col, int row) const {
  return {kLine + col * (kCellWidth + kLine), kLine + row * (kCellHeight + kLine), kCellWidth,
          kCellHeight};
}

bool UncGridView::cellAt(const QPoint& pos, int* col, int* row) const {
  // The line after a cell counts as part of it: x = 49 gives column 0, x = 50 gives column 1.
  const int c = (pos.x() - kLine) / (kCellWidth + kLine);
  const int r = (pos.y() - kLine) / (kCellHeight + kLine);
  // The test on pos is needed because division truncates towards zero: x = 0 would otherwise pass
  // as column 0.
  if (pos.x() < kLine || pos.y() < kLine || c >= kColumns || r >= m_rows) return false;
  *col = c;
  *row = r;
  return true;
}

void UncGridView::drawCells() {
  // The first call draws even with the flag off, in white cells, so that there is a picture to
  // show.
  if (!gGridPaintEnabled && !m_cells.isNull()) return;
  if (m_cells.size() != size()) m_cells = QPixmap(size());
  QPainter painter(&m_cells);
  painter.fillRect(m_cells.rect(), QColor(128, 128, 128));  // the grid lines
  for (int row = 0; row < m_rows; ++row)
    for (int col = 0; col < kColumns; ++col) {
      const QRect rect = cellRect(col, row);
      if (m_draw && gGridPaintEnabled)
        m_draw(this, col, row, rect, painter);
      else
        painter.fillRect(rect, Qt::white);
    }
}

void UncGridView::repaintCells() {
  drawCells();
  repaint();
}

void UncGridView::paintEvent(QPaintEvent*) {
  drawCells();
  QPainter painter(this);
  painter.drawPixmap(0, 0, m_cells);
}

void UncGridView::mousePressEvent(QMouseEvent* event) {
  int col = 0;
  int row = 0;
  // The callback's result is not used, so the owner must record the selection itself.
  if (event->button() == Qt::LeftButton && cellAt(event->position().toPoint(), &col, &row) &&
      m_select)
    m_select(this, col, row);
}

void UncGridView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Q_EMIT doubleClicked();
}

void PaintUncCell(QPainter& painter, const QRect& rect, const UncCellLook& look, int address) {
  QRect inner = rect;
  if (look.frame) {
    painter.fillRect(rect, UncSelectionColour());
    inner = rect.adjusted(kInset, kInset, -kInset, -kInset);
  }
  painter.fillRect(inner, look.fill);
  const QRect marks = rect.adjusted(kInset, kInset, -kInset - 1, -kInset - 1);
  // Pen and font are restored at the end, so they do not carry over into the next cell.
  painter.save();
  if (look.wrongTypeMark) {
    painter.setPen(QPen(UncWrongTypeColour(), 2));
    painter.drawLine(marks.topLeft(), marks.bottomRight());
  }
  if (look.tamperMark) {
    painter.setPen(QPen(UncTamperColour(), 2));
    painter.drawLine(marks.topRight(), marks.bottomLeft());
  }
  if (look.number) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(11);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(rect.adjusted(kInset, kInset, -kInset, -kInset), Qt::AlignCenter,
                     QString::number(address));
  }
  painter.restore();
}
