// The configuration report's area: its texts, the energy-scan and
// link-quality tables on the built grids and their colours on the PDF's
// pixels, and the picture pages with the scan labels and surveyed links
// drawn on copies of the area picture.
#include <QPainter>

#include <functional>
#include <limits>

#include "editor/map/MapGeometry.h"
#include "reports/ConfigReportCells.h"
#include "reports/ConfigReportFixture.h"

using namespace ReportTest;

namespace {

constexpr int kAreaPage = 1;

class ConfigReportArea : public ConfigReportTest {
 protected:
  // Channel ch of "Mixed": good on even channels, marginal on odd ones,
  // channel 17 not scanned.
  void mixedScan() {
    int r[18], q[18];
    for (int ch = 0; ch < 18; ++ch) {
      r[ch] = 100 + 2 * ch;
      q[ch] = ch % 2 ? 128 + 40 : 192 + 30;
    }
    r[17] = -1;
    q[17] = 63;
    addScanChannels(QStringLiteral("Mixed"), r, q);
  }
  // The stored table of the n-th table band of a page, and its index.
  int tableIndex(int page, int n) const {
    int seen = 0;
    for (const ReportBand& band : model().pages.at(page).bands)
      if (band.kind == ReportBand::Kind::Table && seen++ == n) return band.table;
    return -1;
  }
  // Pixels of a rendered cell whose colour lies near `colour`.
  static int pixelsNear(const QImage& page, const QRect& rect, const QColor& colour) {
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
      for (int x = rect.left(); x <= rect.right(); ++x) {
        const QColor c = page.pixelColor(x, y);
        if (qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green()) +
                qAbs(c.blue() - colour.blue()) <
            90)
          ++count;
      }
    return count;
  }
  static bool near(const QColor& a, const QColor& b, int tolerance = 60) {
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) <
           tolerance;
  }
};

TEST_F(ConfigReportArea, AnAreaWithoutSurveysPrintsOnlyItsThreeTexts) {
  build();
  EXPECT_EQ(bandKinds(kAreaPage), "TTTTTTT");
  EXPECT_EQ(texts(kAreaPage), QStringList({"AREA INFORMATION", "Description:", "Hall", "Notes:",
                                           "Ground floor", "Surveyors:", "J. Doe"}));
  EXPECT_TRUE(model().pages.at(kAreaPage).landscape);
  EXPECT_EQ(result().picturePages, 0);
}

TEST_F(ConfigReportArea, EnergyScanAndLinkTablesOnTheBuiltGrids) {
  mixedScan();
  addScan(QStringLiteral("Unscanned"), -1, 63);
  addLinkRecord("Door", "Stairs", 130, 3, -1, 7, {-1, -1, -1, -1}, "note");
  addLinkRecord("Stairs", "Roof", 180, 0, 6400, 9);
  addLinkRecord("Roof", "Door", 150, 2, 1250, 11);
  cfgREPGNH = 55;
  build();
  EXPECT_EQ(bandKinds(kAreaPage), "TTTTTTTSTGSTG");
  EXPECT_EQ(texts(kAreaPage).mid(7),
            QStringList({"AREA RF ENERGY SCAN - RSSI (dBm) AND CHANNEL QUALITY",
                         "AREA LINKS QUALITY - RSSI (dBm) AND LINK QUALITY"}));
  const QList<const ReportTableData*> list = tables(kAreaPage);
  ASSERT_EQ(list.size(), 2);

  const ReportTableData& scans = *list.at(0);
  EXPECT_EQ(scans.rowHeight, 60);
  ASSERT_EQ(scans.columns.size(), 21);
  int width = 0;
  for (const ReportColumn& c : scans.columns) width += c.width;
  EXPECT_EQ(width, 1040);
  EXPECT_EQ(scans.columns.at(0).horizontal, Qt::AlignRight);
  EXPECT_EQ(scans.rows.at(0).mid(0, 4), QStringList({"N.", "Location", "Date", " CH: 0"}));
  EXPECT_EQ(scans.rows.at(0).at(20), " CH: 17");
  ASSERT_EQ(scans.rows.size(), 3);
  EXPECT_EQ(scans.rows.at(1).at(1), "Mixed");
  EXPECT_EQ(scans.rows.at(1).at(3), "$gGOOD\r\nMax: -50.0\r\nMean: -60.0");
  EXPECT_EQ(scans.rows.at(1).at(4), "$yMARG\r\nMax: -51.0\r\nMean: -80.0");
  EXPECT_EQ(scans.rows.at(1).at(20), "UNKN\r\nMax: ???\r\nMean: ???");
  EXPECT_EQ(scans.rows.at(2).mid(0, 2), QStringList({"2", "Unscanned"}));

  const ReportTableData& links = *list.at(1);
  EXPECT_EQ(links.rowHeight, 55);
  width = 0;
  for (const ReportColumn& c : links.columns) width += c.width;
  EXPECT_EQ(width, 1040);
  EXPECT_EQ(links.rows.at(0), QStringList({"N.", "From location:", "To location:", "Date", "CH.",
                                           "Sim. Att.", "Att.", "Quality", "Notes"}));
  EXPECT_EQ(links.columns.at(4).horizontal, Qt::AlignHCenter);
  EXPECT_EQ(links.columns.at(5).horizontal, Qt::AlignRight);
  EXPECT_EQ(links.columns.at(8).vertical, Qt::AlignTop);
  ASSERT_EQ(links.rows.size(), 4);
  const auto cells = [&](int r) {
    QStringList row = links.rows.at(r);
    row.removeAt(3);  // the date
    return row;
  };
  EXPECT_EQ(cells(1), QStringList({"1", "Door", "Stairs", "7", "/", "54.5", "$gGOOD", "note"}));
  EXPECT_EQ(cells(2), QStringList({"2", "Stairs", "Roof", "9", "$y64.0\r\nCRITICAL", "79.5",
                                   "$rUNKNOWN", ""}));
  EXPECT_EQ(cells(3), QStringList({"3", "Roof", "Door", "11", "12.5", "64.5", "$yMARGINAL", ""}));
}

