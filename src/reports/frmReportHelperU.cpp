/*
 * Collects a report as a model of pages and bands, then lays that model out as sheets to paint.
 * Each Add operation appends one band to the last page, so call order is print order. Tables are
 * the exception in storage: their data goes into a list of the model and the band holds only an
 * index into it. Painting and PDF writing both pass through Prepare, while the rich-text route
 * reads the model directly. The scratch controls keep their state between calls, which AddText has
 * to allow for.
 */
#include "reports/frmReportHelperU.h"

#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>

#include "reports/ReportFileName.h"
#include "reports/ReportLogo.h"
#include "reports/ReportPainter.h"
#include "reports/ReportRichText.h"

TfrmReportHelper::TfrmReportHelper() {
  txt.font = ReportPixelFont(QStringLiteral("Arial"), 16);
  table.font = ReportPixelFont(QStringLiteral("Arial"), 11);
  imgLogo.picture = Report::builtInLogo();
  imgLogo.width = Report::kLogoWidth;
  imgLogo.height = Report::kLogoHeight;
  lblCourier.font = ReportPixelFont(QStringLiteral("Courier New"), 10);
}

TfrmReportHelper::~TfrmReportHelper() = default;

void TfrmReportHelper::SetPdfPrefix(const QString& source) {
  pdfPrefix = ReportFile::translatedPrefix(source);
}

void TfrmReportHelper::InitReport() { InitReport(QDateTime::currentDateTime()); }

// Pages and sheets of an earlier report go, but the scratch controls and the current orientation
// keep their values. The proposed name is fixed here, so a prefix set later does not reach it.
void TfrmReportHelper::InitReport(const QDateTime& now) {
  m_model = ReportModel();
  m_layout = ReportLayout();
  m_pdfName = ReportFile::proposedName(pdfPrefix, now);
  m_pdfFolder = ReportFile::proposedFolder();
}

// The orientation is also kept outside the page, because AddText takes its memo width from it and
// currentPage uses it for a page it has to create.
void TfrmReportHelper::NewPage(const QString& footer, bool landscape) {
  m_landscape = landscape;
  ReportPageModel page;
  page.footer = footer;
  page.landscape = landscape;
  m_model.pages.append(page);
}

// The reference points into the page list and may dangle after the next NewPage, so use it at once
// and do not store it.
ReportPageModel& TfrmReportHelper::currentPage() {
  // Bands before the first NewPage go onto a page without footer.
  if (m_model.pages.isEmpty()) NewPage(QString(), m_landscape);
  return m_model.pages.last();
}

void TfrmReportHelper::AddText(const QString& text, int style) {
  txt.width = m_landscape ? 940 : 620;
  txt.text = text;
  txt.colour = Qt::black;
  const QString face = txt.font.family();
  QFont& font = txt.font;
  // The font is shared by successive calls, so the attributes are cleared first; otherwise a value
  // after a section title would stay bold and underlined.
  font.setItalic(false);
  font.setStrikeOut(false);
  font.setBold(false);
  font.setUnderline(false);
  switch (style) {
    case 1:
      font.setPointSize(18);
      font.setBold(true);
      font.setUnderline(true);
      txt.colour = Qt::blue;
      break;
    case 2:
      font.setPointSize(14);
      font.setBold(true);
      txt.colour = Qt::blue;
      break;
    case 3:
      font.setPointSize(12);
      font.setBold(true);
      break;
    default:
      // Style 109 gives Courier New at 9 pt; 100 itself is not above the limit and ends as an
      // ordinary 12 pt value.
      if (style > 100) {
        font.setPointSize(style - 100);
        font.setFamily(QStringLiteral("Courier New"));
      } else {
        font.setPointSize(12);
      }
  }
  AddMemoBand(txt);
  // The face goes back for the next call; size, style and colour stay.
  font.setFamily(face);
}

void TfrmReportHelper::AddMemoBand(const ReportMemo& memo) {
  if (memo.text.isEmpty()) return AddSpacer(1);
  const QStringList lines = memo.lines();
  ReportBand band;
  band.kind = ReportBand::Kind::Text;
  band.text = lines.join(u'\n');
  band.font = memo.font;
  band.colour = memo.colour;
  // The height follows from the same lines that were joined above: three lines of height 18 take 3
  // x 18 plus the fixed extra.
  band.height = Report::textHeight(memo.font) * int(lines.size()) + Report::kTextBandExtra;
  currentPage().bands.append(band);
}

