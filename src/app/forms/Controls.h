#pragma once
#include <QAbstractScrollArea>
#include <QFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QVector>

#include <functional>

// The small family of controls the program's forms are made of, where Qt's
// own widgets behave differently from what the program relies on.

// Tag and designed colour of any control (kept as dynamic properties).
int tagOf(const QObject* object);
void setTag(QObject* object, int tag);
// The colour a control was designed with (R + 256 G + 65536 B, or one of the
// system colour codes of StyleRules); StyleForm maps it to the program's look.
int designColourOf(const QObject* object);
void setDesignColour(QObject* object, int colour);

// A string grid: cells[col][row], row 0 and column 0 fixed, whole rows
// selected, cells drawn by the owner (setDrawCell). Hidden fields live in
// columns one pixel wide; a column as wide as the grid hides those after it.
// Only a vertical scroll bar. The grid's Hint keeps a row number across reloads.
class StringGrid : public QAbstractScrollArea {
  Q_OBJECT
 public:
  using DrawCell = std::function<void(StringGrid* grid, int col, int row, const QRect& rect,
                                      bool selected, QPainter& painter)>;

  explicit StringGrid(QWidget* parent = nullptr);

  int colCount() const { return m_cols; }
  void setColCount(int count);
  int rowCount() const { return m_rows; }
  void setRowCount(int count);
  int fixedRows() const { return 1; }

  QString cell(int col, int row) const;
  void setCell(int col, int row, const QString& text);
  QStringList rowCells(int row) const;

  int colWidth(int col) const;
  void setColWidth(int col, int width);
  int defaultColWidth() const { return 64; }
  int rowHeight() const { return m_rowHeight; }

  // Selected row (at least 1 while there are data rows).
  int row() const { return m_row; }
  void setRow(int row);

  int tag() const { return m_tag; }
  void setTag(int tag) { m_tag = tag; }
  QString hint() const { return m_hint; }
  void setHint(const QString& hint) { m_hint = hint; }

  void setDrawCell(DrawCell draw) { m_draw = std::move(draw); }
  // The tool tip of a cell (its whole text where the cell cuts it); "" for none.
  using CellHint = std::function<QString(const StringGrid* grid, int col, int row)>;
  void setCellHint(CellHint hint) { m_cellHint = std::move(hint); }
  QString cellHint(int col, int row) const { return m_cellHint ? m_cellHint(this, col, row) : QString(); }

  // Cell under a point of the viewport; false outside every cell.
  bool cellAt(const QPoint& pos, int* col, int* row) const;
  // Rectangle of a cell in viewport coordinates (empty when not shown).
  QRect cellRect(int col, int row) const;
  int topRow() const;

 Q_SIGNALS:
  void rowSelected(int row);
  void pressed(Qt::MouseButton button, const QPoint& pos);  // viewport coordinates
  void doubleClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool viewportEvent(QEvent* event) override;
  QSize sizeHint() const override;

 private:
  void updateScrollRange();
  int visibleDataRows() const;
  int colLeft(int col) const;

  int m_cols = 5;
  int m_rows = 5;
  int m_rowHeight = 32;
  int m_row = 1;
  int m_tag = 0;
  QString m_hint;
  QVector<QVector<QString>> m_cells;  // [col][row]
  QVector<int> m_widths;
  DrawCell m_draw;
  CellHint m_cellHint;
};

// Tab row whose tabs are drawn by the owner and whose changes a guard may refuse.
class OwnerTabBar : public QTabBar {
  Q_OBJECT
 public:
  using DrawTab = std::function<void(QPainter& painter, int index, const QRect& rect, bool active)>;
  using Guard = std::function<bool()>;  // true allows leaving the current page

  explicit OwnerTabBar(bool side, QWidget* parent = nullptr);
  void setDrawTab(DrawTab draw) { m_draw = std::move(draw); }
  void setGuard(Guard guard) { m_guard = std::move(guard); }
  bool side() const { return m_side; }

 protected:
  QSize tabSizeHint(int index) const override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  bool allowed() const { return !m_guard || m_guard(); }
  bool m_side;
  DrawTab m_draw;
  Guard m_guard;
};

// A page control: tabs on top or on the left, owner-drawn, 36 pixels high.
// `userChanged` fires only when the user changes the page; the program's own
// changes (setActivePage, hiding a page) stay silent, as the page-change
// handlers are called explicitly where they are wanted.
class PageControl : public QTabWidget {
  Q_OBJECT
 public:
  explicit PageControl(bool side, QWidget* parent = nullptr);
  OwnerTabBar* ownerTabBar() const { return m_bar; }

  void addPage(QWidget* page, const QString& caption);
  QWidget* activePage() const { return currentWidget(); }
  void setActivePage(QWidget* page);
  bool pageVisible(QWidget* page) const;
  void setPageVisible(QWidget* page, bool visible);
  // Index among the visible tabs (-1 when hidden).
  int visibleIndexOf(int index) const;

 Q_SIGNALS:
  void userChanged();

 private:
  OwnerTabBar* m_bar;
  int m_silent = 0;
};

// A transparent rectangle with a one-pixel black pen over the whole of its
// parent: the thin frame along the edges of forms and dialogs.
class ClientFrame : public QWidget {
 public:
  explicit ClientFrame(QWidget* parent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

// A frame drawn around a part of a page (the shapes of the original forms).
class ShapeFrame : public QFrame {
 public:
  explicit ShapeFrame(QWidget* parent = nullptr);
};

// A paint box: an area that its owner paints (the map, the marks over a
// picture). Without a paint it is transparent. A paint that covers every
// pixel of the box, what lies under it included (the map), says so with
// `opaque`, so that the widgets under it are not painted first; any other
// paint draws over what lies under the box.
class PaintBox : public QWidget {
 public:
  using Paint = std::function<void(QPainter& painter)>;
  explicit PaintBox(QWidget* parent = nullptr);
  void setPaint(Paint paint, bool opaque = false);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Paint m_paint;
};
