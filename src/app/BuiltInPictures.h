#pragma once
#include <QColor>
#include <QImage>

class ImageList;

// The pictures the program carries inside itself: device symbols for the
// palette and the map, the design-tool icons, the status icons of the grids,
// the brand logo and the program icon. They are pixel art drawn without
// antialiasing, so that the recolouring rules meet exact colours: bodies are
// pure white, backgrounds pure red (or the colour asked for).
namespace BuiltInPictures {

constexpr int kDeviceSize = 64;
constexpr int kSmallDeviceSize = 40;
constexpr int kToolSize = 64;
constexpr int kToolCount = 16;
constexpr int kGridIconSize = 24;
constexpr int kGridIconCount = 18;
constexpr int kQualityPictureSize = 48;
constexpr int kDeviceSymbolCount = 13;

// Device symbol of `type` (0..12) on `background`, 64 x 64.
QImage deviceSymbol(int type, const QColor& background = Qt::red);
// Small palette symbol, 40 x 40: a pure green body on white.
QImage smallDeviceSymbol(int type);
// Design tool icon `index` (0..15) on pure red, 64 x 64.
QImage toolIcon(int index);
// Status icon of the grids, 24 x 24 on white (empty pictures for the
// "no" states: 0, 1, 2, 4, 12); 14 to 17 the error-rate classes 0 to 3.
QImage gridIcon(int index);
// The picture of a quality class 0..3 (UNKNOWN, POOR, MARGINAL, GOOD), 48 x 48.
QImage qualityPicture(int quality);
// Brand logo of the main tab row, 125 x 36, on pure lime (its transparent colour).
QImage brandLogo();
// Background of the About box and splash.
QImage aboutBackground(int width, int height);
// The program's window and tray icon.
QImage appIcon(int size = 64);

// Appends every grid status icon to `list` (white is transparent).
void addGridIcons(ImageList& list);
// Appends the symbol of every device type to `symbols` (red is transparent)
// and its small palette symbol to `small` (white is transparent).
void addDeviceSymbols(ImageList& symbols, ImageList& small);

}  // namespace BuiltInPictures
