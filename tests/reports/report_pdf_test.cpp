// A sample report written as a PDF in a temporary folder and checked with
// the real tools: qpdf for the structure, pdfinfo for pages and sizes,
// pdftotext for words and their places, pdffonts for the faces, pdfimages
// for the pictures and pdftoppm for colours on the page.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

#include "platform/Jpeg.h"
#include "support/ReportTestSupport.h"
#include "support/TestEnv.h"

using namespace ReportTest;

namespace {

// Site page (portrait, logo and texts in every style, a colour table), area
// page (landscape, a table over several sheets), a page without footer, and
// a picture page.
void buildSample(TfrmReportHelper& rep) {
  rep.InitReport(QDateTime(QDate(2026, 12, 15), QTime(9, 30, 12)));
  rep.NewPage(QStringLiteral("2026/12/15 Site report"), false);
  rep.AddPicture(rep.imgLogo, false);
  rep.AddText(QStringLiteral("SITE INFORMATION"), 1);
  rep.AddText(QStringLiteral("DEVICES INFORMATION"), 2);
  rep.AddText(QStringLiteral("Database file:"), 3);
  rep.AddText(QStringLiteral("plans.qmx"), 0);
  rep.AddText(QString(), 0);
  rep.AddText(QStringLiteral("Registers 0A 1B"), 108);
  fillGrid(rep.table, {24, 130, 130, 130, 130, 176},
           {{">N.", "|Red", "|Green", "|Blue", "|Amber", "?Hex"},
            {"1", "$rWWWWWW", "$gWWWWWW", "$bWWWWWW", "$yWWWWWW", "0A"}},
           40);
  rep.table.font.setPointSize(7);
  rep.AddTable(rep.table);

  rep.NewPage(QStringLiteral("Area footer"), true);
  rep.AddText(QStringLiteral("AREA INFORMATION"), 1);
  QList<QStringList> rows{{">N.", "Location", "^Notes"}};
  for (int r = 1; r <= 60; ++r)
    rows.append({QString::number(r), QStringLiteral("Room%1").arg(r), QStringLiteral("note")});
  fillGrid(rep.table, {24, 500, 516}, rows, 30);
  rep.AddTable(rep.table);

  rep.NewPage(QString(), false);
  rep.AddText(QStringLiteral("Unfooted page"), 0);

  rep.NewPage(QStringLiteral("Picture page"), false);
  ReportImage picture;
  picture.picture = solidPicture(400, 300, QColor(255, 0, 0));
  rep.AddPicture(picture, true);
}

class ReportPdf : public ::testing::Test {
 protected:
  void SetUp() override {
    buildSample(m_rep);
    m_layout = m_rep.Prepare();
    m_pdf = m_dir.filePath(QStringLiteral("sample.pdf"));
    ASSERT_TRUE(m_rep.WritePdf(m_pdf));
    const QByteArray shots = qgetenv("QV_SHOT_DIR");
    if (!shots.isEmpty()) QFile::copy(m_pdf, QString::fromLocal8Bit(shots) + QStringLiteral("/report_sample.pdf"));
  }

  TestEnv m_env;
  TfrmReportHelper m_rep;
  ReportLayout m_layout;
  QTemporaryDir m_dir;
  QString m_pdf;
};

TEST_F(ReportPdf, StructureAndPageSizes) {
  const ToolResult check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), m_pdf});
  EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();

  const int sheets = m_layout.sheets.size();
  const ToolResult info = runTool(QStringLiteral("pdfinfo"),
                                  {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                   QString::number(sheets), m_pdf});
  EXPECT_TRUE(info.out.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(sheets))))
      << info.out.toStdString();
  EXPECT_TRUE(info.out.contains(QRegularExpression(QStringLiteral("PDF version:\\s+1\\.6"))));
  for (int s = 0; s < sheets; ++s) {
    const QString size = m_layout.sheets.at(s).landscape ? QStringLiteral("84[12][.\\d]* x 595[.\\d]*")
                                                         : QStringLiteral("595[.\\d]* x 84[12][.\\d]*");
    EXPECT_TRUE(info.out.contains(QRegularExpression(
        QStringLiteral("Page\\s+%1 size:\\s+%2 pts \\(A4\\)").arg(s + 1).arg(size))))
        << "sheet " << s + 1 << "\n" << info.out.toStdString();
  }
}

