// The drawing primitives of the floor-plan map: labelled lines, links with
// their halo, arrow head and value box, walls, floors and the measuring line.
#include <QColor>

#include <utility>

#include "app/ImageList.h"
#include "editor/map/MapCanvas.h"
#include "editor/map/MapGeometry.h"
#include "editor/map/MapTexts.h"
#include "app/frmHelperFormat.h"
#include "design/frmHelperWalls.h"
#include "editor/map/frmHelperMapDraw.h"

namespace {

const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kNavy(0, 0, 128);
const QColor kPurple(128, 0, 128);
const QColor kYellow(255, 255, 0);
const QColor kOrange(255, 128, 0);
const QColor kFloorBlue(166, 202, 240);

// Sets every font property, so nothing carries over from an earlier label. Call it before
// measuring text, because box sizes are worked out from the font in force.
void setArial(MapCanvas& canvas, const QColor& colour, int size) {
  canvas.setFontName(QStringLiteral("Arial"));
  canvas.setFontColour(colour);
  canvas.setFontSize(size);
  canvas.setFontStyle(false, false, false);
}

void cross(MapCanvas& canvas, int x, int y) {
  canvas.line(x - 3, y - 3, x + 3, y + 3);
  canvas.line(x + 3, y - 3, x - 3, y + 3);
}

}  // namespace

// The pen style is left alone, so the line takes whichever style the caller set last. The font
// name changes even when the text is empty; size and colour change only when there is text to
// write.
void DrawTextLabel(MapCanvas& canvas, int x1, int y1, int x2, int y2,
                               const QColor& penColour, int penWidth, const QString& text,
                               int placement, const QColor& fontColour, int fontSize,
                               bool below) {
  canvas.setPenColour(penColour);
  canvas.setPenWidth(penWidth);
  canvas.line(x1, y1, x2, y2);
  canvas.setFontName(QStringLiteral("Courier New"));
  if (text.isEmpty()) return;
  canvas.setFontColour(fontColour);
  canvas.setFontSize(fontSize);
  // The position depends on the text's measured width and height, so font name and size have to be
  // set by this point.
  const QPoint at = TextLabelPosition(placement, x1, y1, x2, y2, canvas.textWidth(text),
                                      canvas.textHeight(text), below);
  canvas.setBrushClear();
  canvas.textOut(at.x(), at.y(), text);
}

// The line is drawn first and the value box last, over the middle of the link, where the arrow
// head also has its tip. Level and number matter only to the box; code also decides whether a
// dashed link gets a halo.
void DrawLink(MapCanvas& canvas, int x1, int y1, int x2, int y2, int style, int level,
                          int code, int number) {
  const ArrowHead head = LinkArrowHead(x1, y1, x2, y2);
  const QPoint m = head.middle;
  const LinkStyle look = DecodeLinkStyle(style);

  // The halo is three pixels wide and goes down before the one-pixel line, which would otherwise
  // be hidden under it.
  if (look.pen == Qt::SolidLine || code >= 100) {
    canvas.setPen(look.halo, 3, look.pen);
    canvas.line(x1, y1, x2, y2);
  }
  canvas.setPen(look.line, 1, look.pen);
  canvas.line(x1, y1, x2, y2);
  if (!look.plain) {
    canvas.line(m.x(), m.y(), head.b1.x(), head.b1.y());
    canvas.line(m.x(), m.y(), head.b2.x(), head.b2.y());
  }
  // Back to solid after the arrow head, so that the outlines of the box and end squares are not
  // dashed or dotted.
  canvas.setPenStyle(Qt::SolidLine);

  const LinkLabel label = LinkLabelFor(level, code, look.numberLabel, number);
  if (!label.shown) return;
  canvas.setPenColour(look.line);
  canvas.setBrushSolid(kWhite);
  setArial(canvas, kBlack, label.fontSize);
  // The extra 32 pixels, and 8 more in the rectangle, make room for the icon left of the text. A
  // text 40 wide gives w = 72 and a box 80 wide, centred on the middle point, with the text from
  // 28 to 68.
  const int w = canvas.textWidth(label.text) + 32;
  const int h = canvas.textHeight(label.text) + 12;
  if (look.numberLabel) {
    canvas.rectangle(x1 - 4, y1 - 4, x1 + 4, y1 + 4);
    canvas.rectangle(x2 - 4, y2 - 4, x2 + 4, y2 + 4);
  }
  const int left = m.x() - (w + 8) / 2;
  const int top = m.y() - 14;
  canvas.setBrushSolid(label.orange ? kOrange : kWhite);
  canvas.rectangle(left, top, left + w + 8, top + h);
  canvas.textOut(left + 28, top + 6, label.text);
  canvas.setBrushSolid(kWhite);
  const ImageList* grids = canvas.icons().grids;
  // The icon is centred on the box's height; without an icon list the box keeps its empty space on
  // the left.
  if (grids) canvas.drawIcon(grids, label.icon, left + 2, top + h / 2 - grids->height() / 2);
}

