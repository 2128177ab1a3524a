#include "project/ProjectPictures.h"

#include <QFile>

#include "platform/Jpeg.h"
#include "platform/SQLiteTable3.h"
#include "project/ProjectDb.h"
#include "project/ProjectFiles.h"
#include "project/ProjectValues.h"

PictureAction pictureActionOf(const QString& argument) {
  if (argument.isEmpty() || argument == kKeepText()) return PictureAction::Keep;
  if (argument == kClearPicture()) return PictureAction::Clear;
  return PictureAction::Store;
}

void storePictureFile(TSQLiteDatabase& db, const QByteArray& sql, const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw EProjectFileError(
        QStringLiteral("Cannot open picture \"%1\": %2").arg(path, file.errorString()));
  db.updateBlob(sql, file);
}

void removeTemporaryPicture(const QString& path) { QFile::remove(path); }

PictureLoad decodePicture(const QByteArray& bytes) {
  PictureLoad load;
  load.image = Jpeg::decode(bytes);
  load.state = load.image.isNull() ? -1 : 1;
  return load;
}

PictureLoad readPicture(const QByteArray& sql, int id) {
  ProjectQuery q(sql, {id});
  if (q.table().fieldIsNull(QStringLiteral("picture"))) {
    PictureLoad none;
    none.state = 0;
    return none;
  }
  return decodePicture(q.table().fieldAsBlob(QStringLiteral("picture")));
}

QByteArray readPictureBytes(const QByteArray& sql, int id) {
  ProjectQuery q(sql, {id});
  if (q.count() == 0 || q.table().fieldIsNull(QStringLiteral("picture"))) return QByteArray();
  return q.table().fieldAsBlob(QStringLiteral("picture"));
}

QByteArray areaPictureBytes(int areaId) {
  return readPictureBytes("SELECT picture FROM areas WHERE id = ?", areaId);
}

QByteArray configurationPictureBytes(int pictureId) {
  return readPictureBytes("SELECT picture FROM configurations_pictures WHERE id = ?", pictureId);
}
