#pragma once
#include <QObject>

#include <functional>

class StringGrid;

// A main-window grid's last shown column takes the width the columns before
// it leave in the grid, whatever the window's size; first every shown column
// gets the least width `least` gives it (from the width it has, or the last
// column's minimum). Refitted when the grid is shown or resized, and by
// refit() after its rows changed. The object is the grid's child.
class GridColumnsFit final : public QObject {
  Q_OBJECT
 public:
  using LeastWidth = std::function<int(const StringGrid* grid, int col, int width)>;
  GridColumnsFit(StringGrid* grid, LeastWidth least, int lastMinimum);

  // Fits the grid's columns again when it has a fitter.
  static void refit(StringGrid* grid);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fit();

  StringGrid* m_grid;
  LeastWidth m_least;
  int m_lastMinimum;
};
