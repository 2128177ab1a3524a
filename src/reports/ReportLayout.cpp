#include "reports/ReportLayout.h"

#include <QFontMetrics>
#include <QPageSize>
#include <QTextLayout>

#include <cmath>

#include "platform/TextFile.h"

bool SheetItem::operator==(const SheetItem& o) const {
  return kind == o.kind && rect == o.rect && text == o.text && font == o.font &&
         colour == o.colour && fill == o.fill && alignment == o.alignment && frame == o.frame &&
         wrap == o.wrap && clip == o.clip && picture == o.picture && jpeg == o.jpeg && target == o.target && table == o.table &&
         footer == o.footer && row == o.row && col == o.col;
}

namespace Report {

QPageLayout sheetPageLayout(bool landscape) {
  return QPageLayout(QPageSize(QPageSize::A4),
                     landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                     QPageLayout::Millimeter);
}

QSizeF printableSize(bool landscape) {
  const QRectF points = sheetPageLayout(landscape).paintRect(QPageLayout::Point);
  return points.size() * (96.0 / 72.0);
}

int textHeight(const QFont& font) {
  // The canvas of the screen the reports were designed on: 96 dots per inch.
  static const QImage canvas = [] {
    QImage image(1, 1, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    return image;
  }();
  return QFontMetrics(font, &canvas).height();
}

QFont footerFont() {
  QFont font(QStringLiteral("Arial"));
  font.setPointSize(10);
  return font;
}

QFont scaledFont(QFont font, qreal scale) {
  if (font.pointSizeF() > 0) font.setPointSizeF(font.pointSizeF() / scale);
  return font;
}

qreal wrappedTextHeight(const QString& text, const QFont& font, qreal width) {
  // A canvas of the printer's resolution, so that the font is the one the
  // printer and the PDF file lay the text out with.
  static const QImage canvas = [] {
    QImage image(1, 1, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(kPrintScale * 96.0 / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
  }();
  QString lines = text;
  lines.replace(kCrLf, QLatin1String("\n"))
      .replace(u'\r', u'\n')
      .replace(u'\n', QChar::LineSeparator);
  const QFont printed = scaledFont(font, kPrintScale);
  QTextLayout layout(lines, printed, &canvas);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  // Lines follow each other as the painter sets them: the font's leading
  // between them, each line starting on a whole unit.
  const qreal leading = QFontMetricsF(printed, &canvas).leading();
  qreal height = -leading;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(qMax<qreal>(0, width));
    height = std::ceil(height + leading) + line.height();
  }
  layout.endLayout();
  return qMax<qreal>(0, height);
}

}  // namespace Report

namespace {

// Lays out one report after the other page; holds the sheet being filled
// and the position of the next band on it.
class Paginator {
 public:
  explicit Paginator(const ReportModel& model) : m_model(model) {}

  ReportLayout run() {
    for (int p = 0; p < m_model.pages.size(); ++p) {
      m_page = &m_model.pages.at(p);
      m_pageIndex = p;
      startSheet();
      for (const ReportBand& band : m_page->bands) addBand(band);
    }
    return std::move(m_out);
  }

 private:
  qreal width() const { return Report::printableWidth(m_page->landscape); }
  qreal left() const { return m_body - m_y; }

  void startSheet() {
    ReportSheet sheet;
    sheet.page = m_pageIndex;
    sheet.landscape = m_page->landscape;
    sheet.footer = m_page->footer;
    sheet.number = m_out.sheets.size() + 1;
    const qreal height = Report::printableSize(sheet.landscape).height();
    m_body = sheet.footer.isEmpty() ? height : height - Report::kFooterHeight;
    if (!sheet.footer.isEmpty()) {
      SheetItem text;
      text.rect = QRectF(0, m_body, width() - Report::kPageNumberWidth, Report::kFooterHeight);
      text.text = sheet.footer;
      text.font = Report::footerFont();
      text.footer = true;
      SheetItem number = text;
      number.rect = QRectF(width() - Report::kPageNumberWidth, m_body, Report::kPageNumberWidth,
                           Report::kFooterHeight);
      number.text = QString::number(sheet.number);
      number.alignment = Qt::AlignHCenter | Qt::AlignTop;
      sheet.items << text << number;
    }
    m_out.sheets.append(sheet);
    m_y = 0;
  }

  // Moves to a new sheet when `height` does not fit below what the sheet
  // already holds (a sheet that holds nothing takes any band).
  void fit(qreal height) {
    if (height > left() && m_y > 0) startSheet();
  }

  // The part of a band of `height` at the current position that the sheet shows.
  QRectF bandRect(qreal height) const {
    return QRectF(0, m_y, width(), qMax<qreal>(0, qMin(height, left())));
  }

  void addItem(const SheetItem& item) { m_out.sheets.last().items.append(item); }

  void addBand(const ReportBand& band) {
    switch (band.kind) {
      case ReportBand::Kind::Text: addText(band); break;
      case ReportBand::Kind::Spacer:
        for (int i = 0; i < band.lines; ++i) {
          fit(Report::kSpacerLine);
          m_y += Report::kSpacerLine;
        }
        break;
      case ReportBand::Kind::Picture: band.fit ? addFittedPicture(band) : addPicture(band); break;
      case ReportBand::Kind::Table:
        if (band.table >= 0 && band.table < m_model.tables.size())
          addTable(band.table, m_model.tables.at(band.table));
        break;
    }
  }

  void addText(const ReportBand& band) {
    fit(band.height);
    SheetItem item;
    item.rect = bandRect(band.height);
    item.text = band.text;
    item.font = band.font;
    item.colour = band.colour;
    addItem(item);
    m_y += band.height;
  }

  static bool hasPicture(const ReportBand& band) {
    return !band.picture.isNull() || !band.jpeg.isEmpty();
  }
  static SheetItem pictureItem(const ReportBand& band) {
    SheetItem item;
    item.kind = SheetItem::Kind::Picture;
    item.picture = band.picture;
    item.jpeg = band.jpeg;
    item.jpegSize = band.jpegSize;
    return item;
  }

  void addPicture(const ReportBand& band) {
    const qreal height = qMax(0, band.height);
    fit(height);
    if (hasPicture(band)) {
      const QSize size = Report::pictureSize(band.picture, band.jpegSize);
      SheetItem item = pictureItem(band);
      item.rect = bandRect(height);
      const int x = qMax(0, (int(width()) - size.width()) / 2);
      item.target = QRectF(x, m_y, size.width(), size.height());
      addItem(item);
    }
    m_y += height;
  }

  // A fitted picture fills the printable width and the nominal height of
  // the page as far as the sheet has room for it, keeping its proportions,
  // centred. When less than half the sheet is left, it takes the next one.
  void addFittedPicture(const ReportBand& band) {
    if (!hasPicture(band)) return addPicture(band);
    const qreal nominal = Report::printableHeight(m_page->landscape);
    if (left() < m_body / 2 && m_y > 0) startSheet();
    const QRectF box(0, m_y, width(), qMin(nominal, left()));
    QSizeF size = QSizeF(Report::pictureSize(band.picture, band.jpegSize))
                      .scaled(box.size(), Qt::KeepAspectRatio);
    SheetItem item = pictureItem(band);
    item.rect = box;
    item.target = QRectF(box.left() + (box.width() - size.width()) / 2,
                         box.top() + (box.height() - size.height()) / 2, size.width(),
                         size.height());
    addItem(item);
    m_y += box.height();
  }

  // The height each cell's text takes in its column (0 for an empty cell).
  static QVector<qreal> textHeights(const ReportTableData& table,
                                    const QVector<ReportCellLook>& row) {
    QVector<qreal> heights(row.size());
    for (int c = 0; c < row.size(); ++c) {
      const ReportCellLook& look = row.at(c);
      if (look.text.isEmpty()) continue;
      heights[c] = Report::wrappedTextHeight(look.text,
                                             look.fixedFont ? table.fixedFont : table.font,
                                             table.columns.at(c).width - 2 * Report::kCellGapX);
    }
    return heights;
  }

  void addTable(int index, const ReportTableData& table) {
    const QVector<QVector<ReportCellLook>> looks = ResolveTableCells(table);
    for (int r = 0; r < looks.size(); ++r) {
      // The row is as high as its table sets it, or as its tallest text
      // needs; never higher than a sheet holds.
      const QVector<qreal> texts = textHeights(table, looks.at(r));
      qreal height = table.rowHeight;
      for (const qreal text : texts)
        if (text > 0) height = qMax(height, std::ceil(text) + 2 * Report::kCellGapY);
      height = qMin(height, m_body);
      fit(height);
      qreal x = 0;
      for (int c = 0; c < looks.at(r).size(); ++c) {
        const ReportCellLook& look = looks.at(r).at(c);
        const qreal w = qMax(0, table.columns.at(c).width);
        SheetItem cell;
        cell.kind = SheetItem::Kind::Cell;
        cell.rect = QRectF(x, m_y, w, qMin(height, left()));
        cell.text = look.text;
        cell.font = look.fixedFont ? table.fixedFont : table.font;
        cell.colour = look.colour;
        cell.fill = look.fill;
        cell.alignment = look.alignment;
        cell.frame = true;
        cell.wrap = true;
        cell.clip = texts.at(c) > cell.rect.height() - 2 * Report::kCellGapY;
        cell.table = index;
        cell.row = r;
        cell.col = c;
        addItem(cell);
        x += w;
      }
      m_y += height;
    }
  }

  const ReportModel& m_model;
  const ReportPageModel* m_page = nullptr;
  int m_pageIndex = 0;
  ReportLayout m_out;
  qreal m_y = 0;
  qreal m_body = 0;
};

}  // namespace

ReportLayout LayoutReport(const ReportModel& model) { return Paginator(model).run(); }
