// The owner drawing of the three page controls' tabs, and rotated text.
#include <QPainter>

#include "app/Colours.h"
#include "app/StartupRules.h"
#include "app/forms/Controls.h"
#include "app/forms/frmMainU.h"

namespace {

// Shared by the top tabs and the side tabs, so both mark the active page in the same way.
QColor tabColour(bool active) {
  return ColorFromInt(active ? Look::kSelected : Look::kHighlight);
}

}  // namespace

// Qt's index counts hidden tabs, so it is first turned into a place among the visible ones.
// MainTabPage then finds the page from that place, the project state and the hidden pages; a
// negative result draws nothing.
void TfrmMain::pcMainDrawTab(QPainter& painter, int index, const QRect& rect, bool active) {
  const int page =
      MainTabPage(pcMain->visibleIndexOf(index), projectIsOpen(),
                  !pcMain->pageVisible(tsConfiguration), !pcMain->pageVisible(tsSurvey));
  if (page < 0) return;
  painter.fillRect(rect, tabColour(active));
  painter.setPen(Qt::black);
  painter.setFont(pcMain->ownerTabBar()->font());
  painter.setClipRect(rect);
  // Cutting 4 pixels off the top of the rectangle moves the centred text down by 2.
  painter.drawText(rect.adjusted(0, 4, 0, 0), Qt::AlignHCenter | Qt::AlignVCenter,
                   pcMain->tabText(pcMain->indexOf(pcMain->widget(page))));
}

void TfrmMain::drawSideTab(PageControl* control, QPainter& painter, int page, const QRect& rect,
                           bool active) {
  if (page < 0) return;
  const QColor back = tabColour(active);
  painter.fillRect(rect, back);
  if (active) {
    painter.setPen(Qt::black);
    // A one-pixel outline falls one pixel beyond the rectangle's width and height, hence the
    // reduction by 1.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
  }
  const QFont font = control->ownerTabBar()->font();
  // pixelSize() is -1 for a font set in points; the size is then converted at 96 dpi, so 12 points
  // give 16 pixels.
  const int height = font.pixelSize() > 0 ? font.pixelSize() : font.pointSize() * 96 / 72;
  DrawRotatedText(painter, control->tabText(page), rect.left() + 9, rect.bottom() - 4, 90, -height,
                  0, false, false, false, back, Qt::black, QStringLiteral("Arial"));
}

void TfrmMain::pcCfgDrawTab(QPainter& painter, int index, const QRect& rect, bool active) {
  // Qt's tab indexes count hidden tabs too, so the index is the page.
  drawSideTab(pcCfg, painter, index <= 2 ? index : -1, rect, active);
}

void TfrmMain::pcSurveyDrawTab(QPainter& painter, int index, const QRect& rect, bool active) {
  drawSideTab(pcSurvey, painter, index, rect, active);
}

// The angle counts counterclockwise while QPainter turns clockwise, hence the minus sign below. At
// 90 degrees the text runs upwards from (x, y).
void TfrmMain::DrawRotatedText(QPainter& painter, const QString& text, int x, int y, int angle,
                               int fontHeight, int fontWidth, bool italic, bool underline,
                               bool strikeOut, const QColor& background, const QColor& textColour,
                               const QString& face) {
  QFont font(face);
  font.setPixelSize(qMax(1, qAbs(fontHeight)));
  // Half the font height counts as normal width: width 8 at height 16 gives a stretch of 100. A
  // width of 0 keeps the font's own proportions.
  if (fontWidth > 0) font.setStretch(qBound(1, fontWidth * 200 / qMax(1, qAbs(fontHeight)), 4000));
  font.setWeight(QFont::Normal);
  font.setItalic(italic);
  font.setUnderline(underline);
  font.setStrikeOut(strikeOut);
  painter.save();
  painter.setFont(font);
  painter.setPen(textColour);
  painter.setBackground(background);
  // Moving the origin before rotating makes (x, y) the pivot.
  painter.translate(x, y);
  painter.rotate(-angle);
  const QFontMetrics fm(font);
  // drawText places the baseline, so the ascent is added to put the top of the text at the pivot.
  painter.drawText(0, fm.ascent(), text);
  painter.restore();
}
