#pragma once
#include <QImage>
#include <QSize>
#include <QString>
#include <future>
#include <vector>

// Pictures that the start-up is going to show, read (and scaled) on a helper
// thread while the window is still being built. Whoever shows one takes it
// from here, waiting for the helper if it is not done yet. A picture that was
// not read ahead, or was read at another size, is read on the spot, so what is
// shown never depends on how far the helper has come. A helper still running
// when the list goes is waited for (a future of std::async waits as it goes).
class PictureReadAhead {
 public:
  // Starts reading `path`, scaled smoothly to `size` (as read when `size` is empty).
  void start(const QString& path, const QSize& size = QSize());
  bool started(const QString& path, const QSize& size = QSize()) const;
  // The picture of `path` at `size`; null when the file gives no picture.
  QImage take(const QString& path, const QSize& size = QSize());

  // What `take` gives without reading ahead.
  static QImage read(const QString& path, const QSize& size = QSize());

 private:
  struct Entry {
    QString path;
    QSize size;
    std::future<QImage> picture;
  };
  std::vector<Entry> m_entries;
};
