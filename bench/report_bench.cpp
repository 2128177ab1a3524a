// A large report written as PDF: 24 tables of 254 rows and full-page
// pictures, through the report builder (model, pagination, cell looks,
// painting), against its floor: the same cell texts and pictures painted
// straight onto a QPdfWriter at fixed places, one page per sheet's worth.
// Each case also reports the peak memory one run adds (peak_MB), measured
// in a fresh process so the cases do not see each other's peaks.
#include <benchmark/benchmark.h>

#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>

#include "BenchPeak.h"
#include "reports/frmReportHelperU.h"

namespace {

constexpr int kTables = 24;
constexpr int kRows = 254;
constexpr int kCols = 8;
constexpr int kPictures = 6;

// Floor-plan photos: 2000 x 1400 of noise over colour bands, as a camera gives.
const QVector<QImage>& pictures() {
  static const QVector<QImage> images = [] {
    QVector<QImage> out;
    for (int i = 0; i < kPictures; ++i) {
      QImage image(2000, 1400, QImage::Format_RGB32);
      QRandomGenerator random(quint32(i + 1));
      for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
          line[x] = qRgb((x / 7 + i * 40) % 256, (y / 5) % 256, int(random.bounded(256)));
      }
      out.append(image);
    }
    return out;
  }();
  return images;
}

QString cellText(int t, int r, int c) {
  static const char* kCodes[] = {"", "$g", "$r", "$y", "$o"};
  if (c == 0) return QString::number(r);
  return QString::fromLatin1(kCodes[(r + c) % 5]) + QStringLiteral("T%1 R%2\r\nC%3").arg(t).arg(r).arg(c);
}

void buildReport(TfrmReportHelper& rep) {
  rep.InitReport();
  for (int t = 0; t < kTables; ++t) {
    rep.NewPage(QStringLiteral("Benchmark report"), t % 2 == 1);
    rep.AddText(QStringLiteral("TABLE %1").arg(t), 2);
    ReportGrid& g = rep.table;
    g.font.setPointSize(7);
    g.setTag(40);
    g.InitGrid(kCols - 1);
    const int width = (t % 2 == 1 ? 1040 - 24 : 720 - 24) / (kCols - 1);
    for (int c = 0; c < kCols; ++c)
      g.SetGridColumn(c, c == 0 ? QStringLiteral(">N.") : QStringLiteral("|Column %1").arg(c),
                      c == 0 ? 24 : width);
    g.setRowCount(kRows + 1);
    for (int r = 1; r <= kRows; ++r)
      for (int c = 0; c < kCols; ++c) g.setCell(c, r, cellText(t, r, c));
    rep.AddTable(g);
  }
  for (const QImage& picture : pictures()) {
    rep.NewPage(QStringLiteral("Picture"), true);
    ReportImage image;
    image.picture = picture;
    rep.AddPicture(image, true);
  }
}

bool builderPdf(const QString& path) {
  TfrmReportHelper rep;
  buildReport(rep);
  return rep.WritePdf(path);
}

// The floor: the same texts and pictures, one drawText per cell at its row
// and column, no looks, no layout.
bool directPdf(const QString& path) {
  QPdfWriter writer(path);
  writer.setPageLayout(Report::sheetPageLayout(false));
  QPainter p;
  if (!p.begin(&writer)) return false;
  const qreal s = writer.logicalDpiX() / 96.0;
  QFont font(QStringLiteral("Arial"));
  font.setPointSizeF(7 / s);
  bool first = true;
  auto page = [&] {
    if (!first) writer.newPage();
    first = false;
  };
  for (int t = 0; t < kTables; ++t) {
    for (int r = 0; r <= kRows; ++r) {
      if (r % 25 == 0) page();
      p.save();
      p.scale(s, s);
      p.setFont(font);
      for (int c = 0; c < kCols; ++c)
        p.drawText(QRectF(c * 90, (r % 25) * 40, 90, 40), Qt::AlignCenter,
                   r == 0 ? QStringLiteral("Column %1").arg(c) : cellText(t, r, c));
      p.restore();
    }
  }
  for (const QImage& picture : pictures()) {
    page();
    p.drawImage(QRectF(0, 0, 700 * s, 490 * s), picture);
  }
  return p.end();
}

bool runJob(const QString& name, const QString& path) {
  return name == QLatin1String("builder") ? builderPdf(path) : directPdf(path);
}

const bool kCases = BenchPeak::registerPdfCases(
    {"QV_REPORT_BENCH_PEAK", runJob, [](const QString&) { pictures(); }, 3, {}},
    {{"BM_ReportBuilderPdf", "builder"}, {"BM_FloorDirectPdf", "direct"}});

}  // namespace
