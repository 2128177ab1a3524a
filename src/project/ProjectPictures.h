#pragma once
#include <QByteArray>
#include <QString>

#include "project/ProjectRecords.h"

class TSQLiteDatabase;

// Pictures of areas, configurations and diagnostic records: the bytes of a
// JPEG file stored whole in a blob column.

// What the picture argument of an update asks for: "" or kKeepText() leave
// the picture as it is, kClearPicture() removes it, any other text is the
// path of the file to store.
enum class PictureAction { Keep, Clear, Store };
PictureAction pictureActionOf(const QString& argument);

// Runs `sql` (an update with exactly one "?") with the whole content of the
// file bound as the blob. A file that cannot be read raises EProjectFileError.
void storePictureFile(TSQLiteDatabase& db, const QByteArray& sql, const QString& path);

// Deletes the caller's temporary picture file once it is stored; a failure
// to delete it is no failure of the store.
void removeTemporaryPicture(const QString& path);

// The picture column `picture` of the first row of `sql` (one bound id) on
// the open project, decoded. An empty value gives state 0; bytes that are no
// readable JPEG picture give state -1. A missing row fails like reading a
// field of an empty result.
PictureLoad readPicture(const QByteArray& sql, int id);
// The bytes as a picture (state 1, or -1 when they cannot be decoded).
PictureLoad decodePicture(const QByteArray& bytes);

// The stored bytes of a picture, not decoded (reports keep them compressed
// until they paint them); empty when the record has no picture or does not
// exist. On the open project.
QByteArray readPictureBytes(const QByteArray& sql, int id);
QByteArray areaPictureBytes(int areaId);
QByteArray configurationPictureBytes(int pictureId);
