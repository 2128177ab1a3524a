#pragma once
#include <QColor>
#include <QMenu>

class QAction;
class QStyleOptionMenuItem;

// The main window's context menu draws its own entries: 38 pixels high on a
// pale background, the glyph at the left, the caption in Arial 11 points, and
// an entry that closes a group 8 pixels taller with a black line at its
// bottom instead of a separator entry of its own. The look lives in a proxy
// style that the menu owns; entries stay plain actions, so keyboard use,
// hints and handlers are the menu's as usual.
class PopupMenu : public QMenu {
 public:
  static constexpr int kEntryHeight = 38;
  static constexpr int kSeparatorExtra = 8;
  static constexpr int kGlyphOnlyWidth = 30;    // the SMENU setting: glyphs without captions
  static constexpr int kCaptionX = 42;          // caption's left edge in the entry
  static constexpr int kCaptionExtraWidth = 44; // entry width beyond its caption
  static constexpr int kGlyphSize = 32;
  static const QColor kBackground;
  static const QColor kSelected;

  explicit PopupMenu(QWidget* parent = nullptr);

  // Draws a line under the entry (the menu's separator between groups).
  static void setSeparatorAfter(QAction* entry, bool separator);
  static bool separatorAfter(const QAction* entry);

 protected:
  void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
};
