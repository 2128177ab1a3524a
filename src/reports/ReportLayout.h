#pragma once
#include <QPageLayout>
#include <QRectF>
#include <QVector>

#include "reports/ReportModel.h"

// The paginator: lays a report model out on printed sheets. A report page
// flows over as many sheets as its bands need, each sheet with the page's
// orientation and footer; bands follow each other from the top of the
// printable area, a text or picture band that does not fit the rest of a
// sheet starts the next one, and spacers and tables break between their
// lines and rows. A table row is as high as its table sets it, or higher
// where a cell's text needs more lines, so that no cell is cut; a row moves
// to the next sheet whole. Sheets are numbered through the whole report.
//
// Everything is in report units relative to the top-left corner of the
// printable area; the layout never depends on the device it is painted on,
// so the preview, the printer and the PDF file get the same pages.

// One thing printed on a sheet.
struct SheetItem {
  enum class Kind { Text, Cell, Picture };
  Kind kind = Kind::Text;
  QRectF rect;
  // Text and cells.
  QString text;
  QFont font;
  QColor colour = Qt::black;
  QColor fill;  // invalid: no fill
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
  bool frame = false;  // cells: a frame line on all four sides
  bool wrap = false;   // cells wrap their lines at the cell width
  bool clip = false;   // the text needs more room than it has (cut at the rect)
  // Pictures: the picture and where it lands; rect is the area it is
  // clipped to.
  QImage picture;
  ReportJpeg jpeg;  // the picture kept compressed (picture null)
  QSize jpegSize;
  QRectF target;
  // The footer text or the page number of the sheet.
  bool footer = false;
  // Cells: which cell of which table (-1 elsewhere).
  int table = -1;
  int row = -1;
  int col = -1;

  bool operator==(const SheetItem& o) const;
};

struct ReportSheet {
  int page = 0;  // index of the report page it belongs to
  bool landscape = false;
  QString footer;  // empty: no footer and no page number
  int number = 0;  // 1, 2, 3 ... through the whole report
  QVector<SheetItem> items;

  bool operator==(const ReportSheet& o) const {
    return page == o.page && landscape == o.landscape && footer == o.footer &&
           number == o.number && items == o.items;
  }
};

struct ReportLayout {
  QVector<ReportSheet> sheets;
  bool operator==(const ReportLayout& o) const { return sheets == o.sheets; }
};

namespace Report {
// The page set-up of every sheet: A4, 10 mm margins, the orientation.
QPageLayout sheetPageLayout(bool landscape);
// The printable area of a sheet in report units.
QSizeF printableSize(bool landscape);
// The height of the text "Test" in a font on a 96-dpi canvas (report units).
int textHeight(const QFont& font);
// The font of the footer texts.
QFont footerFont();
// Dots per report unit of the printer and the PDF file (1200 dpi).
constexpr qreal kPrintScale = 1200.0 / 96.0;
// A font for a painter scaled by `scale` dots per report unit: a size in
// points is divided by the scale, which the painter multiplies back;
// pixel sizes are report units already.
QFont scaledFont(QFont font, qreal scale);
// The height a cell's text takes when it is wrapped at `width` (word
// boundaries first, anywhere in a word too long), as the printer lays it
// out; line breaks are CR LF, LF or CR.
qreal wrappedTextHeight(const QString& text, const QFont& font, qreal width);
}  // namespace Report

ReportLayout LayoutReport(const ReportModel& model);
