#include "app/ImageList.h"

#include <QBitmap>

#include <atomic>

quint64 ImageList::nextVersion() {
  static std::atomic<quint64> last{0};
  return ++last;
}

void ImageList::clear() {
  m_images.clear();
  m_version = nextVersion();
}

QImage ImageList::fit(const QImage& image) const {
  QImage out = image.convertToFormat(QImage::Format_RGB32);
  if (out.width() != m_width || out.height() != m_height)
    out = out.scaled(m_width, m_height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  return out;
}

int ImageList::add(const QImage& image, const QColor& transparent) {
  m_images.append({fit(image), transparent});
  m_version = nextVersion();
  return m_images.size() - 1;
}

void ImageList::replace(int index, const QImage& image, const QColor& transparent) {
  if (index < 0 || index >= m_images.size()) return;
  m_images[index] = {fit(image), transparent};
  m_version = nextVersion();
}

QImage ImageList::image(int index) const {
  return index >= 0 && index < m_images.size() ? m_images.at(index).image : QImage();
}

QColor ImageList::transparentColour(int index) const {
  return index >= 0 && index < m_images.size() ? m_images.at(index).transparent : QColor();
}

QPixmap ImageList::pixmap(int index) const {
  if (index < 0 || index >= m_images.size()) return QPixmap();
  const Entry& e = m_images.at(index);
  QPixmap pm = QPixmap::fromImage(e.image);
  if (e.transparent.isValid()) pm.setMask(pm.createMaskFromColor(e.transparent, Qt::MaskInColor));
  return pm;
}
