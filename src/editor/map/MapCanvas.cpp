/*
 * Turns the map's drawing calls into QPainter output, into a list of CanvasOps, or into both. The
 * setters store pen, brush and font; a drawing method combines that state with its arguments,
 * appends an op when a log is set, then asks shows whether the pixels matter, and only then
 * touches the painter. Recording comes before that test, so a record depends neither on the clip
 * nor on measure-only mode. Thin lines may bypass the painter through PixelLines.
 */
#include "editor/map/MapCanvas.h"

#include <QFontMetrics>
#include <QPainter>

#include "app/ImageList.h"

// Adding 36, half the divisor, rounds to the nearest pixel: 8 points give (768 + 36) / 72 = 11,
// where the exact size is 10.67.
int FontPixelSize(int points) { return (points * 96 + 36) / 72; }

quint64 ImageContentKey(const QImage& image) {
  if (image.isNull()) return 0;
  // Each line on its own: the padding at the end of a line holds no pixels.
  const int lineBytes = (image.width() * image.depth() + 7) / 8;
  // Size and format seed the hash, so that the same bytes laid out with another width or height do
  // not pass for the same picture.
  size_t h = qHash(qint64(image.width()) << 32 | image.height(), size_t(image.format()));
  for (int y = 0; y < image.height(); ++y) h = qHashBits(image.constScanLine(y), size_t(lineBytes), h);
  return quint64(h) | 1;  // never 0, the key of an icon
}

namespace {

// Normalised first, because a line may run right to left or upwards. A one-pixel pen widens by 3
// on each side, and width 0 counts as one pixel, as in applyPen.
QRect widenedByPen(const QRect& r, int penWidth) {
  const int reach = qMax(1, penWidth) + 2;
  return r.normalized().adjusted(-reach, -reach, reach, reach);
}

// Glyphs may reach left, right and below their advance box (italics, wide
// letters, text anti-aliasing).
QRect widenedText(const QRect& box) {
  const int reach = box.height() + 2;
  return box.adjusted(-reach, -reach, reach, reach);
}

}  // namespace

MapCanvas::MapCanvas(QPainter& painter, const MapIcons& icons)
    : m_painter(painter), m_icons(icons), m_pixels(painter) {
  m_painter.setRenderHint(QPainter::Antialiasing, false);
  m_painter.setRenderHint(QPainter::TextAntialiasing, true);
  // The clip is read once, so it has to be set on the painter before the canvas is made. For a
  // clip of several rectangles this is their bounding box, which may let too much through but
  // never too little.
  if (m_painter.hasClipping()) m_clip = m_painter.clipBoundingRect().toAlignedRect();
}

QRect MapCanvas::touchedRect(const CanvasOp& o) {
  switch (o.kind) {
    case CanvasOp::Line:
      return widenedByPen(QRect(o.line.p1(), o.line.p2()), o.penWidth);
    case CanvasOp::Rectangle:
    case CanvasOp::Ellipse:
      return widenedByPen(o.rect, o.penWidth);
    case CanvasOp::Text:
      return widenedText(o.rect);
    case CanvasOp::Image:
      break;
  }
  return o.rect;
}

bool MapCanvas::shows(const QRect& touched) const {
  if (m_measureOnly) return false;
  return m_clip.isNull() || m_clip.intersects(touched);
}

void MapCanvas::setPen(const QColor& c, int width, Qt::PenStyle style) {
  m_penColour = c;
  m_penWidth = width;
  m_penStyle = style;
}

void MapCanvas::setFontStyle(bool bold, bool italic, bool underline) {
  m_bold = bold;
  m_italic = italic;
  m_underline = underline;
}

