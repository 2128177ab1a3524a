// The pinch on the map: the desktop's native zoom gestures sent to the map's
// paint box step the zoom control, one step per ZOOMS pixels of finger spread,
// and never past its ends.
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QSlider>

#include <cmath>
#include <limits>

#include "support/MapWindowSupport.h"
#include "app/Settings.h"

namespace {

class MapPinch : public MapWindowTest {
 protected:
  bool gesture(Qt::NativeGestureType type, double value = 0.0) {
    QWidget* map = w().pb;
    const QPointF local(200, 150);
    QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, local, local,
                              map->mapToGlobal(local), value, QPointF());
    return QApplication::sendEvent(map, &event);
  }
  // One whole pinch: begin, `steps` zoom events of `change` each, end.
  void pinch(int steps, double change) {
    gesture(Qt::BeginNativeGesture);
    for (int i = 0; i < steps; ++i) gesture(Qt::ZoomNativeGesture, change);
    gesture(Qt::EndNativeGesture);
  }
  int zoom() const { return w().tbCfgZoom->value(); }
  QSize mapSize() const { return w().pb->size(); }
};

TEST_F(MapPinch, SpreadingAndClosingStepsTheZoomWithinItsRange) {
  cfgZOOMS = 24;
  w().tbCfgZoom->setValue(8);
  w().tbCfgZoomChange(nullptr);
  const QSize at8 = mapSize();

  // The fingers start a nominal 200 pixels apart: 30 % wider is 60 pixels,
  // two steps of 24 in events of 2.5 % each.
  gesture(Qt::BeginNativeGesture);
  double scale = 1.0;
  while (scale < 1.3) {
    gesture(Qt::ZoomNativeGesture, 0.025);
    scale *= 1.025;
  }
  gesture(Qt::EndNativeGesture);
  EXPECT_EQ(zoom(), 10);
  EXPECT_EQ(gZoomPosition, 10);
  EXPECT_GT(mapSize().width(), at8.width()) << "the map is zoomed, not only the track bar";

  pinch(400, 0.05);  // a very long spread ends at the top of the range
  EXPECT_EQ(zoom(), 15);
  const QSize at15 = mapSize();
  pinch(5, 0.2);
  EXPECT_EQ(zoom(), 15);
  EXPECT_EQ(mapSize(), at15);

  // Closing the fingers, pinch after pinch, goes down to the bottom and stays there.
  for (int i = 0; i < 3; ++i) pinch(400, -0.05);
  EXPECT_EQ(zoom(), 1);
  pinch(5, -0.2);
  EXPECT_EQ(zoom(), 1);
  EXPECT_LT(mapSize().width(), at8.width());
}

TEST_F(MapPinch, SmallMovesBadValuesAndOtherGesturesLeaveTheZoom) {
  cfgZOOMS = 24;
  w().tbCfgZoom->setValue(8);
  // Wobbling fingers: never 24 pixels from where the last step was.
  gesture(Qt::BeginNativeGesture);
  for (double change : {0.05, -0.05, 0.08, -0.1, 0.02})
    gesture(Qt::ZoomNativeGesture, change);
  gesture(Qt::EndNativeGesture);
  EXPECT_EQ(zoom(), 8);

  // Values that are not numbers are ignored; the pinch goes on from where it was.
  gesture(Qt::BeginNativeGesture);
  gesture(Qt::ZoomNativeGesture, std::numeric_limits<double>::quiet_NaN());
  gesture(Qt::ZoomNativeGesture, std::numeric_limits<double>::infinity());
  gesture(Qt::ZoomNativeGesture, -std::numeric_limits<double>::infinity());
  EXPECT_EQ(zoom(), 8);
  gesture(Qt::ZoomNativeGesture, 0.15);  // 30 pixels: one step
  EXPECT_EQ(zoom(), 9);
  gesture(Qt::EndNativeGesture);

  // A desktop that sends no begin: the first zoom event starts the pinch.
  gesture(Qt::ZoomNativeGesture, 0.05);
  gesture(Qt::ZoomNativeGesture, 0.1);
  EXPECT_EQ(zoom(), 10);
  gesture(Qt::EndNativeGesture);

  // A larger ZOOMS needs a longer pinch for one step.
  cfgZOOMS = 100;
  pinch(1, 0.3);
  EXPECT_EQ(zoom(), 10);
  pinch(1, 0.6);
  EXPECT_EQ(zoom(), 11);

  // Turning or a smart zoom is not a pinch.
  gesture(Qt::BeginNativeGesture);
  gesture(Qt::RotateNativeGesture, 45.0);
  gesture(Qt::SmartZoomNativeGesture, 1.0);
  gesture(Qt::EndNativeGesture);
  EXPECT_EQ(zoom(), 11);
}

}  // namespace
