#include "reports/ReportRichText.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include "platform/TextFile.h"
#include "reports/ReportLayout.h"

namespace {

class RichTextWriter {
 public:
  explicit RichTextWriter(QTextDocument& document) : m_doc(document), m_cursor(&document) {}

  void write(const ReportModel& model) {
    for (int p = 0; p < model.pages.size(); ++p) {
      const ReportPageModel& page = model.pages.at(p);
      m_pageBreak = p > 0;
      for (const ReportBand& band : page.bands) {
        switch (band.kind) {
          case ReportBand::Kind::Text: text(band.text, band.font, band.colour); break;
          case ReportBand::Kind::Spacer:
            for (int i = 0; i < band.lines; ++i) blankLine();
            break;
          case ReportBand::Kind::Picture: picture(band, page.landscape); break;
          case ReportBand::Kind::Table:
            if (band.table >= 0 && band.table < model.tables.size())
              table(model.tables.at(band.table));
            break;
        }
      }
      if (!page.footer.isEmpty()) text(page.footer, Report::footerFont(), Qt::black);
    }
  }

 private:
  QTextBlockFormat blockFormat() {
    QTextBlockFormat format;
    format.setTopMargin(0);
    format.setBottomMargin(0);
    if (m_pageBreak) format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    m_pageBreak = false;
    return format;
  }

  void newBlock(const QTextBlockFormat& format, const QTextCharFormat& chars) {
    if (m_first) {
      m_cursor.setBlockFormat(format);
      m_cursor.setBlockCharFormat(chars);
      m_first = false;
    } else {
      m_cursor.insertBlock(format, chars);
    }
  }

  static QTextCharFormat charFormat(const QFont& font, const QColor& colour) {
    QTextCharFormat format;
    format.setFont(font, QTextCharFormat::FontPropertiesAll);
    format.setForeground(colour);
    return format;
  }

  void text(const QString& text, const QFont& font, const QColor& colour) {
    const QTextCharFormat chars = charFormat(font, colour);
    QString t = text;
    t.replace(kCrLf, QLatin1String("\n")).replace(u'\r', u'\n');
    for (const QString& line : t.split(u'\n')) {
      newBlock(blockFormat(), chars);
      m_cursor.insertText(line, chars);
    }
  }

  void blankLine() {
    QTextBlockFormat format = blockFormat();
    format.setLineHeight(Report::kSpacerLine, QTextBlockFormat::FixedHeight);
    newBlock(format, QTextCharFormat());
  }

  void picture(const ReportBand& band, bool landscape) {
    QTextBlockFormat format = blockFormat();
    newBlock(format, QTextCharFormat());
    const QImage picture = Report::decodedPicture(band.picture, band.jpeg);
    if (picture.isNull()) return;
    const QUrl name(QStringLiteral("report-picture:%1").arg(++m_pictures));
    m_doc.addResource(QTextDocument::ImageResource, name, picture);
    QSizeF size = picture.size();
    const QSizeF box(Report::printableWidth(landscape), Report::printableHeight(landscape));
    if (band.fit) size.scale(box, Qt::KeepAspectRatio);
    format.setAlignment(Qt::AlignHCenter);
    m_cursor.setBlockFormat(format);
    QTextImageFormat image;
    image.setName(name.toString());
    image.setWidth(size.width());
    image.setHeight(size.height());
    m_cursor.insertImage(image);
  }

  void table(const ReportTableData& data) {
    const QVector<QVector<ReportCellLook>> looks = ResolveTableCells(data);
    const int cols = data.columns.size();
    if (looks.isEmpty() || cols == 0) return;
    newBlock(blockFormat(), QTextCharFormat());
    QTextTableFormat format;
    format.setBorder(1);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(Qt::black);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(0);
    format.setMargin(0);
    format.setAlignment(Qt::AlignLeft);
    QVector<QTextLength> widths;
    for (const ReportColumn& column : data.columns)
      widths.append(QTextLength(QTextLength::FixedLength, qMax(0, column.width)));
    format.setColumnWidthConstraints(widths);
    QTextTable* table = m_cursor.insertTable(looks.size(), cols, format);
    for (int r = 0; r < looks.size(); ++r) {
      for (int c = 0; c < cols; ++c) {
        const ReportCellLook& look = looks.at(r).at(c);
        QTextTableCell cell = table->cellAt(r, c);
        QTextTableCellFormat cellFormat;
        cellFormat.setBackground(look.fill);
        cellFormat.setLeftPadding(Report::kCellGapX);
        cellFormat.setRightPadding(Report::kCellGapX);
        cellFormat.setTopPadding(Report::kCellGapY);
        cellFormat.setBottomPadding(Report::kCellGapY);
        cellFormat.setVerticalAlignment(look.alignment & Qt::AlignTop ? QTextCharFormat::AlignTop
                                                                      : QTextCharFormat::AlignMiddle);
        cell.setFormat(cellFormat);
        QTextCursor at = cell.firstCursorPosition();
        QTextBlockFormat block;
        block.setAlignment(look.alignment & Qt::AlignHorizontal_Mask);
        at.setBlockFormat(block);
        QString text = look.text;
        text.replace(kCrLf, QLatin1String("\n")).replace(u'\r', u'\n');
        text.replace(u'\n', QChar::LineSeparator);
        at.insertText(text, charFormat(look.fixedFont ? data.fixedFont : data.font, look.colour));
      }
    }
    // The empty paragraph the table leaves after itself takes the next band.
    m_cursor.movePosition(QTextCursor::End);
    m_first = true;
  }

  QTextDocument& m_doc;
  QTextCursor m_cursor;
  bool m_first = true;
  bool m_pageBreak = false;
  int m_pictures = 0;
};

}  // namespace

void RenderRichText(const ReportModel& model, QTextDocument& document) {
  document.clear();
  RichTextWriter(document).write(model);
}
