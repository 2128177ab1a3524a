/*
 * Draws one device of the map from the global device arrays and the scene. PaintMapDevice is the
 * way in: it draws the picture, then a frame when the device is selected, then the information box
 * when the scene shows them, so that later parts lie on top. On the diagnostic page a status
 * colour fills the small picture, or a dot in the box. Everything goes through the canvas's
 * inherited pen, brush and font, so the order of the setters matters.
 */
#include "editor/map/MapDevices.h"

#include <QVector>

#include "app/ImageList.h"
#include "app/MainWindowGlobals.h"
#include "app/Settings.h"
#include "design/DeviceTypes.h"
#include "editor/map/MapCanvas.h"
#include "editor/map/MapGeometry.h"
#include "editor/map/MapGlobals.h"
#include "editor/map/MapScene.h"
#include "editor/map/MapTexts.h"
#include "app/frmHelperFormat.h"
#include "design/frmHelperDeviceStatus.h"
#include "editor/map/frmHelperMapDraw.h"
#include "editor/map/frmHelperMapHits.h"

namespace {

const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);

int S(int v) { return MapToScreen(v); }

// The focused device counts on every page, the picked one only on Design. Commissioning also marks
// the devices flagged in gPreCommissioned or gCommissioned, each while its own sensing flag is on.
bool selected(const MapScene& scene, int i) {
  if (scene.page == MapPage::Design && (i == gPickDevice || i == gFocusDevice)) return true;
  if (scene.page != MapPage::Design && i == gFocusDevice) return true;
  if (scene.page == MapPage::Commissioning && gPreCommSensing && gPreCommissioned[i]) return true;
  return scene.page == MapPage::Commissioning && gCommSensing && gCommissioned[i];
}

// Focus is tested first, so a device both focused and picked gets the dark blue; one marked by
// commissioning alone gets the dark red.
QColor selectionColour(int i) {
  if (i == gFocusDevice) return QColor(0, 0, 128);
  if (i == gPickDevice) return QColor(0, 0, 255);
  return QColor(128, 0, 0);
}

// The device's status colour on the DIAGNOSTIC page (every device but the gateway).
bool statusColour(const MapScene& scene, int i, QColor& colour) {
  // On false the caller's colour stays as it was, and picture draws the plain icon instead.
  if (scene.page != MapPage::Diagnostic || i == 0) return false;
  DeviceStatusText(gDiagStatusWord[i], gDevType[i], gDiagReplyByte4[i], colour);
  // Being detached outranks whatever colour the status word gave.
  if (gDiagTamper[i] == kDiagDetached) colour = QColor(255, 128, 0);
  return true;
}

// The picture with its transparent colour made transparent.
QImage masked(const QImage& image, const QColor& transparent) {
  // The loop below relies on ARGB32, where a pixel is one 32-bit QRgb and 0 is fully transparent.
  // The comparison leaves alpha out, and an invalid transparent colour removes nothing.
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  if (!transparent.isValid()) return out;
  const QRgb key = transparent.rgb();
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x)
      if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF)) line[x] = 0;
  }
  return out;
}