// Finds the font for the current state: first the last one used, then a search, then a new entry.
// The reference points into m_fonts and holds only until another font is added, so it must not be
// kept across a font change.
const MapCanvas::FontEntry& MapCanvas::currentFont() const {
  const FontKey key{m_fontName, m_fontSize, m_bold, m_italic, m_underline};
  if (m_lastFont >= 0 && m_fonts.at(m_lastFont).key == key) return m_fonts.at(m_lastFont);
  for (int i = 0; i < m_fonts.size(); ++i) {
    if (m_fonts.at(i).key == key) {
      m_lastFont = i;
      return m_fonts.at(i);
    }
  }
  QFont font(m_fontName);
  font.setPixelSize(qMax(1, FontPixelSize(m_fontSize)));
  font.setBold(m_bold);
  font.setItalic(m_italic);
  font.setUnderline(m_underline);
  m_fonts.append(FontEntry{key, font, QFontMetrics(font)});
  m_lastFont = int(m_fonts.size()) - 1;
  return m_fonts.constLast();
}

void MapCanvas::applyPen() {
  const int width = qMax(1, m_penWidth);
  // Dashes and dots exist only for one-pixel lines; their gaps show the brush.
  const bool patterned = width == 1 && (m_penStyle == Qt::DashLine || m_penStyle == Qt::DotLine);
  QPen pen(m_penColour, width, Qt::SolidLine, width > 1 ? Qt::RoundCap : Qt::FlatCap,
           Qt::RoundJoin);
  if (m_penStyle == Qt::NoPen) pen.setStyle(Qt::NoPen);
  if (patterned) {
    // Pattern lengths count in pen widths, which are pixels here: 18 on and 6 off for dashes, 3
    // and 3 for dots.
    pen.setDashPattern(m_penStyle == Qt::DashLine ? QVector<qreal>{18, 6} : QVector<qreal>{3, 3});
    m_painter.setBackgroundMode(brushSolid() ? Qt::OpaqueMode : Qt::TransparentMode);
    if (brushSolid()) m_painter.setBackground(m_brush);
  } else {
    m_painter.setBackgroundMode(Qt::TransparentMode);
  }
  m_painter.setPen(pen);
}

CanvasOp MapCanvas::op(CanvasOp::Kind kind) const {
  CanvasOp o;
  o.kind = kind;
  o.penColour = m_penColour;
  o.penWidth = m_penWidth;
  o.penStyle = m_penStyle;
  // A clear brush is recorded without its colour, so changing that colour while the brush is clear
  // does not make two records differ.
  o.brushColour = m_brushSolid ? m_brush : QColor();
  o.fontName = m_fontName;
  o.fontSize = m_fontSize;
  o.bold = m_bold;
  o.italic = m_italic;
  o.underline = m_underline;
  o.fontColour = m_fontColour;
  return o;
}

void MapCanvas::line(int x1, int y1, int x2, int y2) {
  if (m_log) {
    CanvasOp o = op(CanvasOp::Line);
    o.line = QLine(x1, y1, x2, y2);
    m_log->append(o);
  }
  // A line that starts where it ends draws nothing, as on the map's original
  // platform; the text lines of the information boxes rely on it, or their
  // white pen would dot the box's border.
  if (x1 == x2 && y1 == y2) return;
  if (!shows(widenedByPen(QRect(QPoint(x1, y1), QPoint(x2, y2)), m_penWidth))) return;
  // Width 0 counts as thin too, since applyPen raises it to 1. When linePixels declines, the
  // painter draws the line.
  if (m_penWidth <= 1 && m_penStyle != Qt::NoPen && linePixels(x1, y1, x2, y2)) return;
  applyPen();
  m_painter.drawLine(x1, y1, x2, y2);
}

bool MapCanvas::linePixels(int x1, int y1, int x2, int y2) {
  // The same patterns as applyPen's, in whole pixels.
  static const QVector<int> kDashes{18, 6}, kDots{3, 3};
  if (!m_directPixels || !m_pixels.fits(m_penColour.rgba())) return false;
  const bool patterned = m_penStyle == Qt::DashLine || m_penStyle == Qt::DotLine;
  const bool opaqueGaps = patterned && brushSolid();
  // Gaps in a translucent colour are left to the painter.
  if (opaqueGaps && m_brush.alpha() != 255) return false;
  m_pixels.line(x1, y1, x2, y2, m_penColour.rgba(),
                !patterned ? QVector<int>{} : m_penStyle == Qt::DashLine ? kDashes : kDots,
                opaqueGaps, m_brush.rgba());
  return true;
}