TEST_F(ConfigReportArea, CellColoursReachThePdfPixels) {
  mixedScan();
  addLinkRecord("Door", "Stairs", 130, 3, -1);
  addLinkRecord("Stairs", "Roof", 180, 1, 6400);
  build();
  const ReportLayout layout = m_rep->Prepare();
  const QString pdf = file(QStringLiteral("area.pdf"));
  ASSERT_TRUE(m_rep->WritePdf(pdf));
  const int scans = tableIndex(kAreaPage, 0), links = tableIndex(kAreaPage, 1);

  // Page pictures at 288 dpi: three pixels per report unit.
  QMap<int, QImage> pages;
  const auto cellPixels = [&](int table, int row, int col) {
    int sheet = -1;
    const SheetItem* cell = cellOf(layout, table, row, col, &sheet);
    if (!cell) return std::make_pair(QImage(), QRect());
    if (!pages.contains(sheet)) {
      const QString base = file(QStringLiteral("sheet%1").arg(sheet));
      runTool("pdftoppm", {"-r", "288", "-f", QString::number(sheet + 1), "-l",
                           QString::number(sheet + 1), "-png", "-singlefile", pdf, base});
      pages[sheet] = QImage(base + ".png");
    }
    const QRectF r = cell->rect.adjusted(2, 2, -2, -2);
    const QRect px((r.topLeft() + QPointF(kMarginPixels, kMarginPixels)).toPoint() * 3,
                   r.size().toSize() * 3);
    return std::make_pair(pages[sheet], px);
  };
  struct Case {
    int table, row, col;
    QColor colour;
  } cases[] = {{scans, 1, 3, QColor(0, 128, 0)},    // GOOD
               {scans, 1, 4, QColor(227, 200, 4)},  // MARG
               {links, 1, 7, QColor(0, 128, 0)},    // GOOD
               {links, 2, 7, QColor(255, 0, 0)},    // POOR
               {links, 2, 5, QColor(227, 200, 4)}}; // CRITICAL
  for (const Case& c : cases) {
    const auto [page, rect] = cellPixels(c.table, c.row, c.col);
    ASSERT_FALSE(page.isNull()) << c.row << "/" << c.col;
    EXPECT_GT(pixelsNear(page, rect, c.colour), 20) << c.table << " " << c.row << "/" << c.col;
  }
  // The unscanned channel and the header print black.
  const auto [page, rect] = cellPixels(scans, 1, 20);
  EXPECT_EQ(pixelsNear(page, rect, QColor(0, 128, 0)), 0);
  EXPECT_EQ(pixelsNear(page, rect, QColor(227, 200, 4)), 0);
  EXPECT_GT(pixelsNear(page, rect, Qt::black), 20);
}