TEST_F(ReportPdf, WordsFootersAndPageNumbers) {
  const int sheets = m_layout.sheets.size();
  ASSERT_GE(sheets, 5);
  const QString first = pageText(m_pdf, 1);
  for (const char* word : {"SITE INFORMATION", "DEVICES INFORMATION", "Database file:", "plans.qmx",
                           "Registers 0A 1B", "N.", "Red", "Hex", "0A", "2026/12/15 Site report"})
    EXPECT_TRUE(first.contains(QLatin1String(word))) << word;
  EXPECT_FALSE(first.contains(QLatin1String("?Hex")));
  for (int s = 0; s < sheets; ++s) {
    const ReportSheet& sheet = m_layout.sheets.at(s);
    const QString text = pageText(m_pdf, s + 1);
    SCOPED_TRACE(s + 1);
    const QStringList lines = text.trimmed().split(u'\n');
    const QString last = lines.last().simplified();
    if (sheet.footer.isEmpty()) {
      EXPECT_EQ(last, "Unfooted page");
    } else {
      EXPECT_EQ(last, sheet.footer + QStringLiteral(" ") + QString::number(s + 1));
    }
  }
  // Rows of the area table run on over the landscape sheets.
  EXPECT_TRUE(pageText(m_pdf, 2).contains(QRegularExpression(QStringLiteral("\\bRoom1\\b"))));
  EXPECT_FALSE(pageText(m_pdf, 2).contains(QLatin1String("Room60")));
  EXPECT_TRUE(pageText(m_pdf, 4).contains(QLatin1String("Room60")));
}

TEST_F(ReportPdf, MarginsAndPlacesOfWords) {
  // pdftotext -bbox: word boxes in points from the page's top-left corner.
  const ToolResult boxes = runTool(QStringLiteral("pdftotext"),
                                   {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                    QStringLiteral("-l"), QStringLiteral("2"), m_pdf, QStringLiteral("-")});
  // Every box of a word on a page, top to bottom.
  auto wordBoxes = [&](const QString& word, int page) {
    const QStringList pages = boxes.out.split(QStringLiteral("<page "));
    const QRegularExpression re(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                                               "yMax=\"([\\d.]+)\">%1</word>")
                                    .arg(QRegularExpression::escape(word)));
    QList<QRectF> found;
    for (auto it = re.globalMatch(pages.value(page)); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      found.append(QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                          QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())));
    }
    std::sort(found.begin(), found.end(),
              [](const QRectF& a, const QRectF& b) { return a.top() < b.top(); });
    return found;
  };
  auto wordBox = [&](const QString& word, int page) { return wordBoxes(word, page).value(0); };
  const double margin = 10.0 / 25.4 * 72.0;  // 28.35 pt
  const QRectF site = wordBox(QStringLiteral("SITE"), 1);
  ASSERT_FALSE(site.isNull()) << boxes.out.left(2000).toStdString();
  EXPECT_NEAR(site.left(), margin + 2 * 0.75, 1.5);
  EXPECT_NEAR(site.top(), margin + 170 * 0.75, 6.0);  // below the logo
  const QRectF area = wordBox(QStringLiteral("AREA"), 2);
  EXPECT_NEAR(area.left(), margin + 2 * 0.75, 1.5);
  EXPECT_NEAR(area.top(), margin, 6.0);
  // The page number sits centred in the last 30 units of the footer.
  const QRectF number = wordBoxes(QStringLiteral("2"), 2).last();
  EXPECT_NEAR(number.center().x(), margin + 1025 * 0.75, 2.0);
  EXPECT_GT(number.top(), 595.276 - margin - 20 * 0.75 - 1);
  // A right-aligned column puts its numbers against the right edge of the cell.
  const QRectF one = wordBox(QStringLiteral("1"), 2);
  EXPECT_NEAR(one.right(), margin + (24 - 5) * 0.75, 1.5);
}

TEST_F(ReportPdf, FacesOfTheTextStyles) {
  const ToolResult fonts = runTool(QStringLiteral("pdffonts"), {m_pdf});
  const QStringList lines = fonts.out.split(u'\n').mid(2);
  bool regular = false, bold = false, mono = false;
  for (const QString& line : lines) {
    const QString name = line.section(u' ', 0, 0);
    if (name.isEmpty()) continue;
    if (name.contains(QLatin1String("Mono")) || name.contains(QLatin1String("Courier")))
      mono = true;
    else if (name.contains(QLatin1String("Bold")))
      bold = true;
    else
      regular = true;
  }
  EXPECT_TRUE(regular && bold && mono) << fonts.out.toStdString();
  // The faces the reports ask for are installed (fonts-liberation2).
  EXPECT_TRUE(fonts.out.contains(QLatin1String("LiberationSans-Bold"))) << fonts.out.toStdString();
  EXPECT_TRUE(fonts.out.contains(QLatin1String("LiberationMono"))) << fonts.out.toStdString();
}

