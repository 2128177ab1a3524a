#include "app/PictureReadAhead.h"

#include <algorithm>
#include <system_error>

void PictureReadAhead::start(const QString& path, const QSize& size) {
  if (path.isEmpty() || started(path, size)) return;
  try {
    m_entries.push_back(
        {path, size, std::async(std::launch::async, [path, size] { return read(path, size); })});
  } catch (const std::system_error&) {
    // No thread to be had: the picture is read when it is taken.
  }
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
  QImage picture = found->picture.get();
  m_entries.erase(found);
  return picture;
}

QImage PictureReadAhead::read(const QString& path, const QSize& size) {
  QImage picture(path);
  if (picture.isNull() || !size.isValid() || size.isEmpty() || picture.size() == size) return picture;
  return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
