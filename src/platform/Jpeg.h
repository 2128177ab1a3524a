#pragma once
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// JPEG pictures through libjpeg-turbo: floor plans, configuration pictures and
// map screenshots are stored as the bytes of a JPEG file. Decoding never ends
// the program on bad data: a damaged or truncated file, or one whose header
// claims a picture too large to hold, gives a null image and a reason.
namespace Jpeg {

// Pictures above this many pixels are refused (a header can claim up to
// 65500 x 65500); 8000 x 6000 plans fit with room to spare.
constexpr qint64 kMaxPixels = 200LL * 1000 * 1000;

// True when the bytes begin like a JPEG file (SOI marker).
bool looksLikeJpeg(const QByteArray& bytes);

// The picture, as QImage::Format_RGB888 (or Grayscale8 for a grey file); a
// null image on failure, with the reason in *error when given.
QImage decode(const QByteArray& bytes, QString* error = nullptr);
// The picture reduced while it is decoded, by eighths (7/8 down to 1/8), as
// far as it stays at least `atLeast` in both directions (whole when it is no
// larger): cheaper in time and memory than scaling afterwards.
QImage decode(const QByteArray& bytes, const QSize& atLeast, QString* error = nullptr);
// The same as QImage::Format_RGB32, which painters and the PDF writer take
// without a converted copy.
QImage decodeRgb32(const QByteArray& bytes, const QSize& atLeast, QString* error = nullptr);

// Checks that the bytes are a JPEG picture that decodes, without holding the
// whole picture: the header gives the size (in *size when given), and the
// compressed data is read through at an eighth of the size. False, with the
// reason in *error when given, where decode would fail.
bool probe(const QByteArray& bytes, QSize* size = nullptr, QString* error = nullptr);

// The cheap check: the header alone (the size in *size, the markers and
// tables, a size that decodes), without reading the compressed data, so a
// picture damaged further on is found only when it is decoded.
bool probeHeader(const QByteArray& bytes, QSize* size = nullptr, QString* error = nullptr);

// The picture as a baseline JPEG file of the given quality (1..100); empty on
// failure, with the reason in *error when given.
QByteArray encode(const QImage& image, int quality = 90, QString* error = nullptr);

}  // namespace Jpeg
