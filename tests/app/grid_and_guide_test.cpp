/*
 * Checks how grid cells are presented and how guide steps are found. The cell tests pass a grid
 * tag, a position and the stored texts of one row through look(), then compare icons, texts and
 * colours. The guide tests take a step out of a list of lines and parse its specification into a
 * picture.
 */
#include <gtest/gtest.h>

#include "app/GridCellLook.h"
#include "app/GuideSteps.h"
#include "app/Settings.h"
#include "support/TestEnv.h"

namespace {

GridCellLook look(int tag, int col, int row, const QStringList& cells, bool selected = false,
                  int colCount = 20, bool empty = false) {
  GridCellQuery q;
  q.tag = tag;
  q.col = col;
  q.row = row;
  q.colCount = colCount;
  q.rowCells = cells;
  q.selected = selected;
  q.gridEmpty = empty;
  return GridCellPresentation(q);
}

// Displayed columns are not cell indexes: column 5 shows the name kept in cell 11, while column 9
// stays blank although cell 9 holds the lock value.
QStringList cfgRow(const char* lock, const char* sync, const char* picture) {
  QStringList row(14);
  row[0] = "3";
  row[3] = sync;
  row[9] = lock;
  row[10] = picture;
  row[11] = "Main";
  row[12] = "1";
  return row;
}

}  // namespace

TEST(GridCells, ConfigurationRowIcons) {
  TestEnv env;
  const QStringList row = cfgRow("1", "0", "0");
  EXPECT_EQ(look(1, 1, 1, row).icon, 3);
  EXPECT_EQ(look(1, 2, 1, row).icon, 12);
  EXPECT_EQ(look(1, 3, 1, row).icon, 4);
  // Cell 0 holds "3", so the "1" expected here shows that column 0 does not print its own cell.
  const GridCellLook number = look(1, 0, 1, row, true);
  EXPECT_EQ(number.text, QStringLiteral("1"));
  EXPECT_EQ(number.alignment, Qt::AlignRight);
  EXPECT_EQ(number.background, GridColours::header());  // column 0 stays light blue
  const GridCellLook name = look(1, 5, 1, row, true);
  EXPECT_EQ(name.text, QStringLiteral("Main"));
  EXPECT_EQ(name.background, GridColours::selected());
  EXPECT_EQ(look(1, 9, 1, row).text, QString());  // hidden column shows nothing
}

TEST(GridCells, EmptyGridAndHeaders) {
  TestEnv env;
  const GridCellLook first = look(0, 0, 1, QStringList(7), false, 7, true);
  EXPECT_EQ(first.background, GridColours::header());
  EXPECT_TRUE(first.frame);
  const GridCellLook other = look(0, 2, 1, QStringList(7), false, 7, true);
  EXPECT_EQ(other.background, QColor(Qt::white));
  EXPECT_FALSE(other.frame);
  EXPECT_EQ(other.icon, -1);
  const GridCellLook header = look(0, 1, 0, {"N.", "jpg", "Name"}, false, 7, true);
  EXPECT_EQ(header.text, QStringLiteral("jpg"));
  EXPECT_EQ(header.icon, -1);
  // Without the empty flag, the same seven blank cells give nothing to draw in column 6.
  EXPECT_EQ(look(0, 6, 1, QStringList(7), false, 7).mode, GridCellLook::Mode::Nothing);
}

TEST(GridCells, EnergyScanChannelsAndHeaders) {
  TestEnv env;
  // Channel c is stored in cell 6 + 2c but displayed in column 3 + c, so channel 1 sits in cell 8
  // and column 4. Its value packs the class above the low six bits: 3 * 64 + 10 = 202 is class 3,
  // value 10.
  QStringList row(45);
  row[6] = "255";                            // channel 0: no value
  row[6 + 2] = QString::number(3 * 64 + 10); // channel 1: GOOD
  EXPECT_EQ(look(3, 3, 1, row, false, 45).icon, 6);
  EXPECT_EQ(look(3, 4, 1, row, false, 45).icon, 9);
  QStringList headers(45);
  for (int c = 0; c < 18; ++c) headers[3 + c] = QString::number(c);
  EXPECT_EQ(look(3, 20, 0, headers, false, 45).alignment, Qt::AlignLeft);
  EXPECT_EQ(look(3, 19, 0, headers, false, 45).alignment, Qt::AlignHCenter);
  // Switching off channel 5 must show in the header of column 3 + 5 = 8.
  cfgRFCH[5] = false;
  const GridCellLook excluded = look(3, 8, 0, headers, false, 45);
  EXPECT_EQ(excluded.textColour, GridColours::excluded());
  EXPECT_EQ(excluded.scanChannel, 5);
}

TEST(GridCells, LinkSurveyFormatsAndWarning) {
  TestEnv env;
  QStringList row(16);
  row[3] = "150";
  row[4] = "2";
  row[13] = "-1";
  EXPECT_EQ(look(5, 5, 1, row).text, QStringLiteral("/"));
  EXPECT_FALSE(look(5, 5, 1, row).warningIcon);
  EXPECT_EQ(look(5, 6, 1, row).text, QStringLiteral("64.5"));
  EXPECT_EQ(look(5, 7, 1, row).icon, 8);
  // Only cell 13 changes, which shows that it drives column 5: -1 gives a slash, 6400 the warning.
  row[13] = "6400";
  const GridCellLook warn = look(5, 5, 1, row);
  EXPECT_TRUE(warn.warningIcon);
  EXPECT_EQ(warn.background, GridColours::warning());
  // Selection outranks the warning background.
  EXPECT_EQ(look(5, 5, 1, row, true).background, GridColours::selected());
  row[13] = "abc";
  EXPECT_FALSE(look(5, 5, 1, row).warningIcon);
}

TEST(GuideSteps, FindsStepsAndPictures) {
  const QStringList lines = {"*3*><|$5", "Title", "Text", "", "*7*", "only"};
  const GuideStep step = FindGuideStep(lines, 3);
  ASSERT_TRUE(step.found);
  EXPECT_TRUE(step.hasNext());
  EXPECT_TRUE(step.hasPrevious());
  EXPECT_EQ(step.title, QStringLiteral("Title"));
  const GuidePicture picture = ParseGuidePicture(step.specification);
  EXPECT_EQ(picture.kind, GuidePicture::Kind::ToolIcon);
  EXPECT_EQ(picture.index, 5);
  EXPECT_FALSE(FindGuideStep(lines, 7).found);  // one of the last two lines
  // Two lines follow *1*, yet nothing is found in a list that opens with the non-numeric marker
  // *x*.
  EXPECT_FALSE(FindGuideStep({"*x*", "a", "b", "*1*", "t", "x"}, 1).found);
  // A closing bar after the icon number leaves no picture. Below, @ introduces a name, returned
  // without the @, and plain text is a file.
  EXPECT_EQ(ParseGuidePicture(QStringLiteral("|$5|")).kind, GuidePicture::Kind::None);
  EXPECT_EQ(ParseGuidePicture(QStringLiteral(">|@btnCfgStore")).name, QStringLiteral("btnCfgStore"));
  EXPECT_EQ(ParseGuidePicture(QStringLiteral("|pic.bmp")).kind, GuidePicture::Kind::File);
}
