#include "editor/map/MapCanvas.h"

#include <QFontMetrics>
#include <QPainter>

#include "app/ImageList.h"

int FontPixelSize(int points) { return (points * 96 + 36) / 72; }

MapCanvas::MapCanvas(QPainter& painter, const MapIcons& icons)
    : m_painter(painter), m_icons(icons) {
  m_painter.setRenderHint(QPainter::Antialiasing, false);
  m_painter.setRenderHint(QPainter::TextAntialiasing, true);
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

QFont MapCanvas::currentFont() const {
  QFont font(m_fontName);
  font.setPixelSize(qMax(1, FontPixelSize(m_fontSize)));
  font.setBold(m_bold);
  font.setItalic(m_italic);
  font.setUnderline(m_underline);
  return font;
}

void MapCanvas::applyPen() {
  const int width = qMax(1, m_penWidth);
  // Dashes and dots exist only for one-pixel lines; their gaps show the brush.
  const bool patterned = width == 1 && (m_penStyle == Qt::DashLine || m_penStyle == Qt::DotLine);
  QPen pen(m_penColour, width, Qt::SolidLine, width > 1 ? Qt::RoundCap : Qt::FlatCap,
           Qt::RoundJoin);
  if (m_penStyle == Qt::NoPen) pen.setStyle(Qt::NoPen);
  if (patterned) {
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
  applyPen();
  m_painter.drawLine(x1, y1, x2, y2);
}

void MapCanvas::shape(CanvasOp::Kind kind, int left, int top, int right, int bottom) {
  if (m_log) {
    CanvasOp o = op(kind);
    o.rect = QRect(QPoint(left, top), QPoint(right, bottom));
    m_log->append(o);
  }
  applyPen();
  m_painter.setBackgroundMode(Qt::TransparentMode);
  m_painter.setBrush(brushSolid() ? QBrush(m_brush) : QBrush(Qt::NoBrush));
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
  return QFontMetrics(currentFont()).horizontalAdvance(text);
}

int MapCanvas::textHeight(const QString&) const { return QFontMetrics(currentFont()).height(); }

void MapCanvas::textOut(int x, int y, const QString& text) {
  const QFont font = currentFont();
  const QFontMetrics fm(font);
  if (m_log) {
    CanvasOp o = op(CanvasOp::Text);
    o.rect = QRect(x, y, fm.horizontalAdvance(text), fm.height());
    o.text = text;
    m_log->append(o);
  }
  m_painter.setBackgroundMode(Qt::TransparentMode);
  if (brushSolid()) m_painter.fillRect(QRect(x, y, fm.horizontalAdvance(text), fm.height()), m_brush);
  m_painter.setFont(font);
  m_painter.setPen(m_fontColour);
  m_painter.drawText(x, y + fm.ascent(), text);
}

void MapCanvas::drawIcon(const ImageList* list, int index, int x, int y) {
  if (!list || index < 0 || index >= list->count()) return;
  if (m_log) {
    CanvasOp o = op(CanvasOp::Image);
    o.rect = QRect(x, y, list->width(), list->height());
    o.list = list;
    o.index = index;
    m_log->append(o);
  }
  const auto key = qMakePair(list, index);
  auto it = m_pixmaps.find(key);
  if (it == m_pixmaps.end()) it = m_pixmaps.insert(key, list->pixmap(index));
  m_painter.drawPixmap(x, y, *it);
}

void MapCanvas::drawImage(int x, int y, const QImage& image) {
  if (m_log) {
    CanvasOp o = op(CanvasOp::Image);
    o.rect = QRect(QPoint(x, y), image.size());
    m_log->append(o);
  }
  m_painter.drawImage(x, y, image);
}
