#include "app/forms/GridColumnsFit.h"

#include <QEvent>

#include "app/forms/Controls.h"

GridColumnsFit::GridColumnsFit(StringGrid* grid, LeastWidth least, int lastMinimum)
    : QObject(grid), m_grid(grid), m_least(std::move(least)), m_lastMinimum(lastMinimum) {
  grid->installEventFilter(this);
}

void GridColumnsFit::refit(StringGrid* grid) {
  if (auto* fitter = grid ? grid->findChild<GridColumnsFit*>(QString(), Qt::FindDirectChildrenOnly)
                          : nullptr)
    fitter->fit();
}

bool GridColumnsFit::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize || event->type() == QEvent::Show) fit();
  return QObject::eventFilter(watched, event);
}

void GridColumnsFit::fit() {
  int last = 0;
  for (int c = 1; c < m_grid->colCount() && m_grid->colWidth(c) != 1; ++c) last = c;
  for (int c = 0; c < last; ++c) m_grid->setColWidth(c, m_least(m_grid, c, m_grid->colWidth(c)));
  // Every column is followed by a one-pixel line.
  int before = 0;
  for (int c = 0; c < last; ++c) before += m_grid->colWidth(c) + 1;
  m_grid->setColWidth(last, qMax(m_least(m_grid, last, m_lastMinimum),
                                 m_grid->viewport()->width() - before - 1));
}