// A wide maroon line with a thin dashed one on top. The dashes and the info text are red while the
// attenuation equals the default for the wall's material, and blue once it differs.
void DrawWall(MapCanvas& canvas, int x1, int y1, int x2, int y2, int number, int type,
                          int attenuation, bool info) {
  canvas.setPen(QColor(128, 0, 0), 5, Qt::SolidLine);
  canvas.line(x1, y1, x2, y2);
  int defaultAttenuation = 0;
  QString name;
  FillWallMaterials(type, defaultAttenuation, name);
  const QColor colour = attenuation != defaultAttenuation ? kBlue : kRed;
  canvas.setPen(colour, 1, Qt::DashLine);
  canvas.setBrushSolid(kYellow);
  canvas.line(x1, y1, x2, y2);
  if (!info) return;
  canvas.setBrushClear();
  setArial(canvas, colour, 11);
  canvas.textOut((x1 + x2) / 2 + 8, (y1 + y2) / 2 + 8, WallInfoText(number, attenuation));
}

void DrawFloor(MapCanvas& canvas, int x1, int y1, int x2, int y2, int xRef, int yRef,
                           int number, int heightCm, int attenuation, const QString&) {
  canvas.setPenStyle(Qt::SolidLine);
  canvas.setBrushStyleSolid();
  // The corners may come in any order; each axis is sorted by itself, so (300, 50)-(100, 200)
  // becomes (100, 50)-(300, 200). The corner marks and the caption rely on x1, y1 being top left.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  canvas.setPen(kFloorBlue, 1, Qt::DotLine);
  canvas.line(x1, y1, x2, y1);
  canvas.line(x1, y1, x1, y2);
  canvas.line(x2, y1, x2, y2);
  canvas.line(x2, y2, x1, y2);
  canvas.setPenStyle(Qt::SolidLine);
  // Solid marks at the top left and bottom right corners reach 8 pixels outside the floor and 16
  // along its edges.
  canvas.line(x1 - 8, y1, x1 + 16, y1);
  canvas.line(x1, y1 - 8, x1, y1 + 16);
  canvas.line(x2 + 8, y2, x2 - 16, y2);
  canvas.line(x2, y2 + 8, x2, y2 - 16);
  // The reference cross is drawn twice, wide and pale first, so the thin navy one keeps a light
  // border.
  for (const auto& [colour, width] : {std::pair<QColor, int>{kFloorBlue, 5}, {kNavy, 1}}) {
    canvas.setPen(colour, width, Qt::SolidLine);
    canvas.line(xRef - 10, yRef - 10, xRef + 10, yRef + 10);
    canvas.line(xRef + 10, yRef - 10, xRef - 10, yRef + 10);
  }
  canvas.setBrushClear();
  setArial(canvas, kNavy, 11);
  canvas.textOut(x1 + 20, y2 + 8, FloorCaption(number, heightCm, attenuation));
  canvas.textOut(xRef + 16, yRef + 16, QStringLiteral("#") + QString::number(number));
}

// Takes map coordinates and converts them itself, whereas the other drawing functions here pass
// theirs to the canvas unchanged. The end crosses come first, so the wide purple line covers their
// centres.
void DrawMeasureLine(MapCanvas& canvas, int x1, int y1, int x2, int y2,
                                 const QString& label) {
  canvas.setPenStyle(Qt::SolidLine);
  canvas.setBrushStyleSolid();
  const int sx1 = MapToScreen(x1), sy1 = MapToScreen(y1);
  const int sx2 = MapToScreen(x2), sy2 = MapToScreen(y2);
  canvas.setPen(kBlack, 2, Qt::SolidLine);
  cross(canvas, sx1, sy1);
  cross(canvas, sx2, sy2);
  canvas.setPen(kPurple, 5, Qt::SolidLine);
  canvas.line(sx1, sy1, sx2, sy2);
  canvas.setPen(kYellow, 1, Qt::DashLine);
  canvas.setBrushSolid(kWhite);
  canvas.line(sx1, sy1, sx2, sy2);
  if (label.isEmpty()) return;
  canvas.setPen(kBlack, 1, Qt::SolidLine);
  canvas.setBrushSolid(kWhite);
  setArial(canvas, kPurple, 11);
  // The 16 pixels leave a margin of 8 on each side: for a label 40 wide the box runs from cx + 8
  // to cx + 64 and the text from cx + 16 to cx + 56.
  const int w = canvas.textWidth(label) + 16;
  const int h = canvas.textHeight(label) + 16;
  // The midpoint is taken in map units and then converted; the offsets added later are in screen
  // pixels, so they stay the same at each zoom.
  const int cx = MapToScreen((x1 + x2) / 2);
  const int cy = MapToScreen((y1 + y2) / 2);
  canvas.rectangle(cx + 8, cy + 8, cx + w + 8, cy + h + 8);
  canvas.textOut(cx + 16, cy + 16, label);
  canvas.setBrushSolid(kWhite);
}
