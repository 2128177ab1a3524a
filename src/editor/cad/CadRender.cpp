#include "editor/cad/CadRender.h"

#include <QLocale>
#include <QPainter>

#include <algorithm>

#include "app/DateTimeText.h"
#include "app/frmHelperU.h"
#include "editor/cad/CadDocument.h"
#include "editor/cad/CadJpeg.h"

namespace {

constexpr int kMinMargin = 16;

// The first character of a locale format that is not a format letter.
QChar separatorOf(const QString& format, QChar fallback) {
  for (const QChar c : format)
    if (!c.isLetter() && !c.isSpace()) return c;
  return fallback;
}

}  // namespace

void cadDrawView(QPainter& painter, const QSize& target, const CadDocument* drawing, const CadViewState& view,
                 double unitsPerPixel, const QColor& background) {
  painter.save();
  painter.fillRect(QRect(QPoint(0, 0), target), QBrush(background, Qt::SolidPattern));
  painter.restore();
  if (!drawing) return;
  const QRect rect = cadViewRect(view.panOffset(), drawing->box(), unitsPerPixel, view.zoom());
  if (rect.width() <= 0) return;
  painter.save();
  drawing->draw(painter, rect, background);
  painter.restore();
}

QSize CadTrim::size() const {
  const int left = std::max(minCol, kMinMargin);
  const int top = std::max(minRow, kMinMargin);
  return QSize(std::min(maxCol + left, kCadRenderSize), std::min(maxRow + top, kCadRenderSize));
}

CadTrim cadTrim(const QImage& picture, const QColor& background) {
  CadTrim trim;
  const QImage image = picture.format() == QImage::Format_RGB32 ? picture
                                                                 : picture.convertToFormat(QImage::Format_RGB32);
  const QRgb bg = background.rgb();
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    int first = 0;
    while (first < image.width() && line[first] == bg) ++first;
    if (first == image.width()) continue;
    int last = image.width() - 1;
    while (line[last] == bg) --last;
    if (!trim.drawn) {
      trim = {true, first, last, y, y};
    } else {
      trim.minCol = std::min(trim.minCol, first);
      trim.maxCol = std::max(trim.maxCol, last);
      trim.maxRow = y;
    }
  }
  return trim;
}

QImage cadRenderPicture(const CadDocument* drawing, const CadViewState& view, double unitsPerPixel,
                        const QColor& background, CadTrim* trimOut) {
  if (!drawing) return {};
  QImage picture(kCadRenderSize, kCadRenderSize, QImage::Format_RGB32);
  if (picture.isNull()) return {};
  {
    QPainter painter(&picture);
    cadDrawView(painter, picture.size(), drawing, view, unitsPerPixel, background);
  }
  const CadTrim trim = cadTrim(picture, background);
  if (trimOut) *trimOut = trim;
  return picture.copy(QRect(QPoint(0, 0), trim.size()));
}

CadSaveResult SaveDrawingAsJpeg(const CadDocument* drawing, const CadViewState& view, double unitsPerPixel,
                                const QColor& background, const QString& path) {
  CadSaveResult result;
  if (!drawing) {
    result.error = Translate(QStringLiteral("No CAD drawing is open: nothing to save."));
    return result;
  }
  CadTrim trim;
  const QImage picture = cadRenderPicture(drawing, view, unitsPerPixel, background, &trim);
  if (picture.isNull()) {
    result.error = Translate(QStringLiteral("Not enough memory to render the picture."));
    return result;
  }
  if (!trim.drawn) {
    result.error = Translate(QStringLiteral(
        "Nothing of the drawing lies in the picture. Use \"Auto-centre\" or another scale, then save again."));
    return result;
  }
  QString why;
  if (!writeCadJpeg(picture, path, &why)) {
    result.error = Translate(QStringLiteral("The JPG file cannot be written:")) + u'\n' + path + u'\n' + why;
    return result;
  }
  result.saved = true;
  result.size = picture.size();
  return result;
}

QString cadDefaultJpgName(const QDateTime& when, QChar dateSeparator, QChar timeSeparator) {
  QString pattern = Translate(QStringLiteral("yyyy/mm/dd hh:nn:ss"));
  pattern.replace(u'/', dateSeparator).replace(u':', timeSeparator);
  QString name = Translate(QStringLiteral("Unknown_")) + FormatDateTimeText(when, pattern);
  name.remove(u'/').remove(u'.').remove(u'$').remove(u':').replace(u' ', u'_');
  return name + QStringLiteral(".jpg");
}

QString cadDefaultJpgName(const QDateTime& when) {
  const QLocale locale;
  return cadDefaultJpgName(when, separatorOf(locale.dateFormat(QLocale::ShortFormat), u'/'),
                           separatorOf(locale.timeFormat(QLocale::ShortFormat), u':'));
}