TEST_F(ReportPdf, PicturesAndTheirPlaces) {
  const ToolResult list = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), m_pdf});
  EXPECT_TRUE(list.out.contains(QRegularExpression(QStringLiteral("\\n\\s*1\\s+\\d+\\s+image\\s+649\\s+170"))))
      << list.out.toStdString();
  const int last = m_layout.sheets.size();
  EXPECT_TRUE(list.out.contains(QRegularExpression(
      QStringLiteral("\\n\\s*%1\\s+\\d+\\s+image\\s+400\\s+300").arg(last))))
      << list.out.toStdString();

  // The logo is centred at the top of the first sheet.
  const QImage first = pageImage(m_pdf, 1, m_dir.path());
  ASSERT_FALSE(first.isNull());
  const QColor logoBlue(0, 70, 140);
  auto near = [](const QColor& a, const QColor& b) {
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 &&
           qAbs(a.blue() - b.blue()) < 40;
  };
  // The ring's left edge of the logo (the mark centred 88 pixels in, 58 wide).
  EXPECT_TRUE(near(first.pixelColor(toPixel(QPointF(35 + 88 - 46, 80))), logoBlue));
  EXPECT_TRUE(near(first.pixelColor(toPixel(QPointF(20, 80))), Qt::white));

  // The fitted picture fills the width of the printable area, centred down the page.
  const QImage page = pageImage(m_pdf, last, m_dir.path());
  const qreal body = Report::printableSize(false).height() - Report::kFooterHeight;
  EXPECT_TRUE(near(page.pixelColor(toPixel(QPointF(5, body / 2))), Qt::red));
  EXPECT_TRUE(near(page.pixelColor(toPixel(QPointF(715, body / 2))), Qt::red));
  EXPECT_TRUE(near(page.pixelColor(toPixel(QPointF(360, body / 2 - 260))), Qt::red));
  EXPECT_TRUE(near(page.pixelColor(toPixel(QPointF(360, body / 2 - 280))), Qt::white));
  EXPECT_TRUE(near(page.pixelColor(toPixel(QPointF(360, body / 2 + 280))), Qt::white));
}

TEST_F(ReportPdf, CellColoursOnThePage) {
  const QImage page = pageImage(m_pdf, 1, m_dir.path());
  ASSERT_FALSE(page.isNull());
  // Counts the pixels of a cell (inside its frame) that a predicate accepts.
  auto count = [&](int row, int col, auto accept) {
    const QRectF r = cellOf(m_layout, 0, row, col)->rect.adjusted(2, 2, -2, -2);
    int n = 0;
    for (int y = int(r.top()); y < int(r.bottom()); ++y)
      for (int x = int(r.left()); x < int(r.right()); ++x)
        if (accept(page.pixelColor(toPixel(QPointF(x, y))))) ++n;
    return n;
  };
  auto silver = [](const QColor& c) { return qAbs(c.red() - 192) < 4 && c.green() == c.red() && c.blue() == c.red(); };
  auto white = [](const QColor& c) { return c.red() > 250 && c.green() > 250 && c.blue() > 250; };
  auto red = [](const QColor& c) { return c.red() > 150 && c.green() < 110 && c.blue() < 110; };
  auto green = [](const QColor& c) { return c.green() > c.red() + 40 && c.green() > c.blue() + 40; };
  auto blue = [](const QColor& c) { return c.blue() > 150 && c.red() < 110 && c.green() < 110; };
  auto amber = [](const QColor& c) { return c.red() > 170 && c.green() > 140 && c.blue() < 100; };
  // Header row and column 0 on silver, data cells on white.
  const int headerArea = count(0, 1, [](const QColor&) { return true; });
  EXPECT_GT(count(0, 1, silver), headerArea / 2);
  EXPECT_GT(count(1, 0, silver), count(1, 0, [](const QColor&) { return true; }) / 2);
  EXPECT_GT(count(1, 1, white), headerArea / 2);
  // The colour codes colour the text and only the text.
  EXPECT_GT(count(1, 1, red), 10);
  EXPECT_EQ(count(1, 1, green) + count(1, 1, blue), 0);
  EXPECT_GT(count(1, 2, green), 10);
  EXPECT_GT(count(1, 3, blue), 10);
  EXPECT_GT(count(1, 4, amber), 10);
  EXPECT_EQ(count(1, 5, red) + count(1, 5, green) + count(1, 5, blue), 0);
}

