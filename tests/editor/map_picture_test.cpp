/*
 * Checks how a map picture is brightened or turned grey, how large the map image becomes, and that
 * the built-in bridge picture has content. A brightness position becomes a factor, the factor a
 * gain and an offset, and these are applied to the pixels.
 */
#include <QSet>
#include <gtest/gtest.h>

#include "app/MainWindowGlobals.h"
#include "editor/MapPicture.h"
#include "support/TestEnv.h"

namespace {

struct BrightnessCase {
  int brightness;
  int gain;
  int offset;
};

class BrightnessTable : public ::testing::TestWithParam<BrightnessCase> {};

TEST_P(BrightnessTable, FactorGainAndOffset) {
  const BrightnessCase& c = GetParam();
  // A channel becomes value * gain / 100 + offset, held at 255. In the cases above 8 the offset is
  // the gain less 100, as in 128 and 28.
  const BrightnessTransform t = BrightnessTransformOf(BrightnessFactor(c.brightness));
  EXPECT_EQ(t.gain, c.gain);
  EXPECT_EQ(t.offset, c.offset);
}

INSTANTIATE_TEST_SUITE_P(MapBrightness, BrightnessTable,
                         ::testing::Values(BrightnessCase{1, 33, 0}, BrightnessCase{4, 46, 0},
                                           BrightnessCase{7, 77, 0}, BrightnessCase{8, 100, 0},
                                           BrightnessCase{9, 128, 28}, BrightnessCase{12, 214, 114},
                                           BrightnessCase{15, 300, 200}));

QRgb transformed(QRgb pixel, bool grey, int brightness) {
  QImage image(1, 1, QImage::Format_RGB32);
  image.setPixel(0, 0, pixel);
  // The image is changed in place and comes back as RGB888, no longer in the RGB32 it was created
  // with.
  AdjustPictureBrightness(image, grey, BrightnessFactor(brightness));
  EXPECT_EQ(image.format(), QImage::Format_RGB888);
  return image.pixel(0, 0);
}

TEST(MapPicture, PixelsBrightenDarkenAndTurnGrey) {
  EXPECT_EQ(transformed(qRgb(100, 100, 100), false, 15), qRgb(255, 255, 255));
  EXPECT_EQ(transformed(qRgb(100, 10, 0), false, 1), qRgb(33, 3, 0));
  // 10 gives 12.8 + 28, cut to 40, and 0 is lifted to 28.
  EXPECT_EQ(transformed(qRgb(100, 10, 0), false, 9), qRgb(156, 40, 28));
  EXPECT_EQ(transformed(qRgb(100, 200, 50), false, 8), qRgb(100, 200, 50));
  EXPECT_EQ(transformed(qRgb(100, 200, 50), true, 8), qRgb(155, 155, 155));
  EXPECT_EQ(transformed(qRgb(100, 200, 50), true, 15), qRgb(255, 255, 255));
}

TEST(MapPicture, ImageSizeIsTheScrollRangeOrFittedToTheDesign) {
  TestEnv env;
  gZoomPosition = 8;
  const QList<QPoint> devices = {{100, 200}, {300, 50}};
  // The largest device coordinates plus 128: 300 + 128 = 428 and 200 + 128 = 328.
  EXPECT_EQ(MapImageSize(QSize(4096, 4096), false, devices), QSize(428, 328));
  EXPECT_EQ(MapImageSize(QSize(1200, 800), true, devices), QSize(1200, 800));
  EXPECT_EQ(MapImageSize(QSize(300, 4096), false, devices), QSize(300, 328));
  gZoomPosition = 4;  // half size
  // The margin is not scaled: 300 / 2 + 128 = 278.
  EXPECT_EQ(MapImageSize(QSize(2048, 2048), false, devices), QSize(278, 228));
  EXPECT_EQ(MapImageSize(QSize(2048, 2048), false, {}), QSize(128, 128));
}

TEST(MapPicture, TheCommandBridgeIsADeckPlanOfItsOwn) {
  const QImage bridge = CommandBridgePicture();
  EXPECT_EQ(bridge.size(), QSize(854, 640));
  QSet<QRgb> colours;
  for (int y = 0; y < bridge.height(); y += 7)
    for (int x = 0; x < bridge.width(); x += 7) colours.insert(bridge.pixel(x, y));
  EXPECT_GT(colours.size(), 6);
  EXPECT_EQ(bridge.pixel(5, 5), qRgb(255, 255, 255));  // outside the hull
}

}  // namespace
