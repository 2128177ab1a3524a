/*
 * Turns the input of the map editor's tools and dialogs into answers, with no state kept between
 * calls. The numeric checks rest on two local parsers: parseDecimal reads digit by digit into
 * whole hundredths so that no binary rounding enters, and wholeNumber reads a bounded integer.
 * Both write the number only on success. Alignment, meter and panning work purely from the
 * coordinates handed in.
 */
#include "editor/map/MapEditRules.h"

#include <QImage>
#include <QLocale>
#include <QPainter>

#include <cmath>
#include <cstdlib>

#include "design/DeviceTypes.h"
#include "editor/ValueInput.h"
#include "editor/map/MapTexts.h"
#include "app/frmHelperFormat.h"
#include "app/frmHelperPictures.h"

namespace {

constexpr int kPanIgnore = 256;
constexpr int kPanDeadZone = 8;
constexpr int kNoPictureRange = 4096;

bool wholeNumber(const QString& text, int low, int high, int& value) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  if (!ok || v < low || v > high) return false;
  value = v;
  return true;
}

// A decimal text into hundredths; `beyond` tells whether a digit other than
// 0 was dropped after the second decimal.
bool parseDecimal(const QString& input, int& hundredths, bool& beyond) {
  const QString text = input.trimmed();
  const QChar point = QLocale().decimalPoint().at(0);
  qint64 whole = 0;
  int decimals = 0, fraction = 0, digits = 0;
  bool separator = false;
  beyond = false;
  for (const QChar c : text) {
    if (c == point || c == u'.') {
      if (separator) return false;
      separator = true;
      continue;
    }
    // A sign or an exponent also ends here, which sends "+5" and "1e1" on to the real-number
    // reading in MetresToCentimetres.
    if (!c.isDigit()) return false;
    ++digits;
    if (!separator) {
      whole = whole * 10 + c.digitValue();
      // Checked after each digit, so whole stays at 20000000 or less and whole * 100 + 99 still
      // fits an int.
      if (whole > 20000000) return false;
    } else if (decimals < 2) {
      fraction = fraction * 10 + c.digitValue();
      ++decimals;
    } else if (c != u'0') {
      beyond = true;
    }
  }
  if (digits == 0) return false;
  // Pads a short fraction: "1.5" leaves fraction 5 with one decimal, which becomes 50 and gives
  // 150.
  for (; decimals < 2; ++decimals) fraction *= 10;
  hundredths = int(whole * 100 + fraction);
  return true;
}

}  // namespace

// First slot of the page that holds the last entry: 9 entries give 8, 8 give 4, and 0 give 0
// because -1 / 4 is cut to 0.
int PaletteLastPage(int offeredCount) { return ((offeredCount - 1) / 4) * 4; }

bool PalettePreviousEnabled(int first) { return first > 3; }

bool PaletteNextEnabled(int first, int offeredCount) {
  return offeredCount > 4 && first < PaletteLastPage(offeredCount);
}

bool TooShort(int x1, int y1, int x2, int y2) {
  return std::abs(x1 - x2) + std::abs(y1 - y2) < 5;
}

QPoint AlignToStart(int x2, int y2, int x1, int y1, int t) {
  if (std::abs(x2 - x1) <= t)
    x2 = x1;
  else if (std::abs(y2 - y1) <= t)
    y2 = y1;
  return {x2, y2};
}

bool DecimalToHundredths(const QString& text, int& hundredths) {
  bool beyond = false;
  return parseDecimal(text, hundredths, beyond);
}

bool MetresToCentimetres(const QString& text, int& centimetres) {
  if (DecimalToHundredths(text, centimetres)) return true;
  double metres = 0;
  // llround has no defined result for infinity or NaN, and 2e7 metres are 2e9 centimetres, which
  // still fit an int.
  if (!ReadRealInput(text, &metres) || !std::isfinite(metres) || std::fabs(metres) > 2e7)
    return false;
  // Rounded at the ten-thousandth first, so that a binary fraction just below
  // a whole centimetre is not cut to the centimetre below.
  centimetres = int(std::llround(metres * 10000.0) / 100);
  return true;
}

