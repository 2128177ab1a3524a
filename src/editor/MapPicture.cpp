/*
 * Prepares the picture under the map, works out the size of a map image and draws one built-in
 * picture. For brightness, a step becomes a factor, the factor becomes an integer gain and offset,
 * and these are applied to each pixel. For the size, DesignExtentPoints collects coordinates from
 * the global design arrays and MapImageSize turns such points into zoomed pixels.
 * CommandBridgePicture is independent of both and paints from fixed coordinates.
 */
#include "editor/MapPicture.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "design/DesignGlobals.h"
#include "app/frmHelperFormat.h"

namespace {

constexpr int kNeutralBrightness = 8;
constexpr int kFitMargin = 128;

}  // namespace

// Steps at equal distance from 8 give reciprocal factors: 15 gives x = 2 and factor 3, 1 gives x =
// -2 and factor 1/3. The second branch also keeps the factor above zero.
double BrightnessFactor(int brightness) {
  const double x = 2.0 * (brightness - kNeutralBrightness) / 7.0;
  return x >= 0 ? 1.0 + x : 1.0 / (1.0 - x);
}

BrightnessTransform BrightnessTransformOf(double factor) {
  BrightnessTransform t;
  // A tiny allowance keeps factors such as 3.0 from truncating to 299.
  t.gain = int(factor * 100.0 + 1e-9);
  // Brightening lifts black as well: factor 3 gives gain 300 and offset 200, so a black pixel
  // becomes 200. Factor 1/3 gives gain 33 and no offset.
  t.offset = t.gain > 100 ? t.gain - 100 : 0;
  return t;
}

void AdjustPictureBrightness(QImage& picture, bool grey, double factor) {
  const BrightnessTransform t = BrightnessTransformOf(factor);
  // The loop below steps through three bytes per pixel, so any other format must be converted
  // first.
  if (picture.format() != QImage::Format_RGB888)
    picture = picture.convertToFormat(QImage::Format_RGB888);
  for (int y = 0; y < picture.height(); ++y) {
    // The pointer is fetched anew for each row because QImage pads its rows to a multiple of four
    // bytes.
    uchar* p = picture.scanLine(y);
    for (int x = 0; x < picture.width(); ++x, p += 3) {
      if (grey) {
        // The weights add up to 10 and the gain is a percentage, hence the division by 1000. For
        // 100, 50, 200 the sum is 800, which gain 33 turns into 26. Gain and offset are not
        // negative, so only the upper limit needs a check.
        const int v = qMin(255, (3 * p[0] + 6 * p[1] + p[2]) * t.gain / 1000 + t.offset);
        p[0] = p[1] = p[2] = uchar(v);
      } else {
        for (int c = 0; c < 3; ++c) p[c] = uchar(qMin(255, p[c] * t.gain / 100 + t.offset));
      }
    }
  }
}

QSize MapImageSize(const QSize& scrollRange, bool hasPicture, const QList<QPoint>& designPoints) {
  if (hasPicture) return scrollRange;
  int w = 0;
  int h = 0;
  for (const QPoint& p : designPoints) {
    w = qMax(w, p.x());
    h = qMax(h, p.y());
  }
  // The margin is added after zooming, so it stays 128 screen pixels at any zoom. Without points
  // the result is the zoomed origin plus this margin, still limited by the scroll range.
  w = qMin(MapToScreen(w) + kFitMargin, scrollRange.width());
  h = qMin(MapToScreen(h) + kFitMargin, scrollRange.height());
  return QSize(w, h);
}

// Each loop is bounded by the array size as well as by the count, so a count that is too large
// cannot read past the arrays. Both ends of floors and walls are added, since either may lie
// farther out.
QList<QPoint> DesignExtentPoints() {
  QList<QPoint> points;
  for (int i = 0; i < gDeviceCount && i < kMaxDevices; ++i) points.append({gDevX[i], gDevY[i]});
  for (int i = 0; i < gFloorCount && i < kMaxFloors; ++i) {
    points.append({gFloorX1[i], gFloorY1[i]});
    points.append({gFloorX2[i], gFloorY2[i]});
  }
  for (int i = 0; i < gWallCount && i < kMaxWalls; ++i) {
    points.append({gWallX1[i], gWallY1[i]});
    points.append({gWallX2[i], gWallY2[i]});
  }
  return points;
}

