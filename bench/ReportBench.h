#pragma once
// What the configuration and diagnostic report benchmarks share: the site
// they report on, made once and opened by every process of a run, and the
// floor of a report, the same sheets drawn by a plain QPdfWriter loop.
//
// The site: an area whose 4096 x 4096 plan has 20 positioned energy scans
// and 20 positioned survey links, a configuration "Main" of 50 devices (the
// gateway and 49 nodes, each node under the one before it and a secondary
// parent) with 4 map pictures of 4096 x 4096 and one diagnostic record of
// its 49 slots, and a configuration "Pictures" with 100 map pictures of
// 4096 x 4096 (four different ones, stored in turn).
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <stdexcept>

#include "BenchPeak.h"
#include "app/AppGlobals.h"
#include "app/frmHelperU.h"
#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "diagnostics/DiagRecords.h"
#include "platform/Jpeg.h"
#include "project/ProjectDb.h"
#include "project/ProjectGlobals.h"
#include "project/ProjectGrids.h"
#include "project/ProjectValues.h"
#include "reports/ReportLayout.h"
#include "diagnostics/frmHelperDiagStatements.h"
#include "project/frmHelperConfigurations.h"
#include "project/frmHelperDiagRecords.h"
#include "project/frmHelperProjectFile.h"
#include "project/frmHelperSurveys.h"