int MeterDistanceHundredths(int rulerX1, int rulerY1, int rulerX2, int rulerY2, int rulerLengthCm,
                            int x1, int y1, int x2, int y2) {
  const double r = std::sqrt(double(rulerX2 - rulerX1) * (rulerX2 - rulerX1) +
                             double(rulerY2 - rulerY1) * (rulerY2 - rulerY1));
  const double perMetre = r / (rulerLengthCm / 100.0);
  // Written as a negation so that NaN, from a reference with no extent and a length of 0, gives 0
  // just as a zero or negative scale does.
  if (!(perMetre > 0)) return 0;
  const double d = std::sqrt(double(x2 - x1) * (x2 - x1) + double(y2 - y1) * (y2 - y1));
  // With 150 pixels for 1000 cm the scale is 15 per metre, so 50 pixels give 333. The tiny addend
  // keeps a quotient just under a whole number from losing a hundredth.
  return int(std::trunc(d / perMetre * 100 + 1e-9));
}

QString MeterDistanceText(int hundredths) {
  return ShortestDecimalText(hundredths / 100.0) + QStringLiteral(" m");
}

bool OfferLinkSearch(int deviceIndex, int deviceCount, int linkCount, bool deviceHasLink) {
  return deviceIndex == deviceCount - 1 && deviceCount > 2 && linkCount > 1 && !deviceHasLink;
}

bool PanMap(int anchorX, int anchorY, int x, int y, int h0, int v0, PanStep& step) {
  const int dx = std::abs(anchorX - x), dy = std::abs(anchorY - y);
  if (dx > kPanIgnore || dy > kPanIgnore) return false;
  // Set before the dead-zone tests, so an axis that moved 8 pixels or less keeps its position.
  // Past that the whole distance counts, against the drag: x going from 100 to 120 with h0 50
  // gives 30.
  step.horizontal = h0;
  step.vertical = v0;
  if (y > anchorY + kPanDeadZone)
    step.vertical = v0 - dy;
  else if (y < anchorY - kPanDeadZone)
    step.vertical = v0 + dy;
  if (x > anchorX + kPanDeadZone)
    step.horizontal = h0 - dx;
  else if (x < anchorX - kPanDeadZone)
    step.horizontal = h0 + dx;
  return step.horizontal != h0 || step.vertical != v0;
}

QSize MapScrollRange(bool picture, int width, int height) {
  if (!picture) {
    const int side = MapToScreen(kNoPictureRange);
    return {side, side};
  }
  return {MapToScreen(width), MapToScreen(height)};
}

bool DeviceAddressValid(int type, int address) {
  return !((type == kTypeIoUnsupervised || type == kTypeIoSupervised) && address >= 159);
}

bool ParseWallAttenuation(const QString& text, int& attenuation) {
  return wholeNumber(text, 0, 99, attenuation);
}

QString CheckFloorInput(const QString& height, const QString& attenuation, const QString& number,
                        int& heightCm, int& attenuationDb, int& floorNumber) {
  // The height waits in cm until all three texts pass, but attenuationDb is already written when
  // only the floor number is refused. The flag separates "99.001", refused, from "99.000", as both
  // read as 9900.
  int cm = 0;
  bool beyond = false;
  // 0.1 m and 99 m are the bounds, both included, compared exactly.
  if (!parseDecimal(height, cm, beyond) || cm < 10 || cm > 9900 || (cm == 9900 && beyond))
    return QStringLiteral("Invalid height!");
  if (!wholeNumber(attenuation, 0, 99, attenuationDb))
    return QStringLiteral("Invalid attenuation value!");
  if (!wholeNumber(number, 0, 9, floorNumber)) return QStringLiteral("Invalid floor number!");
  heightCm = cm;
  return {};
}

QString FloorHeightText(int heightCm) { return ShortestDecimalText(heightCm / 100.0); }

QImage PalettePicture(const QImage& brandPicture, bool large) {
  QImage picture = brandPicture.convertToFormat(QImage::Format_RGB32);
  if (large) {
    RecolourWhite(picture);
    RecolourGreen(picture);
    return picture;
  }
  QImage tile(64, 64, QImage::Format_RGB32);
  tile.fill(QColor(0, 255, 0));
  SwapGreenWhite(picture);
  {
    // The inner block ends the painter before RecolourGreen changes the tile it was painting on.
    // The picture's top left 40 x 40 pixels go in unscaled, leaving 12 pixels of green on each
    // side.
    QPainter painter(&tile);
    painter.drawImage(QRect(12, 12, 40, 40), picture, QRect(0, 0, 40, 40));
  }
  RecolourGreen(tile);
  return tile;
}

QList<int> DeviceTypeChoices(int openingType) {
  if (openingType == kTypeGateway || openingType == kTypeIndicator) return {openingType};
  QList<int> types;
  for (int k = 0; k < gOfferedTypeCount; ++k) {
    const int t = gOfferedTypes[k];
    if (t >= 0 && t < kDeviceTypeCount && t != kTypeGateway && t != kTypeIndicator) types.append(t);
  }
  return types;
}
