#include "reports/ReportLogo.h"

#include <QPainter>
#include <QPainterPath>

namespace Report {

QImage builtInLogo() {
  QImage image(kLogoWidth, kLogoHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  const QColor blue(0, 70, 140);
  const QColor red(220, 30, 30);
  const QPointF centre(88, 80);

  // Radio waves leaving the mark to the upper right.
  for (int i = 0; i < 3; ++i) {
    const qreal r = 78 + 16 * i;
    QPen pen(QColor(0, 70, 140, 150 - 40 * i), 6);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 5 * 16, 70 * 16);
  }
  // The mark: a ring and the red square of the detector's LED.
  p.setPen(Qt::NoPen);
  p.setBrush(blue);
  p.drawEllipse(centre, 58, 58);
  p.setBrush(Qt::white);
  p.drawEllipse(centre, 34, 34);
  p.setBrush(red);
  p.drawRect(QRectF(centre.x() + 22, centre.y() + 22, 36, 36));

  QFont name(QStringLiteral("Arial"));
  name.setPixelSize(76);
  name.setBold(true);
  name.setLetterSpacing(QFont::AbsoluteSpacing, 4);
  p.setFont(name);
  p.setPen(blue);
  p.drawText(QRectF(200, 14, 440, 92), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("QUORVEL"));

  QFont line(QStringLiteral("Arial"));
  line.setPixelSize(24);
  p.setFont(line);
  p.setPen(QColor(90, 90, 90));
  p.drawText(QRectF(204, 104, 440, 34), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("Wireless fire detection"));

  // A rule under the whole logo.
  p.setPen(Qt::NoPen);
  p.setBrush(blue);
  p.drawRect(QRectF(200, 146, 440, 4));
  p.setBrush(red);
  p.drawRect(QRectF(200, 146, 60, 4));
  return image;
}

}  // namespace Report
