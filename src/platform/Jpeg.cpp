#include "platform/Jpeg.h"

#include <csetjmp>
#include <cstdlib>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace Jpeg {

namespace {

// libjpeg reports a fatal error through error_exit, which must not return:
// it jumps back to the decode or encode call with the library's message.
struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void onError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

// Warnings (a damaged but readable file) are not fatal; keep them quiet.
void onMessage(j_common_ptr, int) {}

void setError(QString* error, const QString& text) {
  if (error) *error = text;
}

// Adobe CMYK files store the inks inverted; the picture is shown as RGB.
void cmykRowToRgb(const uchar* in, uchar* out, int width, bool inverted) {
  for (int x = 0; x < width; ++x, in += 4, out += 3) {
    int c = in[0], m = in[1], y = in[2], k = in[3];
    if (!inverted) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    out[0] = uchar(c * k / 255);
    out[1] = uchar(m * k / 255);
    out[2] = uchar(y * k / 255);
  }
}

// The smallest scale n/8 (n = 1 .. 8) that keeps the picture at least
// `atLeast` in both directions; 8/8 when no size is asked for. The decoder
// scales in its inverse transform, so a smaller picture costs less to make.
unsigned eighthsFor(unsigned width, unsigned height, const QSize& atLeast) {
  if (!atLeast.isValid() || atLeast.isEmpty()) return 8;
  unsigned n = 1;
  while (n < 8 && ((width * n + 7) / 8 < unsigned(atLeast.width()) ||
                   (height * n + 7) / 8 < unsigned(atLeast.height())))
    ++n;
  return n;
}

// The decoding itself, in a frame of its own: nothing with a destructor lives
// here across the setjmp, and the image is created by the caller's helper.
// With `fullSize` it only checks: the stream is read through at an eighth of
// the size into a scratch row (not at all with `headerOnly`), no image is
// made, and *fullSize gets the picture's size.
bool decodeInto(const QByteArray& bytes, const QSize& atLeast, bool rgb32, QImage& image,
                QSize* fullSize, bool headerOnly, char* message) {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = onError;
  err.pub.emit_message = onMessage;
  err.message[0] = '\0';
  uchar* volatile scratch = nullptr;
  if (setjmp(err.jump)) {
    std::snprintf(message, JMSG_LENGTH_MAX, "%s", err.message);
    delete[] scratch;
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.constData()),
               static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  if (fullSize) *fullSize = QSize(int(cinfo.image_width), int(cinfo.image_height));
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  const bool grey = cinfo.jpeg_color_space == JCS_GRAYSCALE;
  const bool inverted = cinfo.saw_Adobe_marker;
  // 32-bit pixels: 0xffRRGGBB words, blue first in memory on a little-endian machine.
  const J_COLOR_SPACE rgbx = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;
  rgb32 = rgb32 && !cmyk;
  cinfo.out_color_space = cmyk ? JCS_CMYK : rgb32 ? rgbx : grey ? JCS_GRAYSCALE : JCS_EXT_RGB;
  if (qint64(cinfo.image_width) * qint64(cinfo.image_height) > kMaxPixels) {
    std::snprintf(message, JMSG_LENGTH_MAX, "picture of %u x %u pixels is too large",
                  cinfo.image_width, cinfo.image_height);
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  if (fullSize && headerOnly) {
    jpeg_destroy_decompress(&cinfo);
    return true;
  }
  cinfo.scale_denom = 8;
  if (fullSize) {
    cinfo.scale_num = 1;
    cinfo.dct_method = JDCT_IFAST;
    cinfo.do_fancy_upsampling = FALSE;
  } else {
    cinfo.scale_num = eighthsFor(cinfo.image_width, cinfo.image_height, atLeast);
  }
  jpeg_start_decompress(&cinfo);
  if (!fullSize) {
    image = QImage(int(cinfo.output_width), int(cinfo.output_height),
                   rgb32  ? QImage::Format_RGB32
                   : grey ? QImage::Format_Grayscale8
                          : QImage::Format_RGB888);
    if (image.isNull()) {
      std::snprintf(message, JMSG_LENGTH_MAX, "not enough memory for the picture");
      jpeg_destroy_decompress(&cinfo);
      return false;
    }
  }
  if (fullSize || cmyk) scratch = new uchar[size_t(cinfo.output_width) * 4];
  while (cinfo.output_scanline < cinfo.output_height) {
    uchar* line = fullSize ? nullptr : image.scanLine(int(cinfo.output_scanline));
    JSAMPROW row = scratch ? scratch : line;
    jpeg_read_scanlines(&cinfo, &row, 1);
    if (line && cmyk) cmykRowToRgb(scratch, line, int(cinfo.output_width), inverted);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  delete[] scratch;
  return true;
}

bool encodeInto(const QImage& rgb, int quality, unsigned char** out, unsigned long* size,
                char* message) {
  jpeg_compress_struct cinfo;
  ErrorManager err;
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = onError;
  err.pub.emit_message = onMessage;
  err.message[0] = '\0';
  if (setjmp(err.jump)) {
    std::snprintf(message, JMSG_LENGTH_MAX, "%s", err.message);
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, out, size);
  cinfo.image_width = JDIMENSION(rgb.width());
  cinfo.image_height = JDIMENSION(rgb.height());
  switch (rgb.format()) {
    case QImage::Format_Grayscale8:
      cinfo.input_components = 1;
      cinfo.in_color_space = JCS_GRAYSCALE;
      break;
    case QImage::Format_RGB32:
      // 0xffRRGGBB words: blue, green, red, unused in memory on this machine's byte order.
      cinfo.input_components = 4;
      cinfo.in_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;
      break;
    default:
      cinfo.input_components = 3;
      cinfo.in_color_space = JCS_EXT_RGB;
      break;
  }
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<uchar*>(rgb.constScanLine(int(cinfo.next_scanline)));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

}  // namespace

bool looksLikeJpeg(const QByteArray& bytes) {
  return bytes.size() >= 3 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xD8 &&
         uchar(bytes[2]) == 0xFF;
}

QImage decode(const QByteArray& bytes, QString* error) { return decode(bytes, QSize(), error); }

namespace {

QImage decodeAs(const QByteArray& bytes, const QSize& atLeast, bool rgb32, QString* error) {
  if (!looksLikeJpeg(bytes)) {
    setError(error, QStringLiteral("not a JPEG picture"));
    return QImage();
  }
  QImage image;
  char message[JMSG_LENGTH_MAX] = {0};
  if (!decodeInto(bytes, atLeast, rgb32, image, nullptr, false, message)) {
    setError(error, QString::fromLocal8Bit(message));
    return QImage();
  }
  return image;
}

}  // namespace

QImage decode(const QByteArray& bytes, const QSize& atLeast, QString* error) {
  return decodeAs(bytes, atLeast, false, error);
}

QImage decodeRgb32(const QByteArray& bytes, const QSize& atLeast, QString* error) {
  QImage image = decodeAs(bytes, atLeast, true, error);
  // CMYK files come as RGB888 from the ink conversion.
  if (!image.isNull() && image.format() != QImage::Format_RGB32)
    image = image.convertToFormat(QImage::Format_RGB32);
  return image;
}

namespace {

bool probeAs(const QByteArray& bytes, bool headerOnly, QSize* size, QString* error) {
  if (!looksLikeJpeg(bytes)) {
    setError(error, QStringLiteral("not a JPEG picture"));
    return false;
  }
  QImage none;
  QSize full;
  char message[JMSG_LENGTH_MAX] = {0};
  if (!decodeInto(bytes, QSize(), false, none, &full, headerOnly, message)) {
    setError(error, QString::fromLocal8Bit(message));
    return false;
  }
  if (size) *size = full;
  return true;
}

}  // namespace

bool probe(const QByteArray& bytes, QSize* size, QString* error) {
  return probeAs(bytes, false, size, error);
}

bool probeHeader(const QByteArray& bytes, QSize* size, QString* error) {
  return probeAs(bytes, true, size, error);
}

QByteArray encode(const QImage& image, int quality, QString* error) {
  if (image.isNull() || image.width() > 65500 || image.height() > 65500) {
    setError(error, QStringLiteral("no picture to encode"));
    return QByteArray();
  }
  // Grey and 32-bit pictures go to the encoder as they are (no second copy
  // of a large picture); others are converted first.
  const QImage::Format format = image.format();
  const QImage source = format == QImage::Format_Grayscale8 || format == QImage::Format_RGB32
                            ? image
                            : image.convertToFormat(QImage::Format_RGB888);
  if (source.isNull()) {
    setError(error, QStringLiteral("not enough memory for the picture"));
    return QByteArray();
  }
  unsigned char* out = nullptr;
  unsigned long size = 0;
  char message[JMSG_LENGTH_MAX] = {0};
  const bool ok = encodeInto(source, qBound(1, quality, 100), &out, &size, message);
  QByteArray bytes;
  if (ok) bytes = QByteArray(reinterpret_cast<const char*>(out), qsizetype(size));
  std::free(out);
  if (!ok) setError(error, QString::fromLocal8Bit(message));
  return bytes;
}

}  // namespace Jpeg
