#pragma once
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

class QPainter;

// What a report is made of before it is laid out on sheets: pages (each
// with its orientation and footer) holding bands in call order, and the
// tables the table bands print. Geometry is in report units of 1/96 inch.
namespace Report {

// Printable widths the reports size their contents to (A4, 10 mm margins).
constexpr int kPortraitWidth = 720;
constexpr int kLandscapeWidth = 1040;
// Heights a fitted picture spans (the widths turned round).
constexpr int kPortraitHeight = 1040;
constexpr int kLandscapeHeight = 720;
// One blank line of a spacer.
constexpr int kSpacerLine = 15;
// A table prints at most this many rows (header included) and columns.
constexpr int kMaxTableRows = 255;
constexpr int kMaxTableCols = 32;
constexpr int kDefaultRowHeight = 30;
// Page footer: its height, and the width of the page number at its right end.
constexpr int kFooterHeight = 20;
constexpr int kPageNumberWidth = 30;
// Inner gaps of a table cell and of a text band.
constexpr int kCellGapX = 5;
constexpr int kCellGapY = 2;
constexpr int kTextGapX = 2;
constexpr int kTextGapY = 1;
// Extra height of a text band over its lines.
constexpr int kTextBandExtra = 8;
// Margins of every report page, in millimetres.
constexpr qreal kMarginMm = 10.0;

inline int printableWidth(bool landscape) { return landscape ? kLandscapeWidth : kPortraitWidth; }
inline int printableHeight(bool landscape) { return landscape ? kLandscapeHeight : kPortraitHeight; }

// Fill of the header row and the first column; fill of the other cells.
QColor headerFill();
QColor cellFill();

// The colour of a cell colour code ("$g" green, "$r" red, "$y" amber, "$b"
// blue, "$f" fuchsia, "$o" orange; exact case). False for any other text.
bool colourCode(const QString& code, QColor* colour);

// A header mark: the first character of a header cell.
struct HeaderMark {
  bool recognised = false;
  Qt::Alignment horizontal = Qt::AlignLeft;
  Qt::Alignment vertical = Qt::AlignVCenter;
  bool fixedWidth = false;
};
// ">" right, "|" centre, "?" centre and fixed width, "^" top; anything else
// is no mark.
HeaderMark headerMark(QChar first);

}  // namespace Report

// One column of a stored table as the header marks set it up.
struct ReportColumn {
  int width = 0;
  Qt::Alignment horizontal = Qt::AlignLeft;
  Qt::Alignment vertical = Qt::AlignVCenter;
  bool fixedWidth = false;  // the header asked for the fixed-width font
};

// A table as AddTable stored it: the cell texts by row (header marks
// removed), the columns and the fonts.
struct ReportTableData {
  int rowHeight = Report::kDefaultRowHeight;
  QFont font;       // the grid's font
  QFont fixedFont;  // the fixed-width font
  QVector<ReportColumn> columns;
  QVector<QStringList> rows;  // rows[r][c]
};

// How one cell prints.
struct ReportCellLook {
  QString text;
  QColor fill;
  QColor colour;
  Qt::Alignment alignment;
  bool fixedFont = false;

  bool operator==(const ReportCellLook& o) const {
    return text == o.text && fill == o.fill && colour == o.colour && alignment == o.alignment &&
           fixedFont == o.fixedFont;
  }
};

// The looks of every cell of a table, row by row. The header row and the
// first column print black on silver as stored; other cells print on white,
// a leading colour code colours the text and is dropped, and a leading "?"
// (before any colour code) is dropped and switches the column to the
// fixed-width font from that row on. Header cells are always centred
// vertically. Every call starts from the stored table, so it gives the same
// looks each time.
QVector<QVector<ReportCellLook>> ResolveTableCells(const ReportTableData& table);

// A picture kept as JPEG until it is painted, so that a report of many
// large pictures holds none of them decoded: the bytes themselves, or where
// they are stored (read again each time they are needed, so that a report
// of a hundred photos does not hold them all), or another such picture with
// something drawn on it when it is decoded (the overlays of a floor plan).
class ReportJpeg {
 public:
  // Gives the bytes from where they are stored; empty when they are gone.
  using Reader = std::function<QByteArray()>;
  // Draws on the picture, in the coordinates of its full size.
  using Drawing = std::function<void(QPainter&)>;

  ReportJpeg() = default;
  ReportJpeg(const QByteArray& bytes);  // NOLINT(google-explicit-constructor): held bytes
  static ReportJpeg stored(Reader read);
  // This picture with `draw` drawn on it whenever it is decoded; `fullSize`
  // is the size of this picture undecoded.
  ReportJpeg drawnOver(Drawing draw, const QSize& fullSize) const;

  enum class Kind { Bytes, Stored, Drawn };
  Kind kind() const;
  bool isEmpty() const { return !m_source && m_bytes.isEmpty(); }
  void clear() { *this = ReportJpeg(); }
  // The bytes of the JPEG file: held, read again, or the drawn picture
  // encoded (at its full size).
  QByteArray bytes() const;
  operator QByteArray() const { return bytes(); }  // NOLINT(google-explicit-constructor)
  // The picture as QImage::Format_RGB32, reduced while it is decoded as far
  // as it stays at least `atLeast` (whole when not given); null when its
  // bytes cannot be read or decoded.
  QImage image(const QSize& atLeast = QSize()) const;

  // The same held bytes, or the same source.
  bool operator==(const ReportJpeg& other) const;
  bool operator!=(const ReportJpeg& other) const { return !(*this == other); }
  // Against bytes: what bytes() gives (reads a stored picture).
  friend bool operator==(const ReportJpeg& jpeg, const QByteArray& bytes) {
    return jpeg.bytes() == bytes;
  }

 private:
  struct Source;
  QByteArray m_bytes;
  std::shared_ptr<const Source> m_source;
};

namespace Report {
// The size of a picture that is either decoded or kept as JPEG bytes.
inline QSize pictureSize(const QImage& picture, const QSize& jpegSize) {
  return picture.isNull() ? jpegSize : picture.size();
}
// The picture, decoded from the JPEG when it is kept so (reduced as far as
// it stays at least `atLeast`, when given); null when there is none or the
// bytes do not decode.
QImage decodedPicture(const QImage& picture, const ReportJpeg& jpeg, const QSize& atLeast = QSize());
}  // namespace Report

// One band of a page.
struct ReportBand {
  enum class Kind { Text, Spacer, Picture, Table };
  Kind kind = Kind::Text;
  // Text: the text (lines by CR LF), font, colour and the band height.
  QString text;
  QFont font;
  QColor colour = Qt::black;
  int height = 0;  // text and picture bands
  int lines = 0;   // spacer: blank lines
  // Picture: the picture; fitted pictures span the printable page, others
  // keep their natural size, centred, in a band as high as their control.
  QImage picture;
  // Or a JPEG picture, decoded only when painted, and its size.
  ReportJpeg jpeg;
  QSize jpegSize;
  bool fit = false;
  int table = -1;  // table: index into ReportModel::tables
};

// A report page: its footer (none when empty: no page number either), its
// orientation and its bands. It flows over as many sheets as its bands need.
struct ReportPageModel {
  QString footer;
  bool landscape = false;
  QVector<ReportBand> bands;
};

struct ReportModel {
  QVector<ReportPageModel> pages;
  QVector<ReportTableData> tables;
};
