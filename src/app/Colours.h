#pragma once
#include <QColor>

// Colours as the program's forms and settings store them: one integer
// R + 256 * G + 65536 * B (red in the low byte).
inline QColor ColorFromInt(int value) {
  return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}
inline constexpr int RgbInt(int r, int g, int b) { return r + 256 * g + 65536 * b; }

// The program's look.
namespace Look {
constexpr int kFace = RgbInt(235, 235, 235);          // faces of forms, panels, labels
constexpr int kInputMarker = RgbInt(242, 255, 255);   // designed colour of input fields
constexpr int kReadOnlyField = RgbInt(247, 249, 252); // read-only fields and grids
constexpr int kReadOnlyText = RgbInt(72, 72, 72);
constexpr int kHighlightMarker = RgbInt(255, 236, 209);
constexpr int kHighlight = RgbInt(196, 221, 255);     // headers, inactive tabs, info panels
constexpr int kPaleMarker = RgbInt(253, 252, 234);
constexpr int kPale = RgbInt(227, 239, 255);          // pale panels, menu items
constexpr int kSelected = RgbInt(167, 205, 240);      // active tab, selected row or item
constexpr int kToolGrey = RgbInt(212, 208, 200);      // recoloured red/green, excluded channels
constexpr int kGridFrame = RgbInt(85, 85, 85);
constexpr int kWarningOrange = RgbInt(255, 128, 0);
constexpr int kDialog = RgbInt(235, 235, 235);
}  // namespace Look
