#pragma once
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>

// The decisions of the map editor's tools and dialogs as plain functions:
// tool numbers, palette pages, wall and ruler alignment, exact decimal
// input, the distance meter, panning steps, zoom ranges and the checks of
// the device, wall and floor dialogs.

// Tool numbers: a palette slot 0..3, or one of these.
constexpr int kToolNone = -1;
constexpr int kToolPrimaryLink = 10;
constexpr int kToolSecondaryLink = 11;
constexpr int kToolMove = 20;
constexpr int kToolDelete = 21;
constexpr int kToolWall = 30;
constexpr int kToolMetricReference = 31;
constexpr int kToolFloor = 32;
constexpr int kToolLinksFocus = 40;
constexpr int kPaletteSlots = 4;
inline bool IsPaletteTool(int tool) { return tool >= 0 && tool < kPaletteSlots; }

// Palette pages of four slots: the first slot of the last page, and whether
// the previous and next page buttons are enabled at `first`.
int PaletteLastPage(int offeredCount);
bool PalettePreviousEnabled(int first);
bool PaletteNextEnabled(int first, int offeredCount);

// A two-click item whose ends lie less than 5 map pixels apart (sum of both
// axes) is not made.
bool TooShort(int x1, int y1, int x2, int y2);
// The second end made exactly vertical (x within t of the first end) or else
// exactly horizontal (y within t), both ends in map pixels.
QPoint AlignToStart(int x2, int y2, int x1, int y1, int t);

// A decimal text (the locale's separator or ".") read exactly into hundredths,
// further decimals dropped: "12.345" -> 1234, "1.15" -> 115, "99" -> 9900.
// False for anything that is not such a number.
bool DecimalToHundredths(const QString& text, int& hundredths);
// A length in metres as the value dialog accepts it, in centimetres: plain
// decimals exactly as above; any other real-number text ("1e1", "+5") read as
// a number and cut to whole centimetres. False for a text that is no number.
bool MetresToCentimetres(const QString& text, int& centimetres);

// The distance meter: the metric reference (map pixels and centimetres) gives
// the scale; the distance between the two points in whole hundredths of a
// metre, and its text ("5 m", "3.33 m").
int MeterDistanceHundredths(int rulerX1, int rulerY1, int rulerX2, int rulerY2, int rulerLengthCm,
                            int x1, int y1, int x2, int y2);
QString MeterDistanceText(int hundredths);

// Whether the device editor offers "Search links for node": only for the
// device added last, in a design of more than 2 devices and more than 1
// link, while no link touches it.
bool OfferLinkSearch(int deviceIndex, int deviceCount, int linkCount, bool deviceHasLink);

// One panning step of a left-button drag from the anchor to (x, y): the new
// scroll positions, or false when the move is ignored (more than 256 pixels
// on an axis) or scrolls nothing (8 pixels or less on both axes).
struct PanStep {
  int horizontal = 0;
  int vertical = 0;
};
bool PanMap(int anchorX, int anchorY, int x, int y, int h0, int v0, PanStep& step);

// The scroll ranges of the map at the current zoom: the picture's natural
// size zoomed, or 4096 map pixels zoomed without a picture.
QSize MapScrollRange(bool picture, int width, int height);

// Device editor: an I/O module (types 9 and 10) also takes the next address,
// so its address must stay below 159.
bool DeviceAddressValid(int type, int address);
// Wall editor: the attenuation text as an integer 0..99.
bool ParseWallAttenuation(const QString& text, int& attenuation);
// Floor editor: the first refusal of height (metres, 0.1..99), attenuation
// (0..99) and number (0..9), in that order; "" when all pass, with the
// height in centimetres.
QString CheckFloorInput(const QString& height, const QString& attenuation, const QString& number,
                        int& heightCm, int& attenuationDb, int& floorNumber);
// The floor height shown in the editor: metres with the locale's separator.
QString FloorHeightText(int heightCm);

class QImage;
// The palette button's picture of a device type from its brand picture:
// the large picture recoloured, or the small one centred on a 64 x 64 tile;
// pure green (lime) is the transparent colour of the result.
QImage PalettePicture(const QImage& brandPicture, bool large);

// The types the device editor offers for a device of `openingType`: the
// gateway and the remote indicator keep their type; any other device may
// take every type of the palette but those two, in palette order.
QList<int> DeviceTypeChoices(int openingType);
