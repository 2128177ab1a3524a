#pragma once
#include <QImage>
#include <QSize>
#include <QString>
#include <future>
#include <memory>
#include <utility>
#include <vector>

// Pictures that the start-up is going to show, read (and scaled) on a helper
// thread while the window is still being built. Whoever shows one takes it
// from here, waiting for the helper if it is not done yet. A picture that was
// not read ahead, or was read at another size, is read on the spot, so what is
// shown never depends on how far the helper has come. A helper still running
// when the list goes is waited for (a future of std::async waits as it goes).
class PictureReadAhead {
 public:
  using File = std::pair<QString, QSize>;

  // Starts reading `path`, scaled smoothly to `size` (as read when `size` is empty).
  void start(const QString& path, const QSize& size = QSize());
  // Starts reading `files` one after another on one helper, in their order.
  void start(const std::vector<File>& files);
  bool started(const QString& path, const QSize& size = QSize()) const;
  // The picture of `path` at `size`; null when the file gives no picture.
  QImage take(const QString& path, const QSize& size = QSize());
  // Waits for the helpers reading pictures and lets every picture not taken go.
  void clear();
  // Loads the list of picture readers on a helper, so that the first
  // pictures read, ahead or on the spot, do not wait for it.
  void prepareReaders();

  // What `take` gives without reading ahead.
  static QImage read(const QString& path, const QSize& size = QSize());

 private:
  struct Entry {
    QString path;
    QSize size;
    std::future<QImage> picture;
    // The helper that reads it (and the rest of its files); the last entry
    // of a helper to go waits for it.
    std::shared_ptr<std::future<void>> helper;
  };
  std::vector<Entry> m_entries;
  std::future<void> m_readers;
};
