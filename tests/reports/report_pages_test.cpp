// Pages, texts, spacers and pictures of the report builder, as the
// paginator lays them out: styles, gaps, band heights, picture placement,
// footers and page numbers over NewPage calls and long tables, and the same
// layout from every preparation.
#include <gtest/gtest.h>

#include "reports/ReportLogo.h"
#include "support/ReportTestSupport.h"
#include "support/TestEnv.h"

using ReportTest::bandTexts;
using ReportTest::cellOf;
using ReportTest::fillGrid;
using ReportTest::solidPicture;

namespace {

struct StyleCase {
  int style;
  int points;
  bool bold;
  bool underline;
  QColor colour;
  const char* face;
};

class ReportTextStyles : public ::testing::TestWithParam<StyleCase> {};

TEST_P(ReportTextStyles, FontOfEachStyle) {
  const StyleCase& k = GetParam();
  TestEnv env;
  TfrmReportHelper rep;
  rep.InitReport();
  rep.NewPage(QStringLiteral("F"), false);
  rep.AddText(QStringLiteral("Some text"), k.style);
  const ReportBand& band = rep.model().pages.at(0).bands.at(0);
  ASSERT_EQ(band.kind, ReportBand::Kind::Text);
  EXPECT_EQ(band.text, "Some text");
  EXPECT_EQ(band.font.pointSize(), k.points);
  EXPECT_EQ(band.font.bold(), k.bold);
  EXPECT_EQ(band.font.underline(), k.underline);
  EXPECT_EQ(band.font.family(), k.face);
  EXPECT_EQ(band.colour, k.colour);
  EXPECT_EQ(band.height, Report::textHeight(band.font) + 8);
  // The memo keeps size and style but gets its face back.
  EXPECT_EQ(rep.txt.font.family(), "Arial");
  EXPECT_EQ(rep.txt.font.pointSize(), k.points);
  EXPECT_EQ(rep.txt.width, 620);
}

INSTANTIATE_TEST_SUITE_P(Styles, ReportTextStyles,
                         ::testing::Values(StyleCase{1, 18, true, true, Qt::blue, "Arial"},
                                           StyleCase{2, 14, true, false, Qt::blue, "Arial"},
                                           StyleCase{3, 12, true, false, Qt::black, "Arial"},
                                           StyleCase{0, 12, false, false, Qt::black, "Arial"},
                                           StyleCase{100, 12, false, false, Qt::black, "Arial"},
                                           StyleCase{7, 12, false, false, Qt::black, "Arial"},
                                           StyleCase{108, 8, false, false, Qt::black,
                                                     "Courier New"},
                                           StyleCase{101, 1, false, false, Qt::black,
                                                     "Courier New"}));

TEST(ReportTexts, BandHeightsGapsAndSpacers) {
  TestEnv env;
  TfrmReportHelper rep;
  rep.InitReport();
  rep.NewPage(QStringLiteral("F"), true);
  rep.AddText(QStringLiteral("one line"), 0);        // h + 8
  rep.AddText(QStringLiteral("two\r\nlines"), 0);    // 2h + 8
  rep.AddText(QString(), 0);                         // a blank line of 15
  rep.AddText(QStringLiteral("after the gap"), 3);
  rep.AddSpacer(3);                                  // 45
  rep.AddText(QStringLiteral("[Slot: 4] (brackets print)"), 0);
  rep.AddSpacer(0);
  rep.AddText(QStringLiteral("last"), 0);
  EXPECT_EQ(rep.txt.width, 940);

  QFont value = rep.txt.font;
  value.setBold(false);
  const int h = Report::textHeight(value);
  const QList<const SheetItem*> texts = bandTexts(rep.Prepare().sheets.at(0));
  ASSERT_EQ(texts.size(), 5);
  EXPECT_EQ(texts.at(0)->rect, QRectF(0, 0, 1040, h + 8));
  EXPECT_EQ(texts.at(1)->rect, QRectF(0, h + 8, 1040, 2 * h + 8));
  EXPECT_EQ(texts.at(1)->text, "two\nlines");
  const qreal gapEnd = (h + 8) + (2 * h + 8) + 15;
  EXPECT_EQ(texts.at(2)->rect.top(), gapEnd);
  EXPECT_EQ(texts.at(3)->rect.top(), texts.at(2)->rect.bottom() + 45);
  EXPECT_EQ(texts.at(3)->text, "[Slot: 4] (brackets print)");
  EXPECT_EQ(texts.at(4)->rect.top(), texts.at(3)->rect.bottom());
  // The memo band itself: an empty memo is a blank line, lines end at CR LF.
  ReportMemo memo;
  memo.text = QStringLiteral("a\r\nb\r\nc\r\n");
  rep.AddMemoBand(memo);
  EXPECT_EQ(rep.model().pages.at(0).bands.last().height, 3 * Report::textHeight(memo.font) + 8);
  memo.text.clear();
  rep.AddMemoBand(memo);
  EXPECT_EQ(rep.model().pages.at(0).bands.last().kind, ReportBand::Kind::Spacer);
  EXPECT_EQ(rep.model().pages.at(0).bands.last().lines, 1);
}

TEST(ReportPictures, FittedAndNaturalSizePlacement) {
  TestEnv env;
  TfrmReportHelper rep;
  rep.InitReport();
  rep.NewPage(QStringLiteral("F"), false);
  rep.AddPicture(rep.imgLogo, false);                       // 649 x 170, centred
  ReportImage wide;
  wide.picture = solidPicture(900, 50, Qt::red);
  wide.height = 60;
  rep.AddPicture(wide, false);                              // wider than the page: left 0
  rep.AddText(QStringLiteral("below"), 0);
  rep.NewPage(QStringLiteral("F"), false);
  ReportImage photo;
  photo.picture = solidPicture(400, 300, Qt::green);
  rep.AddPicture(photo, true);                              // fitted on a portrait page
  rep.NewPage(QStringLiteral("F"), true);
  photo.picture = solidPicture(300, 400, Qt::blue);
  rep.AddPicture(photo, true);                              // fitted on a landscape page
  const ReportLayout& layout = rep.Prepare();
  ASSERT_EQ(layout.sheets.size(), 3);

  QList<const SheetItem*> pictures;
  for (const ReportSheet& sheet : layout.sheets)
    for (const SheetItem& item : sheet.items)
      if (item.kind == SheetItem::Kind::Picture) pictures.append(&item);
  ASSERT_EQ(pictures.size(), 4);
  EXPECT_EQ(pictures.at(0)->target, QRectF((720 - 649) / 2, 0, 649, 170));
  EXPECT_EQ(pictures.at(0)->picture, Report::builtInLogo());
  EXPECT_EQ(pictures.at(1)->target, QRectF(0, 170, 900, 50));
  EXPECT_EQ(pictures.at(1)->rect, QRectF(0, 170, 720, 60));    // clipped to the page width
  EXPECT_EQ(bandTexts(layout.sheets.at(0)).at(0)->rect.top(), 230);  // the control's height

  const QSizeF portrait = Report::printableSize(false);
  const qreal body = portrait.height() - Report::kFooterHeight;
  const QRectF fitted = pictures.at(2)->target;
  EXPECT_DOUBLE_EQ(fitted.width(), 720);
  EXPECT_DOUBLE_EQ(fitted.height(), 540);
  EXPECT_DOUBLE_EQ(fitted.center().x(), 360);
  EXPECT_DOUBLE_EQ(fitted.center().y(), body / 2);
  const QRectF turned = pictures.at(3)->target;
  const qreal landscapeBody = Report::printableSize(true).height() - Report::kFooterHeight;
  EXPECT_DOUBLE_EQ(turned.height(), landscapeBody);
  EXPECT_DOUBLE_EQ(turned.width(), landscapeBody * 0.75);
  EXPECT_DOUBLE_EQ(turned.center().x(), 520);
}

TEST(ReportPages, FootersAndPageNumbersRunOnAcrossPagesAndSheets) {
  TestEnv env;
  TfrmReportHelper rep;
  rep.InitReport();
  rep.NewPage(QStringLiteral("Site"), false);
  rep.AddText(QStringLiteral("SITE INFORMATION"), 1);
  rep.NewPage(QStringLiteral("Area"), true);
  QList<QStringList> rows{{">N.", "Location"}};
  for (int r = 1; r <= 60; ++r) rows.append({QString::number(r), QStringLiteral("Room %1").arg(r)});
  fillGrid(rep.table, {24, 1016}, rows, 30);
  rep.AddTable(rep.table);
  rep.NewPage(QString(), false);                   // no footer, no number
  rep.AddText(QStringLiteral("plain"), 0);
  rep.NewPage(QStringLiteral("Config"), false);    // numbering goes on
  const ReportLayout& layout = rep.Prepare();

  // 61 rows of 30 on a landscape body of 718 - 20 units: 23 rows a sheet.
  const int perSheet = int((Report::printableSize(true).height() - 20) / 30);
  const int areaSheets = (61 + perSheet - 1) / perSheet;
  ASSERT_EQ(layout.sheets.size(), 1 + areaSheets + 2);
  for (int s = 0; s < layout.sheets.size(); ++s) {
    const ReportSheet& sheet = layout.sheets.at(s);
    SCOPED_TRACE(s);
    EXPECT_EQ(sheet.number, s + 1);
    QStringList footer;
    for (const SheetItem& item : sheet.items)
      if (item.footer) footer << item.text;
    if (sheet.footer.isEmpty()) {
      EXPECT_TRUE(footer.isEmpty());
    } else {
      EXPECT_EQ(footer, (QStringList{sheet.footer, QString::number(s + 1)}));
    }
  }
  EXPECT_EQ(layout.sheets.at(1).footer, "Area");
  EXPECT_EQ(layout.sheets.at(areaSheets).footer, "Area");
  EXPECT_TRUE(layout.sheets.at(areaSheets).landscape);
  EXPECT_TRUE(layout.sheets.at(areaSheets + 1).footer.isEmpty());
  EXPECT_EQ(layout.sheets.last().footer, "Config");
  // A table row never straddles two sheets; the next sheet starts at the top.
  int sheet = -1;
  const SheetItem* first = cellOf(layout, 0, perSheet, 0, &sheet);
  EXPECT_EQ(sheet, 2);
  EXPECT_EQ(first->rect.top(), 0);
  // The footer of a landscape sheet: text at the left, the number at 1010.
  for (const SheetItem& item : layout.sheets.at(1).items)
    if (item.footer && item.text == "2") {
      EXPECT_EQ(item.rect, QRectF(1010, Report::printableSize(true).height() - 20, 30, 20));
    }
}

TEST(ReportPages, PreparationIsRepeatableAndBandsBeforeNewPageAreKept) {
  TestEnv env;
  TfrmReportHelper rep;
  rep.InitReport();
  rep.AddText(QStringLiteral("before any page"), 0);
  rep.NewPage(QStringLiteral("F"), false);
  fillGrid(rep.table, {24, 300}, {{"N.", "Reg"}, {"1", "?0A"}, {"2", "B"}}, 30);
  rep.AddTable(rep.table);
  rep.AddSpacer(2);
  rep.AddPicture(rep.imgLogo, true);
  const ReportLayout first = rep.Prepare();
  EXPECT_EQ(first.sheets.first().footer, "");
  EXPECT_EQ(bandTexts(first.sheets.first()).at(0)->text, "before any page");
  EXPECT_EQ(rep.Prepare(), first);
  rep.ResetCounters();
  EXPECT_EQ(rep.Prepare(), first);
  EXPECT_EQ(LayoutReport(rep.model()), first);
}

TEST(ReportPages, AReportWithoutBandsStillHasItsSheets) {
  TestEnv env;
  TfrmReportHelper rep;
  rep.InitReport();
  EXPECT_TRUE(rep.Prepare().sheets.isEmpty());
  rep.NewPage(QStringLiteral("F"), false);
  rep.NewPage(QStringLiteral("G"), true);
  ASSERT_EQ(rep.Prepare().sheets.size(), 2);
  EXPECT_TRUE(rep.Prepare().sheets.at(1).landscape);
}

}  // namespace