void picture(MapCanvas& canvas, const MapScene& scene, int i, int x, int y) {
  const int t = gDevType[i];
  if (scene.showDevicesInfo) {
    canvas.drawIcon(canvas.icons().devices, t, x - 32, y - 32);
    if (!TypeHasOrientation(t)) return;
    const QPoint e = OrientationPointerEnd(x, y, gDevOrientation[i]);
    canvas.setPen(kBlack, 1, Qt::DotLine);
    // Only the pen has been set here, so the gaps between the dots follow the brush an earlier
    // step left.
    canvas.line(e.x(), e.y(), x, y);
    canvas.setPen(QColor(192, 192, 192), 1, Qt::SolidLine);
    canvas.setBrushSolid(kBlack);
    canvas.ellipse(e.x() - 4, e.y() - 4, e.x() + 4, e.y() + 4);
    return;
  }
  // A type outside the tables gets its address without an offset.
  const int dx = t >= 0 && t < kDeviceTypeCount ? gTypeLabelX[t] : 0;
  const int dy = t >= 0 && t < kDeviceTypeCount ? gTypeLabelY[t] : 0;
  const QString address = QString::number(gDevAddress[i]);
  canvas.setFontName(QStringLiteral("Arial"));
  canvas.setFontSize(8);
  canvas.setFontStyle(true, false, false);
  canvas.setFontColour(kBlack);
  // Measured after the font is set, since the canvas measures with its current font.
  const int w = canvas.textWidth(address);
  const int h = canvas.textHeight(address);
  const ImageList* small = canvas.icons().devicesSmall;
  QColor fill;
  if (small && statusColour(scene, i, fill)) {
    // A fill in the picture's transparent colour would open a hole in it.
    if (fill.rgb() == small->transparentColour(t).rgb()) fill = QColor(254, 254, 254);
    // The fill starts at the middle of the address text. The text's top is at y - 7 + dy and the
    // picture's at y - 20, which makes 13 + dy inside the picture, plus half the text height.
    const QImage filled = FloodFilled(small->image(t), 20 + dx, 13 + dy + h / 2, fill);
    if (!filled.isNull()) canvas.drawImage(x - 20, y - 20, masked(filled, small->transparentColour(t)));
  } else {
    canvas.drawIcon(small, t, x - 20, y - 20);
  }
  canvas.setBrushClear();
  canvas.textOut(x + dx - w / 2, y - 7 + dy, address);
}

// Both ends handed to DrawTextLabel are the same point, which gives a line of no length.
void line(MapCanvas& canvas, const QRect& box, int y, const QString& text) {
  DrawTextLabel(canvas, box.left(), y, box.left(), y, kWhite, 1, text, 4, kBlack, 8,
                           false);
}

void diagnosticBlock(MapCanvas& canvas, const QRect& box, int i) {
  const int t = gDevType[i];
  const bool detached = gDiagTamper[i] == kDiagDetached;
  // With cfgHPOW set, infoBox leaves out the power line at 51, and this block moves up 12 pixels
  // into its place.
  const int y = box.top() + (cfgHPOW ? 51 : 63);
  QColor colour;
  DeviceStatusText(gDiagStatusWord[i], t, gDiagReplyByte4[i], colour);
  if (detached) colour = QColor(255, 128, 0);
  canvas.setPen(kBlack, 1, Qt::SolidLine);
  canvas.setBrushSolid(colour);
  canvas.ellipse(box.left() + 96, y - 5, box.left() + 110, y + 9);
  canvas.setBrushSolid(kWhite);
  canvas.setFontStyle(false, false, false);
  line(canvas, box, y + 2, DeviceStatusLine(detached, gDiagStatusWord[i]));
  const MapIcons& icons = canvas.icons();
  // Values are shifted by one because entry 0 serves detached devices: value 0 shows entry 1, and
  // -1 shows entry 0 as well.
  const auto entry = [detached](int value) { return detached ? 0 : value + 1; };
  // Fewer icons start further right, which keeps the row centred: four start at 11, three (types 9
  // and 10, without the alarm icon) at 23, and two (type 8, without the tamper icon either) at 34.
  int x = box.left() + (t == 8 ? 34 : (t == 9 || t == 10) ? 23 : 11);
  const int top = y + 15;
  canvas.drawIcon(icons.diagCfgCheck, entry(gDiagCfgMismatch[i]), x, top);
  x += 23;
  if (t != 8 && t != 9 && t != 10) {
    canvas.drawIcon(icons.diagAlarm, entry(gDiagReed[i]), x, top);
    x += 23;
  }
  canvas.drawIcon(icons.diagBattery, entry(gDiagBattery[i]), x, top);
  x += 22;
  if (t != 8) canvas.drawIcon(icons.diagTamper, entry(gDiagStatusBit7[i]), x, top);
}

