#include "app/PictureReadAhead.h"

#include <QImageReader>

#include <algorithm>
#include <exception>
#include <system_error>

void PictureReadAhead::start(const QString& path, const QSize& size) { start({{path, size}}); }

void PictureReadAhead::start(const std::vector<File>& files) {
  std::vector<File> wanted;
  for (const File& file : files)
    if (!file.first.isEmpty() && !started(file.first, file.second) &&
        std::find(wanted.begin(), wanted.end(), file) == wanted.end())
      wanted.push_back(file);
  if (wanted.empty()) return;
  // One promise a picture, so that taking one waits only for the files before it.
  auto promises = std::make_shared<std::vector<std::promise<QImage>>>(wanted.size());
  std::vector<std::future<QImage>> pictures;
  for (auto& promise : *promises) pictures.push_back(promise.get_future());
  std::shared_ptr<std::future<void>> helper;
  try {
    helper = std::make_shared<std::future<void>>(std::async(std::launch::async, [wanted, promises] {
      for (size_t i = 0; i < wanted.size(); ++i)
        (*promises)[i].set_value(read(wanted[i].first, wanted[i].second));
    }));
  } catch (const std::system_error&) {
    return;  // No thread to be had: each picture is read when it is taken.
  }
  for (size_t i = 0; i < wanted.size(); ++i)
    m_entries.push_back({wanted[i].first, wanted[i].second, std::move(pictures[i]), helper});
}

bool PictureReadAhead::started(const QString& path, const QSize& size) const {
  return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& entry) {
    return entry.path == path && entry.size == size;
  });
}

QImage PictureReadAhead::take(const QString& path, const QSize& size) {
  const auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& entry) {
    return entry.path == path && entry.size == size;
  });
  if (found == m_entries.end()) return read(path, size);
  QImage picture;
  try {
    picture = found->picture.get();
  } catch (const std::exception&) {
    picture = read(path, size);  // the helper failed before this picture
  }
  m_entries.erase(found);
  return picture;
}

void PictureReadAhead::prepareReaders() {
  if (m_readers.valid()) return;
  try {
    m_readers = std::async(std::launch::async, [] { QImageReader::supportedImageFormats(); });
  } catch (const std::system_error&) {
    // No thread to be had: the first picture read loads the list.
  }
}

void PictureReadAhead::clear() {
  // The futures of std::async wait for their helpers as they go.
  m_entries.clear();
}

QImage PictureReadAhead::read(const QString& path, const QSize& size) {
  QImage picture(path);
  if (picture.isNull() || !size.isValid() || size.isEmpty() || picture.size() == size) return picture;
  return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
