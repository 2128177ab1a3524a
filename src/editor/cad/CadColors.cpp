/*
 * Maps a palette index to a colour in three ways: a fixed table for the named colours and greys, a
 * computed hue and shade for 10 to 249, and black or white, chosen against the background, for the
 * rest.
 */
#include "editor/cad/CadColors.h"

#include <array>

namespace {

QColor foreground(const QColor& background) {
  return background.lightnessF() < 0.5 ? QColor(Qt::white) : QColor(Qt::black);
}

QColor shadeOf(int index) {
  // 10..249: hue in steps of 15 degrees; even indexes are full colours, odd
  // ones half-saturated, each pair darker than the one before.
  static constexpr std::array<int, 5> kValues = {255, 165, 127, 76, 38};
  // The integer division must come before the multiplication, so that ten neighbouring indexes
  // share a hue. Index 57 gives hue 4 * 15 = 60 and shade 7, hence value 76 and saturation 128.
  const int hue = (index - 10) / 10 * 15;
  const int shade = (index - 10) % 10;
  // The shade is 0 to 9 for an index of at least 10, which keeps this position within the five
  // values.
  const int value = kValues[static_cast<size_t>(shade / 2)];
  const int saturation = shade % 2 == 0 ? 255 : 128;
  return QColor::fromHsv(hue % 360, saturation, value);
}

}  // namespace

QColor cadIndexColor(int index, const QColor& background) {
  switch (index) {
    case 1: return QColor(255, 0, 0);
    case 2: return QColor(255, 255, 0);
    case 3: return QColor(0, 255, 0);
    case 4: return QColor(0, 255, 255);
    case 5: return QColor(0, 0, 255);
    case 6: return QColor(255, 0, 255);
    case 8: return QColor(128, 128, 128);
    case 9: return QColor(192, 192, 192);
    case 250: return QColor(51, 51, 51);
    case 251: return QColor(80, 80, 80);
    case 252: return QColor(105, 105, 105);
    case 253: return QColor(130, 130, 130);
    case 254: return QColor(190, 190, 190);
    case 255: return QColor(255, 255, 255);
    default: break;
  }
  if (index >= 10 && index <= 249) return shadeOf(index);
  return foreground(background);
}
