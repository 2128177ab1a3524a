#pragma once
#include <QImage>
#include <QString>

// Writes a picture as a JPG file through the program's JPEG encoder at its
// default quality; the file appears only once it is complete. False, with
// the reason, on failure.
bool writeCadJpeg(const QImage& picture, const QString& path, QString* error);
