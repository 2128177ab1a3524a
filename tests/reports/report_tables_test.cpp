// Report tables on the layout model: header marks, colour codes, the
// fixed-width switch, fills, the cut of large grids, row heights and column
// widths, as the cells come out of a preparation.
#include <gtest/gtest.h>

#include "support/ReportTestSupport.h"
#include "support/TestEnv.h"

using ReportTest::cellOf;
using ReportTest::fillGrid;

namespace {

// A builder with one footed portrait page, ready for tables.
class ReportTable : public ::testing::Test {
 protected:
  void SetUp() override {
    rep.InitReport();
    rep.NewPage(QStringLiteral("F"), false);
  }
  TestEnv env;
  TfrmReportHelper rep;
};

const QColor kBlack(0, 0, 0);
const QColor kSilver(192, 192, 192);
const QColor kWhite(255, 255, 255);

// A two-column table: column 0 numbers, column 1 under test.
struct CellCase {
  const char* header;    // header cell of column 1, as the report writes it
  const char* data;      // data cell (row 1, column 1)
  const char* header_out;
  const char* data_out;
  QColor colour;         // text colour of the data cell
  Qt::Alignment horizontal;
  Qt::Alignment vertical;  // of the data cell (header cells are always centred)
  bool fixed;              // data cell in the fixed-width font
  bool headerFixed;
};

class ReportTableCells : public ReportTable, public ::testing::WithParamInterface<CellCase> {};

TEST_P(ReportTableCells, PrintAsTheMarksSay) {
  const CellCase& k = GetParam();
  fillGrid(rep.table, {24, 200}, {{">N.", k.header}, {"1", k.data}});
  rep.AddTable(rep.table);
  const ReportLayout& layout = rep.Prepare();
  const SheetItem* head = cellOf(layout, 0, 0, 1);
  const SheetItem* cell = cellOf(layout, 0, 1, 1);
  ASSERT_TRUE(head && cell);
  EXPECT_EQ(head->text, k.header_out);
  EXPECT_EQ(head->fill, kSilver);
  EXPECT_EQ(head->colour, kBlack);
  EXPECT_EQ(head->alignment, k.horizontal | Qt::AlignVCenter);
  EXPECT_EQ(head->font == rep.lblCourier.font, k.headerFixed);
  EXPECT_EQ(cell->text, k.data_out);
  EXPECT_EQ(cell->fill, kWhite);
  EXPECT_EQ(cell->colour, k.colour);
  EXPECT_EQ(cell->alignment, k.horizontal | k.vertical);
  EXPECT_EQ(cell->font == rep.lblCourier.font, k.fixed);
  EXPECT_EQ(cell->font == rep.table.font, !k.fixed);
  EXPECT_TRUE(cell->frame);
  // The mark is gone from the grid too.
  EXPECT_EQ(rep.table.cell(1, 0), k.header_out);
}

const QColor kGreen(0, 128, 0), kRed(255, 0, 0), kAmber(227, 200, 4), kBlue(0, 0, 255),
    kFuchsia(255, 0, 255), kOrange(255, 128, 0);

INSTANTIATE_TEST_SUITE_P(
    Marks, ReportTableCells,
    ::testing::Values(
        // Header marks.
        CellCase{">", "7", "", "7", kBlack, Qt::AlignRight, Qt::AlignVCenter, false, false},
        CellCase{"|Name", "x", "Name", "x", kBlack, Qt::AlignHCenter, Qt::AlignVCenter, false, false},
        CellCase{"?Hex", "0A", "Hex", "0A", kBlack, Qt::AlignHCenter, Qt::AlignVCenter, true, true},
        CellCase{"^Info", "x", "Info", "x", kBlack, Qt::AlignLeft, Qt::AlignTop, false, false},
        CellCase{"#Other", "x", "#Other", "x", kBlack, Qt::AlignLeft, Qt::AlignVCenter, false, false},
        CellCase{"Plain", "x", "Plain", "x", kBlack, Qt::AlignLeft, Qt::AlignVCenter, false, false},
        // Header marks do nothing in data cells.
        CellCase{"Plain", ">5", "Plain", ">5", kBlack, Qt::AlignLeft, Qt::AlignVCenter, false, false},
        CellCase{"Plain", "|5", "Plain", "|5", kBlack, Qt::AlignLeft, Qt::AlignVCenter, false, false},
        CellCase{"Plain", "^5", "Plain", "^5", kBlack, Qt::AlignLeft, Qt::AlignVCenter, false, false},
        // Colour codes.
        CellCase{"Plain", "$g", "Plain", "", kGreen, Qt::AlignLeft, Qt::AlignVCenter, false, false},
        CellCase{"Plain", "$gOK", "Plain", "OK", kGreen, Qt::AlignLeft, Qt::AlignVCenter, false, false},
        CellCase{"Plain", "$rBAD", "Plain", "BAD", kRed, Qt::AlignLeft, Qt::AlignVCenter, false, false},
        CellCase{"Plain", "$yLOW", "Plain", "LOW", kAmber, Qt::AlignLeft, Qt::AlignVCenter, false, false},
        CellCase{"Plain", "$bP", "Plain", "P", kBlue, Qt::AlignLeft, Qt::AlignVCenter, false, false},
        CellCase{"Plain", "$fS", "Plain", "S", kFuchsia, Qt::AlignLeft, Qt::AlignVCenter, false, false},
        CellCase{"Plain", "$o U", "Plain", " U", kOrange, Qt::AlignLeft, Qt::AlignVCenter, false, false},
        CellCase{"Plain", "$z1", "Plain", "$z1", kBlack, Qt::AlignLeft, Qt::AlignVCenter, false, false},
        CellCase{"Plain", "$G1", "Plain", "$G1", kBlack, Qt::AlignLeft, Qt::AlignVCenter, false, false},
        CellCase{"Plain", "x$g", "Plain", "x$g", kBlack, Qt::AlignLeft, Qt::AlignVCenter, false, false},
        CellCase{"Plain", "$", "Plain", "$", kBlack, Qt::AlignLeft, Qt::AlignVCenter, false, false},
        // The fixed-width switch of a data cell, and a "?" behind a colour code.
        CellCase{"Plain", "?0A", "Plain", "0A", kBlack, Qt::AlignLeft, Qt::AlignVCenter, true, false},
        CellCase{"Plain", "?", "Plain", "", kBlack, Qt::AlignLeft, Qt::AlignVCenter, true, false},
        CellCase{"Plain", "$g?0A", "Plain", "?0A", kGreen, Qt::AlignLeft, Qt::AlignVCenter, false, false},
        CellCase{">Att.", "$o12", "Att.", "12", kOrange, Qt::AlignRight, Qt::AlignVCenter, false, false},
        CellCase{"^", "$r1\r\n2", "", "1\r\n2", kRed, Qt::AlignLeft, Qt::AlignTop, false, false}));

TEST_F(ReportTable, HeaderRowAndFirstColumnPrintAsStoredOnSilver) {
  fillGrid(rep.table, {24, 100, 100},
           {{"$gN.", "^Info", "|$rHead"}, {"$g1", "$gA", "?B"}, {"?2", "C", "D"}});
  rep.AddTable(rep.table);
  const ReportLayout& layout = rep.Prepare();
  struct {
    int row, col;
    const char* text;
    QColor fill, colour;
    Qt::Alignment alignment;
  } expected[] = {
      {0, 0, "$gN.", kSilver, kBlack, Qt::AlignLeft | Qt::AlignVCenter},
      {0, 1, "Info", kSilver, kBlack, Qt::AlignLeft | Qt::AlignVCenter},   // "^" column, header centred
      {0, 2, "$rHead", kSilver, kBlack, Qt::AlignHCenter | Qt::AlignVCenter},
      {1, 0, "$g1", kSilver, kBlack, Qt::AlignLeft | Qt::AlignVCenter},     // column 0: no codes
      {1, 1, "A", kWhite, kGreen, Qt::AlignLeft | Qt::AlignTop},           // data rows top-aligned
      {1, 2, "B", kWhite, kBlack, Qt::AlignHCenter | Qt::AlignVCenter},
      {2, 0, "?2", kSilver, kBlack, Qt::AlignLeft | Qt::AlignVCenter},      // column 0: no "?"
      {2, 1, "C", kWhite, kBlack, Qt::AlignLeft | Qt::AlignTop},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(testing::Message() << "row " << e.row << " col " << e.col);
    const SheetItem* cell = cellOf(layout, 0, e.row, e.col);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text, e.text);
    EXPECT_EQ(cell->fill, e.fill);
    EXPECT_EQ(cell->colour, e.colour);
    EXPECT_EQ(cell->alignment, e.alignment);
  }
  EXPECT_EQ(cellOf(layout, 0, 2, 0)->font, rep.table.font);
}

