#include "app/BuiltInPictures.h"

#include "app/ImageList.h"

#include <QFont>
#include <QLinearGradient>
#include <cmath>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace BuiltInPictures {
namespace {

QImage canvas(int w, int h, const QColor& background) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(background);
  return image;
}

QFont pixelFont(int pixels, bool bold = true) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(pixels);
  font.setBold(bold);
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

void caption(QPainter& p, const QRect& box, const QString& text, int pixels) {
  p.setFont(pixelFont(pixels));
  p.setPen(Qt::black);
  p.drawText(box, Qt::AlignCenter, text);
}

struct DeviceLook {
  const char* letters;
  int shape;  // 0 round detector, 1 square, 2 diamond, 3 box, 4 gateway, 5 sounder, 6 indicator
};

constexpr DeviceLook kDeviceLooks[13] = {
    {"GW", 4}, {"PT", 0},  {"TS", 0},  {"TR", 0},  {"RP", 2}, {"MCP", 1}, {"DKM", 1},
    {"PH", 0}, {"RI", 6},  {"I/O U", 3}, {"I/O S", 3}, {"SN", 5}, {"SS", 5}};

void drawDeviceBody(QPainter& p, int shape, int strobe) {
  p.setPen(QPen(Qt::black, 2));
  p.setBrush(Qt::white);
  switch (shape) {
    case 0:
      p.drawEllipse(QPoint(32, 32), 27, 27);
      p.drawEllipse(QPoint(32, 32), 21, 21);
      break;
    case 1:
      p.drawRect(6, 6, 52, 52);
      p.drawRect(12, 12, 40, 40);
      break;
    case 2:
      p.drawPolygon(QPolygon({QPoint(32, 3), QPoint(61, 32), QPoint(32, 61), QPoint(3, 32)}));
      break;
    case 3:
      p.drawRect(3, 12, 58, 40);
      p.drawLine(3, 18, 61, 18);
      break;
    case 4:
      p.drawRect(5, 12, 54, 46);
      p.drawLine(48, 12, 48, 3);
      p.drawEllipse(QPoint(48, 4), 2, 2);
      break;
    case 5: {
      p.drawEllipse(QPoint(32, 32), 27, 27);
      p.setBrush(Qt::NoBrush);
      p.drawArc(QRect(40, 22, 16, 20), -60 * 16, 120 * 16);
      p.drawArc(QRect(44, 18, 16, 28), -60 * 16, 120 * 16);
      if (strobe) {
        p.setBrush(Qt::black);
        p.drawPolygon(QPolygon({QPoint(12, 14), QPoint(20, 14), QPoint(16, 20), QPoint(21, 20),
                                QPoint(11, 30), QPoint(14, 22), QPoint(10, 22)}));
      }
      break;
    }
    default:
      p.drawEllipse(QPoint(32, 34), 20, 20);
      for (int i = 0; i < 5; ++i) {
        const double a = (200 + i * 35) * 3.14159265 / 180.0;
        p.drawLine(QPointF(32 + 23 * std::cos(a), 34 + 23 * std::sin(a)),
                   QPointF(32 + 29 * std::cos(a), 34 + 29 * std::sin(a)));
      }
      break;
  }
}

}  // namespace

QImage deviceSymbol(int type, const QColor& background) {
  QImage image = canvas(kDeviceSize, kDeviceSize, background);
  if (type < 0 || type > 12) return image;
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  const DeviceLook& look = kDeviceLooks[type];
  drawDeviceBody(p, look.shape, type == 12);
  // The address label stands in the middle (y 25..37); the type letters below it.
  caption(p, QRect(8, 40, 48, 12), QLatin1String(look.letters), look.shape == 3 ? 9 : 10);
  return image;
}

