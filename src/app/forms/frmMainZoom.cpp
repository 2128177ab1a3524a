// Zoom of the map (buttons, wheel, pinch), the advanced design tools toggle,
// the map options and the one-shot slide timer.
#include <QCoreApplication>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

#include "app/MainWindowGlobals.h"
#include "app/Settings.h"
#include "app/forms/Controls.h"
#include "app/forms/frmMainU.h"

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
