// The report rendered as rich text: the same tables with their fills,
// colours, alignments and fonts, the styled texts and pictures, and no
// file left behind.
#include <QDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <gtest/gtest.h>

#include "support/ReportTestSupport.h"
#include "support/TestEnv.h"

using ReportTest::fillGrid;
using ReportTest::tablesOf;

namespace {

QTextCharFormat charFormatOf(const QTextTableCell& cell) {
  QTextCursor at = cell.firstCursorPosition();
  at.movePosition(QTextCursor::NextCharacter);
  return at.charFormat();
}

TEST(ReportRichText, TablesWithTheirColoursAndAlignments) {
  TestEnv env;
  TfrmReportHelper rep;
  rep.InitReport();
  rep.NewPage(QString(), false);
  rep.table.font.setPointSize(8);
  fillGrid(rep.table, {24, 220, 150, 150},
           {{"> N.", "| Device parent:", "^Notes", "?Hex"},
            {" 1", "$gOK", "$o UNKNOWN", "0A"},
            {" 2", " #3\r\nDevice address: 3", "$z1", "$r?1B"}},
           40);
  rep.AddTable(rep.table);
  QTextDocument doc;
  rep.RenderToRichEdit(&doc);

  const QList<QTextTable*> tables = tablesOf(doc);
  ASSERT_EQ(tables.size(), 1);
  QTextTable* t = tables.first();
  ASSERT_EQ(t->rows(), 3);
  ASSERT_EQ(t->columns(), 4);
  const QVector<QTextLength> widths = t->format().columnWidthConstraints();
  ASSERT_EQ(widths.size(), 4);
  EXPECT_EQ(widths.at(1), QTextLength(QTextLength::FixedLength, 220));

  struct {
    int row, col;
    const char* text;
    QColor fill, colour;
    Qt::Alignment horizontal;
    QTextCharFormat::VerticalAlignment vertical;
    bool courier;
  } expected[] = {
      {0, 0, " N.", QColor(192, 192, 192), Qt::black, Qt::AlignRight, QTextCharFormat::AlignMiddle, false},
      {0, 2, "Notes", QColor(192, 192, 192), Qt::black, Qt::AlignLeft, QTextCharFormat::AlignMiddle, false},
      {0, 3, "Hex", QColor(192, 192, 192), Qt::black, Qt::AlignHCenter, QTextCharFormat::AlignMiddle, true},
      {1, 1, "OK", Qt::white, QColor(0, 128, 0), Qt::AlignHCenter, QTextCharFormat::AlignMiddle, false},
      {1, 2, " UNKNOWN", Qt::white, QColor(255, 128, 0), Qt::AlignLeft, QTextCharFormat::AlignTop, false},
      {2, 1, " #3\u2028Device address: 3", Qt::white, Qt::black, Qt::AlignHCenter, QTextCharFormat::AlignMiddle, false},
      {2, 2, "$z1", Qt::white, Qt::black, Qt::AlignLeft, QTextCharFormat::AlignTop, false},
      {2, 3, "?1B", Qt::white, QColor(255, 0, 0), Qt::AlignHCenter, QTextCharFormat::AlignMiddle, true},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(testing::Message() << "row " << e.row << " col " << e.col);
    const QTextTableCell cell = t->cellAt(e.row, e.col);
    const QTextBlock block = cell.firstCursorPosition().block();
    EXPECT_EQ(block.text(), QString::fromUtf8(e.text));
    EXPECT_EQ(cell.format().background().color(), e.fill);
    EXPECT_EQ(cell.format().verticalAlignment(), e.vertical);
    EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, e.horizontal);
    const QTextCharFormat chars = charFormatOf(cell);
    EXPECT_EQ(chars.foreground().color(), e.colour);
    EXPECT_EQ(chars.font().family() == "Courier New", e.courier);
  }
  EXPECT_EQ(charFormatOf(t->cellAt(1, 1)).font().pointSize(), 8);
  // Rendering leaves nothing in the user folder.
  EXPECT_TRUE(QDir(env.userDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST(ReportRichText, TextsSpacersPicturesAndPages) {
  TestEnv env;
  TfrmReportHelper rep;
  rep.InitReport();
  rep.NewPage(QStringLiteral("Footer one"), false);
  rep.AddText(QStringLiteral("SITE INFORMATION"), 1);
  rep.AddSpacer(2);
  rep.AddText(QStringLiteral("line one\r\nline two"), 0);
  rep.NewPage(QString(), true);
  rep.AddPicture(rep.imgLogo, false);
  QTextDocument doc;
  doc.setPlainText(QStringLiteral("left over from the last pass"));
  rep.RenderToRichEdit(&doc);

  QStringList texts;
  QTextBlock title;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    texts << b.text();
    if (b.text() == "SITE INFORMATION") title = b;
  }
  EXPECT_FALSE(texts.contains("left over from the last pass"));
  ASSERT_TRUE(title.isValid());
  const QTextCharFormat chars = title.begin().fragment().charFormat();
  EXPECT_EQ(chars.foreground().color(), QColor(Qt::blue));
  EXPECT_TRUE(chars.font().bold());
  EXPECT_TRUE(chars.font().underline());
  EXPECT_EQ(chars.font().pointSize(), 18);
  const int at = texts.indexOf("SITE INFORMATION");
  EXPECT_EQ(texts.mid(at, 6), (QStringList{"SITE INFORMATION", "", "", "line one", "line two",
                                          "Footer one"}));
  // The logo is a resource of the document, on a page of its own.
  QTextBlock last = doc.lastBlock();
  EXPECT_EQ(last.blockFormat().pageBreakPolicy(), QTextFormat::PageBreak_AlwaysBefore);
  const QTextImageFormat image = last.begin().fragment().charFormat().toImageFormat();
  ASSERT_TRUE(image.isValid());
  EXPECT_EQ(image.width(), 649);
  const QVariant resource = doc.resource(QTextDocument::ImageResource, QUrl(image.name()));
  EXPECT_EQ(resource.value<QImage>().size(), QSize(649, 170));
}

}  // namespace
