#include "editor/map/PixelLines.h"

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// Clips the line to min..max along one axis (a), moving the other (b) along
// with it. True when nothing is left.
bool clipAxis(double& a1, double& b1, double& a2, double& b2, double min, double max) {
  if (a1 < min) {
    if (a2 <= min) return true;
    b1 += (b2 - b1) / (a2 - a1) * (min - a1);
    a1 = min;
  } else if (a1 > max) {
    if (a2 >= max) return true;
    b1 += (b2 - b1) / (a2 - a1) * (max - a1);
    a1 = max;
  }
  if (a2 < min) {
    b2 += (b2 - b1) / (a2 - a1) * (min - a2);
    a2 = min;
  } else if (a2 > max) {
    b2 += (b2 - b1) / (a2 - a1) * (max - a2);
    a2 = max;
  }
  return false;
}

// Clips a line to the image widened by one pixel left and above and two
// right and below, in floating point, as the engine does before it steps
// (a line leaving the image starts its dashes where it enters). True when
// nothing is left.
bool clipToDevice(const QRect& device, double& x1, double& y1, double& x2, double& y2) {
  return clipAxis(x1, y1, x2, y2, device.left() - 1, device.right() + 2) ||
         clipAxis(y1, x1, y2, x2, device.top() - 1, device.bottom() + 2);
}

int toFixed(double v) { return static_cast<int>(v * 64.); }

// A line that runs down the image writes one pixel a row, each on a page of
// its own where the processor's own prefetching does not reach: the row a
// few steps ahead is fetched while this one is written.
constexpr int kRowsAhead = 12;
inline void prefetchRowsAhead(const uchar* at, int rowsLeft, qsizetype stride) {
  if (rowsLeft > kRowsAhead) __builtin_prefetch(at + kRowsAhead * stride, 1);
}

qint64 floorDiv(qint64 a, qint64 b) {  // b > 0
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Where a pixel of a line falls in its dash pattern: the pattern's ends as
// running totals (26.6), the position within it and the part it is in. A
// line drawn backwards walks the pattern backwards from its far end, so its
// dashes start at the point the line was drawn from.
class DashWalk {
 public:
  DashWalk(const QVector<int>& dashes, bool backwards, int pixels) : m_backwards(backwards) {
    int total = 0;
    for (int i = 0; i < dashes.size(); ++i) {
      total += dashes.at(backwards ? dashes.size() - 1 - i : i) * 64;
      m_ends.append(total);
    }
    m_length = total;
    m_start = backwards ? m_length - pixels * 64 + 32 : 32;
    m_start %= m_length;
    if (m_start < 0) m_start += m_length;
  }
  // Moves to pixel `k` of the line.
  void seek(int k) {
    m_at = int((qint64(m_start) + qint64(k) * 64) % m_length);
    m_part = 0;
    while (m_at >= m_ends.at(m_part)) ++m_part;
  }
  bool on() const { return ((m_part + (m_backwards ? 0 : 1)) & 1) != 0; }
  void next() {
    m_at += 64;
    if (m_at >= m_ends.at(m_part) && ++m_part == m_ends.size()) {
      m_part = 0;
      m_at -= m_length;
    }
  }

 private:
  QVector<int> m_ends;
  int m_length = 0;
  int m_start = 0;
  int m_at = 0;
  int m_part = 0;
  bool m_backwards;
};

}  // namespace

PixelLines::PixelLines(QPainter& painter) : m_painter(painter) {
  QPaintDevice* device = painter.isActive() ? painter.device() : nullptr;
  if (!device || device->devType() != QInternal::Image) return;
  auto* image = static_cast<QImage*>(device);
  if (image->format() != QImage::Format_RGB32 &&
      image->format() != QImage::Format_ARGB32_Premultiplied)
    return;
  if (image->devicePixelRatio() != 1.0 || image->isNull()) return;
  m_device = image->rect();
  if (painter.hasClipping()) {
    if (painter.viewTransformEnabled() || !painter.worldTransform().isIdentity()) return;
    const QRegion clip = painter.clipRegion() & m_device;
    for (const QRect& r : clip) m_clip.append(r);
  } else {
    m_clip = {m_device};
  }
  m_bits = image->bits();
  m_stride = image->bytesPerLine();
}

bool PixelLines::fits(QRgb colour) const {
  if (!m_bits || qAlpha(colour) != 255) return false;
  const QPainter& p = m_painter;
  return !p.viewTransformEnabled() && p.worldTransform().isIdentity() &&
         !p.testRenderHint(QPainter::Antialiasing) && p.opacity() == 1.0 &&
         p.compositionMode() == QPainter::CompositionMode_SourceOver;
}