TEST_F(ConfigReportArea, OverlaysMarkScanLocationsAndDrawSurveyedLinksOnCopies) {
  const QByteArray picture = plan(800, 500);
  setAreaPicture(picture);
  addScan(QStringLiteral("Entrance hall"), 120, 192 + 30, 200, 150);
  addScan(QStringLiteral("Nowhere"), 120, 192 + 30);
  addLinkRecord("Entrance hall", "Office", 130, 3, 2000, 5, {100, 400, 700, 100});
  addLinkRecord("Office", "Roof", 130, 3, 2000, 5, {-1, -1, 300, 300});
  build();
  EXPECT_EQ(footers().mid(2, 3), QStringList({"Hall - AREA IMAGE", "Hall - AREA ENERGY SCAN",
                                              "Hall - AREA LINKS QUALITY"}));
  EXPECT_EQ(result().picturePages, 3);
  EXPECT_TRUE(result().scansPositioned);
  EXPECT_TRUE(result().linksPositioned);
  // The area picture prints as stored.
  const ReportBand& area = model().pages.at(2).bands.at(0);
  EXPECT_EQ(area.jpeg, picture);
  EXPECT_TRUE(area.fit);

  const QImage plain = Jpeg::decode(picture);
  const QImage scans = Jpeg::decode(model().pages.at(3).bands.at(0).jpeg);
  const QImage links = Jpeg::decode(model().pages.at(4).bands.at(0).jpeg);
  ASSERT_EQ(scans.size(), QSize(800, 500));
  ASSERT_EQ(links.size(), QSize(800, 500));
  // The label's white box centred on the scan, maroon text and outline in it.
  EXPECT_TRUE(near(scans.pixelColor(200, 150 - 12), Qt::white)) << scans.pixelColor(200, 138).name().toStdString();
  int maroon = 0;
  for (int y = 130; y < 170; ++y)
    for (int x = 100; x < 300; ++x)
      if (near(scans.pixelColor(x, y), QColor(128, 0, 0), 120)) ++maroon;
  EXPECT_GT(maroon, 100);
  // Away from the labels the picture is unchanged.
  EXPECT_TRUE(near(scans.pixelColor(600, 400), plain.pixelColor(600, 400)));
  EXPECT_TRUE(near(links.pixelColor(600, 400), plain.pixelColor(600, 400)));

  // The link: the squares at both ends and the value box at the middle.
  const QPoint middle = LinkArrowHead(100, 400, 700, 100).middle;
  EXPECT_TRUE(near(links.pixelColor(middle + QPoint(0, -10)), Qt::white));
  EXPECT_TRUE(near(links.pixelColor(96, 400), QColor(128, 0, 0), 120));
  EXPECT_TRUE(near(links.pixelColor(696, 100), QColor(128, 0, 0), 120));
  EXPECT_FALSE(near(scans.pixelColor(middle + QPoint(0, -10)), Qt::white));
}

TEST_F(ConfigReportArea, NoOverlayWithoutPositionsAndNoPictureWhenTheAreaPictureFails) {
  setAreaPicture(plan(400, 600));
  addScan(QStringLiteral("Nowhere"), 120, 192 + 30);
  addLinkRecord("A", "B", 130, 3, 2000, 5, {10, 10, 20, -1});
  build();
  EXPECT_EQ(footers().mid(2, 1), QStringList({"Hall - AREA IMAGE"}));
  EXPECT_FALSE(model().pages.at(2).landscape);  // a picture higher than wide
  EXPECT_EQ(footers().at(3), footers().at(0));  // the configuration follows
  EXPECT_EQ(result().picturePages, 1);

  // Positions, but a picture that does not decode: "Report error." on the
  // area page and no picture page at all.
  addScan(QStringLiteral("Here"), 120, 192 + 30, 50, 50);
  setAreaPicture("\xFF\xD8\xFF\xE0 not really");
  build();
  EXPECT_EQ(texts(kAreaPage).last(), "Report error.");
  EXPECT_EQ(model().pages.size(), 4);
  EXPECT_EQ(result().pictureErrors, 1);
  // The flag without a stored picture fails the same way.
  gProjectDb->execSql("UPDATE areas SET picture = NULL");
  ConfigReportInput in = input();
  in.area[4] = QStringLiteral("1");
  build(in);
  EXPECT_EQ(texts(kAreaPage).last(), "Report error.");
}

}  // namespace

// A damaged project may hold any whole number: a scan position, link ends, a
// link's quality or channel at the integer limits are drawn as values far off
// the picture, never overflowed (one stored record a case).
TEST_F(ConfigReportArea, StoredValuesAtTheIntegerLimitsAreDrawnWithoutOverflow) {
  constexpr int kMin = std::numeric_limits<int>::min();
  constexpr int kMax = std::numeric_limits<int>::max();
  setAreaPicture(plan(400, 300));
  const std::function<void()> cases[] = {
      [&] { addScan(QStringLiteral("Scan"), 120, 192 + 30, kMin, kMax); },
      [&] { addScan(QStringLiteral("Scan"), 120, 192 + 30, kMax, kMin); },
      [&] { addLinkRecord("A", "B", 130, 3, 2000, 5, {kMax, kMax, kMax - 1, 10}); },
      [&] { addLinkRecord("A", "B", 130, 3, 2000, 5, {kMin, 10, kMax, 20}); },
      [&] { addLinkRecord("A", "B", 130, kMax, 2000, 5, {10, 10, 20, 20}); },
      [&] { addLinkRecord("A", "B", kMin, 3, 2000, kMin, {10, 10, 20, 20}); },
  };
  int n = 0;
  for (const auto& add : cases) {
    gProjectDb->execSql("DELETE FROM rf_energy_scan");
    gProjectDb->execSql("DELETE FROM rf_link_q_area");
    add();
    build();
    EXPECT_EQ(result().picturePages, 2) << "case " << n;
    ++n;
  }
}
