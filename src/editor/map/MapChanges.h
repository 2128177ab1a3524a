#pragma once
#include <QRegion>
#include <QVector>

#include <optional>

struct CanvasOp;
struct MapIcons;
struct MapScene;

// The whole map's drawing calls for `scene`, recorded without drawing.
QVector<CanvasOp> RecordDesignMap(const MapIcons& icons, const MapScene& scene);

// The part of the map a change touches, from two records of the whole map's
// drawing calls (PaintDesignMap with a logging canvas) before and after it:
// the pixels of every call that only one record holds. Repainting that part
// gives the same picture as repainting everything. Empty optional when calls
// that both records hold were drawn in another order (then the whole map
// must be repainted).
std::optional<QRegion> MapChangedArea(const QVector<CanvasOp>& before,
                                      const QVector<CanvasOp>& after);
