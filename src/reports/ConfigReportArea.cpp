// The configuration report's area: its texts, the tables of its RF energy
// scans and link-quality records, and up to three picture pages: the area
// picture, the same picture with the scan locations marked, and with the
// surveyed links drawn.
#include <QPainter>

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "app/BuiltInPictures.h"
#include "app/ImageList.h"
#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "dongle/RadioTables.h"
#include "editor/map/MapCanvas.h"
#include "platform/Jpeg.h"
#include "project/ProjectGrids.h"
#include "project/ProjectPictures.h"
#include "reports/ConfigReport.h"
#include "reports/ConfigReportCells.h"
#include "reports/frmReportHelperU.h"
#include "editor/map/frmHelperMapDraw.h"

namespace ConfigReport {

namespace {

const QColor kMaroon(128, 0, 0);
// Rows of the energy-scan table: a channel cell's class, "Max:" and "Mean:"
// wrap with their levels under them in the narrow channel column, five lines
// of 7 pt that a 52-unit row would cut at the top and bottom.
constexpr int kScanRowHeight = 60;

QString reportError() { return Translate(QStringLiteral("Report error.")); }

// A stored position or level as the overlays draw it. A damaged project may
// hold any whole number, and the drawing's arithmetic on one at the integer
// limits would overflow; nothing this far out lies on a picture or means
// anything else than "too large", so it is brought within this range.
constexpr int kMaxDrawnValue = 1 << 24;
int drawnValue(int v) { return std::clamp(v, -kMaxDrawnValue, kMaxDrawnValue); }

void addEnergyScanTable(TfrmReportHelper& rep, const QList<QStringList>& scans) {
  rep.AddText(Translate(QStringLiteral("AREA RF ENERGY SCAN - RSSI (dBm) AND CHANNEL QUALITY")), 2);
  QList<Column> columns{{Translate(QStringLiteral(">N.")), 24},
                        {Translate(QStringLiteral("Location")), 160},
                        {Translate(QStringLiteral("Date")), 100}};
  for (int ch = 0; ch < kRadioChannels; ++ch)
    columns.append({QStringLiteral(" CH: ") + QString::number(ch), 42});
  QList<QStringList> rows;
  for (int r = 0; r < scans.size(); ++r) rows.append(EnergyScanRow(r + 1, scans.at(r)));
  AddTableRows(rep, kScanRowHeight, columns, rows);
}

void addLinkQualityTable(TfrmReportHelper& rep, const QList<QStringList>& links) {
  rep.AddText(Translate(QStringLiteral("AREA LINKS QUALITY - RSSI (dBm) AND LINK QUALITY")), 2);
  const QList<Column> columns{{Translate(QStringLiteral(">N.")), 24},
                              {Translate(QStringLiteral("From location:")), 200},
                              {Translate(QStringLiteral("To location:")), 200},
                              {Translate(QStringLiteral("Date")), 100},
                              {Translate(QStringLiteral("|CH.")), 42},
                              {Translate(QStringLiteral(">Sim. Att.")), 82},
                              {Translate(QStringLiteral(">Att.")), 42},
                              {Translate(QStringLiteral("|Quality")), 82},
                              {u'^' + Translate(QStringLiteral("Notes")), 268}};
  QList<QStringList> rows;
  for (int r = 0; r < links.size(); ++r)
    rows.append(LinkSurveyRow(r + 1, links.at(r), cfgMAXATTES));
  AddTableRows(rep, cfgREPGNH, columns, rows);
}

// A picture page: its own footer, landscape when the picture is wider than
// high, the picture fitted to the page.
void addPicturePage(TfrmReportHelper& rep, const QString& footer, const ReportImage& image) {
  const QSize size = image.pictureSize();
  rep.NewPage(footer, size.height() < size.width());
  rep.AddPicture(image, true);
}

// The scan locations as maroon labels on white boxes centred on their
// positions (a label near the edge is cut by it).
void drawScanLabels(QPainter& painter, const QList<QStringList>& scans) {
  MapCanvas canvas(painter, MapIcons{});
  canvas.setFontColour(kMaroon);
  canvas.setFontStyle(false, false, false);
  canvas.setFontSize(14);
  canvas.setPen(kMaroon, 1, Qt::SolidLine);
  for (const QStringList& scan : scans) {
    bool okX = false, okY = false;
    const int x = drawnValue(scan.value(41).toInt(&okX));
    const int y = drawnValue(scan.value(42).toInt(&okY));
    if (!okX || !okY) throw std::runtime_error("scan position");
    if (x == -1 || y == -1) continue;
    const QString text = scan.value(2);
    const int tw = canvas.textWidth(text), th = canvas.textHeight(text);
    canvas.setBrushSolid(Qt::white);
    canvas.rectangle(x - tw / 2 - 4, y - th / 2 - 4, x + tw / 2 + 4, y + th / 2 + 4);
    canvas.setBrushClear();
    canvas.textOut(x - tw / 2, y - th / 2, text);
  }
}

// The surveyed links as the map draws them, with the record's number as
// label and its quality in the value box.
void drawSurveyLinks(QPainter& painter, const QList<QStringList>& links) {
  static const ImageList grids = [] {
    ImageList list(BuiltInPictures::kGridIconSize, BuiltInPictures::kGridIconSize);
    BuiltInPictures::addGridIcons(list);
    return list;
  }();
  MapIcons icons;
  icons.grids = &grids;
  MapCanvas canvas(painter, icons);
  for (int r = 0; r < links.size(); ++r) {
    const QStringList& link = links.at(r);
    int v[4];
    for (int k = 0; k < 4; ++k) {
      bool ok = false;
      v[k] = drawnValue(link.value(8 + k).toInt(&ok));
      if (!ok) throw std::runtime_error("link position");
    }
    if (v[0] == -1 || v[1] == -1 || v[2] == -1 || v[3] == -1) continue;
    const int quality = drawnValue(LinkOverlayClass(link, cfgMAXATTES));
    DrawLink(canvas, v[0], v[1], v[2], v[3], -drawnValue(link.value(12).toInt()),
                        drawnValue(link.value(3).toInt()), quality + 100, r + 1);
  }
}

// One overlay page: the area picture with the overlay drawn on it when the
// page is painted, at the resolution it is painted at. The drawing is tried
// once here on a one-pixel picture, so that a record it cannot draw fails
// the report's build.
void addOverlayPage(TfrmReportHelper& rep, const QString& footer, const ReportImage& area,
                    const ReportJpeg::Drawing& draw, ConfigReportResult& result) {
  QImage trial(1, 1, QImage::Format_RGB32);
  {
    QPainter painter(&trial);
    draw(painter);
  }
  const QSize size = area.pictureSize();
  rep.NewPage(footer, size.height() < size.width());
  ReportImage image;
  image.jpeg = area.jpeg.drawnOver(draw, size);
  image.jpegSize = size;
  rep.AddPicture(image, true);
  ++result.picturePages;
}

void addAreaPictures(TfrmReportHelper& rep, const ConfigReportInput& in,
                     const QList<QStringList>& scans, const QList<QStringList>& links,
                     ProgressView* progress, ConfigReportResult& result) {
  const QString name = in.area.value(3);
  const int areaId = in.areaId();
  ReportImage picture;
  if (!picture.LoadJpeg(ReportJpeg::stored([areaId] { return areaPictureBytes(areaId); }))) {
    rep.AddText(reportError(), 0);
    ++result.pictureErrors;
    return;
  }
  addPicturePage(rep, name + QStringLiteral(" - ") + Translate(QStringLiteral("AREA IMAGE")),
                 picture);
  ++result.picturePages;
  ProgressSet(20, progress);

  const bool scanOverlay = !scans.isEmpty() && result.scansPositioned;
  const bool linkOverlay = !links.isEmpty() && result.linksPositioned;
  if (!scanOverlay && !linkOverlay) return;
  // Both overlays share one failure: the first that fails ends them.
  try {
    if (scanOverlay) {
      addOverlayPage(rep,
                     name + QStringLiteral(" - ") + Translate(QStringLiteral("AREA ENERGY SCAN")),
                     picture, [scans](QPainter& p) { drawScanLabels(p, scans); }, result);
      ProgressSet(30, progress);
    }
    if (linkOverlay)
      addOverlayPage(rep,
                     name + QStringLiteral(" - ") + Translate(QStringLiteral("AREA LINKS QUALITY")),
                     picture, [links](QPainter& p) { drawSurveyLinks(p, links); }, result);
  } catch (const std::runtime_error&) {
    rep.AddText(reportError(), 0);
    ++result.pictureErrors;
  }
}

}  // namespace

void AddAreaSections(TfrmReportHelper& rep, const ConfigReportInput& in, ProgressView* progress,
                     ConfigReportResult& result) {
  rep.AddText(Translate(QStringLiteral("AREA INFORMATION")), 1);
  AddLabelValue(rep, "Description:", in.area.value(3));
  AddLabelValue(rep, "Notes:", in.area.value(1));
  AddLabelValue(rep, "Surveyors:", in.area.value(2));
  const QList<QStringList> scans = energyScanGridRows(in.areaId());
  const QList<QStringList> links = linkSurveyGridRows(in.areaId());
  if (!scans.isEmpty() || !links.isEmpty()) rep.AddSpacer(1);
  ProgressSet(10, progress);

  for (const QStringList& scan : scans)
    if (ScanPositioned(scan)) result.scansPositioned = true;
  for (const QStringList& link : links)
    if (LinkPositioned(link)) result.linksPositioned = true;
  if (!scans.isEmpty()) addEnergyScanTable(rep, scans);
  if (!links.isEmpty()) {
    if (!scans.isEmpty()) rep.AddSpacer(3);
    addLinkQualityTable(rep, links);
  }
  if (in.area.value(4) == QLatin1String("1"))
    addAreaPictures(rep, in, scans, links, progress, result);
}

}  // namespace ConfigReport
