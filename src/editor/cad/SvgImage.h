#pragma once
#include <QString>

// Pictures an SVG drawing shows with <image>: the renderer gets each one as
// data inside the file, never a name to open, so nothing outside the drawing
// can keep it waiting (a pipe, a device) or feed it another SVG to draw.

// The pictures of one drawing may take this many bytes in all.
constexpr qint64 kSvgImageBytes = qint64(64) << 20;

// The link an <image> keeps: its picture as base64 data when the link is
// such data or names a regular file (a file: URL, an absolute path, or a
// relative one under `folder` when there is one) holding a raster picture
// of at most the pixels of the converter's picture; empty when left out.
// `budget` is what the drawing's pictures may still take and shrinks by
// what this one takes.
QString svgImageData(const QString& link, const QString& folder, qint64* budget);
