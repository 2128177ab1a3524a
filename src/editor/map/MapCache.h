#pragma once
#include <QImage>
#include <QRegion>
#include <QSize>
#include <QVector>

#include <functional>

#include "editor/map/MapCanvas.h"

class QPainter;

// The map as it was last drawn, kept in one image of the map's whole extent,
// so that a paint copies the exposed part instead of drawing the plan, the
// grid, the floors, the walls and every link again.
//
// The cache holds no knowledge of what the drawing means. Each paint hands
// it the map's drawing calls as they are now (a measuring pass of the map's
// drawing); the part that differs from the calls it last took (MapChanges)
// becomes stale, and so does everything when what lies under the calls (the
// extent, the plan, the icons: the base key) changes. A stale part is drawn
// again, with the owner's drawing clipped to it, only when it is exposed; an
// image pixel that was never exposed is never drawn (nor, being untouched
// memory, kept resident). A part drawn again gives the pixels a drawing of
// the whole map gives there, so the copy always shows today's picture.
class MapCache {
 public:
  using Draw = std::function<void(QPainter& painter)>;

  // Takes the state of the map: its extent, the key of what lies under the
  // drawing calls, and the calls.
  void update(const QSize& size, quint64 baseKey, QVector<CanvasOp> ops);
  // Paints `exposed` (cache coordinates, which are the target painter's) of
  // the map onto `target`: stale pixels within it are first drawn into the
  // cache by `draw`, which draws the whole map (under the painter's clip).
  void paint(QPainter& target, const QRegion& exposed, const Draw& draw);
  // Forgets the picture (and frees its memory).
  void clear();

  const QImage& image() const { return m_image; }
  QRegion stale() const { return m_stale; }

 private:
  QImage m_image;
  quint64 m_baseKey = 0;
  QVector<CanvasOp> m_ops;
  QRegion m_stale;
};
