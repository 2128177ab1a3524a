#include "app/forms/PopupMenu.h"

#include <QAction>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QPaintDevice>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

#include "app/Settings.h"

namespace {

// Marks, inside a style option only, an entry followed by a separator line:
// the action's own text stays the caption.
constexpr QChar kSeparatorMarker = u'_';
const char* const kSeparatorProperty = "qvSeparatorAfter";

QFont entryFont() {
  QFont font(QStringLiteral("Arial"));
  font.setPointSize(11);
  return font;
}

// The caption of an option without its marker, and whether it had one.
QString captionOf(const QStyleOptionMenuItem& item, bool* separator) {
  QString caption = item.text;
  *separator = caption.endsWith(kSeparatorMarker);
  if (*separator) caption.chop(1);
  return caption;
}

bool isEntry(const QStyleOptionMenuItem* item) {
  return item && (item->menuItemType == QStyleOptionMenuItem::Normal ||
                  item->menuItemType == QStyleOptionMenuItem::DefaultItem ||
                  item->menuItemType == QStyleOptionMenuItem::SubMenu);
}

const QColor kEdge(128, 128, 128);

class PopupMenuStyle final : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    if (metric == PM_MenuPanelWidth) return 1;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }

  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type != CT_MenuItem || !isEntry(item)) return QProxyStyle::sizeFromContents(type, option, size, widget);
    bool separator = false;
    const QString caption = captionOf(*item, &separator);
    const int height = PopupMenu::kEntryHeight + (separator ? PopupMenu::kSeparatorExtra : 0);
    if (cfgSMENU) return {PopupMenu::kGlyphOnlyWidth, height};
    const QFontMetrics metrics(entryFont(), widget);
    return {metrics.horizontalAdvance(caption) + PopupMenu::kCaptionExtraWidth, height};
  }

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element == PE_PanelMenu) {
      painter->fillRect(option->rect, PopupMenu::kBackground);
      return;
    }
    if (element == PE_FrameMenu) {  // a thin edge, so the menu stands off a pale window
      painter->save();
      painter->setPen(kEdge);
      painter->setBrush(Qt::NoBrush);
      painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
      painter->restore();
      return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    if (element == CE_MenuEmptyArea) {
      painter->fillRect(option->rect, PopupMenu::kBackground);
      return;
    }
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element != CE_MenuItem || !isEntry(item)) {
      QProxyStyle::drawControl(element, option, painter, widget);
      return;
    }
    bool separator = false;
    const QString caption = captionOf(*item, &separator);
    const int s = separator ? PopupMenu::kSeparatorExtra : 0;
    const QRect r = item->rect;
    const int left = r.left(), top = r.top(), w = r.width(), h = r.height();
    painter->save();
    painter->fillRect(r, PopupMenu::kBackground);
    const bool selected = (item->state & State_Selected) != 0;
    // The highlight keeps a pixel of background around it, and the line's
    // strip below it.
    painter->fillRect(QRect(QPoint(left + 2, top + 1), QPoint(left + w - 4, top + h - s - 3)),
                      selected ? PopupMenu::kSelected : PopupMenu::kBackground);
    const QFont font = entryFont();
    painter->setFont(font);
    painter->setPen(Qt::black);
    const QFontMetrics metrics(font, painter->device());
    const int textTop = top + (h - s) / 2 - metrics.height() / 2;
    if (!caption.isEmpty()) painter->drawText(QPoint(left + PopupMenu::kCaptionX, textTop + metrics.ascent()), caption);
    if (!item->icon.isNull()) {
      const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
      const QPixmap glyph =
          item->icon.pixmap(QSize(PopupMenu::kGlyphSize, PopupMenu::kGlyphSize), ratio, QIcon::Normal);
      painter->drawPixmap(left + 6, top + 3, glyph);
    }
    if (separator) {
      painter->setPen(QPen(Qt::black, 1));
      painter->drawLine(left, top + h - 4, left + w - 1, top + h - 4);
    }
    painter->restore();
  }
};

}  // namespace

const QColor PopupMenu::kBackground(227, 239, 255);
const QColor PopupMenu::kSelected(167, 205, 240);

PopupMenu::PopupMenu(QWidget* parent) : QMenu(parent) {
  // The menu owns its style; a widget lets go of a style that is deleted.
  auto* style = new PopupMenuStyle;
  style->setParent(this);
  setStyle(style);
  setFont(entryFont());
}

void PopupMenu::setSeparatorAfter(QAction* entry, bool separator) {
  entry->setProperty(kSeparatorProperty, separator);
}

bool PopupMenu::separatorAfter(const QAction* entry) { return entry->property(kSeparatorProperty).toBool(); }

void PopupMenu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const {
  QMenu::initStyleOption(option, action);
  if (action && separatorAfter(action)) option->text += kSeparatorMarker;
}
