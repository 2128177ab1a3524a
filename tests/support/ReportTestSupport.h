#pragma once
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <gtest/gtest.h>

#include "reports/ReportLayout.h"
#include "reports/frmReportHelperU.h"

// What the report tests share: grids filled from rows of texts, the cells
// of a laid-out table, and the PDF tools run on written files.
namespace ReportTest {

// Sets the builder's grid up as the reports do: widths per column, the rows
// (row 0 the headers), the Tag.
inline void fillGrid(ReportGrid& grid, const QList<int>& widths, const QList<QStringList>& rows,
                     int tag = 0) {
  grid.InitGrid(int(widths.size()) - 1);
  for (int c = 0; c < widths.size(); ++c)
    grid.SetGridColumn(c, rows.isEmpty() ? QString() : rows.at(0).value(c), widths.at(c));
  grid.setRowCount(int(rows.size()));
  grid.ClearGridCells();
  for (int r = 1; r < rows.size(); ++r)
    for (int c = 0; c < rows.at(r).size(); ++c) grid.setCell(c, r, rows.at(r).at(c));
  grid.setTag(tag);
}

// The text bands of a report page, in order.
inline QStringList pageTexts(const ReportModel& model, int page) {
  QStringList out;
  for (const ReportBand& band : model.pages.at(page).bands)
    if (band.kind == ReportBand::Kind::Text) out << band.text;
  return out;
}

// The table bands' tables of a report page, in order.
inline QList<const ReportTableData*> pageTables(const ReportModel& model, int page) {
  QList<const ReportTableData*> out;
  for (const ReportBand& band : model.pages.at(page).bands)
    if (band.kind == ReportBand::Kind::Table) out << &model.tables.at(band.table);
  return out;
}

// A picture of one colour.
inline QImage solidPicture(int w, int h, const QColor& colour) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// The tables of a rich-text document, in document order.
inline QList<QTextTable*> tablesOf(QTextDocument& doc) {
  QList<QTextTable*> tables;
  for (QTextFrame* frame : doc.rootFrame()->childFrames())
    if (auto* table = qobject_cast<QTextTable*>(frame)) tables.append(table);
  return tables;
}

// The printed cell (row, col) of table `table`; null when it was not printed.
inline const SheetItem* cellOf(const ReportLayout& layout, int table, int row, int col,
                               int* sheet = nullptr) {
  for (int s = 0; s < layout.sheets.size(); ++s)
    for (const SheetItem& item : layout.sheets.at(s).items)
      if (item.kind == SheetItem::Kind::Cell && item.table == table && item.row == row &&
          item.col == col) {
        if (sheet) *sheet = s;
        return &item;
      }
  return nullptr;
}

// The text items of a sheet that are not its footer, in print order.
inline QList<const SheetItem*> bandTexts(const ReportSheet& sheet) {
  QList<const SheetItem*> out;
  for (const SheetItem& item : sheet.items)
    if (item.kind == SheetItem::Kind::Text && !item.footer) out.append(&item);
  return out;
}

struct ToolResult {
  int exitCode = -1;
  QString out;
  QString err;
};

// Runs one of the PDF tools; a tool that cannot be started fails the test.
inline ToolResult runTool(const QString& program, const QStringList& args) {
  QProcess process;
  process.start(program, args);
  ToolResult result;
  if (!process.waitForStarted(10000)) {
    ADD_FAILURE() << program.toStdString() << " is not installed (scripts/install-deps.sh)";
    return result;
  }
  process.waitForFinished(60000);
  result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  result.out = QString::fromUtf8(process.readAllStandardOutput());
  result.err = QString::fromUtf8(process.readAllStandardError());
  return result;
}

// The text of one page of a PDF (pdftotext, layout kept).
inline QString pageText(const QString& pdf, int page) {
  return runTool(QStringLiteral("pdftotext"),
                 {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                  QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")})
      .out;
}

// One page of a PDF as a picture at 96 dpi: one pixel per report unit, the
// printable area starting 10 mm (37.8 pixels) in from the top-left corner.
inline QImage pageImage(const QString& pdf, int page, const QString& folder) {
  const QString base = folder + QStringLiteral("/page%1").arg(page);
  runTool(QStringLiteral("pdftoppm"),
          {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-f"), QString::number(page),
           QStringLiteral("-l"), QString::number(page), QStringLiteral("-png"),
           QStringLiteral("-singlefile"), pdf, base});
  return QImage(base + QStringLiteral(".png"));
}

// The pixel of a page picture at a point in report units of the printable area.
constexpr double kMarginPixels = 10.0 / 25.4 * 96.0;
inline QPoint toPixel(const QPointF& units) {
  return QPoint(int(units.x() + kMarginPixels), int(units.y() + kMarginPixels));
}

}  // namespace ReportTest