TEST_F(ReportTable, FixedWidthSwitchHoldsForTheLaterRowsOfItsColumnOnly) {
  fillGrid(rep.table, {24, 80, 80},
           {{"N.", "Reg", "Other"}, {"1", "A", "x"}, {"2", "?0A", "y"}, {"3", "B", "z"}, {"4", "$gC", "w"}});
  rep.AddTable(rep.table);
  // A second table starts with proportional fonts again.
  fillGrid(rep.table, {24, 80}, {{"N.", "Reg"}, {"1", "A"}});
  rep.AddTable(rep.table);
  const ReportLayout& layout = rep.Prepare();
  const QFont courier = rep.lblCourier.font;
  EXPECT_NE(cellOf(layout, 0, 0, 1)->font, courier);
  EXPECT_NE(cellOf(layout, 0, 1, 1)->font, courier);
  EXPECT_EQ(cellOf(layout, 0, 2, 1)->font, courier);
  EXPECT_EQ(cellOf(layout, 0, 3, 1)->font, courier);
  EXPECT_EQ(cellOf(layout, 0, 3, 1)->text, "B");
  EXPECT_EQ(cellOf(layout, 0, 4, 1)->font, courier);
  EXPECT_EQ(cellOf(layout, 0, 4, 1)->colour, kGreen);
  for (int r = 0; r < 5; ++r) EXPECT_NE(cellOf(layout, 0, r, 2)->font, courier) << r;
  EXPECT_NE(cellOf(layout, 1, 1, 1)->font, courier);
  // A second preparation starts the switch afresh and gives the same cells.
  const ReportLayout first = layout;
  EXPECT_EQ(rep.Prepare(), first);
}