void infoBox(MapCanvas& canvas, const MapScene& scene, int i, int x, int y, int soleChild) {
  const int t = gDevType[i];
  const bool diagnostic = scene.page == MapPage::Diagnostic;
  const int height = InfoBoxHeight(diagnostic, i, cfgHPOW != 0);
  const QRect box = InfoBoxRect(x, y, gDevPosition[i], height);
  const int left = box.left(), top = box.top();
  canvas.setPen(kBlack, 1, Qt::SolidLine);
  if (InfoBoxRedFrame(i, scene.page == MapPage::Design, gDevSlot[i], soleChild)) {
    canvas.setPenColour(QColor(255, 0, 0));
    canvas.setBrushClear();
    // Reaches one pixel further on each side than the black box drawn next, which covers the
    // inside and leaves a red ring one pixel wide.
    canvas.rectangle(left - 1, top - 1, left + box.width() + 1, top + height + 1);
  }
  canvas.setPenColour(kBlack);
  canvas.setBrushSolid(kWhite);
  canvas.rectangle(left, top, left + box.width(), top + height);

  canvas.setFontStyle(true, false, true);
  line(canvas, box, top + 6, DeviceHeaderLine(i, t));
  canvas.setFontStyle(false, true, false);
  line(canvas, box, top + 25, DeviceLocationLine(gDevLocation[i], cfgUSRLVL == 1, gDevSlot[i]));
  canvas.setFontStyle(false, false, false);
  line(canvas, box, top + 39, DeviceAddressLine(t, gDevAddress[i]));
  if (cfgHPOW == 0) line(canvas, box, top + 51, DevicePowerLine(gDevPower[i]));
  if (diagnostic && i != 0) diagnosticBlock(canvas, box, i);
  // Drawn last because it overlaps the box's top edge, starting 2 pixels above it.
  if (gDevDownload[i] != 0) canvas.drawIcon(canvas.icons().grids, 11, left + 88, top - 2);
}

}  // namespace

// Collects the type and both ends of every link, drops the coordinates, and lets SoleGatewayChild
// decide. It walks all links, while PaintMapDevice takes soleChild as an argument, so one result
// can serve a whole drawing.
int SoleGatewayChildOfDesign() {
  QVector<LinkEnds> ends(gLinkCount);
  for (int k = 0; k < gLinkCount; ++k) {
    int fx, fy, cx, cy;
    LinkEndPoints(k, fx, fy, cx, cy, ends[k].type, ends[k].father, ends[k].child);
  }
  return SoleGatewayChild(ends.constData(), gLinkCount, gDeviceCount);
}

void PaintMapDevice(MapCanvas& canvas, const MapScene& scene, int i, int soleChild) {
  const int x = S(gDevX[i]), y = S(gDevY[i]);
  picture(canvas, scene, i, x, y);
  if (selected(scene, i)) {
    canvas.setPen(selectionColour(i), 2, Qt::SolidLine);
    // A solid pen's lines do not use the brush; this only changes what the next step inherits.
    canvas.setBrushStyleSolid();
    // The frame runs 33 pixels from the centre, just outside the large picture, which spans x - 32
    // to x + 31.
    canvas.line(x - 33, y - 33, x + 33, y - 33);
    canvas.line(x + 33, y - 33, x + 33, y + 33);
    canvas.line(x + 33, y + 33, x - 33, y + 33);
    canvas.line(x - 33, y + 33, x - 33, y - 33);
  }
  if (scene.showDevicesInfo) infoBox(canvas, scene, i, x, y, soleChild);
}

// Fills the area connected to (x, y) through its four neighbours, whatever its colours, up to
// black pixels or the image's edge. A start outside the image or on black gives an unfilled copy,
// and a null image comes back null, which picture checks for.
QImage FloodFilled(const QImage& image, int x, int y, const QColor& colour) {
  QImage out = image.convertToFormat(QImage::Format_RGB32);
  if (!out.rect().contains(x, y)) return out;
  const QRgb black = qRgb(0, 0, 0);
  const QRgb paint = colour.rgb();
  if (out.pixel(x, y) == black || out.pixel(x, y) == paint) return out;
  // A stack of its own instead of recursion, so a large area cannot exhaust the call stack.
  QVector<QPoint> stack{QPoint(x, y)};
  while (!stack.isEmpty()) {
    const QPoint p = stack.takeLast();
    if (!out.rect().contains(p)) continue;
    const QRgb c = out.pixel(p);
    // A pixel can be on the stack several times, and each filled one pushes its neighbours back;
    // skipping those already painted is what ends the loop.
    if (c == black || c == paint) continue;
    out.setPixel(p, paint);
    stack.append({QPoint(p.x() + 1, p.y()), QPoint(p.x() - 1, p.y()), QPoint(p.x(), p.y() + 1),
                  QPoint(p.x(), p.y() - 1)});
  }
  return out;
}
