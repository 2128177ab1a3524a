#include "reports/ReportPainter.h"

#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextOption>

#include <cmath>

#include "platform/TextFile.h"

namespace {

using Report::scaledFont;

void paintText(QPainter& painter, const SheetItem& item, qreal scale) {
  if (item.text.isEmpty()) return;
  painter.save();
  painter.setClipRect(item.rect);
  painter.setFont(scaledFont(item.font, scale));
  painter.setPen(item.colour);
  const QStringList lines = QString(item.text).replace(kCrLf, QLatin1String("\n"))
                                .replace(u'\r', u'\n')
                                .split(u'\n');
  const qreal lineHeight = Report::textHeight(item.font);
  qreal y = item.rect.top() + Report::kTextGapY;
  for (const QString& line : lines) {
    const QRectF box(item.rect.left() + Report::kTextGapX, y,
                     item.rect.width() - 2 * Report::kTextGapX, lineHeight);
    painter.drawText(box, int(item.alignment) | Qt::TextSingleLine | Qt::TextDontClip, line);
    y += lineHeight;
  }
  painter.restore();
}

// Cells are the bulk of a report: no painter state is saved for them, and
// only a text that needs more room than its cell has is clipped to it.
void paintCell(QPainter& painter, const SheetItem& item, qreal scale) {
  if (item.fill.isValid()) painter.fillRect(item.rect, item.fill);
  if (!item.text.isEmpty()) {
    if (item.clip) {
      painter.save();
      painter.setClipRect(item.rect);
    }
    painter.setFont(scaledFont(item.font, scale));
    painter.setPen(item.colour);
    const QRectF inner = item.rect.adjusted(Report::kCellGapX, Report::kCellGapY,
                                            -Report::kCellGapX, -Report::kCellGapY);
    QString text = item.text;
    text.replace(kCrLf, QLatin1String("\n")).replace(u'\r', u'\n');
    QTextOption option(item.alignment);
    option.setWrapMode(item.wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                 : QTextOption::NoWrap);
    painter.drawText(inner, text, option);
    if (item.clip) painter.restore();
  }
  if (item.frame) {
    painter.setPen(QPen(Qt::black, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(item.rect);
  }
}

// A picture kept as JPEG reaches the printer and the PDF file with at least
// this many dots per inch (the decoder reduces it in eighths while it stays
// above); on the screen it is decoded at the zoom it is shown at.
constexpr qreal kPrintPictureDpi = 250.0;

bool paintPicture(QPainter& painter, const SheetItem& item) {
  // A picture kept as JPEG is decoded here and dropped again once drawn, so
  // one decoded picture lives at a time.
  const QTransform& world = painter.worldTransform();
  const qreal dotsPerUnit =
      qMin(std::hypot(world.m11(), world.m12()), kPrintPictureDpi / 96.0);
  const QSize most = (item.target.size() * dotsPerUnit).toSize();
  const QImage picture = Report::decodedPicture(item.picture, item.jpeg, most);
  if (picture.isNull()) return false;
  painter.save();
  painter.setClipRect(item.rect);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter.drawImage(item.target, picture);
  painter.restore();
  return true;
}

}  // namespace

void PaintSheet(QPainter& painter, const ReportSheet& sheet, qreal scale, int* missingPictures) {
  for (const SheetItem& item : sheet.items) {
    switch (item.kind) {
      case SheetItem::Kind::Text: paintText(painter, item, scale); break;
      case SheetItem::Kind::Cell: paintCell(painter, item, scale); break;
      case SheetItem::Kind::Picture:
        if (!paintPicture(painter, item) && missingPictures) ++*missingPictures;
        break;
    }
  }
}

bool PaintReport(const ReportLayout& layout, QPagedPaintDevice& device, int* missingPictures) {
  device.setPageLayout(
      Report::sheetPageLayout(!layout.sheets.isEmpty() && layout.sheets.first().landscape));
  QPainter painter;
  if (!painter.begin(&device)) return false;
  const qreal scale = device.logicalDpiX() / 96.0;
  for (int i = 0; i < layout.sheets.size(); ++i) {
    const ReportSheet& sheet = layout.sheets.at(i);
    if (i > 0) {
      device.setPageLayout(Report::sheetPageLayout(sheet.landscape));
      if (!device.newPage()) {
        painter.end();
        return false;
      }
    }
    painter.save();
    painter.scale(scale, scale);
    // A device that keeps its paper (it refused the page set-up) gets the
    // sheet turned onto it.
    const QPageLayout page = device.pageLayout();
    if ((page.orientation() == QPageLayout::Landscape) != sheet.landscape) {
      const qreal height = page.paintRect(QPageLayout::Point).height() * (96.0 / 72.0);
      painter.translate(0, height);
      painter.rotate(-90);
    }
    PaintSheet(painter, sheet, scale, missingPictures);
    painter.restore();
  }
  return painter.end();
}