namespace {

// Deck plan colours: a pale floor under dark walls, so that devices and
// links drawn on the map stay readable over it.
const QColor kDeckFloor(226, 232, 238);
const QColor kDeckGrid(206, 214, 222);
const QColor kDeckWall(52, 62, 78);
const QColor kConsole(120, 138, 160);
const QColor kScreen(40, 90, 140);
const QColor kAccent(196, 60, 48);

// Leaves its pen, brush and font set in the painter, so code drawing after it must choose its own.
void station(QPainter& p, const QRectF& rect, const QString& label) {
  p.setPen(QPen(kDeckWall, 2));
  p.setBrush(kConsole);
  p.drawRoundedRect(rect, 6, 6);
  p.setPen(Qt::white);
  QFont f = p.font();
  f.setPixelSize(13);
  f.setBold(true);
  p.setFont(f);
  p.drawText(rect, Qt::AlignCenter, label);
}

}  // namespace

QImage CommandBridgePicture() {
  constexpr int kWidth = 854;
  constexpr int kHeight = 640;
  QImage image(kWidth, kHeight, QImage::Format_RGB888);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);

  // The deck: a bow-shaped hull, pointed toward the top.
  QPainterPath hull;
  // The outline mirrors around x = 427, half the width: each left x and its right partner add up
  // to 854. Keep that sum when moving a point.
  hull.moveTo(90, 600);
  hull.lineTo(90, 250);
  hull.quadTo(120, 90, 427, 40);
  hull.quadTo(734, 90, 764, 250);
  hull.lineTo(764, 600);
  hull.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(kDeckFloor);
  p.drawPath(hull);
  p.save();
  p.setClipPath(hull);
  p.setPen(QPen(kDeckGrid, 1));
  for (int x = 0; x < kWidth; x += 32) p.drawLine(x, 0, x, kHeight);
  for (int y = 0; y < kHeight; y += 32) p.drawLine(0, y, kWidth, y);
  // Lifts the clip before the walls are drawn; otherwise the outer half of the 10-pixel outline
  // would be cut off.
  p.restore();
  p.setPen(QPen(kDeckWall, 10, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(hull);

  // The main viewscreen along the bow.
  p.setPen(QPen(kScreen, 14, Qt::SolidLine, Qt::FlatCap));
  // Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock, so this
  // covers 30 to 150 degrees, the upper part of the ellipse.
  p.drawArc(QRectF(210, 70, 434, 180), 30 * 16, 120 * 16);

  // Helm and navigation consoles facing the screen, the command ring behind.
  station(p, QRectF(300, 210, 110, 46), QStringLiteral("HELM"));
  station(p, QRectF(444, 210, 110, 46), QStringLiteral("NAV"));
  p.setPen(QPen(kDeckWall, 3));
  p.setBrush(QColor(180, 190, 204));
  p.drawEllipse(QPointF(427, 360), 96, 70);
  p.setBrush(kAccent);
  p.drawEllipse(QPointF(427, 360), 26, 26);
  p.setBrush(kConsole);
  p.drawEllipse(QPointF(352, 380), 15, 15);
  p.drawEllipse(QPointF(502, 380), 15, 15);

  // Stations along the side walls.
  station(p, QRectF(110, 290, 70, 120), QStringLiteral("OPS"));
  station(p, QRectF(674, 290, 70, 120), QStringLiteral("COM"));
  station(p, QRectF(110, 440, 70, 110), QStringLiteral("ENG"));
  station(p, QRectF(674, 440, 70, 110), QStringLiteral("SCI"));

  // Two doors in the aft wall and the lift between them.
  p.setPen(Qt::NoPen);
  p.setBrush(kDeckFloor);
  // The doors are gaps painted in floor colour over the wall line at y = 600, so they must come
  // after the hull outline.
  p.drawRect(QRectF(230, 590, 70, 20));
  p.drawRect(QRectF(554, 590, 70, 20));
  p.setPen(QPen(kDeckWall, 3));
  p.setBrush(QColor(200, 206, 214));
  p.drawRect(QRectF(377, 520, 100, 75));
  QFont f = p.font();
  f.setPixelSize(13);
  f.setBold(true);
  p.setFont(f);
  p.drawText(QRectF(377, 520, 100, 75), Qt::AlignCenter, QStringLiteral("LIFT"));
  // Painting has to end before the image is handed back, as the painter still works on it until
  // then.
  p.end();
  return image;
}