namespace ReportBench {

constexpr int kShot = 4096;  // the largest map image the program saves
constexpr int kDistinctShots = 4;
constexpr int kSurveys = 20;
constexpr int kNodes = 49;
constexpr int kManyPictures = 100;
// The variable that hands the site made by the parent to its children.
constexpr const char* kProjectVariable = "QV_REPORT_BENCH_PROJECT";

// A map screenshot: rooms in pale colours, walls, labels and a little noise,
// as the floor-plan map saves it.
inline QByteArray mapShot(int width, int height, int seed) {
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

struct Site {
  QTemporaryDir dir;
  QString project;
  int areaId = 1;
  int mainCfg = -1;
  int picturesCfg = -1;
  int record = -1;

  Site() {
    BenchPeak::ensureApp();
    gResDir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + QStringLiteral("/res/");
    QDir(dir.path()).mkpath(QStringLiteral("user"));
    gUserDir = dir.path() + QStringLiteral("/user/");
    frmHelper = new TfrmHelper();
    const QString made = qEnvironmentVariable(kProjectVariable);
    if (!made.isEmpty()) {
      project = made;
      if (!OpenProject(project)) throw std::runtime_error("the site cannot be opened");
    } else {
      project = dir.filePath(QStringLiteral("site.qmx"));
      make();
      qputenv(kProjectVariable, project.toLocal8Bit());
    }
    const QList<QStringList> cfgs = configurationGridRows(areaId);
    for (const QStringList& row : cfgs)
      (row.value(11) == QLatin1String("Pictures") ? picturesCfg : mainCfg) = row.value(8).toInt();
    record = int(gProjectDb->getTable("SELECT MAX(id) AS id FROM diagnostic")->fieldAsInteger("id"));
  }

 private:
  static int insertDevice(int cfg, int type, int address) {
    gProjectDb->execSql(
        "INSERT INTO devices (id_cfg, type, x, y, info, loop_add, download, orientation, "
        "position, power, location) VALUES (?, ?, ?, ?, '', ?, 0, 0, 0, 32, '')",
        {cfg, type, 100 + 60 * address, 200 + 40 * (address % 7), address});
    return int(gProjectDb->lastInsertRowId());
  }

  void make() {
    if (!NewProject(project))
      throw std::runtime_error("no project template beside the program");
    gProjectDb->execSql("PRAGMA synchronous = OFF");
    QVector<QByteArray> shots;
    for (int i = 0; i < kDistinctShots; ++i) shots.append(mapShot(kShot, kShot, i));
    gProjectDb->execSql("INSERT INTO areas (name, picture) VALUES (?, ?)",
                        {dbText(QStringLiteral("Hall")), SqlValue::blob(mapShot(kShot, kShot, 99))});
    AddConfiguration(areaId, 5, 6, 32, 0, 0, 0, QString(), QStringLiteral("Main"));
    AddConfiguration(areaId, 7, 8, 32, 0, 0, 0, QString(), QStringLiteral("Pictures"));
    const QList<QStringList> cfgs = configurationGridRows(areaId);
    for (const QStringList& row : cfgs)
      (row.value(11) == QLatin1String("Pictures") ? picturesCfg : mainCfg) = row.value(8).toInt();

    int rssi[18], quality[18];
    for (int c = 0; c < 18; ++c) {
      rssi[c] = 100 + c;
      quality[c] = 192 + 30;
    }
    for (int i = 0; i < kSurveys; ++i) {
      AddEnergyScan(areaId, QStringLiteral("Location %1").arg(i), rssi, quality);
      EditEnergyScanLocation(i + 1, QStringLiteral("Location %1").arg(i),
                                        100 + 190 * i, 100 + 190 * i);
      AddLinkSurvey(areaId, QStringLiteral("From %1").arg(i),
                               QStringLiteral("To %1").arg(i), 120 + i, i % 4, QString(),
                               100 + 190 * i, 100, 4000 - 190 * i, 4000 - 150 * i, 5, 1000 + 150 * i);
    }

    // The 50 devices of "Main": node n under node n - 1, and under n - 2 as
    // its secondary parent.
    QVector<int> ids{int(gProjectDb->getTable("SELECT MIN(id) AS id FROM devices WHERE id_cfg = ?",
                                              {mainCfg})
                             ->fieldAsInteger("id"))};
    for (int n = 1; n <= kNodes; ++n)
      ids.append(insertDevice(mainCfg, n % 5 == 0 ? kTypeRepeater : kTypePhoto, n + 1));
    for (int n = 1; n <= kNodes; ++n) {
      gProjectDb->execSql("INSERT INTO links (id_father, id_child, type, id_cfg, attenuation) "
                          "VALUES (?, ?, ?, ?, ?)",
                          {ids.at(n - 1), ids.at(n), int(kPrimaryLink), mainCfg, 4000});
      if (n >= 2)
        gProjectDb->execSql("INSERT INTO links (id_father, id_child, type, id_cfg, attenuation) "
                            "VALUES (?, ?, ?, ?, ?)",
                            {ids.at(n - 2), ids.at(n), int(kSecondaryLink), mainCfg, 5000});
    }
    auto addPictures = [&](int cfg, int count) {
      for (int i = 0; i < count; ++i)
        gProjectDb->execSql("INSERT INTO configurations_pictures (id_cfg, _date, notes, picture) "
                            "VALUES (?, ?, ?, ?)",
                            {cfg, dbNow(), dbText(QStringLiteral("Screenshot %1").arg(i + 1)),
                             SqlValue::blob(shots.at(i % kDistinctShots))});
    };
    addPictures(mainCfg, kDistinctShots);
    addPictures(picturesCfg, kManyPictures);

    // One diagnostic of "Main": every slot answered with good links.
    record = AddDiagnostic(mainCfg, QStringLiteral("Night check"),
                                      QStringLiteral("Diagnostic started...\r\nDiagnostic ended."));
    int block[46];
    std::fill(std::begin(block), std::end(block), -1);
    block[0] = (3 << 6) | 25;
    AddDiagnosticDeviceReg(record, 0, gatewayBlockAsRegisters(block));
    for (int slot = 1; slot <= kNodes; ++slot) {
      DeviceRegisterSet set;
      set.clear();
      for (int r = 0; r < 19; ++r) set.registers1to19[r] = (r * 7 + slot) % 256;
      for (int q = 13; q <= 18; ++q) set.registers1to19[q] = (3 << 6) | 25;
      for (int r = 0; r < 6; ++r) set.registers30to35[r] = slot + r;
      for (int r = 0; r < 4; ++r) set.register36[r] = r;
      for (int r = 0; r < 17; ++r) set.register64[r] = (slot + r) % 50;
      AddDiagnosticDeviceReg(record, slot, set);
    }
    SaveProject();
  }
};

// Made at the first use; the parent's project is opened by its children.
inline Site& site() {
  static Site s;
  return s;
}

// The floor of a report: its sheets drawn by a plain QPdfWriter loop, each
// on a page of its orientation: a text or cell by one drawText, a cell's
// fill and frame by one fillRect and drawRect, a picture kept as JPEG read
// and decoded at the print resolution (250 dpi) and drawn by drawImage.
inline bool plainPdf(const ReportLayout& layout, const QString& path) {
  QPdfWriter writer(path);
  writer.setPageLayout(
      Report::sheetPageLayout(!layout.sheets.isEmpty() && layout.sheets.first().landscape));
  QPainter p;
  if (!p.begin(&writer)) return false;
  const qreal s = writer.logicalDpiX() / 96.0;
  for (int i = 0; i < layout.sheets.size(); ++i) {
    const ReportSheet& sheet = layout.sheets.at(i);
    if (i > 0) {
      writer.setPageLayout(Report::sheetPageLayout(sheet.landscape));
      writer.newPage();
    }
    p.resetTransform();
    p.scale(s, s);
    for (const SheetItem& item : sheet.items) {
      if (item.kind == SheetItem::Kind::Picture) {
        const QSize size = (item.target.size() * (250.0 / 96.0)).toSize();
        const QImage picture =
            item.picture.isNull() ? Jpeg::decodeRgb32(item.jpeg.bytes(), size) : item.picture;
        p.drawImage(item.target, picture);
        continue;
      }
      if (item.kind == SheetItem::Kind::Cell) {
        if (item.fill.isValid()) p.fillRect(item.rect, item.fill);
        p.setPen(Qt::black);
        p.drawRect(item.rect);
      }
      QFont font = item.font;
      if (font.pointSizeF() > 0) font.setPointSizeF(font.pointSizeF() / s);
      p.setFont(font);
      p.setPen(item.colour);
      p.drawText(item.rect.adjusted(Report::kCellGapX, Report::kCellGapY, -Report::kCellGapX,
                                    -Report::kCellGapY),
                 int(item.alignment) | Qt::TextWordWrap, item.text);
    }
  }
  return p.end();
}

// A report's sheets for its floor: pictures drawn on when painted (the
// overlays) are kept as the JPEG bytes of the drawn picture, so the floor
// reads and decodes them as it does the stored ones.
inline ReportLayout floorSheets(ReportLayout layout) {
  for (ReportSheet& sheet : layout.sheets)
    for (SheetItem& item : sheet.items)
      if (item.kind == SheetItem::Kind::Picture && item.jpeg.kind() == ReportJpeg::Kind::Drawn)
        item.jpeg = ReportJpeg(item.jpeg.bytes());
  return layout;
}

}  // namespace ReportBench
