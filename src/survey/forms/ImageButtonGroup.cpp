/*
 * Paints a fixed-size row of 32-pixel buttons and repaints it when the chosen index changes; the
 * widget handles no input itself.
 */
#include "survey/forms/ImageButtonGroup.h"

#include <QPainter>

#include "app/Colours.h"
#include "app/ImageList.h"

namespace {

constexpr int kButton = 32;
constexpr int kGap = 2;
const QColor kChosen(0xFF, 0xD1, 0x0F);

}  // namespace

ImageButtonGroup::ImageButtonGroup(const ImageList* icons, int first, int count, QWidget* parent)
    : QWidget(parent), m_icons(icons), m_first(first), m_count(count) {
  setFixedSize(sizeHint());
  setFocusPolicy(Qt::NoFocus);
}

// An index outside the row is ignored, so the previous choice stays.
void ImageButtonGroup::setItemIndex(int index) {
  if (index < 0 || index >= m_count || index == m_index) return;
  m_index = index;
  update();
}

// The gap follows the last button too: three buttons give 102 x 32.
QSize ImageButtonGroup::sizeHint() const { return {m_count * (kButton + kGap), kButton}; }

void ImageButtonGroup::paintEvent(QPaintEvent*) {
  QPainter p(this);
  for (int i = 0; i < m_count; ++i) {
    const QRect r(i * (kButton + kGap), 0, kButton, kButton);
    p.fillRect(r, i == m_index ? kChosen : ColorFromInt(Look::kToolGrey));
    p.setPen(QColor(128, 128, 128));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    if (i == m_index) {
      p.setPen(Qt::black);
      p.drawRect(r.adjusted(1, 1, -2, -2));
    }
    if (m_icons && m_first + i < m_icons->count()) {
      const QPixmap icon = m_icons->pixmap(m_first + i);
      // QRect's centre rounds down to 15 in a 32-pixel button; the added pixel puts a 16-pixel
      // icon at 8.
      p.drawPixmap(r.center() - QPoint(icon.width() / 2, icon.height() / 2) + QPoint(1, 1), icon);
    }
  }
}