TEST_F(ReportTable, OverLongAndOverWideGridsAreCut) {
  rep.NewPage(QStringLiteral("F"), true);
  ReportGrid& g = rep.table;
  g.InitGrid(39);
  for (int c = 0; c < 40; ++c) g.SetGridColumn(c, QStringLiteral("C%1").arg(c), 20);
  g.setRowCount(300);
  for (int r = 1; r < 300; ++r)
    for (int c = 0; c < 40; ++c) g.setCell(c, r, QStringLiteral("%1.%2").arg(r).arg(c));
  rep.AddTable(g);
  EXPECT_EQ(g.rowCount(), 255);
  EXPECT_EQ(g.colCount(), 32);
  const ReportLayout& layout = rep.Prepare();
  ASSERT_NE(cellOf(layout, 0, 254, 31), nullptr);
  EXPECT_EQ(cellOf(layout, 0, 254, 31)->text, "254.31");
  EXPECT_EQ(cellOf(layout, 0, 255, 0), nullptr);
  EXPECT_EQ(cellOf(layout, 0, 0, 32), nullptr);
  EXPECT_EQ(rep.model().tables.at(0).rows.size(), 255);
}

TEST_F(ReportTable, RowHeightsFromTheTagAndColumnWidthsInReportUnits) {
  fillGrid(rep.table, {24, 100, 596}, {{"N.", "A", "B"}, {"1", "a", "b"}}, 52);
  rep.AddTable(rep.table);
  fillGrid(rep.table, {24, 696}, {{"N.", "A"}, {"1", "a"}}, 0);
  rep.AddTable(rep.table);
  const ReportLayout& layout = rep.Prepare();
  const SheetItem* a = cellOf(layout, 0, 1, 1);
  EXPECT_EQ(a->rect, QRectF(24, 52, 100, 52));
  EXPECT_EQ(cellOf(layout, 0, 1, 2)->rect, QRectF(124, 52, 596, 52));
  // The second table follows the first (two rows of 52) in rows of 30.
  EXPECT_EQ(cellOf(layout, 1, 0, 0)->rect, QRectF(0, 104, 24, 30));
  EXPECT_EQ(cellOf(layout, 1, 1, 1)->rect, QRectF(24, 134, 696, 30));
}

TEST_F(ReportTable, ManyTablesInOneBuilder) {
  // The builder holds more tables than the 32 the reports need at most.
  for (int t = 0; t < 40; ++t) {
    fillGrid(rep.table, {24, 100}, {{"N.", "T"}, {"1", QStringLiteral("table %1").arg(t)}}, 20);
    rep.AddTable(rep.table);
  }
  const ReportLayout& layout = rep.Prepare();
  EXPECT_EQ(cellOf(layout, 39, 1, 1)->text, "table 39");
}

}  // namespace
