/*
 * Records the map's drawing calls without painting them, and works out which pixels differ between
 * two such records. Calls are compared by text keys and matched by count, so a call that only
 * shifted within the list is still found. The order of the matched calls is compared last.
 */
#include "editor/map/MapChanges.h"

#include <QHash>
#include <QImage>
#include <QPainter>

#include <atomic>

#include "editor/map/MapCanvas.h"
#include "editor/map/MapScene.h"

namespace {

// Everything a call draws with, as one value.
QString keyOf(const CanvasOp& o) {
  // Has to cover the same fields as CanvasOp::operator==, or a change in the missing one would
  // pass as no change. Colours are never negative as 64-bit numbers, so -1 is free to mean a clear
  // brush.
  const qint64 numbers[] = {int(o.kind),
                            o.rect.x(),
                            o.rect.y(),
                            o.rect.width(),
                            o.rect.height(),
                            o.line.x1(),
                            o.line.y1(),
                            o.line.x2(),
                            o.line.y2(),
                            o.penColour.rgba(),
                            o.penWidth,
                            int(o.penStyle),
                            o.brushColour.isValid() ? qint64(o.brushColour.rgba()) : -1,
                            o.fontSize,
                            int(o.bold) | int(o.italic) << 1 | int(o.underline) << 2,
                            o.fontColour.rgba(),
                            qint64(quintptr(o.list)),
                            o.index,
                            qint64(o.imageKey)};
  QString key;
  for (const qint64 n : numbers) key += QString::number(n) + u',';
  return key + o.fontName + u'|' + o.text;
}

}  // namespace

QVector<CanvasOp> RecordDesignMap(const MapIcons& icons, const MapScene& scene) {
  // The last record's size: a map changes little from one paint to the next,
  // and a record grown call by call is copied over and over.
  static std::atomic<qsizetype> lastSize{0};
  QVector<CanvasOp> ops;
  // Only a hint for the allocation, so a value stored by another thread does no harm and relaxed
  // order is enough.
  ops.reserve(lastSize.load(std::memory_order_relaxed) + 64);
  QImage scratch(1, 1, QImage::Format_RGB32);
  QPainter painter(&scratch);
  MapCanvas canvas(painter, icons);
  canvas.setLog(&ops);
  canvas.setMeasureOnly(true);
  PaintDesignMap(canvas, scene);
  lastSize.store(ops.size(), std::memory_order_relaxed);
  return ops;
}

std::optional<QRegion> MapChangedArea(const QVector<CanvasOp>& before,
                                      const QVector<CanvasOp>& after) {
  QVector<QString> beforeKeys, afterKeys;
  beforeKeys.reserve(before.size());
  afterKeys.reserve(after.size());
  QHash<QString, int> inBefore, inAfter;
  for (const CanvasOp& o : before) ++inBefore[beforeKeys.emplace_back(keyOf(o))];
  for (const CanvasOp& o : after) ++inAfter[afterKeys.emplace_back(keyOf(o))];

  // Calls that both records hold (as many times as the rarer one has them)
  // stay; the others are the change.
  QRegion changed;
  QVector<QString> keptBefore, keptAfter;
  QHash<QString, int> left = inAfter;
  // A match uses up one count of the other record. With A, A, B before and A, B after, the first A
  // and the B are kept; the second A finds its count at 0 and adds its pixels to the change.
  for (int i = 0; i < before.size(); ++i) {
    int& n = left[beforeKeys.at(i)];
    if (n > 0) {
      --n;
      keptBefore.append(beforeKeys.at(i));
    } else {
      changed += MapCanvas::touchedRect(before.at(i));
    }
  }
  left = inBefore;
  for (int i = 0; i < after.size(); ++i) {
    int& n = left[afterKeys.at(i)];
    if (n > 0) {
      --n;
      keptAfter.append(afterKeys.at(i));
    } else {
      changed += MapCanvas::touchedRect(after.at(i));
    }
  }
  // Order decides which call covers which where they overlap: A, B against B, A leaves no call
  // unmatched, yet the picture may differ.
  if (keptBefore != keptAfter) return std::nullopt;
  return changed;
}
