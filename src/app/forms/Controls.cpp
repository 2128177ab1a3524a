/*
 * Implements the grid, tab, frame and paint controls of the forms, with the drawing handed to
 * callbacks of the owner. In the grid, the scroll bar value is the only record of the scroll
 * position: topRow derives from it, and painting, hit testing and selection all build on topRow.
 * Changes of row count or height must therefore refresh the scroll range. In the tab controls, a
 * guard can stop the user's page changes, and a counter keeps the program's own changes from being
 * reported as the user's.
 */
#include "app/forms/Controls.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionTab>
#include <QToolTip>
#include <QVariant>

#include "app/StyleRules.h"

int tagOf(const QObject* object) {
  return object ? object->property("tag").toInt() : 0;
}

void setTag(QObject* object, int tag) {
  if (object) object->setProperty("tag", tag);
}

int designColourOf(const QObject* object) {
  const QVariant v = object ? object->property("designColour") : QVariant();
  // A missing property must be told apart from a stored 0, which is black; only the missing one
  // falls back to the button face.
  return v.isValid() ? v.toInt() : StyleRules::kSysFace;
}

void setDesignColour(QObject* object, int colour) {
  if (object) object->setProperty("designColour", colour);
}

// ---------------------------------------------------------------------------
// StringGrid

StringGrid::StringGrid(QWidget* parent) : QAbstractScrollArea(parent) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setFocusPolicy(Qt::StrongFocus);
  m_cells.resize(m_cols);
  for (auto& c : m_cells) c.resize(m_rows);
  m_widths.fill(defaultColWidth(), m_cols);
  verticalScrollBar()->setSingleStep(1);
}

void StringGrid::setColCount(int count) {
  count = qMax(1, count);
  m_cols = count;
  m_cells.resize(count);
  for (auto& c : m_cells) c.resize(m_rows);
  m_widths.resize(count);
  // Columns just added have width 0 and get the default here. A column set to 0 earlier gets it
  // too, so zero widths have to be set after the column count.
  for (int& w : m_widths)
    if (w <= 0) w = defaultColWidth();
  viewport()->update();
}

void StringGrid::setRowCount(int count) {
  count = qMax(1, count);
  m_rows = count;
  for (auto& c : m_cells) c.resize(count);
  // Keeps the selection on an existing row: with row 4 selected, a count of 3 moves it to 2. A
  // count of 1 leaves only the fixed row and gives 0, and the next test returns it to 1 once data
  // rows exist. rowSelected is not emitted for these moves.
  if (m_row >= count) m_row = count - 1;
  if (m_row < 1 && count > 1) m_row = 1;
  updateScrollRange();
  viewport()->update();
}

QString StringGrid::cell(int col, int row) const {
  if (col < 0 || col >= m_cols || row < 0 || row >= m_rows) return QString();
  return m_cells.at(col).at(row);
}

void StringGrid::setCell(int col, int row, const QString& text) {
  if (col < 0 || col >= m_cols || row < 0 || row >= m_rows) return;
  m_cells[col][row] = text;
  viewport()->update();
}

QStringList StringGrid::rowCells(int row) const {
  QStringList out;
  for (int c = 0; c < m_cols; ++c) out.append(cell(c, row));
  return out;
}

int StringGrid::colWidth(int col) const {
  return col >= 0 && col < m_cols ? m_widths.at(col) : 0;
}

void StringGrid::setColWidth(int col, int width) {
  if (col < 0 || col >= m_cols) return;
  m_widths[col] = qMax(0, width);
  viewport()->update();
}

void StringGrid::setRow(int row) {
  if (m_rows < 2) return;
  row = qBound(1, row, m_rows - 1);
  const bool changed = row != m_row;
  m_row = row;
  // Keep the selected row in view.
  const int top = topRow();
  // Scrolls just far enough: with 5 visible rows and row 1 on top, selecting row 7 sets the value
  // to 2, which shows rows 3 to 7. This happens even if the row is unchanged, but the signal needs
  // a real change.
  const int visible = qMax(1, visibleDataRows());
  if (row < top)
    verticalScrollBar()->setValue(row - 1);
  else if (row >= top + visible)
    verticalScrollBar()->setValue(row - visible);
  viewport()->update();
  if (changed) Q_EMIT rowSelected(row);
}

// Row 0 does not scroll, so a scroll value of 0 puts row 1 on top.
int StringGrid::topRow() const { return 1 + verticalScrollBar()->value(); }

int StringGrid::visibleDataRows() const {
  // Counts whole rows below the fixed one, each with a one-pixel line: a height of 330 and rows of
  // 32 give (330 - 33) / 33 = 9. A very low viewport gives 0 or less, hence the minimum of 1 where
  // the result is used for scrolling.
  return (viewport()->height() - (m_rowHeight + 1)) / (m_rowHeight + 1);
}

