#include "editor/cad/CadJpeg.h"

#include <QImageWriter>
#include <QSaveFile>

// The one place the converter encodes JPEG; it goes through Qt's image
// writer until the program's own encoder takes over here.
bool writeCadJpeg(const QImage& picture, const QString& path, QString* error) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    if (error) *error = file.errorString();
    return false;
  }
  QImageWriter writer(&file, "jpg");
  if (!writer.write(picture)) {
    if (error) *error = writer.errorString();
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) {
    if (error) *error = file.errorString();
    return false;
  }
  return true;
}
