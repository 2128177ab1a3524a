#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "app/BuiltInPictures.h"
#include "app/ImageList.h"
#include "editor/MapTestSupport.h"
#include "editor/map/MapCache.h"
#include "editor/map/MapCanvas.h"
#include "editor/map/MapChanges.h"
#include "editor/map/MapScene.h"
#include "support/TestEnv.h"

using namespace maptest;

namespace {

// A small design over a striped plan, drawn through the cache as the map's
// paint box draws it, beside the same design drawn whole.
class MapCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env.helper();
    resetDesignModel();
    BuiltInPictures::addDeviceSymbols(devices, small);
    BuiltInPictures::addGridIcons(grids);
    icons.devices = &devices;
    icons.devicesSmall = &small;
    icons.grids = &grids;
    addDevice(0, 120, 110, 0);
    addDevice(1, 420, 120, 12, 2, 3);
    addDevice(4, 300, 400, 30, 4, 0);
    addLink(0, 1, 0);
    addLink(1, 2, 0);
    addWall(260, 40, 260, 460, 4, 12);
    addFloor(40, 40, 560, 460, 3);
    scene.showGrid = true;
    scene.showWallsInfo = true;
  }

  // Everything under and in the map, as the paint box draws it.
  void draw(QPainter& painter) {
    ++draws;
    drawnClip = painter.hasClipping() ? painter.clipRegion() : QRegion(kSize.width(), 0, 1, 1);
    painter.fillRect(QRect(QPoint(), kSize), QColor(246, 244, 236));
    painter.setPen(QPen(QColor(200, 196, 186), 3));
    for (int x = 0; x < kSize.width(); x += 70) painter.drawLine(x, 0, x, kSize.height());
    MapCanvas canvas(painter, icons);
    PaintDesignMap(canvas, scene);
  }
  QImage whole() {
    QImage image(kSize, QImage::Format_RGB32);
    QPainter painter(&image);
    draw(painter);
    return image;
  }
  QVector<CanvasOp> record() { return RecordDesignMap(icons, scene); }
  // Paints `exposed` of the map through the cache onto `screen`.
  void paint(QImage& screen, const QRegion& exposed, quint64 base = 1) {
    cache.update(kSize, base, record());
    QPainter painter(&screen);
    painter.setClipRegion(exposed);
    cache.paint(painter, exposed, [this](QPainter& onto) { draw(onto); });
  }

  static constexpr QSize kSize{600, 500};
  TestEnv env;
  ImageList devices{64, 64}, small{40, 40}, grids{24, 24};
  MapIcons icons;
  MapScene scene;
  MapCache cache;
  int draws = 0;
  QRegion drawnClip;
};

// Tile by tile, as paint events expose them, the cache gives the picture a
// drawing of the whole map gives; a part painted again is copied, not drawn.
TEST_F(MapCacheTest, ExposedPartsShowTheWholeDrawing) {
  const QImage expected = whole();
  QImage screen(kSize, QImage::Format_RGB32);
  screen.fill(Qt::black);
  draws = 0;
  for (int y = 0; y < kSize.height(); y += 130)
    for (int x = 0; x < kSize.width(); x += 170) paint(screen, QRect(x, y, 170, 130));
  EXPECT_EQ(screen, expected);
  EXPECT_TRUE(cache.stale().isEmpty());
  const int tiles = draws;

  screen.fill(Qt::black);
  paint(screen, QRect(QPoint(), kSize));
  EXPECT_EQ(draws, tiles);  // nothing changed: copied only
  EXPECT_EQ(screen, expected);
}

// Moving a device draws again only the area its drawing covered and covers
// now; the picture is then the new map's.
TEST_F(MapCacheTest, AMovedDeviceIsDrawnAgainAloneAndTheRestCopied) {
  QImage screen(kSize, QImage::Format_RGB32);
  paint(screen, QRect(QPoint(), kSize));
  const QVector<CanvasOp> before = record();
  gDevX[2] = 480;
  gDevY[2] = 300;
  const std::optional<QRegion> changed = MapChangedArea(before, record());
  ASSERT_TRUE(changed.has_value());
  ASSERT_FALSE(changed->isEmpty());

  draws = 0;
  screen.fill(Qt::black);
  paint(screen, QRect(QPoint(), kSize));
  EXPECT_EQ(draws, 1);
  EXPECT_EQ(drawnClip, *changed & QRegion(QRect(QPoint(), kSize)));
  EXPECT_EQ(screen, whole());
}

// What lies under the drawing calls (the base: plan, icons, extent) makes
// all of the map stale; so does a drawn picture that shows something else.
TEST_F(MapCacheTest, ANewBaseOrExtentRedrawsEverything) {
  QImage screen(kSize, QImage::Format_RGB32);
  paint(screen, QRect(QPoint(), kSize), 1);
  ASSERT_TRUE(cache.stale().isEmpty());
  cache.update(kSize, 2, record());
  EXPECT_EQ(cache.stale(), QRegion(QRect(QPoint(), kSize)));
  paint(screen, QRect(QPoint(), kSize), 2);
  cache.update(QSize(700, 500), 2, record());
  EXPECT_EQ(cache.stale(), QRegion(0, 0, 700, 500));
  cache.clear();
  EXPECT_TRUE(cache.image().isNull());

  QImage a(10, 10, QImage::Format_RGB32), b(10, 10, QImage::Format_RGB32);
  a.fill(Qt::red);
  b.fill(Qt::red);
  EXPECT_EQ(ImageContentKey(a), ImageContentKey(b));
  b.setPixel(9, 9, qRgb(0, 0, 255));
  EXPECT_NE(ImageContentKey(a), ImageContentKey(b));
  EXPECT_NE(ImageContentKey(a), 0u);
}

// A list's version moves with every change of its pictures, and no two lists
// share one, so a cache keyed on it never shows an old icon.
TEST(ImageListVersion, ChangesWithEveryPictureAndDiffersPerList) {
  ImageList one(8, 8), two(8, 8);
  EXPECT_NE(one.version(), two.version());
  QImage icon(8, 8, QImage::Format_RGB32);
  icon.fill(Qt::green);
  quint64 seen = one.version();
  one.add(icon);
  EXPECT_NE(one.version(), seen);
  seen = one.version();
  one.replace(0, icon);
  EXPECT_NE(one.version(), seen);
  seen = one.version();
  one.clear();
  EXPECT_NE(one.version(), seen);
}

}  // namespace