void MapCanvas::shape(CanvasOp::Kind kind, int left, int top, int right, int bottom) {
  if (m_log) {
    CanvasOp o = op(kind);
    o.rect = QRect(QPoint(left, top), QPoint(right, bottom));
    m_log->append(o);
  }
  if (!shows(widenedByPen(QRect(QPoint(left, top), QPoint(right, bottom)), m_penWidth))) return;
  applyPen();
  m_painter.setBackgroundMode(Qt::TransparentMode);
  m_painter.setBrush(brushSolid() ? QBrush(m_brush) : QBrush(Qt::NoBrush));
  // With a one-pixel pen the outline covers one pixel more than the width given here: left 10 and
  // right 20 give width 9, which colours columns 10 to 19 and leaves column 20 free.
  const QRect r(left, top, right - left - 1, bottom - top - 1);
  if (kind == CanvasOp::Ellipse)
    m_painter.drawEllipse(r);
  else
    m_painter.drawRect(r);
  m_painter.setBrush(Qt::NoBrush);
}

void MapCanvas::rectangle(int left, int top, int right, int bottom) {
  shape(CanvasOp::Rectangle, left, top, right, bottom);
}

void MapCanvas::ellipse(int left, int top, int right, int bottom) {
  shape(CanvasOp::Ellipse, left, top, right, bottom);
}

int MapCanvas::textWidth(const QString& text) const {
  return currentFont().metrics.horizontalAdvance(text);
}

// The height of the font's line, whatever the text says.
int MapCanvas::textHeight(const QString&) const { return currentFont().metrics.height(); }

void MapCanvas::textOut(int x, int y, const QString& text) {
  const FontEntry& entry = currentFont();
  const QFont& font = entry.font;
  const QFontMetrics& fm = entry.metrics;
  const QRect box(x, y, fm.horizontalAdvance(text), fm.height());
  if (m_log) {
    CanvasOp o = op(CanvasOp::Text);
    o.rect = box;
    o.text = text;
    m_log->append(o);
  }
  if (!shows(widenedText(box))) return;
  m_painter.setBackgroundMode(Qt::TransparentMode);
  if (brushSolid()) m_painter.fillRect(box, m_brush);
  m_painter.setFont(font);
  m_painter.setPen(m_fontColour);
  // drawText wants the baseline, while y is the top of the box, hence the ascent.
  m_painter.drawText(x, y + fm.ascent(), text);
}

void MapCanvas::drawIcon(const ImageList* list, int index, int x, int y) {
  // Returns before recording, so an icon that cannot be drawn leaves no op either.
  if (!list || index < 0 || index >= list->count()) return;
  if (m_log) {
    CanvasOp o = op(CanvasOp::Image);
    o.rect = QRect(x, y, list->width(), list->height());
    o.list = list;
    o.index = index;
    m_log->append(o);
  }
  if (!shows(QRect(x, y, list->width(), list->height()))) return;
  const auto key = qMakePair(list, index);
  // An icon is fetched from its list once per canvas; a list changed afterwards would still show
  // the old pixmap here.
  auto it = m_pixmaps.find(key);
  if (it == m_pixmaps.end()) it = m_pixmaps.insert(key, list->pixmap(index));
  m_painter.drawPixmap(x, y, *it);
}

void MapCanvas::drawImage(int x, int y, const QImage& image) {
  if (m_log) {
    CanvasOp o = op(CanvasOp::Image);
    o.rect = QRect(QPoint(x, y), image.size());
    // An op holds no pixels, so this key is what tells apart two pictures of the same size at the
    // same place.
    o.imageKey = ImageContentKey(image);
    m_log->append(o);
  }
  if (!shows(QRect(QPoint(x, y), image.size()))) return;
  m_painter.drawImage(x, y, image);
}
