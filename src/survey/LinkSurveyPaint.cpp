/*
 * Draws the loaded design's devices and a record's two places over an area picture. Both painters
 * take positions in picture pixels and divide them by the scale, while icons, dots, squares and
 * texts keep their fixed screen size. The devices come from the shared design arrays, the places
 * from the caller's LinkSurveyMarks.
 */
#include "survey/LinkSurveyPaint.h"

#include <QColor>
#include <QPoint>

#include "app/frmHelperU.h"
#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "editor/map/MapCanvas.h"
#include "survey/LinkSurveyRecords.h"
#include "app/frmHelperFormat.h"

namespace {

constexpr int kIconHalf = 32;
constexpr int kLabelBelow = 56;
constexpr int kDotHalf = 4;
constexpr int kMarkHalf = 4;
constexpr int kCaptionRight = 32;
constexpr int kCaptionAbove = 4;
constexpr int kCaptionFontSize = 11;
const QColor kMaroon(0x80, 0, 0);

bool hasOrientation(int type) {
  return type != kTypeMcp && type != kTypeDkm && type != kTypeIndicator;
}

QPoint drawn(int x, int y, double scale) {
  // The scale must not be zero; both painters return early for zero or less. Fractions are cut
  // off, so 101 at scale 2 becomes 50.
  return QPoint(static_cast<int>(x / scale), static_cast<int>(y / scale));
}

void mark(MapCanvas& canvas, const QPoint& at, const QString& caption) {
  canvas.setPen(kMaroon, 2);
  canvas.setBrushSolid(Qt::white);
  canvas.rectangle(at.x() - kMarkHalf, at.y() - kMarkHalf, at.x() + kMarkHalf, at.y() + kMarkHalf);
  canvas.setFontName(QStringLiteral("Arial"));
  canvas.setFontSize(kCaptionFontSize);
  canvas.setFontStyle(false, false, false);
  canvas.setFontColour(kMaroon);
  canvas.textOut(at.x() + kCaptionRight, at.y() - kCaptionAbove, caption);
}

}  // namespace

void PaintLinkSurveyDevices(MapCanvas& canvas, double scale, const ImageList* deviceIcons) {
  if (scale <= 0) return;
  canvas.setFontName(QStringLiteral("Arial"));
  canvas.setFontSize(8);
  canvas.setFontStyle(true, false, false);
  canvas.setFontColour(Qt::black);
  for (int i = 0; i < gDeviceCount; ++i) {
    const QPoint centre = drawn(gDevX[i], gDevY[i], scale);
    // A device at (200, 120) with scale 2 has its centre at (100, 60), its icon corner at (68, 28)
    // and its label at (100, 84).
    const QPoint corner = centre - QPoint(kIconHalf, kIconHalf);
    canvas.drawIcon(deviceIcons, gDevType[i], corner.x(), corner.y());
    if (hasOrientation(gDevType[i])) {
      const QPoint end = OrientationEnd(centre, gDevOrientation[i]);
      canvas.setBrushClear();
      canvas.setPen(Qt::black, 1, Qt::DotLine);
      canvas.line(centre.x(), centre.y(), end.x(), end.y());
      canvas.setPen(QColor(0xC0, 0xC0, 0xC0), 1);
      canvas.setBrushSolid(Qt::black);
      canvas.ellipse(end.x() - kDotHalf, end.y() - kDotHalf, end.x() + kDotHalf, end.y() + kDotHalf);
    }
    // The orientation dot leaves a solid black brush behind, which must not carry over into the
    // label.
    canvas.setBrushClear();
    canvas.textOut(corner.x() + kIconHalf, corner.y() + kLabelBelow,
                   u'#' + AddressLabel(i + 1));
  }
}

void PaintLinkSurveyMarks(MapCanvas& canvas, const LinkSurveyMarks& marks, double scale) {
  if (scale <= 0) return;
  // A place counts when both its coordinates are set. The points below are computed regardless,
  // but used only under these flags.
  const bool from = marks.xPing != -1 && marks.yPing != -1;
  const bool to = marks.xPong != -1 && marks.yPong != -1;
  const QPoint a = drawn(marks.xPing, marks.yPing, scale);
  const QPoint b = drawn(marks.xPong, marks.yPong, scale);
  if (from) mark(canvas, a, Translate(QStringLiteral("FROM")));
  if (to) mark(canvas, b, Translate(QStringLiteral("TO")));
  // Drawn after the squares, so their white fill does not cover the ends of the line.
  if (from && to) {
    canvas.setBrushClear();
    canvas.setPen(kMaroon, 1, Qt::DashLine);
    canvas.line(a.x(), a.y(), b.x(), b.y());
  }
}
