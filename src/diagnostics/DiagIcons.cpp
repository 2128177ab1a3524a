/*
 * Paints small status pictures in code and loads them into image lists. Each drawing function
 * starts from a white square and returns a finished image; the add functions pass these to fill,
 * which empties the list, builds it to a fixed length and puts the pictures at their entries. The
 * position in the list carries the meaning, so counts and entry numbers must stay in step with the
 * values shown.
 */
#include "diagnostics/DiagIcons.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>

#include "app/ImageList.h"

namespace DiagIcons {
namespace {

// The drawing coordinates below are absolute pixels for this size, so changing it alone does not
// scale the pictures.
constexpr int kSize = 24;
const QColor kGood(0, 150, 0);
const QColor kBad(210, 0, 0);
const QColor kAlert(255, 140, 0);

// RGB32 has no alpha channel, so white stands in for transparency, and fill names the same colour
// as the mask.
QImage blank() {
  QImage image(kSize, kSize, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

QImage tick() {
  QImage image = blank();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(kGood, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPolyline(QPolygon({QPoint(4, 13), QPoint(10, 19), QPoint(20, 5)}));
  return image;
}

QImage cross() {
  QImage image = blank();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(kBad, 4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(5, 5, 19, 19);
  p.drawLine(19, 5, 5, 19);
  return image;
}

// A bell, grey when quiet and orange with sound waves when it rings.
QImage bell(bool active) {
  QImage image = blank();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(active ? kAlert : QColor(190, 190, 190));
  p.drawPolygon(QPolygon({QPoint(12, 3), QPoint(17, 7), QPoint(18, 15), QPoint(20, 18),
                          QPoint(4, 18), QPoint(6, 15), QPoint(7, 7)}));
  p.drawEllipse(QPoint(12, 20), 2, 2);
  if (active) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kBad, 1.5));
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. This
    // wave runs from 100 to 260 degrees and bulges left; the next runs from -80 to 80 and bulges
    // right.
    p.drawArc(QRect(0, 4, 6, 12), 100 * 16, 160 * 16);
    p.drawArc(QRect(18, 4, 6, 12), -80 * 16, 160 * 16);
  }
  return image;
}

QImage battery(bool low) {
  QImage image = blank();
  QPainter p(&image);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  p.drawRect(2, 7, 18, 10);
  p.setBrush(Qt::black);
  p.drawRect(20, 10, 2, 4);
  p.setPen(Qt::NoPen);
  // The charge bar differs in length as well as colour: 4 pixels wide when low, 15 when good,
  // which leaves a one-pixel gap inside the outline.
  p.setBrush(low ? kBad : kGood);
  if (low)
    p.drawRect(4, 9, 4, 7);
  else
    p.drawRect(4, 9, 15, 7);
  return image;
}

// A shield: green when the bit is clear, amber with a mark when it is set.
QImage shield(bool set) {
  QImage image = blank();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(set ? kAlert : kGood);
  p.drawPolygon(QPolygon({QPoint(12, 2), QPoint(20, 5), QPoint(19, 14), QPoint(12, 21),
                          QPoint(5, 14), QPoint(4, 5)}));
  if (set) {
    p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(12, 7, 12, 12);
    p.drawPoint(12, 16);
  }
  return image;
}

// Entries 0 .. count-1; those not named stay empty.
void fill(ImageList& list, int count, const QList<QPair<int, QImage>>& shown) {
  // Blank entries are added first so that replace finds an entry at each index; an index in shown
  // must therefore be below count.
  list.clear();
  for (int i = 0; i < count; ++i) list.add(blank(), Qt::white);
  for (const auto& entry : shown) list.replace(entry.first, entry.second, Qt::white);
}

}  // namespace

void addConfigurationCheck(ImageList& list) { fill(list, 3, {{1, tick()}, {2, cross()}}); }
// Entries 2 and 3 stay blank, so alarm values 1 and 2 show no picture.
void addAlarm(ImageList& list) { fill(list, 5, {{1, bell(false)}, {4, bell(true)}}); }
void addBattery(ImageList& list) { fill(list, 6, {{1, battery(false)}, {5, battery(true)}}); }
void addStatusBit(ImageList& list) { fill(list, 3, {{1, shield(false)}, {2, shield(true)}}); }

}  // namespace DiagIcons