TEST_F(ReportPdf, PreparedTwiceGivesTheSamePages) {
  const QString again = m_dir.filePath(QStringLiteral("again.pdf"));
  ASSERT_TRUE(m_rep.WritePdf(again));
  EXPECT_EQ(m_rep.Prepare(), m_layout);
  const ToolResult a = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), m_pdf, QStringLiteral("-")});
  const ToolResult b = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), again, QStringLiteral("-")});
  EXPECT_FALSE(a.out.isEmpty());
  EXPECT_EQ(a.out, b.out);
  QDir(m_dir.path()).mkdir(QStringLiteral("again"));
  EXPECT_EQ(pageImage(m_pdf, 1, m_dir.path()), pageImage(again, 1, m_dir.filePath(QStringLiteral("again"))));
}

TEST(ReportPdfFile, AFileThatCannotBeWrittenLeavesNothing) {
  TestEnv env;
  TfrmReportHelper rep;
  rep.InitReport();
  rep.NewPage(QStringLiteral("F"), false);
  rep.AddText(QStringLiteral("x"), 0);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("missing/folder/x.pdf"));
  EXPECT_FALSE(rep.WritePdf(path));
  EXPECT_FALSE(QFile::exists(path));
  // An empty report is still a valid one-page file.
  TfrmReportHelper empty;
  empty.InitReport();
  const QString blank = dir.filePath(QStringLiteral("blank.pdf"));
  ASSERT_TRUE(empty.WritePdf(blank));
  EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), blank}).exitCode, 0);
}

// Pictures kept as JPEG bytes are laid out by their size and decoded when
// painted; one whose bytes do not decode is left out and counted, and the
// file is written all the same.
TEST(ReportPdfFile, CompressedPicturesAreDecodedWhenPaintedAndAMissingOneIsCounted) {
  TestEnv env;
  TfrmReportHelper rep;
  rep.InitReport();
  rep.NewPage(QStringLiteral("F"), false);
  ReportImage photo;
  ASSERT_TRUE(photo.LoadJpeg(Jpeg::encode(solidPicture(4000, 3000, QColor(0, 0, 255)))));
  EXPECT_TRUE(photo.picture.isNull());
  EXPECT_EQ(photo.pictureSize(), QSize(4000, 3000));
  rep.AddPicture(photo, true);
  ReportImage bad;
  EXPECT_FALSE(bad.LoadJpeg("\xFF\xD8\xFF not a picture"));
  EXPECT_FALSE(bad.hasPicture());
  // Bytes that pass for a picture but cannot be decoded when it is painted.
  bad.jpeg = QByteArray("\xFF\xD8\xFF\x00", 4);
  bad.jpegSize = QSize(40, 30);
  rep.AddPicture(bad, false);

  const ReportLayout layout = rep.Prepare();
  ASSERT_EQ(layout.sheets.size(), 2);  // the fitted picture takes the first sheet
  const auto& items = layout.sheets.first().items;
  const auto found = std::find_if(items.cbegin(), items.cend(), [](const SheetItem& i) {
    return i.kind == SheetItem::Kind::Picture;
  });
  ASSERT_NE(found, items.cend());
  const SheetItem& item = *found;
  EXPECT_TRUE(item.picture.isNull());
  EXPECT_EQ(item.target.width(), 720);  // fitted to the width by its proportions
  EXPECT_EQ(item.target.height(), 540);

  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("photo.pdf"));
  ASSERT_TRUE(rep.WritePdf(pdf));
  EXPECT_EQ(rep.missingPictures(), 1);
  // Printed at no less than 250 dots per inch: 720 x 540 units need 1875 x
  // 1406 pixels, so the photo is decoded at half its size.
  const ToolResult list = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
  EXPECT_TRUE(list.out.contains(QRegularExpression(QStringLiteral("image\\s+2000\\s+1500\\s"))))
      << list.out.toStdString();
  const QImage page = pageImage(pdf, 1, dir.path());
  const QColor centre = page.pixelColor(toPixel(item.target.center()));
  EXPECT_LT(centre.red() + centre.green(), 60);
  EXPECT_GT(centre.blue(), 200);
}

}  // namespace
