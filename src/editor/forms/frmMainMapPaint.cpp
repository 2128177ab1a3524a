// The map of the CONFIGURATION MANAGEMENT page: what the drawing reads of the
// main window, the paint box's paint event and the direct render that map
// images use.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QApplication>
#include <QPainter>

#include "app/MainWindowGlobals.h"
#include "app/forms/Controls.h"
#include "app/forms/frmMainU.h"
#include "editor/map/MapCanvas.h"
#include "editor/map/MapChanges.h"
#include "editor/map/MapScene.h"

namespace {

// Sets the zoom position for one render and puts the old one back.
class ZoomFor {
 public:
  explicit ZoomFor(int position) : m_old(gZoomPosition) { gZoomPosition = position; }
  ~ZoomFor() { gZoomPosition = m_old; }
  ZoomFor(const ZoomFor&) = delete;
  ZoomFor& operator=(const ZoomFor&) = delete;

 private:
  int m_old;
};

}  // namespace

MapScene TfrmMain::currentMapScene() const {
  MapScene scene;
  const QWidget* page = pcCfg->activePage();
  scene.page = page == tsCfgCommissioning ? MapPage::Commissioning
               : page == tsCfgDiagnostic  ? MapPage::Diagnostic
                                          : MapPage::Design;
  scene.showGrid = cboShowGrid->isChecked();
  scene.showPicture = cboShowMap->isChecked();
  scene.showWalls = cboDesignShowWalls->isChecked();
  scene.showWallsInfo = cboShowWallsInfo->isChecked();
  scene.showLinks = cboDesignShowLinks->isChecked();
  scene.showSurveyLinks = cboDesignLocLinksQ->isChecked();
  scene.showDevicesInfo = cboShowNodesInfo->isChecked();
  scene.selectedDeviceLinks = chkCommOnlyDeviceLink->isChecked();
  if (tagOf(imgCfgMap) == 1) {
    const qint64 size = imgCfgMap->property("hint").toLongLong();
    scene.pictureWidth = int(size / 10000);
    scene.pictureHeight = int(size % 10000);
  }
  QList<QStringList> rows;
  for (int r = 1; r < sgLocLinkQ->rowCount(); ++r) rows.append(sgLocLinkQ->rowCells(r));
  scene.surveyLines = SurveyLinesFromGrid(rows);
  return scene;
}

void TfrmMain::RenderMap(QPainter& painter, int zoomPosition) {
  ZoomFor zoom(zoomPosition);
  MapCanvas canvas(painter, mapIcons());
  PaintDesignMap(canvas, currentMapScene());
}

MapIcons TfrmMain::mapIcons() const {
  return MapIcons{&ilGrids,      &ilCfgDevices,  &ilCfgDevicesSmall, &ilDiagCfgCheck,
                  &ilDiagAlarm, &ilDiagBattery, &ilDiagTamper};
}

QVector<CanvasOp> TfrmMain::recordMap() {
  QVector<CanvasOp> ops;
  QImage scratch(1, 1, QImage::Format_RGB32);
  QPainter painter(&scratch);
  MapCanvas canvas(painter, mapIcons());
  canvas.setLog(&ops);
  canvas.setMeasureOnly(true);
  PaintDesignMap(canvas, currentMapScene());
  return ops;
}

// A change of a few items (a device moved) repaints the pixels they covered
// and cover now; anything the two records cannot tell apart repaints all.
void TfrmMain::repaintMapChanges(const QVector<CanvasOp>& before) {
  const std::optional<QRegion> changed = MapChangedArea(before, recordMap());
  if (!changed) {
    repaintMap();
    return;
  }
  if (changed->isEmpty()) return;
  pb->repaint(*changed);
  QApplication::processEvents();
}

// While a long operation shows its busy label the map is not drawn, so the
// messages it lets run never paint a half-updated design.
void TfrmMain::pbPaint(QPainter& painter) {
  if (!lblElaborating->isHidden()) return;
  RenderMap(painter, gZoomPosition);
}
