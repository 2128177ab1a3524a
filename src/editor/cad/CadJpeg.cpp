/*
 * Encodes the picture in memory before opening the file, so a failed encoding leaves the disk
 * untouched.
 */
#include "editor/cad/CadJpeg.h"

#include <QSaveFile>

#include "platform/Jpeg.h"

bool writeCadJpeg(const QImage& picture, const QString& path, QString* error) {
  // The encoder's own default quality.
  const QByteArray bytes = Jpeg::encode(picture);
  if (bytes.isEmpty()) {
    if (error) *error = QStringLiteral("JPEG encoding failed");
    return false;
  }
  QSaveFile file(path);
  // A short write skips commit(), and QSaveFile then drops its temporary file and leaves an
  // existing target as it was.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    if (error) *error = file.errorString();
    return false;
  }
  return true;
}
