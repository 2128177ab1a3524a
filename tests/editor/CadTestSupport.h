#pragma once
// Helpers of the CAD converter tests (header only: every test program that
// includes it compiles them).
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "editor/cad/CadDocument.h"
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
