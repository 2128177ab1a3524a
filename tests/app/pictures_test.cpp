/*
 * Tests the pictures and colours of the program: recolouring of single pixels, the built-in device
 * symbols, the style colour rules and the masked pixmaps of the image list. The symbols and the
 * recolouring depend on each other, because the recolouring looks for exact key colours that the
 * symbols must contain.
 */
#include <gtest/gtest.h>

#include <QBitmap>
#include <QImage>
#include <QPixmap>

#include "app/BuiltInPictures.h"
#include "app/Colours.h"
#include "app/ImageList.h"
#include "app/Settings.h"
#include "app/StyleRules.h"
#include "support/TestEnv.h"
#include "app/frmHelperPictures.h"

namespace {

// Runs an in-place operation on a single pixel. RGB32 pixels read back with alpha 255, so the
// alpha byte is masked off to allow comparison with plain 0xRRGGBB values.
QRgb recoloured(void (*op)(QImage&), QRgb pixel) {
  QImage image(1, 1, QImage::Format_RGB32);
  image.setPixel(0, 0, pixel);
  op(image);
  return image.pixel(0, 0) & 0xFFFFFF;
}

}  // namespace

TEST(Recolour, PixelRules) {
  TestEnv env;
  const QRgb grey = qRgb(212, 208, 200) & 0xFFFFFF;
  // This is the default cfgWHITED, 16777096 or 0xFFFF88, read with red in the lowest byte: red
  // 0x88 = 136, green 255, blue 255.
  const QRgb theme = qRgb(136, 255, 255) & 0xFFFFFF;
  // Red and green match exactly, so 0xFE0000 stays. RecolourWhite also turns greenish pixels pure
  // green: an excess of 30 over red and blue is enough, 20 is not. In SwapGreenWhite, white must
  // end as green and not go on to the theme colour.
  struct Case {
    void (*op)(QImage&);
    QRgb in, out;
  } cases[] = {
      {RecolourRed, 0xFF0000, grey},
      {RecolourRed, 0xFE0000, 0xFE0000},
      {RecolourGreen, 0x00FF00, grey},
      {RecolourWhite, 0xFFFFFF, theme},  // not greenish: blue is high too
      {RecolourWhite, qRgb(100, 130, 100) & 0xFFFFFF, 0x00FF00},
      {RecolourWhite, qRgb(100, 120, 100) & 0xFFFFFF, qRgb(100, 120, 100) & 0xFFFFFF},
      {RecolourGreenToTheme, 0x00FF00, theme},
      {SwapGreenWhite, 0x00FF00, theme},
      {SwapGreenWhite, 0xFFFFFF, 0x00FF00},
      {RecolourWhiteToYellow, 0xFFFFFF, 0xFFFF00},
  };
  for (const Case& c : cases) EXPECT_EQ(recoloured(c.op, c.in), c.out) << std::hex << c.in;
}

TEST(Recolour, NegativeThemeColourLeavesWhiteAndNoToleranceTurnsNothingGreen) {
  TestEnv env;
  // With -1 there is no theme colour to put in: white stays, and the swap turns green into white.
  cfgWHITED = -1;
  EXPECT_EQ(recoloured(RecolourWhite, 0xFFFFFF), 0xFFFFFFu);
  EXPECT_EQ(recoloured(SwapGreenWhite, 0x00FF00), 0xFFFFFFu);
  cfgITGDIMG = 0;
  EXPECT_EQ(recoloured(RecolourWhite, qRgb(0, 200, 0) & 0xFFFFFF),
            qRgb(0, 200, 0) & 0xFFFFFFu);
}

TEST(BuiltInPictures, DeviceSymbolsHaveExactColoursForTheRecolouring) {
  for (int t = 0; t < 13; ++t) {
    const QImage image = BuiltInPictures::deviceSymbol(t);
    // The size must hold before pixels are read. A background even one step off pure red would be
    // missed by RecolourRed.
    ASSERT_EQ(image.size(), QSize(64, 64));
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0xFF0000u) << t;  // transparent background
    EXPECT_EQ(image.pixel(32, 31) & 0xFFFFFF, 0xFFFFFFu) << t;  // white body under the label
  }
}

