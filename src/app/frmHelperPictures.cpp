/*
 * Replaces single key colours in small pictures, in place. Each public function builds a rule for
 * one pixel and hands it to recolour, which walks the image and keeps the alpha. Theme colour and
 * green tolerance are read from the settings once per call, so a later change does not affect
 * pictures already recoloured.
 */
#include <QImage>

#include "app/Colours.h"
#include "app/Settings.h"
#include "app/frmHelperPictures.h"

namespace {

constexpr QRgb kRed = 0xFF0000;
constexpr QRgb kGreen = 0x00FF00;
constexpr QRgb kWhite = 0xFFFFFF;
constexpr QRgb kYellow = 0xFFFF00;

// Only meaningful while cfgWHITED is not negative; the callers check that before using the result.
QRgb themeColour() {
  const QColor c = ColorFromInt(cfgWHITED);
  return c.rgb() & 0xFFFFFF;
}

// Applies `rule` to the plain RGB value of every pixel; alpha is kept.
template <typename Rule>
void recolour(QImage& image, Rule rule) {
  if (image.isNull()) return;
  // The loop reads each scan line as 32-bit pixels, so palette and other formats must be converted
  // first.
  if (image.format() != QImage::Format_ARGB32 && image.format() != QImage::Format_RGB32)
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                          : QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb alpha = line[x] & 0xFF000000u;
      line[x] = alpha | (rule(line[x] & 0xFFFFFFu) & 0xFFFFFFu);
    }
  }
}

// Matches the exact colour only; blended edge pixels stay as they are.
QRgb replace(QRgb pixel, QRgb from, QRgb to) { return pixel == from ? to : pixel; }

}  // namespace

void RecolourRed(QImage& image) {
  const QRgb grey = QColor(ColorFromInt(Look::kToolGrey)).rgb() & 0xFFFFFF;
  recolour(image, [grey](QRgb p) { return replace(p, kRed, grey); });
}

void RecolourGreen(QImage& image) {
  const QRgb grey = QColor(ColorFromInt(Look::kToolGrey)).rgb() & 0xFFFFFF;
  recolour(image, [grey](QRgb p) { return replace(p, kGreen, grey); });
}

void RecolourWhite(QImage& image) {
  const bool themed = cfgWHITED >= 0;
  const QRgb theme = themeColour();
  const int tolerance = cfgITGDIMG;
  recolour(image, [=](QRgb p) {
    // The green test sees the colour after this replacement, so a greenish theme colour can end as
    // pure green. With tolerance 40, (100, 180, 120) turns green, as green leads by 80 and 60;
    // (100, 180, 150) stays, as it leads blue by only 30.
    if (p == kWhite && themed) p = theme;
    if (tolerance > 0) {
      const int r = qRed(p), g = qGreen(p), b = qBlue(p);
      if (g - r > tolerance && g - b > tolerance) p = kGreen;
    }
    return p;
  });
}

void RecolourGreenToTheme(QImage& image) {
  if (cfgWHITED < 0) return;
  const QRgb theme = themeColour();
  recolour(image, [theme](QRgb p) { return replace(p, kGreen, theme); });
}

void SwapGreenWhite(QImage& image) {
  const bool themed = cfgWHITED >= 0;
  const QRgb theme = themeColour();
  recolour(image, [=](QRgb p) {
    if (p == kGreen)
      p = kWhite;
    else if (p == kWhite)
      p = kGreen;
    // Runs after the swap, so it is the formerly green pixels that take the theme colour.
    if (p == kWhite && themed) p = theme;
    return p;
  });
}

void RecolourWhiteToYellow(QImage& image) {
  recolour(image, [](QRgb p) { return replace(p, kWhite, kYellow); });
}