void StringGrid::updateScrollRange() {
  const int dataRows = m_rows - 1;
  // With 20 data rows and 9 visible the range is 0 to 11; at 11 the top row is 12 and row 20 is
  // the last one shown.
  verticalScrollBar()->setRange(0, qMax(0, dataRows - qMax(1, visibleDataRows())));
  verticalScrollBar()->setPageStep(qMax(1, visibleDataRows()));
}

int StringGrid::colLeft(int col) const {
  int x = 0;
  for (int c = 0; c < col; ++c) x += m_widths.at(c) + 1;
  return x;
}

QRect StringGrid::cellRect(int col, int row) const {
  if (col < 0 || col >= m_cols || row < 0 || row >= m_rows) return QRect();
  int y = 0;
  if (row > 0) {
    const int offset = row - topRow();
    // A row scrolled out above the top has no rectangle; without this test the one just above
    // would land on the fixed row at y 0.
    if (offset < 0) return QRect();
    y = (m_rowHeight + 1) * (offset + 1);
  }
  return QRect(colLeft(col), y, m_widths.at(col), m_rowHeight);
}

bool StringGrid::cellAt(const QPoint& pos, int* col, int* row) const {
  int x = 0;
  int c = -1;
  for (int i = 0; i < m_cols; ++i) {
    if (pos.x() >= x && pos.x() < x + m_widths.at(i) + 1) {
      c = i;
      break;
    }
    x += m_widths.at(i) + 1;
  }
  if (c < 0 || pos.y() < 0) return false;
  // Reverses cellRect: with rows of 32 and row 3 on top, y = 70 lies in band 2, which is row 4.
  // The line after a cell counts as part of it.
  const int band = pos.y() / (m_rowHeight + 1);
  const int r = band == 0 ? 0 : topRow() + band - 1;
  if (r >= m_rows) return false;
  if (col) *col = c;
  if (row) *row = r;
  return true;
}

void StringGrid::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  p.fillRect(viewport()->rect(), palette().color(QPalette::Base));
  const int top = topRow();
  // Goes past the whole rows so that one cut off by the lower edge is painted too. In a grid with
  // only the fixed row, last is 0 and the loop below does not run.
  const int last = qMin(m_rows - 1, top + visibleDataRows() + 1);
  auto paintRow = [&](int r) {
    for (int c = 0; c < m_cols; ++c) {
      const QRect rect = cellRect(c, r);
      if (rect.isEmpty() || rect.left() > viewport()->width()) continue;
      p.save();
      // The clip reaches one pixel beyond the cell above, below and to the right, so the owner can
      // draw the grid lines. To the left it reaches 2 * c + 1 pixels, 7 for column 3.
      p.setClipRect(rect.adjusted(-2 * c - 1, -1, 1, 1));
      if (m_draw) {
        m_draw(this, c, r, rect, r == m_row && r > 0, p);
      } else {
        p.drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, cell(c, r));
      }
      p.restore();
    }
  };
  for (int r = top; r <= last; ++r) paintRow(r);
  // Painted last, since the clip of the top data row overlaps the line under the fixed row.
  paintRow(0);
}

void StringGrid::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  int c = 0, r = 0;
  if (event->button() == Qt::LeftButton && cellAt(event->position().toPoint(), &c, &r) && r > 0)
    setRow(r);
  // Emitted after the selection has moved, so a handler sees the new row. Other buttons emit it
  // without selecting.
  Q_EMIT pressed(event->button(), event->position().toPoint());
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Q_EMIT doubleClicked();
}

void StringGrid::keyPressEvent(QKeyEvent* event) {
  const int page = qMax(1, visibleDataRows());
  switch (event->key()) {
    case Qt::Key_Up:
      // setRow limits the target to the data rows, so the keys need no range checks and stop at
      // the ends without a signal.
      setRow(m_row - 1);
      break;
    case Qt::Key_Down:
      setRow(m_row + 1);
      break;
    case Qt::Key_PageUp:
      setRow(m_row - page);
      break;
    case Qt::Key_PageDown:
      setRow(m_row + page);
      break;
    case Qt::Key_Home:
      setRow(1);
      break;
    case Qt::Key_End:
      setRow(m_rows - 1);
      break;
    default:
      QAbstractScrollArea::keyPressEvent(event);
      return;
  }
}

void StringGrid::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // The number of visible rows follows the height, so the scroll range has to follow as well.
  updateScrollRange();
}

// Repaints everything instead of shifting pixels, because the fixed row stays in place.
void StringGrid::scrollContentsBy(int, int) { viewport()->update(); }

