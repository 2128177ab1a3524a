#pragma once
#include <QPixmap>
#include <QWidget>

#include <functional>

struct UncCellLook;

// One address grid of the un-commissioning tool: 20 columns of cells 48 x 18
// pixels with grid lines, every cell painted by its owner (setDrawCell). The
// cells are kept in a picture that is redrawn only while the program-wide
// paint flag gGridPaintEnabled is on, so a run decides when the grid shows
// news. A press asks the owner whether the cell may be selected.
class UncGridView : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kCellWidth = 48;
  static constexpr int kCellHeight = 18;
  static constexpr int kColumns = 20;

  UncGridView(int rows, QWidget* parent = nullptr);

  int rowCount() const { return m_rows; }
  // The cell's rectangle without its grid lines.
  QRect cellRect(int col, int row) const;
  bool cellAt(const QPoint& pos, int* col, int* row) const;

  using DrawCell = std::function<void(UncGridView* grid, int col, int row, const QRect& rect,
                                      QPainter& painter)>;
  void setDrawCell(DrawCell draw) { m_draw = std::move(draw); }
  using SelectCell = std::function<bool(UncGridView* grid, int col, int row)>;
  void setSelectCell(SelectCell select) { m_select = std::move(select); }

  // Redraws the cells now (when the paint flag allows) and shows them.
  void repaintCells();

 Q_SIGNALS:
  void doubleClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  QSize sizeHint() const override;

 private:
  void drawCells();

  int m_rows;
  QPixmap m_cells;
  DrawCell m_draw;
  SelectCell m_select;
};

// Paints a cell as its look says, with its address number.
void PaintUncCell(QPainter& painter, const QRect& rect, const UncCellLook& look, int address);
