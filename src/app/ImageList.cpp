#include "app/ImageList.h"

#include <atomic>
#include <utility>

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
  if (!e.transparent.isValid()) return QPixmap::fromImage(e.image);
  // What masking out the colour gives (a pixel of it fully transparent, the
  // rest opaque), made in one pass over the picture instead of through a
  // mask bitmap and two conversions.
  QImage masked = e.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QRgb clear = e.transparent.rgb() & 0xFFFFFFu;
  for (int y = 0; y < masked.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
    for (int x = 0; x < masked.width(); ++x)
      if ((line[x] & 0xFFFFFFu) == clear) line[x] = 0;
  }
  return QPixmap::fromImage(std::move(masked));
}
