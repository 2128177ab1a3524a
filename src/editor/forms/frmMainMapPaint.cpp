// The map of the CONFIGURATION MANAGEMENT page: what the drawing reads of the
// main window, the paint box's paint event and the direct render that map
// images use.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPainter>

#include "app/MainWindowGlobals.h"
#include "app/forms/Controls.h"
#include "app/forms/frmMainU.h"
#include "editor/map/MapCache.h"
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

// What lies under the paint box, painted by it: the canvas's background and
// the area picture's label, as they paint themselves (the label scales the
// picture), within the painter's clip.
void paintUnderMap(TfrmMain& w, QPainter& painter) {
  const QRegion region = painter.hasClipping() ? painter.clipRegion() : QRegion(w.pb->rect());
  painter.fillRect(region.boundingRect(), w.mapCanvas->palette().brush(w.mapCanvas->backgroundRole()));
  QLabel* label = w.imgCfgMap;
  if (label->isHidden()) return;
  // A widget renders its part from the part's top-left at the offset given.
  const QPoint at = label->pos() - w.pb->pos();
  const QRegion part = region.translated(-at) & label->rect();
  if (part.isEmpty()) return;
  label->render(&painter, at + part.boundingRect().topLeft(), part, QWidget::RenderFlags());
}

// Everything the pixels under the map's drawing calls depend on.
quint64 mapBaseKey(const TfrmMain& w, const MapIcons& icons) {
  const QLabel* label = w.imgCfgMap;
  const QRect at(label->pos() - w.pb->pos(), label->size());
  const qint64 parts[] = {
      w.mapCanvas->palette().brush(w.mapCanvas->backgroundRole()).color().rgba(),
      label->isHidden(),
      label->isEnabled(),
      label->hasScaledContents(),
      qint64(label->alignment()),
      at.x(),
      at.y(),
      at.width(),
      at.height(),
      label->pixmap().cacheKey(),
  };
  size_t h = qHashRange(std::begin(parts), std::end(parts));
  for (const ImageList* list : {icons.grids, icons.devices, icons.devicesSmall, icons.diagCfgCheck,
                                icons.diagAlarm, icons.diagBattery, icons.diagTamper})
    h = qHashMulti(h, quintptr(list), list ? list->version() : 0);
  return quint64(h);
}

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

QVector<CanvasOp> TfrmMain::recordMap() { return RecordDesignMap(mapIcons(), currentMapScene()); }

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
// messages it lets run never paint a half-updated design (the box is then
// transparent, see SaveMapImage). Else the exposed
// part comes from the map as last painted, with what changed since drawn
// again.
void TfrmMain::pbPaint(QPainter& painter) {
  if (!lblElaborating->isHidden()) return;
  const QRegion exposed =
      painter.hasClipping()
          ? painter.clipRegion()
          : QRegion(QRect(0, 0, painter.device()->width(), painter.device()->height()));
  // The copy holds one pixel per logical pixel: on a scaled screen the map
  // is drawn directly, at the screen's own resolution.
  if (painter.device()->devicePixelRatioF() != 1.0) {
    m_mapCache.reset();
    paintUnderMap(*this, painter);
    RenderMap(painter, gZoomPosition);
    return;
  }
  if (!m_mapCache) m_mapCache = std::make_shared<MapCache>();
  m_mapCache->update(pb->size(), mapBaseKey(*this, mapIcons()), recordMap());
  m_mapCache->paint(painter, exposed, [this](QPainter& onto) {
    paintUnderMap(*this, onto);
    RenderMap(onto, gZoomPosition);
  });
}
