/*
 * Keeps the drawn map as an image plus the region of it that is out of date. update compares the
 * new calls with the stored ones and only marks pixels, so it runs before paint, which redraws the
 * marked pixels in view and then copies.
 */
#include "editor/map/MapCache.h"

#include <QPainter>

#include <optional>
#include <utility>

#include "editor/map/MapChanges.h"

void MapCache::update(const QSize& size, quint64 baseKey, QVector<CanvasOp> ops) {
  const QRect whole(QPoint(0, 0), size);
  if (m_image.size() != size || m_baseKey != baseKey) {
    // Not filled: the pixels are drawn as they are exposed.
    if (m_image.size() != size)
      m_image = size.isEmpty() ? QImage() : QImage(size, QImage::Format_RGB32);
    m_baseKey = baseKey;
    m_stale = whole;
  } else if (ops != m_ops) {
    const std::optional<QRegion> changed = MapChangedArea(m_ops, ops);
    // Added to the older stale area, which may still wait to be exposed; no answer from
    // MapChangedArea makes everything stale.
    m_stale = changed ? (m_stale | (*changed & whole)) : QRegion(whole);
  }
  m_ops = std::move(ops);
}

void MapCache::paint(QPainter& target, const QRegion& exposed, const Draw& draw) {
  if (m_image.isNull()) return;
  const QRegion shown = exposed & m_image.rect();
  const QRegion todo = m_stale & shown;
  if (!todo.isEmpty()) {
    QPainter painter(&m_image);
    painter.setClipRegion(todo);
    draw(painter);
    m_stale -= todo;
  }
  for (const QRect& r : shown) target.drawImage(r.topLeft(), m_image, r);
}

void MapCache::clear() {
  m_image = QImage();
  m_ops.clear();
  m_stale = QRegion();
  m_baseKey = 0;
}
