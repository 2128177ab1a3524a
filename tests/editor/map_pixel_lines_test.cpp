// Lines written straight into an image's pixels against the same lines drawn
// by Qt's painter: every pixel must match, for lines of every slope and
// direction, inside and across the image's edges, solid and dashed, with and
// without an opaque background, clipped to a rectangle or a region.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRegion>

#include <cstring>
#include <random>

#include "editor/map/PixelLines.h"

namespace {

struct Style {
  const char* name;
  QVector<int> dashes;
  bool opaque;
};

const Style kStyles[] = {
    {"solid", {}, false},
    {"dashed", {18, 6}, false},
    {"dotted", {3, 3}, false},
    {"dashed on white", {18, 6}, true},
    {"dotted on white", {3, 3}, true},
};

const QRgb kPen = qRgb(128, 0, 0);
const QRgb kGap = qRgb(255, 255, 0);

QImage background(const QSize& size, QImage::Format format) {
  QImage image(size, format);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, qRgb(x * 7 % 256, y * 5 % 256, 90));
  return image;
}

void byPainter(QPainter& p, const QLine& l, const Style& s) {
  QPen pen(QColor::fromRgb(kPen), 1, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
  if (!s.dashes.isEmpty()) {
    QVector<qreal> pattern;
    for (int d : s.dashes) pattern.append(d);
    pen.setDashPattern(pattern);
  }
  p.setBackgroundMode(s.opaque ? Qt::OpaqueMode : Qt::TransparentMode);
  p.setBackground(QColor::fromRgb(kGap));
  p.setPen(pen);
  p.drawLine(l);
}

using Clip = std::function<void(QPainter&)>;

// Draws `lines` both ways on `size` and reports the first line whose pixels
// differ.
void expectSamePixels(const QVector<QLine>& lines, const QSize& size, const Clip& clip,
                      QImage::Format format = QImage::Format_RGB32) {
  const QImage under = background(size, format);
  // Two images for all the lines: each line starts from a copy of the
  // background in place, not from new pages of memory.
  QImage expected = under.copy(), actual = under.copy();
  for (const Style& s : kStyles) {
    for (const QLine& l : lines) {
      std::memcpy(expected.bits(), under.constBits(), size_t(under.sizeInBytes()));
      std::memcpy(actual.bits(), under.constBits(), size_t(under.sizeInBytes()));
      {
        QPainter p(&expected);
        clip(p);
        byPainter(p, l, s);
      }
      {
        QPainter p(&actual);
        clip(p);
        PixelLines direct(p);
        ASSERT_TRUE(direct.fits(kPen));
        direct.line(l.x1(), l.y1(), l.x2(), l.y2(), kPen, s.dashes, s.opaque, kGap);
      }
      if (expected != actual) {
        int diffs = 0;
        QPoint at;
        for (int y = 0; y < size.height(); ++y)
          for (int x = 0; x < size.width(); ++x)
            if (expected.pixel(x, y) != actual.pixel(x, y) && diffs++ == 0) at = QPoint(x, y);
        ADD_FAILURE() << s.name << " line " << l.x1() << "," << l.y1() << " - " << l.x2() << ","
                      << l.y2() << ": " << diffs << " pixels differ, first at " << at.x() << ","
                      << at.y();
        return;
      }
    }
  }
}

QVector<QLine> randomLines(int count, const QSize& size, int margin, unsigned seed,
                           bool shortOnes = true) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> x(-margin, size.width() + margin);
  std::uniform_int_distribution<int> y(-margin, size.height() + margin);
  QVector<QLine> lines;
  for (int i = 0; i < count; ++i) {
    const QPoint a(x(random), y(random));
    switch (i % 4) {
      case 0: lines.append(QLine(a, QPoint(x(random), a.y()))); break;  // horizontal
      case 1: lines.append(QLine(a, QPoint(a.x(), y(random)))); break;  // vertical
      default: lines.append(QLine(a, QPoint(x(random), y(random))));
    }
  }
  // Short lines and single points, where the rounding of the ends decides.
  if (shortOnes)
    for (int dx = -3; dx <= 3; ++dx)
      for (int dy = -3; dy <= 3; ++dy) lines.append(QLine(20, 20, 20 + dx, 20 + dy));
  return lines;
}

const Clip kNoClip = [](QPainter&) {};

TEST(PixelLines, GiveThePaintersPixelsInsideAndAcrossTheImage) {
  const QSize size(83, 57);
  expectSamePixels(randomLines(400, size, 30, 7), size, kNoClip);
}

TEST(PixelLines, GiveThePaintersPixelsOnAPremultipliedImage) {
  const QSize size(64, 48);
  expectSamePixels(randomLines(120, size, 20, 11), size, kNoClip,
                   QImage::Format_ARGB32_Premultiplied);
}

TEST(PixelLines, GiveThePaintersPixelsUnderAClip) {
  const QSize size(83, 57);
  const QVector<QLine> lines = randomLines(200, size, 20, 23);
  expectSamePixels(lines, size, [](QPainter& p) { p.setClipRect(QRect(10, 7, 40, 31)); });
  expectSamePixels(lines, size, [](QPainter& p) {
    p.setClipRegion(QRegion(5, 5, 30, 20) | QRegion(40, 12, 30, 40) | QRegion(0, 50, 83, 7));
  });
}

TEST(PixelLines, GiveThePaintersPixelsForLongLinesOnALargeImage) {
  const QSize size(1500, 1100);
  QVector<QLine> lines = randomLines(12, size, 300, 5, false);
  lines.append(QLine(0, 0, 1499, 1));
  lines.append(QLine(1499, 1099, 1, 0));
  expectSamePixels(lines, size, kNoClip);
}

TEST(PixelLines, StepAsideWhereThePainterDrawsOtherwise) {
  QImage image(40, 30, QImage::Format_RGB32);
  {
    QPainter p(&image);
    EXPECT_TRUE(PixelLines(p).fits(kPen));
    EXPECT_FALSE(PixelLines(p).fits(qRgba(128, 0, 0, 100)));  // a translucent pen blends
    p.setRenderHint(QPainter::Antialiasing);
    EXPECT_FALSE(PixelLines(p).fits(kPen));
    p.setRenderHint(QPainter::Antialiasing, false);
    p.translate(3, 4);
    EXPECT_FALSE(PixelLines(p).fits(kPen));
    p.resetTransform();
    p.setOpacity(0.5);
    EXPECT_FALSE(PixelLines(p).fits(kPen));
    p.setOpacity(1);
    p.setCompositionMode(QPainter::CompositionMode_Xor);
    EXPECT_FALSE(PixelLines(p).fits(kPen));
  }
  QImage indexed(40, 30, QImage::Format_ARGB32);
  QPainter p(&indexed);
  EXPECT_FALSE(PixelLines(p).fits(kPen));  // not a format it writes
}

}  // namespace