TEST(StyleRules, ColourCases) {
  using StyleRules::Apply;
  using StyleRules::Kind;
  const int white = RgbInt(255, 255, 255);
  // A read-only memo designed with the input marker: white first, then read-only.
  auto memo = Apply(Kind::Memo, Look::kInputMarker, true);
  EXPECT_EQ(memo.colour, Look::kReadOnlyField);
  EXPECT_EQ(memo.textColour, Look::kReadOnlyText);
  // A read-only edit with the marker stays pale, not white.
  EXPECT_EQ(Apply(Kind::Edit, Look::kInputMarker, true).colour, Look::kReadOnlyField);
  EXPECT_EQ(Apply(Kind::Edit, Look::kInputMarker, false).colour, white);
  EXPECT_EQ(Apply(Kind::Grid, Look::kInputMarker).colour, Look::kReadOnlyField);
  // With the fourth argument given, the radio group keeps the system face colour; without it, the
  // colour becomes kFace.
  EXPECT_EQ(Apply(Kind::RadioGroup, StyleRules::kSysFace, false, 9999).colour, StyleRules::kSysFace);
  EXPECT_EQ(Apply(Kind::RadioGroup, StyleRules::kSysFace).colour, Look::kFace);
  EXPECT_EQ(Apply(Kind::Panel, Look::kHighlightMarker).colour, Look::kHighlight);
  EXPECT_EQ(Apply(Kind::Panel, StyleRules::kSysHighlight).colour, Look::kFace);
  EXPECT_EQ(Apply(Kind::Label, StyleRules::kSysInfoBk).colour, Look::kHighlight);
  EXPECT_EQ(Apply(Kind::Label, Look::kPaleMarker).colour, Look::kPale);
  EXPECT_EQ(Apply(Kind::Shape, Look::kPaleMarker).colour, Look::kPale);
  // A colour that is neither a marker nor a system colour passes through unchanged.
  EXPECT_EQ(Apply(Kind::Panel, RgbInt(1, 2, 3)).colour, RgbInt(1, 2, 3));
}

// A picture handed out for painting is what masking out its transparent
// colour with a mask bitmap gives: that colour fully transparent, the rest
// as drawn; without a transparent colour it is as drawn.
TEST(ImageList, PixmapMasksOutTheTransparentColour) {
  const QImage symbol = BuiltInPictures::deviceSymbol(3);
  QImage mixed(64, 64, QImage::Format_RGB32);
  // Every third diagonal is pure green. The other pixels have blue 90, so none of them can match
  // the green key by accident.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      mixed.setPixel(x, y, (x + y) % 3 ? qRgb(4 * x, 4 * y, 90) : qRgb(0, 255, 0));
  ImageList list(64, 64);
  list.add(symbol, Qt::red);
  list.add(mixed, QColor(0, 255, 0));
  list.add(mixed, QColor(1, 2, 3));  // a colour the picture does not have
  list.add(symbol);
  for (int i = 0; i < list.count(); ++i) {
    SCOPED_TRACE(i);
    QPixmap masked = QPixmap::fromImage(list.image(i));
    if (list.transparentColour(i).isValid())
      masked.setMask(masked.createMaskFromColor(list.transparentColour(i), Qt::MaskInColor));
    // Premultiplying sets fully transparent pixels to zero, so colours hidden under the mask
    // cannot make equal pictures differ.
    const QImage expected = masked.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(list.pixmap(i).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              expected);
    // The conversion above gives both sides an alpha channel, so its presence is compared on the
    // pixmaps themselves.
    EXPECT_EQ(list.pixmap(i).hasAlphaChannel(), masked.hasAlphaChannel());
  }
  // Four pictures were added, so index 4 is one past the end and gives a null pixmap.
  EXPECT_TRUE(list.pixmap(4).isNull());
}