void TfrmReportHelper::AddSpacer(int lines) {
  ReportBand band;
  band.kind = ReportBand::Kind::Spacer;
  // A negative count becomes an empty gap, so a spacer cannot pull later bands upward.
  band.lines = qMax(0, lines);
  currentPage().bands.append(band);
}

void TfrmReportHelper::AddPicture(const ReportImage& image, bool fit) {
  ReportBand band;
  band.kind = ReportBand::Kind::Picture;
  band.picture = image.picture;
  // The compressed bytes travel only when there is no decoded picture, so a band has one source
  // and not two competing ones.
  if (image.picture.isNull()) {
    band.jpeg = image.jpeg;
    band.jpegSize = image.jpegSize;
  }
  band.height = image.height;
  band.fit = fit;
  currentPage().bands.append(band);
}

// The caller's grid is changed: it may be cut, and row 0 loses its marks. Refill row 0 before
// adding the same grid again, or its columns miss their marked alignment and font.
void TfrmReportHelper::AddTable(ReportGrid& grid) {
  ReportTableData data;
  data.rowHeight = grid.tag() > 0 ? grid.tag() : Report::kDefaultRowHeight;
  // Cutting comes before the columns are sized and the cells read, so a grid of 300 rows is copied
  // as its first 255.
  if (grid.rowCount() > Report::kMaxTableRows) grid.setRowCount(Report::kMaxTableRows);
  if (grid.colCount() > Report::kMaxTableCols) grid.setColCount(Report::kMaxTableCols);
  data.font = grid.font;
  data.fixedFont = lblCourier.font;
  data.columns.resize(grid.colCount());
  for (int c = 0; c < grid.colCount(); ++c) data.columns[c].width = grid.colWidth(c);
  for (int r = 0; r < grid.rowCount(); ++r) {
    QStringList row;
    for (int c = 0; c < grid.colCount(); ++c) {
      QString text = grid.cell(c, r);
      if (r == 0 && !text.isEmpty()) {
        // Only the first character of a heading can be a mark; it is removed from the copied text
        // too, so it is not printed.
        const Report::HeaderMark mark = Report::headerMark(text.at(0));
        if (mark.recognised) {
          ReportColumn& column = data.columns[c];
          column.horizontal = mark.horizontal;
          column.vertical = mark.vertical;
          column.fixedWidth = mark.fixedWidth;
          text.remove(0, 1);
          grid.setCell(c, 0, text);
        }
      }
      row.append(text);
    }
    data.rows.append(row);
  }
  ReportBand band;
  band.kind = ReportBand::Kind::Table;
  // The size before the append is the index of the new table: the first one gets 0. Swapping these
  // two lines would point past the end.
  band.table = m_model.tables.size();
  m_model.tables.append(data);
  currentPage().bands.append(band);
}

void TfrmReportHelper::RenderToRichEdit(QTextDocument* document) {
  if (document) RenderRichText(m_model, *document);
}

void TfrmReportHelper::ResetCounters() { m_layout = ReportLayout(); }

const ReportLayout& TfrmReportHelper::Prepare() {
  m_layout = LayoutReport(m_model);
  return m_layout;
}

bool TfrmReportHelper::PrintTo(QPagedPaintDevice& device) {
  // Cleared before painting, so the count speaks for this run alone.
  m_missingPictures = 0;
  return PaintReport(Prepare(), device, &m_missingPictures);
}

bool TfrmReportHelper::WritePdf(const QString& path) {
  bool ok = false;
  {
    // The writer lives in its own block so that it has closed the file before a failed one is
    // removed below.
    QPdfWriter writer(path);
    writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
    writer.setCreator(QStringLiteral("Quorvel"));
    writer.setTitle(QFileInfo(path).completeBaseName());
    ok = PrintTo(writer);
  }
  if (!ok) QFile::remove(path);
  return ok;
}
