/*
 * Turns the current view into a JPG file. SaveDrawingAsJpeg has cadRenderPicture paint the view
 * through cadDrawView into a square picture, cadTrim finds the part that differs from the
 * background, and the picture cut to that part goes to writeCadJpeg. Each stage can end the save
 * with its own message. The default file name is built separately from a date and the locale's
 * separators.
 */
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
  // "yyyy-MM-dd" gives "-"; a format of letters and blanks alone gives the fallback.
  for (const QChar c : format)
    if (!c.isLetter() && !c.isSpace()) return c;
  return fallback;
}

}  // namespace

bool cadDrawView(QPainter& painter, const QSize& target, const CadDocument* drawing, const CadViewState& view,
                 double unitsPerPixel, const QColor& background) {
  painter.save();
  painter.fillRect(QRect(QPoint(0, 0), target), QBrush(background, Qt::SolidPattern));
  painter.restore();
  if (!drawing) return true;
  const QRect rect = cadViewRect(view.panOffset(), drawing->box(), unitsPerPixel, view.zoom());
  // A drawing without extents leaves the plain background and still counts as complete.
  if (rect.width() <= 0) return true;
  // The backend may change the pen, the transform or the clipping; the caller gets its painter
  // back unchanged.
  painter.save();
  const bool complete = drawing->draw(painter, rect, background);
  painter.restore();
  return complete;
}

QSize CadTrim::size() const {
  // With drawn columns 100 to 899 the width is 999: 100 blank columns before and 99 after. With a
  // first column of 5 the margin counts as 16, which gives 915.
  const int left = std::max(minCol, kMinMargin);
  const int top = std::max(minRow, kMinMargin);
  return QSize(std::min(maxCol + left, kCadRenderSize), std::min(maxRow + top, kCadRenderSize));
}

CadTrim cadTrim(const QImage& picture, const QColor& background) {
  CadTrim trim;
  // The scan below compares whole 32-bit pixels. In this format their alpha is opaque, as it is in
  // the value of rgb(), so equal colours compare equal.
  const QImage image = picture.format() == QImage::Format_RGB32 ? picture
                                                                 : picture.convertToFormat(QImage::Format_RGB32);
  const QRgb bg = background.rgb();
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    int first = 0;
    while (first < image.width() && line[first] == bg) ++first;
    if (first == image.width()) continue;
    // The backward scan needs no bounds test: the row is known to hold a pixel that differs, and
    // it stops there at the latest.
    int last = image.width() - 1;
    while (line[last] == bg) --last;
    if (!trim.drawn) {
      trim = {true, first, last, y, y};
    } else {
      trim.minCol = std::min(trim.minCol, first);
      trim.maxCol = std::max(trim.maxCol, last);
      // Rows are visited downwards, so the latest drawn row is the highest, and minRow stays as
      // the first one set it.
      trim.maxRow = y;
    }
  }
  return trim;
}

QImage cadRenderPicture(const CadDocument* drawing, const CadViewState& view, double unitsPerPixel,
                        const QColor& background, CadTrim* trimOut, bool* complete) {
  if (!drawing) return {};
  // Allocated on the heap because the returned image uses these pixels after this function has
  // ended. At 4 bytes a pixel it takes 64 MiB, so the null test matters.
  auto* picture = new QImage(kCadRenderSize, kCadRenderSize, QImage::Format_RGB32);
  if (picture->isNull()) {
    delete picture;
    return {};
  }
  bool whole = true;
  {
    // The inner block ends the painter before the pixels are read.
    QPainter painter(picture);
    whole = cadDrawView(painter, picture->size(), drawing, view, unitsPerPixel, background);
  }
  if (complete) *complete = whole;
  const CadTrim trim = cadTrim(*picture, background);
  if (trimOut) *trimOut = trim;
  // The trimmed picture keeps the rendered one's top left corner: it looks
  // into the same pixels (the rendered picture goes with its last user).
  const QSize size = trim.size();
  // The row length in bytes must be the rendered picture's, not that of the narrower result, or
  // the rows would shear. The cleanup function deletes the rendered picture once the last image
  // sharing its pixels is gone.
  return QImage(picture->constBits(), size.width(), size.height(), picture->bytesPerLine(), picture->format(),
                [](void* rendered) { delete static_cast<QImage*>(rendered); }, picture);
}

CadSaveResult SaveDrawingAsJpeg(const CadDocument* drawing, const CadViewState& view, double unitsPerPixel,
                                const QColor& background, const QString& path) {
  CadSaveResult result;
  if (!drawing) {
    result.error = Translate(QStringLiteral("No CAD drawing is open: nothing to save."));
    return result;
  }
  CadTrim trim;
  bool complete = true;
  const QImage picture = cadRenderPicture(drawing, view, unitsPerPixel, background, &trim, &complete);
  // The drawing was checked above, so a null image here means that memory ran out.
  if (picture.isNull()) {
    result.error = Translate(QStringLiteral("Not enough memory to render the picture."));
    return result;
  }
  // Tested before trim.drawn: a drawing that was cut short may have left no pixel, and the advice
  // to centre it would mislead.
  if (!complete) {
    result.error = Translate(QStringLiteral("The drawing is too large to convert at this scale.")) +
                   QStringLiteral("\n\n") + cadDrawWorkLimitText() + QStringLiteral("\n\n") +
                   Translate(QStringLiteral("Hide layers or choose a smaller scale, then save again."));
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
  // The dots go before ".jpg" is added. With "-" and ":" as separators and untranslated texts, 5
  // March 2024, 14:07:09 becomes "Unknown_2024-03-05_140709.jpg".
  name.remove(u'/').remove(u'.').remove(u'$').remove(u':').replace(u' ', u'_');
  return name + QStringLiteral(".jpg");
}

QString cadDefaultJpgName(const QDateTime& when) {
  const QLocale locale;
  return cadDefaultJpgName(when, separatorOf(locale.dateFormat(QLocale::ShortFormat), u'/'),
                           separatorOf(locale.timeFormat(QLocale::ShortFormat), u':'));
}