bool StringGrid::viewportEvent(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QAbstractScrollArea::viewportEvent(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  int c = 0, r = 0;
  const QString text = cellAt(help->pos(), &c, &r) ? cellHint(c, r) : QString();
  if (text.isEmpty()) {
    QToolTip::hideText();
    event->ignore();
  } else {
    // Passing the cell's rectangle makes Qt hide the tip when the mouse leaves that cell.
    QToolTip::showText(help->globalPos(), text, viewport(), cellRect(c, r));
  }
  return true;
}

QSize StringGrid::sizeHint() const { return QSize(300, 4 * (m_rowHeight + 1)); }

// ---------------------------------------------------------------------------
// OwnerTabBar and PageControl

OwnerTabBar::OwnerTabBar(bool side, QWidget* parent) : QTabBar(parent), m_side(side) {
  setDrawBase(false);
  setExpanding(false);
  setUsesScrollButtons(false);
}

QSize OwnerTabBar::tabSizeHint(int index) const {
  const QFontMetrics fm(font());
  const int length = fm.horizontalAdvance(tabText(index)) + 24;
  // The text runs along the tab: on the side its length becomes the height and 36 the width.
  return m_side ? QSize(36, length) : QSize(length, 36);
}

void OwnerTabBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  for (int i = 0; i < count(); ++i) {
    if (!isTabVisible(i)) continue;
    const QRect r = tabRect(i);
    if (m_draw) {
      p.save();
      m_draw(p, i, r, i == currentIndex());
      p.restore();
    } else {
      p.drawText(r, Qt::AlignCenter, tabText(i));
    }
  }
}

void OwnerTabBar::mousePressEvent(QMouseEvent* event) {
  const int index = tabAt(event->position().toPoint());
  // The guard is asked only when the press would change the page. A refused press is accepted
  // here, so the base class does not switch.
  if (index >= 0 && index != currentIndex() && !allowed()) {
    event->accept();
    return;
  }
  QTabBar::mousePressEvent(event);
}

void OwnerTabBar::keyPressEvent(QKeyEvent* event) {
  // The guard is asked for every key, whether or not it would change the tab.
  if (!allowed()) {
    event->accept();
    return;
  }
  QTabBar::keyPressEvent(event);
}

// The base class would change the tab on a wheel turn, without asking the guard.
void OwnerTabBar::wheelEvent(QWheelEvent* event) { event->ignore(); }

PageControl::PageControl(bool side, QWidget* parent) : QTabWidget(parent) {
  m_bar = new OwnerTabBar(side, this);
  // Qt requires the tab bar to be set before the first page is added.
  setTabBar(m_bar);
  setTabPosition(side ? QTabWidget::West : QTabWidget::North);
  setDocumentMode(false);
  connect(this, &QTabWidget::currentChanged, this, [this](int) {
    if (m_silent == 0) Q_EMIT userChanged();
  });
}

void PageControl::addPage(QWidget* page, const QString& caption) {
  // The first page added becomes current and fires currentChanged, which must not count as the
  // user's change. A counter, unlike a flag, stays right when silent calls nest.
  ++m_silent;
  addTab(page, caption);
  --m_silent;
}

void PageControl::setActivePage(QWidget* page) {
  ++m_silent;
  setCurrentWidget(page);
  --m_silent;
}

bool PageControl::pageVisible(QWidget* page) const {
  const int i = indexOf(page);
  return i >= 0 && isTabVisible(i);
}

void PageControl::setPageVisible(QWidget* page, bool visible) {
  const int i = indexOf(page);
  if (i < 0) return;
  ++m_silent;
  // Hiding the current tab makes Qt choose another page, so this is silenced as well.
  setTabVisible(i, visible);
  --m_silent;
}

int PageControl::visibleIndexOf(int index) const {
  if (index < 0 || index >= count() || !isTabVisible(index)) return -1;
  int v = 0;
  // Counts the visible tabs before this one: with tab 0 hidden, index 2 gives 1.
  for (int i = 0; i < index; ++i)
    if (isTabVisible(i)) ++v;
  return v;
}

// ---------------------------------------------------------------------------

ClientFrame::ClientFrame(QWidget* parent) : QWidget(parent) {
  // The frame covers the whole parent, so mouse events have to pass through to the controls under
  // it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setObjectName(QStringLiteral("Shape2"));
  // The parent must not be null. Its resize events are watched because no layout sizes the frame.
  parent->installEventFilter(this);
  setGeometry(parent->rect());
  raise();
}

bool ClientFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) {
    setGeometry(parentWidget()->rect());
    raise();
  }
  // The event is only observed; returning true would keep it from the parent.
  return false;
}

void ClientFrame::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::NoBrush);
  // A one-pixel pen draws the right and bottom edges one pixel outside the rectangle, where they
  // would be cut off.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

ShapeFrame::ShapeFrame(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::Box);
  setFrameShadow(QFrame::Plain);
  setLineWidth(1);
}

PaintBox::PaintBox(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_NoSystemBackground);
  setAttribute(Qt::WA_TranslucentBackground);
}

void PaintBox::setPaint(Paint paint, bool opaque) {
  m_paint = std::move(paint);
  // Opaque holds only with a paint function: Qt then leaves out what lies under the box, and an
  // empty box would show undefined pixels.
  setAttribute(Qt::WA_OpaquePaintEvent, opaque && static_cast<bool>(m_paint));
  update();
}

void PaintBox::paintEvent(QPaintEvent* event) {
  if (!m_paint) return;
  QPainter p(this);
  // The exposed part as the painter's clip: it already limits the pixels,
  // and tells the owner what it may leave out.
  p.setClipRegion(event->region());
  m_paint(p);
}
