// The configuration report of a configuration with as many pictures as the
// pictures browser holds (100), each a map screenshot of the largest size
// the program saves (4096 x 4096), and an area whose 4096 x 3072 plan has
// 40 positioned scans and 40 positioned survey links (three picture pages),
// written to PDF: the whole report (project reads, tables, overlays,
// layout, painting) against its floor, the same stored pictures read one at
// a time, decoded at the report's print resolution and painted straight
// onto a QPdfWriter, one page each. Both report their time and the peak
// memory one run adds (peak_MB, in a fresh process); the report's peak
// includes every picture's compressed bytes, which it holds until painted.
//
// QV_CFG_REPORT_PICTURES sets the number of configuration pictures (100).
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>

#include <stdexcept>

#include "BenchPeak.h"
#include "app/AppGlobals.h"
#include "app/frmHelperU.h"
#include "platform/Jpeg.h"
#include "project/ProjectDb.h"
#include "project/ProjectGlobals.h"
#include "project/ProjectGrids.h"
#include "project/ProjectPictures.h"
#include "project/ProjectValues.h"
#include "reports/ConfigReport.h"
#include "reports/ReportLayout.h"
#include "reports/frmReportHelperU.h"

namespace {

constexpr int kShot = 4096;       // the largest map image the program saves
constexpr int kDistinctShots = 4;  // different pictures, stored in turn
constexpr int kSurveys = 40;

int pictureCount() {
  bool ok = false;
  const int n = qEnvironmentVariableIntValue("QV_CFG_REPORT_PICTURES", &ok);
  return ok && n > 0 ? n : 100;
}

// A map screenshot: rooms in pale colours, walls, labels and a little noise,
// as the floor-plan map saves it.
QByteArray mapShot(int width, int height, int seed) {
  QImage image(width, height, QImage::Format_RGB888);
  image.fill(Qt::white);
  QPainter p(&image);
  QRandomGenerator random(quint32(seed + 1));
  for (int y = 0; y < height; y += 256)
    for (int x = 0; x < width; x += 384) {
      p.fillRect(QRect(x + 4, y + 4, 376, 248),
                 QColor::fromHsv(int(random.bounded(360)), 40, 245));
      p.setPen(QPen(QColor(60, 60, 60), 6));
      p.drawRect(QRect(x + 4, y + 4, 376, 248));
      p.setPen(Qt::black);
      p.drawText(QRect(x + 20, y + 20, 300, 40), QStringLiteral("Room %1").arg(x + y));
    }
  p.end();
  for (int i = 0; i < width * height / 50; ++i)
    image.setPixel(int(random.bounded(width)), int(random.bounded(height)),
                   qRgb(int(random.bounded(256)), 128, 128));
  return Jpeg::encode(image, 90);
}

// One project made once: the area, its surveys, the configuration and its pictures.
struct Fixture {
  QTemporaryDir dir;
  QString project;
  int cfgId = -1;

  Fixture() {
    BenchPeak::ensureApp();
    gResDir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + QStringLiteral("/res/");
    QDir(dir.path()).mkpath(QStringLiteral("user"));
    gUserDir = dir.path() + QStringLiteral("/user/");
    frmHelper = new TfrmHelper();
    project = dir.filePath(QStringLiteral("site.qmx"));
    if (!frmHelper->NewProject(project))
      throw std::runtime_error("no project template beside the program");
    QVector<QByteArray> shots;
    for (int i = 0; i < kDistinctShots; ++i) shots.append(mapShot(kShot, kShot, i));
    ProjectWrite w;
    w.exec("INSERT INTO areas (name, picture) VALUES (?, ?)",
           {dbText(QStringLiteral("Hall")), SqlValue::blob(mapShot(kShot, kShot * 3 / 4, 99))});
    w.commit();
    frmHelper->AddConfiguration(1, 5, 6, 32, 0, 0, 0, QString(), QStringLiteral("Main"));
    cfgId = configurationGridRows(1).value(0).value(8).toInt();
    int rssi[18], quality[18];
    for (int c = 0; c < 18; ++c) {
      rssi[c] = 100 + c;
      quality[c] = 192 + 30;
    }
    for (int i = 0; i < kSurveys; ++i) {
      frmHelper->AddEnergyScan(1, QStringLiteral("Location %1").arg(i), rssi, quality);
      frmHelper->EditEnergyScanLocation(i + 1, QStringLiteral("Location %1").arg(i),
                                        100 + 97 * i, 100 + 70 * i);
      frmHelper->AddLinkSurvey(1, QStringLiteral("From %1").arg(i), QStringLiteral("To %1").arg(i),
                               120 + i, i % 4, QString(), 100 + 97 * i, 100, 4000 - 97 * i,
                               3000 - 70 * i, 5, 1000 + 150 * i);
    }
    ProjectWrite pictures;
    for (int i = 0; i < pictureCount(); ++i)
      pictures.exec("INSERT INTO configurations_pictures (id_cfg, _date, notes, picture) "
                    "VALUES (?, ?, ?, ?)",
                    {cfgId, dbNow(), dbText(QStringLiteral("Screenshot %1").arg(i + 1)),
                     SqlValue::blob(shots.at(i % kDistinctShots))});
    pictures.commit();
    frmHelper->SaveProject();
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

ConfigReportInput input() {
  ConfigReportInput in;
  in.area = areaGridRows().value(0);
  in.cfg = configurationGridRows(1).value(0);
  const ConfigurationFields f = configurationFields(in.cfg);
  in.channel = f.channel;
  in.backup = f.backup;
  in.today = QDate::currentDate();
  return in;
}

bool reportPdf(const QString& path) {
  TfrmReportHelper rep;
  rep.SetPdfPrefix(QStringLiteral("report_"));
  BuildConfigurationReport(rep, input(), nullptr);
  return rep.WritePdf(path);
}

// The floor: the stored pictures read one at a time, decoded at the
// resolution the report prints them (250 dpi) and painted fitted on a page
// each, the area picture once.
bool directPdf(const QString& path) {
  QPdfWriter writer(path);
  writer.setPageLayout(Report::sheetPageLayout(false));
  QPainter p;
  if (!p.begin(&writer)) return false;
  const qreal s = writer.logicalDpiX() / 96.0;
  QList<int> ids = frmHelper->LoadConfigurationPictures(fixture().cfgId);
  ids.prepend(-1);  // the area picture
  bool first = true;
  for (int id : ids) {
    if (!first) writer.newPage();
    first = false;
    const QByteArray bytes = id < 0 ? areaPictureBytes(1) : configurationPictureBytes(id);
    QSize full;
    if (!Jpeg::probe(bytes, &full)) return false;
    const QSizeF size = QSizeF(full).scaled(QSizeF(720, 1000), Qt::KeepAspectRatio);
    const QImage picture = Jpeg::decode(bytes, (size * (250.0 / 96.0)).toSize());
    p.drawImage(QRectF(QPointF(0, 0), size * s), picture);
  }
  return p.end();
}

bool runJob(const QString& job, const QString& path) {
  return job == QLatin1String("report") ? reportPdf(path) : directPdf(path);
}

// The fixture leaves its project open.
const bool kCases = BenchPeak::registerPdfCases(
    {"QV_CFG_REPORT_BENCH_PEAK", runJob, [] { fixture(); }, 1,
     [](benchmark::State& state) { state.counters["pictures"] = pictureCount(); }},
    {{"BM_ConfigurationReportPdf", "report"}, {"BM_FloorPicturesDirectPdf", "direct"}});

}  // namespace
