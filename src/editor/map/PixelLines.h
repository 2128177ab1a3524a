#pragma once
#include <QRect>
#include <QRgb>
#include <QVector>

class QImage;
class QPainter;

// One-pixel lines written straight into the pixels of the image a painter
// draws on. They are the pixels Qt's raster engine sets for an aliased,
// flat-capped pen one pixel wide, found the same way: the end points in 26.6
// fixed point, clipped against the image with a pixel's margin, one pixel per
// step along the longer axis from the rounded first point up to (not
// including) the rounded last one, the dash pattern counted from the point
// the line starts at, and the gaps of an opaque-background pen filled with
// the background colour. The engine spends several nanoseconds a pixel on
// its general path; a map's grid, floors and walls are millions of pixels.
//
// It draws only where the result is plainly the same: no transform, no
// antialiasing, full opacity, source-over, opaque colours, a 32-bit image of
// one pixel per logical pixel. Elsewhere `fits()` is false and the caller
// draws through the painter.
class PixelLines {
 public:
  explicit PixelLines(QPainter& painter);

  // True when a line drawn now would give the painter's own pixels.
  bool fits(QRgb colour) const;

  // A line from (x1, y1) to (x2, y2). `dashes`: the lengths, in pixels, of
  // the dashes and gaps in turn (empty: solid; every length at least 1).
  // `gap`: the colour of the gaps when `opaqueGaps`, else they are left. A
  // line that starts where it ends sets its one pixel in the pen's colour
  // (none when dashed with opaque gaps).
  void line(int x1, int y1, int x2, int y2, QRgb colour, const QVector<int>& dashes = {},
            bool opaqueGaps = false, QRgb gap = 0);

 private:
  QPainter& m_painter;
  uchar* m_bits = nullptr;
  qsizetype m_stride = 0;
  QRect m_device;
  QVector<QRect> m_clip;  // the painter's clip within the image, or the image
};
