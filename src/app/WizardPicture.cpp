/*
 * Finds a picture in the resource folder, checks its size and renders it as SVG onto a white image
 * of fixed size.
 */
#include "app/WizardPicture.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

#include "app/AppGlobals.h"
#include "platform/FileNames.h"

namespace {

constexpr qint64 kMaxPictureBytes = 1 << 20;

}  // namespace

QImage LoadWizardPictureFile(const QString& fileName) {
  const QString path = FileNames::find(gResDir, fileName);
  if (path.isEmpty()) return QImage();
  QFile file(path);
  // Files of more than 1,048,576 bytes are refused before readAll takes them into memory.
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxPictureBytes) return QImage();
  QSvgRenderer renderer(file.readAll());
  if (!renderer.isValid()) return QImage();
  QImage image(kWizardPictureWidth, kWizardPictureHeight, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined pixels, and the drawing may leave some uncovered.
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter);
  return image;
}