void PixelLines::line(int x1, int y1, int x2, int y2, QRgb colour, const QVector<int>& dashes,
                      bool opaqueGaps, QRgb gap) {
  if (!m_bits) return;
  colour |= 0xff000000u;
  gap |= 0xff000000u;
  if (x1 == x2 && y1 == y2) {
    // A point, in the pen's colour whatever its dashes; the painter leaves
    // it out when the gaps are opaque.
    if (opaqueGaps && !dashes.isEmpty()) return;
    for (const QRect& r : m_clip)
      if (r.contains(x1, y1)) reinterpret_cast<QRgb*>(m_bits + y1 * m_stride)[x1] = colour;
    return;
  }
  double rx1 = x1, ry1 = y1, rx2 = x2, ry2 = y2;
  if (clipToDevice(m_device, rx1, ry1, rx2, ry2)) return;
  int fx1 = toFixed(rx1), fy1 = toFixed(ry1), fx2 = toFixed(rx2), fy2 = toFixed(ry2);
  const bool steep = std::abs(fx2 - fx1) < std::abs(fy2 - fy1);
  // a: the axis stepped along, b: the other.
  int a1 = steep ? fy1 : fx1, a2 = steep ? fy2 : fx2;
  int b1 = steep ? fx1 : fy1, b2 = steep ? fx2 : fy2;
  if (a1 == a2) return;
  const bool backwards = a1 > a2;
  if (backwards) {
    std::swap(a1, a2);
    std::swap(b1, b2);
  }
  const qint64 step = qint64(b2 - b1) * 65536 / (a2 - a1);
  const int first = (a1 + 32) >> 6, end = (a2 + 32) >> 6;
  if (first == end) return;
  // Products, not left shifts: the coordinates may be negative.
  const qint64 b0 = qint64(b1) * 1024 +
                    ((qint64(first * 64 + (step > 0 ? 32 : 0) - a1) * step) >> 6);
  const int pixels = end - first;
  const bool dashed = !dashes.isEmpty();
  DashWalk walk(dashed ? dashes : QVector<int>{1}, backwards, pixels);

  for (const QRect& r : m_clip) {
    const int lo = steep ? r.top() : r.left(), hi = steep ? r.bottom() : r.right();
    const int bLo = steep ? r.left() : r.top(), bHi = steep ? r.right() : r.bottom();
    int kFrom = std::max(0, lo - first), kTo = std::min(pixels - 1, hi - first);
    if (step != 0) {
      // Only the pixels whose other coordinate can lie within the rectangle
      // (a pixel's margin either side; each is still tested below).
      const qint64 low = qint64(bLo) * 65536 - b0, high = qint64(bHi + 1) * 65536 - b0;
      const qint64 s = step > 0 ? step : -step;
      const qint64 from = step > 0 ? floorDiv(low, s) : floorDiv(-high, s);
      const qint64 to = step > 0 ? floorDiv(high, s) : floorDiv(-low, s);
      kFrom = int(std::max<qint64>(kFrom, from - 1));
      kTo = int(std::min<qint64>(kTo, to + 1));
    }
    if (kFrom > kTo) continue;
    const qint64 bFrom = b0 + qint64(kFrom) * step;
    if (!dashed && step == 0) {
      // A run along one row or column: no stepping, no test per pixel.
      const int minor = int(bFrom >> 16);
      if (minor < bLo || minor > bHi) continue;
      if (!steep) {
        std::fill_n(reinterpret_cast<QRgb*>(m_bits + minor * m_stride) + first + kFrom,
                    kTo - kFrom + 1, colour);
        continue;
      }
      uchar* at = m_bits + qsizetype(first + kFrom) * m_stride + minor * 4;
      for (int k = kFrom; k <= kTo; ++k, at += m_stride) {
        prefetchRowsAhead(at, kTo - k, m_stride);
        *reinterpret_cast<QRgb*>(at) = colour;
      }
      continue;
    }
    if (dashed) walk.seek(kFrom);
    qint64 b = bFrom;
    for (int k = kFrom; k <= kTo; ++k, b += step) {
      const bool on = !dashed || walk.on();
      if (dashed) walk.next();
      if (!on && !opaqueGaps) continue;
      const int minor = int(b >> 16);
      if (minor < bLo || minor > bHi) continue;
      const int x = steep ? minor : first + k, y = steep ? first + k : minor;
      uchar* at = m_bits + y * m_stride + x * 4;
      if (steep) prefetchRowsAhead(at, kTo - k, m_stride);
      *reinterpret_cast<QRgb*>(at) = on ? colour : gap;
    }
  }
}
