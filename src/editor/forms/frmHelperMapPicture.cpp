// The area picture under the map (with the map brightness and grey options)
// and the map image: the picture and the drawing of the map rendered into a
// JPEG file for a configuration picture or a diagnostic record.
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <stdexcept>

#include "app/MainWindowGlobals.h"
#include "app/Settings.h"
#include "app/forms/Controls.h"
#include "app/forms/frmMainU.h"
#include "app/frmHelperU.h"
#include "editor/MapPicture.h"
#include "platform/Jpeg.h"
#include "project/ProjectRecords.h"
#include "editor/frmHelperBrightness.h"
#include "editor/forms/frmHelperMapPicture.h"
#include "project/forms/frmHelperSiteView.h"

namespace {

// Hides the busy label however the export ends.
// Shows the busy label; meanwhile the map's paint box, which draws nothing
// then, lets what lies under it show.
class BusyLabel {
 public:
  BusyLabel(QLabel* label, QWidget* map)
      : m_label(label), m_map(map), m_opaque(map->testAttribute(Qt::WA_OpaquePaintEvent)) {
    m_map->setAttribute(Qt::WA_OpaquePaintEvent, false);
    m_label->setVisible(true);
    m_label->raise();
  }
  ~BusyLabel() {
    m_label->setVisible(false);
    m_map->setAttribute(Qt::WA_OpaquePaintEvent, m_opaque);
  }
  BusyLabel(const BusyLabel&) = delete;
  BusyLabel& operator=(const BusyLabel&) = delete;

 private:
  QLabel* m_label;
  QWidget* m_map;
  bool m_opaque;
};

}  // namespace

void ShowAreaPicture() {
  if (!frmMain) return;
  StringGrid* areas = frmMain->sgAreas;
  const int areaId = gridId(areas->cell(0, areas->row()));
  if (areaId == kNoId) return;
  QLabel* image = frmMain->imgCfgMap;
  if (areas->cell(3, areas->row()) == QLatin1String("command bridge")) {
    setTag(image, 1);
    image->setPixmap(QPixmap::fromImage(CommandBridgePicture()));
  } else {
    LoadAreaPicture(areaId, image);
  }
  if (!cfgMAPBR || tagOf(image) != 1) return;
  AdjustImageBrightness(image, gMapGray, BrightnessFactor(gMapBrightness));
}

void AdjustImageBrightness(QLabel* image, bool grey, double factor) {
  // The shown picture is already the decoded JPEG of the area, so the
  // transform starts from its pixels and the result goes through the
  // encoder once.
  QImage bitmap = image->pixmap().toImage();
  if (bitmap.isNull()) return;
  AdjustBitmapBrightness(bitmap, grey, factor);
  BitmapToJpegImage(image, bitmap);
}

void BitmapToJpegImage(QLabel* image, const QImage& bitmap) {
  const QImage picture = Jpeg::decode(Jpeg::encode(bitmap));
  if (picture.isNull()) return;
  image->setPixmap(QPixmap::fromImage(picture));
}

void SaveMapImage(const QString& fileName, bool& done) {
  done = true;
  TfrmMain& w = *frmMain;
  const QSize range = w.mapCanvas->size();
  if (range.width() > kMaxMapImage || range.height() > kMaxMapImage) throw std::runtime_error("");
  const bool hasPicture = tagOf(w.imgCfgMap) == 1;
  const QSize size = MapImageSize(range, hasPicture, DesignExtentPoints());
  w.lblElaborating->setText(QStringLiteral(" ") + Translate(QStringLiteral("Saving...")) +
                            QStringLiteral(" "));
  w.lblElaborating->adjustSize();
  w.pnlCfgMapResize();
  const BusyLabel busy(w.lblElaborating, w.pb);
  QCoreApplication::processEvents();

  QImage bitmap(size.expandedTo(QSize(1, 1)), QImage::Format_RGB888);
  bitmap.fill(Qt::white);
  {
    QPainter painter(&bitmap);
    if (hasPicture)
      painter.drawPixmap(QRect(0, 0, size.width(), size.height()), w.imgCfgMap->pixmap());
    // A direct render draws although the busy label shows (paint requests of
    // the paint box draw nothing meanwhile).
    w.RenderMap(painter, gZoomPosition);
  }
  const QByteArray jpeg = Jpeg::encode(bitmap);
  QFile out(fileName);
  if (jpeg.isEmpty() || !out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      out.write(jpeg) != jpeg.size())
    throw std::runtime_error(("The map image cannot be written: " + fileName).toStdString());
}
