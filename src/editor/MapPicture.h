#pragma once
#include <QImage>
#include <QList>
#include <QPoint>
#include <QSize>

// The area picture under the map, shown brighter, darker or in grey, and
// the size of a map image: pure functions the map options, the picture
// loader and the map image export share.

// Brightness 1 .. 15 (8 = unchanged) as a factor: 1/3 at 1, 1 at 8, 3 at 15.
double BrightnessFactor(int brightness);

// The integer transform of a factor: c x gain / 100 + offset (offset only
// when brightening), at most 255; grey: (3 R + 6 G + B) x gain / 1000 + offset.
struct BrightnessTransform {
  int gain = 100;
  int offset = 0;
};
BrightnessTransform BrightnessTransformOf(double factor);

// Transforms every pixel of the picture in place (it becomes 24 bits per
// pixel).
void AdjustPictureBrightness(QImage& picture, bool grey, double factor);

// Map images are at most this many pixels wide and high.
constexpr int kMaxMapImage = 4096;

// The size of the map image: the scroll range (the zoomed picture, or the
// zoomed 4096 square without one). Without a picture it is fitted to the
// design: the largest x and y of the given map points, zoomed, plus 128,
// within the scroll range.
QSize MapImageSize(const QSize& scrollRange, bool hasPicture, const QList<QPoint>& designPoints);

// The points of the loaded design that the fitted size covers: devices,
// floor corners and wall ends (map coordinates).
QList<QPoint> DesignExtentPoints();

// The built-in picture of an area named exactly "command bridge": a bridge
// deck plan drawn for this program, 854 x 640.
QImage CommandBridgePicture();