QImage smallDeviceSymbol(int type) {
  QImage image = canvas(kSmallDeviceSize, kSmallDeviceSize, Qt::white);
  if (type < 0 || type > 12) return image;
  QImage big = deviceSymbol(type, Qt::white);
  // White body becomes pure green (the themed colour later); outline stays black.
  QPainter p(&image);
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  QImage body = big.scaled(kSmallDeviceSize, kSmallDeviceSize, Qt::IgnoreAspectRatio,
                           Qt::FastTransformation);
  for (int y = 0; y < body.height(); ++y)
    for (int x = 0; x < body.width(); ++x) {
      const QRgb px = body.pixel(x, y) & 0xFFFFFF;
      if (px != 0xFFFFFF) image.setPixel(x, y, qRgb(0, 0, 0));
    }
  // Flood the inside: every white pixel enclosed by the outline turns green.
  QImage filled = image;
  QList<QPoint> stack{QPoint(0, 0)};
  QImage outside(image.size(), QImage::Format_Mono);
  outside.fill(0);
  while (!stack.isEmpty()) {
    const QPoint pt = stack.takeLast();
    if (!image.rect().contains(pt) || outside.pixelIndex(pt) == 1) continue;
    if ((image.pixel(pt) & 0xFFFFFF) != 0xFFFFFF) continue;
    outside.setPixel(pt, 1);
    stack << pt + QPoint(1, 0) << pt - QPoint(1, 0) << pt + QPoint(0, 1) << pt - QPoint(0, 1);
  }
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF && outside.pixelIndex(x, y) == 0)
        filled.setPixel(x, y, qRgb(0, 255, 0));
  return filled;
}

QImage toolIcon(int index) {
  QImage image = canvas(kToolSize, kToolSize, Qt::red);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(Qt::black, 3));
  p.setBrush(Qt::white);
  switch (index) {
    case 0:  // select
      p.drawPolygon(QPolygon({QPoint(18, 8), QPoint(46, 36), QPoint(34, 38), QPoint(42, 54),
                              QPoint(36, 57), QPoint(28, 41), QPoint(18, 50)}));
      break;
    case 1:  // add device
      p.drawEllipse(QPoint(28, 34), 18, 18);
      p.drawLine(50, 6, 50, 22);
      p.drawLine(42, 14, 58, 14);
      break;
    case 2:  // primary link
      p.drawLine(10, 54, 50, 14);
      p.setBrush(Qt::black);
      p.drawPolygon(QPolygon({QPoint(54, 10), QPoint(40, 16), QPoint(48, 24)}));
      break;
    case 3:  // secondary link
      p.setPen(QPen(Qt::black, 3, Qt::DashLine));
      p.drawLine(10, 54, 50, 14);
      p.setPen(QPen(Qt::black, 3));
      p.setBrush(Qt::black);
      p.drawPolygon(QPolygon({QPoint(54, 10), QPoint(40, 16), QPoint(48, 24)}));
      break;
    case 4:  // wall
      p.setBrush(Qt::white);
      p.drawRect(8, 26, 48, 12);
      p.drawLine(24, 26, 24, 38);
      p.drawLine(40, 26, 40, 38);
      break;
    case 5:  // floor
      p.setPen(QPen(Qt::black, 3, Qt::DashLine));
      p.setBrush(Qt::white);
      p.drawRect(8, 12, 48, 40);
      break;
    case 6:  // metric reference
    case 9:  // distance meter
      p.drawRect(6, 24, 52, 16);
      for (int x = 12; x < 56; x += 8) p.drawLine(x, 24, x, 31);
      if (index == 9) caption(p, QRect(0, 42, 64, 18), QStringLiteral("m"), 14);
      break;
    case 7:  // delete
      p.setPen(QPen(Qt::black, 6));
      p.drawLine(14, 14, 50, 50);
      p.drawLine(50, 14, 14, 50);
      break;
    case 8:  // move
      p.drawLine(32, 8, 32, 56);
      p.drawLine(8, 32, 56, 32);
      p.setBrush(Qt::black);
      p.drawPolygon(QPolygon({QPoint(32, 4), QPoint(26, 12), QPoint(38, 12)}));
      p.drawPolygon(QPolygon({QPoint(32, 60), QPoint(26, 52), QPoint(38, 52)}));
      p.drawPolygon(QPolygon({QPoint(4, 32), QPoint(12, 26), QPoint(12, 38)}));
      p.drawPolygon(QPolygon({QPoint(60, 32), QPoint(52, 26), QPoint(52, 38)}));
      break;
    case 10:  // links focus
      p.drawEllipse(QPoint(32, 32), 22, 22);
      p.drawEllipse(QPoint(32, 32), 10, 10);
      break;
    case 11:  // undo
      p.setBrush(Qt::NoBrush);
      p.drawArc(QRect(14, 16, 36, 32), 90 * 16, -240 * 16);
      p.setBrush(Qt::black);
      p.drawPolygon(QPolygon({QPoint(10, 16), QPoint(28, 8), QPoint(28, 26)}));
      break;
    case 12:  // zoom in
    case 13:  // zoom out
      p.drawEllipse(QPoint(26, 26), 16, 16);
      p.drawLine(38, 38, 56, 56);
      p.drawLine(18, 26, 34, 26);
      if (index == 12) p.drawLine(26, 18, 26, 34);
      break;
    case 14:  // information
      p.drawEllipse(QPoint(32, 32), 24, 24);
      caption(p, QRect(0, 0, 64, 64), QStringLiteral("i"), 28);
      break;
    default:  // picture
      p.drawRect(8, 14, 48, 36);
      p.setBrush(Qt::black);
      p.drawPolygon(QPolygon({QPoint(12, 46), QPoint(26, 28), QPoint(36, 40), QPoint(42, 34),
                              QPoint(52, 46)}));
      break;
  }
  return image;
}

