#pragma once
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QLine>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QVector>

#include "editor/map/PixelLines.h"

class ImageList;
class QPainter;

// The icon lists the map draws from. Each may be missing (null): what would be
// drawn from it is then left out.
struct MapIcons {
  const ImageList* grids = nullptr;         // 24 x 24 grid icons (quality, download)
  const ImageList* devices = nullptr;       // 64 x 64 device pictures by type
  const ImageList* devicesSmall = nullptr;  // 40 x 40 device pictures by type
  const ImageList* diagCfgCheck = nullptr;  // 24 x 24 diagnostic status icons
  const ImageList* diagAlarm = nullptr;
  const ImageList* diagBattery = nullptr;
  const ImageList* diagTamper = nullptr;
};

// What the canvas drew, one entry per call, for tests that check positions
// and texts without looking at glyph pixels.
struct CanvasOp {
  enum Kind { Line, Rectangle, Ellipse, Text, Image };
  Kind kind = Line;
  QRect rect;  // Line: from topLeft to (x2, y2) kept in line; Text: position and size
  QLine line;
  QColor penColour;
  int penWidth = 1;
  Qt::PenStyle penStyle = Qt::SolidLine;
  QColor brushColour;  // invalid = clear brush
  QString text;
  QString fontName;
  int fontSize = 0;
  bool bold = false, italic = false, underline = false;
  QColor fontColour;
  const ImageList* list = nullptr;
  int index = -1;
  quint64 imageKey = 0;  // Image of a drawn picture: what it shows (0 for an icon)

  bool operator==(const CanvasOp& o) const {
    return kind == o.kind && rect == o.rect && line == o.line && penColour == o.penColour &&
           penWidth == o.penWidth && penStyle == o.penStyle && brushColour == o.brushColour &&
           fontSize == o.fontSize && bold == o.bold && italic == o.italic &&
           underline == o.underline && fontColour == o.fontColour && list == o.list &&
           index == o.index && imageKey == o.imageKey && text == o.text && fontName == o.fontName;
  }
  bool operator!=(const CanvasOp& o) const { return !(*this == o); }
};
// Moved as bytes when a record grows: a map holds thousands of calls.
Q_DECLARE_TYPEINFO(CanvasOp, Q_RELOCATABLE_TYPE);

// What a picture shows, as one number: equal pictures give equal keys.
quint64 ImageContentKey(const QImage& image);

// A drawing surface with the pen, brush and font state the map's drawing
// relies on, over a QPainter it does not own: every drawing step sets what it
// needs and leaves it set, and the next step inherits the rest.
//
// Rules kept from the map's original platform: rectangles and ellipses span
// from their left/top corner to one pixel before their right/bottom corner;
// a line of no length draws nothing; dashed and dotted pens draw solid when
// wider than one pixel; the gaps of a dashed or dotted line, and the
// background of a text, take the brush colour while the brush is solid and
// stay transparent while it is clear; font sizes are points at 96 pixels per
// inch.
class MapCanvas {
 public:
  MapCanvas(QPainter& painter, const MapIcons& icons);

  QPainter& painter() { return m_painter; }
  const MapIcons& icons() const { return m_icons; }

  // Pen.
  void setPenColour(const QColor& c) { m_penColour = c; }
  void setPenWidth(int w) { m_penWidth = w; }
  void setPenStyle(Qt::PenStyle s) { m_penStyle = s; }
  void setPen(const QColor& c, int width, Qt::PenStyle style = Qt::SolidLine);
  QColor penColour() const { return m_penColour; }
  int penWidth() const { return m_penWidth; }
  Qt::PenStyle penStyle() const { return m_penStyle; }

  // Brush: solid in a colour, or clear; a clear brush keeps its colour for
  // the next setBrushStyleSolid.
  void setBrushSolid(const QColor& c) {
    m_brush = c;
    m_brushSolid = true;
  }
  void setBrushStyleSolid() { m_brushSolid = true; }
  void setBrushClear() { m_brushSolid = false; }
  bool brushSolid() const { return m_brushSolid; }
  QColor brushColour() const { return m_brush; }

  // Font.
  void setFontName(const QString& name) { m_fontName = name; }
  void setFontSize(int points) { m_fontSize = points; }
  void setFontColour(const QColor& c) { m_fontColour = c; }
  void setFontStyle(bool bold, bool italic, bool underline);
  QString fontName() const { return m_fontName; }
  int fontSize() const { return m_fontSize; }
  QColor fontColour() const { return m_fontColour; }

  void line(int x1, int y1, int x2, int y2);
  void rectangle(int left, int top, int right, int bottom);
  void ellipse(int left, int top, int right, int bottom);
  void textOut(int x, int y, const QString& text);
  int textWidth(const QString& text) const;
  int textHeight(const QString& text) const;
  // Entry `index` of an icon list with its top-left corner at (x, y);
  // nothing when the list is missing or has no such entry.
  void drawIcon(const ImageList* list, int index, int x, int y);
  // An image as it is (already prepared by the caller).
  void drawImage(int x, int y, const QImage& image);

  // Records every drawing call into `log` (null stops recording).
  void setLog(QVector<CanvasOp>* log) { m_log = log; }
  // Records without drawing anything (what a drawing would touch).
  void setMeasureOnly(bool measureOnly) { m_measureOnly = measureOnly; }
  // One-pixel lines go straight into an image's pixels where that gives the
  // painter's own pixels (PixelLines); off, every line goes through the
  // painter (to compare the two).
  void setDirectPixels(bool on) { m_directPixels = on; }

  // The pixels a recorded call may touch: its rectangle, widened by the pen,
  // by the glyphs that reach past a text's box, and by a margin.
  static QRect touchedRect(const CanvasOp& o);

 private:
  struct FontKey {
    QString name;
    int size;
    bool bold, italic, underline;
    bool operator==(const FontKey& other) const {
      return size == other.size && bold == other.bold && italic == other.italic &&
             underline == other.underline && name == other.name;
    }
  };
  struct FontEntry {
    FontKey key;
    QFont font;
    QFontMetrics metrics;
  };
  const FontEntry& currentFont() const;
  void applyPen();
  bool linePixels(int x1, int y1, int x2, int y2);
  void shape(CanvasOp::Kind kind, int left, int top, int right, int bottom);
  CanvasOp op(CanvasOp::Kind kind) const;
  // False when a call whose pixels lie in `touched` can leave out the
  // drawing: nothing is drawn in measure-only mode, and nothing outside the
  // painter's clip (a paint event's exposed area) would show.
  bool shows(const QRect& touched) const;

  QPainter& m_painter;
  MapIcons m_icons;
  QColor m_penColour = Qt::black;
  int m_penWidth = 1;
  Qt::PenStyle m_penStyle = Qt::SolidLine;
  QColor m_brush = Qt::white;
  bool m_brushSolid = true;
  QString m_fontName = QStringLiteral("Arial");
  int m_fontSize = 8;
  QColor m_fontColour = Qt::black;
  bool m_bold = false, m_italic = false, m_underline = false;
  QVector<CanvasOp>* m_log = nullptr;
  bool m_measureOnly = false;
  QRect m_clip;  // the painter's clip in its coordinates; null: none
  PixelLines m_pixels;
  bool m_directPixels = true;
  QHash<QPair<const ImageList*, int>, QPixmap> m_pixmaps;
  // The fonts made so far: a map draws few, and making one costs far more
  // than drawing its text.
  mutable QVector<FontEntry> m_fonts;
  mutable int m_lastFont = -1;
};

// Pixel size of a font of `points` at 96 pixels per inch, rounded.
int FontPixelSize(int points);
