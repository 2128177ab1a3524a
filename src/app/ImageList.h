#pragma once
#include <QColor>
#include <QImage>
#include <QList>
#include <QPixmap>

// A list of equally sized pictures with a transparent colour each, as the
// forms keep their icons: a picture is stored as drawn and made transparent
// only when it is handed out for painting.
class ImageList {
 public:
  ImageList() = default;
  ImageList(int width, int height) : m_width(width), m_height(height) {}

  int width() const { return m_width; }
  int height() const { return m_height; }
  int count() const { return m_images.size(); }
  void clear();
  // Changes whenever a picture of the list is added or replaced (a picture
  // drawn from it earlier may then be stale); no two lists share one.
  quint64 version() const { return m_version; }

  // Appends `image` (scaled to the list's size when it differs); returns its index.
  int add(const QImage& image, const QColor& transparent = QColor());
  void replace(int index, const QImage& image, const QColor& transparent = QColor());

  QImage image(int index) const;             // as stored, null outside the list
  QColor transparentColour(int index) const;
  QPixmap pixmap(int index) const;           // with the transparent colour masked out

 private:
  struct Entry {
    QImage image;
    QColor transparent;
  };
  QImage fit(const QImage& image) const;
  static quint64 nextVersion();
  int m_width = 16;
  int m_height = 16;
  QList<Entry> m_images;
  quint64 m_version = nextVersion();
};