// The error-rate icons: four rising bars, the first `lit` of them green.
static void signalBars(QPainter& p, int lit) {
  p.setPen(QPen(QColor(60, 60, 60), 1));
  for (int i = 0; i < 3; ++i) {
    const int height = 6 + 5 * i;
    p.setBrush(i < lit ? QColor(0, 170, 0) : QColor(235, 235, 235));
    p.drawRect(3 + 7 * i, 21 - height, 5, height);
  }
  if (lit == 0) {
    p.setPen(QPen(QColor(220, 0, 0), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(2, 3, 21, 21);
  }
}

QImage gridIcon(int index) {
  QImage image = canvas(kGridIconSize, kGridIconSize, Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  switch (index) {
    case 3:  // padlock
      p.setPen(QPen(QColor(60, 60, 60), 2));
      p.setBrush(Qt::NoBrush);
      p.drawArc(QRect(7, 3, 10, 12), 0, 180 * 16);
      p.drawLine(7, 9, 7, 11);
      p.drawLine(17, 9, 17, 11);
      p.setBrush(QColor(218, 165, 32));
      p.drawRoundedRect(QRect(4, 11, 16, 11), 2, 2);
      break;
    case 5:  // landscape picture
      p.setPen(QPen(QColor(40, 80, 140), 1));
      p.setBrush(QColor(170, 210, 250));
      p.drawRect(2, 4, 20, 16);
      p.setBrush(QColor(60, 150, 60));
      p.setPen(Qt::NoPen);
      p.drawPolygon(QPolygon({QPoint(3, 20), QPoint(9, 11), QPoint(14, 17), QPoint(17, 14),
                              QPoint(22, 20)}));
      p.setBrush(QColor(250, 200, 40));
      p.drawEllipse(QPoint(17, 8), 2, 2);
      break;
    case 6:  // unknown quality
      p.setPen(QPen(QColor(128, 128, 128), 2));
      p.setFont(pixelFont(18));
      p.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, QStringLiteral("?"));
      break;
    case 7:  // poor
      p.setPen(QPen(QColor(220, 0, 0), 4, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(6, 6, 18, 18);
      p.drawLine(18, 6, 6, 18);
      break;
    case 8:  // marginal: warning triangle
      p.setPen(QPen(Qt::black, 1));
      p.setBrush(QColor(255, 200, 0));
      p.drawPolygon(QPolygon({QPoint(12, 2), QPoint(23, 21), QPoint(1, 21)}));
      p.setPen(QPen(Qt::black, 2));
      p.drawLine(12, 8, 12, 14);
      p.drawPoint(12, 18);
      break;
    case 9:  // good: green tick
      p.setPen(QPen(QColor(0, 160, 0), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.drawPolyline(QPolygon({QPoint(4, 13), QPoint(10, 19), QPoint(20, 5)}));
      break;
    case 10:  // warning: yellow exclamation mark
      p.setPen(QPen(QColor(120, 100, 0), 1));
      p.setBrush(QColor(255, 230, 0));
      p.drawEllipse(QPoint(12, 12), 10, 10);
      p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(12, 6, 12, 13);
      p.drawPoint(12, 18);
      break;
    case 11:  // marked for download: green down arrow
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0, 160, 0));
      p.drawPolygon(QPolygon({QPoint(9, 3), QPoint(15, 3), QPoint(15, 12), QPoint(20, 12),
                              QPoint(12, 21), QPoint(4, 12), QPoint(9, 12)}));
      break;
    case 13:  // sync word assigned: green tag
      p.setPen(QPen(QColor(0, 110, 0), 1));
      p.setBrush(QColor(40, 180, 60));
      p.drawPolygon(QPolygon({QPoint(3, 8), QPoint(14, 8), QPoint(21, 12), QPoint(14, 16),
                              QPoint(3, 16)}));
      p.setBrush(Qt::white);
      p.drawEllipse(QPoint(15, 12), 1, 1);
      break;
    case 14:  // error rate 0: no bars
    case 15:  // error rate 1: one bar
    case 16:  // error rate 2: two bars
    case 17:  // error rate 3: three bars
      signalBars(p, index - 14);
      break;
    default:  // the empty pictures of the "no" states
      break;
  }
  return image;
}

QImage qualityPicture(int quality) {
  QImage image = canvas(kQualityPictureSize, kQualityPictureSize, Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QColor fills[4] = {QColor(160, 160, 160), QColor(220, 0, 0), QColor(255, 200, 0),
                           QColor(0, 170, 0)};
  const int q = qBound(0, quality, 3);
  p.setPen(QPen(QColor(60, 60, 60), 2));
  p.setBrush(fills[q]);
  p.drawEllipse(QRect(3, 3, kQualityPictureSize - 6, kQualityPictureSize - 6));
  p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  switch (q) {
    case 0:
      p.setFont(pixelFont(30));
      p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("?"));
      break;
    case 1:
      p.drawLine(16, 16, 32, 32);
      p.drawLine(32, 16, 16, 32);
      break;
    case 2:
      p.setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(24, 12, 24, 27);
      p.drawPoint(24, 35);
      break;
    default:
      p.drawPolyline(QPolygon({QPoint(13, 25), QPoint(21, 33), QPoint(35, 15)}));
      break;
  }
  return image;
}

QImage brandLogo() {
  QImage image = canvas(125, 36, QColor(0, 255, 0));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 70, 140));
  p.drawEllipse(QPoint(17, 18), 12, 12);
  p.setBrush(QColor(0, 255, 0));
  p.drawEllipse(QPoint(17, 18), 7, 7);
  p.setBrush(QColor(220, 30, 30));
  p.drawRect(23, 23, 8, 8);
  p.setFont(pixelFont(17));
  p.setPen(QColor(0, 70, 140));
  p.drawText(QRect(34, 0, 91, 36), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("QUORVEL"));
  return image;
}

QImage aboutBackground(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  QPainter p(&image);
  QLinearGradient g(0, 0, 0, height);
  g.setColorAt(0, QColor(245, 249, 255));
  g.setColorAt(1, QColor(196, 221, 255));
  p.fillRect(image.rect(), g);
  p.setRenderHint(QPainter::Antialiasing, true);
  // Radio waves around the mark at the left.
  p.setPen(QPen(QColor(0, 70, 140, 60), 6));
  for (int r = 60; r < 420; r += 60) p.drawEllipse(QPoint(90, height / 2), r, r);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 70, 140));
  p.drawEllipse(QPoint(90, height / 2), 46, 46);
  p.setBrush(QColor(245, 249, 255));
  p.drawEllipse(QPoint(90, height / 2), 28, 28);
  p.setBrush(QColor(220, 30, 30));
  p.drawRect(110, height / 2 + 14, 26, 26);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(44);
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(0, 70, 140));
  p.drawText(QRect(300, 30, width - 320, 60), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("Quorvel"));
  return image;
}

QImage appIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  const double s = size / 64.0;
  p.scale(s, s);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 70, 140));
  p.drawEllipse(QPoint(30, 30), 26, 26);
  p.setBrush(Qt::white);
  p.drawEllipse(QPoint(30, 30), 15, 15);
  p.setBrush(QColor(220, 30, 30));
  p.drawRect(40, 40, 20, 20);
  return image;
}

void addGridIcons(ImageList& list) {
  for (int i = 0; i < kGridIconCount; ++i) list.add(gridIcon(i), Qt::white);
}

void addDeviceSymbols(ImageList& symbols, ImageList& small) {
  for (int t = 0; t < kDeviceSymbolCount; ++t) {
    symbols.add(deviceSymbol(t), Qt::red);
    small.add(smallDeviceSymbol(t), Qt::white);
  }
}

}  // namespace BuiltInPictures
