// Zoom of the map (buttons, wheel, pinch), the advanced design tools toggle,
// the map options and the one-shot slide timer.
#include <cmath>

#include <QCoreApplication>
#include <QNativeGestureEvent>
#include <QSlider>
#include <QToolButton>

#include "app/MainWindowGlobals.h"
#include "app/Settings.h"
#include "app/forms/Controls.h"
#include "app/forms/frmMainU.h"
#include "platform/ProgramTimer.h"

namespace {

// The desktop reports a pinch as a begin, zoom steps that each carry the
// change of scale (0.05 = 5 % wider), and an end; the zoom rule counts the
// pixels the fingers moved apart. The fingers are taken to start a nominal
// two-finger spread apart, so ZOOMS keeps its meaning: one zoom step for
// every ZOOMS pixels of spread, about 12 % of scale with the default 24.
class MapPinch final : public QObject {
 public:
  MapPinch(TfrmMain* window, QObject* map) : QObject(window), m_window(window), m_map(map) {}

  static constexpr double kStartSpread = 200.0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != m_map || event->type() != QEvent::NativeGesture) return false;
    const auto* gesture = static_cast<QNativeGestureEvent*>(event);
    switch (gesture->gestureType()) {
      case Qt::BeginNativeGesture:
        m_scale = 1.0;
        m_active = true;
        m_window->pbGesture(true, false, spread(), false);
        return true;
      case Qt::ZoomNativeGesture: {
        const double change = gesture->value();
        // A platform that sends no begin starts the pinch with its first step.
        if (!m_active) {
          m_scale = 1.0;
          m_active = true;
          m_window->pbGesture(true, false, spread(), false);
        }
        if (std::isfinite(change)) m_scale = qBound(kMinScale, m_scale * (1.0 + change), kMaxScale);
        m_window->pbGesture(false, false, spread(), false);
        return true;
      }
      case Qt::EndNativeGesture:
        if (m_active) m_window->pbGesture(false, true, spread(), false);
        m_active = false;
        return true;
      default:
        return false;
    }
  }

 private:
  static constexpr double kMinScale = 0.01;
  static constexpr double kMaxScale = 100.0;
  int spread() const { return qMax(1, qRound(kStartSpread * m_scale)); }

  TfrmMain* m_window;
  QObject* m_map;
  double m_scale = 1.0;
  bool m_active = false;
};

}  // namespace

void TfrmMain::btnzoom1Click(QObject* sender) {
  const int step = sender == btnzoom1 ? -1 : 1;
  tbCfgZoom->setValue(qBound(kZoomMin, tbCfgZoom->value() + step, kZoomMax));
  gZoomPosition = tbCfgZoom->value();
  tbCfgZoomChange(nullptr);
}

bool TfrmMain::pbGesture(bool begin, bool end, int distance, bool handled) {
  if (begin) gGestureDistance = distance;
  if (end) handled = false;
  if (distance <= 0 || handled) return handled;
  handled = true;
  const int d = distance - gGestureDistance;
  if (d > cfgZOOMS)
    tbCfgZoom->setValue(qMin(kZoomMax, tbCfgZoom->value() + 1));
  else if (d < -cfgZOOMS)
    tbCfgZoom->setValue(qMax(kZoomMin, tbCfgZoom->value() - 1));
  else
    return handled;
  gZoomPosition = tbCfgZoom->value();
  tbCfgZoomChange(nullptr);
  gGestureDistance = distance;
  return handled;
}

void TfrmMain::wireMapPinch() { pb->installEventFilter(new MapPinch(this, pb)); }

void TfrmMain::btnadvtoolsClick() {
  if (tagOf(btnadvtools) == 1) {
    setTag(btnadvtools, 0);
    btnadvtools->setIcon(btnup1->icon());
    pnladvtools->setVisible(false);
  } else {
    setTag(btnadvtools, 1);
    btnadvtools->setIcon(btndown1->icon());
    pnladvtools->setVisible(true);
  }
  pnlDesignClick(nullptr);
}

void TfrmMain::btnCfgMapOptionsClick() {
  if (showMapOptionsDialog() == 0) return;
  pb->update();
  QCoreApplication::processEvents();
}

void TfrmMain::tmrslideTimer() { tmrslide->stop(); }
