#pragma once
// Helpers of the CAD converter tests (header only: every test program that
// includes it compiles them).
#include <QColor>
#include <QPainter>
#include <QImage>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "editor/cad/CadDocument.h"
#include "editor/cad/CadRender.h"
#include "support/TestEnv.h"

// Opens a drawing of tests/data/cad; fails the test when it cannot.
inline std::unique_ptr<CadDocument> openCadFixture(const QString& name) {
  CadOpenResult opened = openCadDrawing(testData(QStringLiteral("cad/") + name));
  EXPECT_TRUE(opened.error.isEmpty()) << opened.error.toStdString();
  return std::move(opened.document);
}

// Index of a layer by name, -1 when there is none.
inline int cadLayerIndex(const CadDocument& drawing, const QString& name) {
  for (int i = 0; i < drawing.layerCount(); ++i)
    if (drawing.layer(i).name == name) return i;
  return -1;
}

// Pixels of a region close to a colour (JPEG changes colours a little).
inline int countNear(const QImage& image, const QRect& region, const QColor& color, int tolerance = 60) {
  int n = 0;
  const QRect r = region.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - color.red()) <= tolerance && std::abs(c.green() - color.green()) <= tolerance &&
          std::abs(c.blue() - color.blue()) <= tolerance)
        ++n;
    }
  return n;
}

// Pixels of a region that are clearly not white.
inline int countInked(const QImage& image, const QRect& region) {
  int n = 0;
  const QRect r = region.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() + c.green() + c.blue() < 600) ++n;
    }
  return n;
}

// The converter's picture of a drawing at zoom 100 % and no pan.
inline QImage renderCad(const CadDocument& drawing, double unitsPerPixel) {
  CadViewState view;
  return cadRenderPicture(&drawing, view, unitsPerPixel, Qt::white);
}

// Inked pixels of one picture that have no inked pixel within one pixel in
// the other (the pictures may differ by one pixel in size).
inline int unmatchedInk(const QImage& a, const QImage& b) {
  EXPECT_LE(std::abs(a.width() - b.width()), 1);
  EXPECT_LE(std::abs(a.height() - b.height()), 1);
  int n = 0;
  const int w = std::min(a.width(), b.width()) - 1, h = std::min(a.height(), b.height()) - 1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (countInked(a, QRect(x, y, 1, 1)) > 0 && countInked(b, QRect(x - 1, y - 1, 3, 3)) == 0) ++n;
  return n;
}

// What became of a file that asks for much work: refused with a message,
// drawn whole, or drawn until the work limit of one picture cut it short.
enum class CadOutcome { Refused, Drawn, CutShort };

inline const char* outcomeName(CadOutcome o) {
  return o == CadOutcome::Refused ? "refused" : o == CadOutcome::Drawn ? "drawn" : "cut short";
}

// Draws whatever opened into a small picture; a refusal must carry its
// reason and an opened drawing none.
inline CadOutcome drawIfOpened(const CadOpenResult& r) {
  if (!r.document) {
    EXPECT_FALSE(r.error.isEmpty());
    return CadOutcome::Refused;
  }
  EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
  QImage image(200, 200, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  return r.document->draw(painter, QRect(0, 0, 200, 200), Qt::white) ? CadOutcome::Drawn
                                                                      : CadOutcome::CutShort;
}
