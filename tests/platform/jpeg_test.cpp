#include <QColor>
#include <QPainter>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

#include "platform/Jpeg.h"

namespace {

// A plan-like picture: white with coloured blocks (JPEG keeps flat areas close).
QImage plan(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.fillRect(QRect(0, 0, width / 2, height / 2), QColor(200, 30, 40));
  p.fillRect(QRect(width / 2, height / 2, width / 2, height / 2), QColor(20, 160, 60));
  return image;
}

bool near(QRgb a, QRgb b, int tolerance) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

TEST(JpegPictures, RoundTripKeepsSizeAndColours) {
  const QImage original = plan(320, 200);
  QString error;
  const QByteArray bytes = Jpeg::encode(original, 90, &error);
  ASSERT_FALSE(bytes.isEmpty()) << error.toStdString();
  EXPECT_TRUE(Jpeg::looksLikeJpeg(bytes));
  const QImage back = Jpeg::decode(bytes, &error);
  ASSERT_FALSE(back.isNull()) << error.toStdString();
  EXPECT_EQ(back.size(), original.size());
  for (const QPoint at : {QPoint(40, 40), QPoint(300, 190), QPoint(300, 10)})
    EXPECT_TRUE(near(back.pixel(at), original.pixel(at), 8)) << at.x() << "," << at.y();

  // Qt reads what we write, and we read what Qt writes.
  QImage viaQt;
  ASSERT_TRUE(viaQt.loadFromData(bytes, "JPG"));
  EXPECT_EQ(viaQt.size(), original.size());

  QImage grey(64, 48, QImage::Format_Grayscale8);
  grey.fill(100);
  const QImage greyBack = Jpeg::decode(Jpeg::encode(grey));
  EXPECT_EQ(greyBack.format(), QImage::Format_Grayscale8);
  EXPECT_NEAR(qGray(greyBack.pixel(10, 10)), 100, 2);
  const QImage greyRgb32 = Jpeg::decodeRgb32(Jpeg::encode(grey), QSize());
  EXPECT_EQ(greyRgb32.format(), QImage::Format_RGB32);
  EXPECT_TRUE(near(greyRgb32.pixel(10, 10), qRgb(100, 100, 100), 6));
}

TEST(JpegPictures, LargePlansDecode) {
  const QImage original = plan(8000, 6000);
  const QByteArray bytes = Jpeg::encode(original, 85);
  ASSERT_FALSE(bytes.isEmpty());
  const QImage back = Jpeg::decode(bytes);
  ASSERT_EQ(back.size(), QSize(8000, 6000));
  EXPECT_TRUE(near(back.pixel(7990, 5990), original.pixel(7990, 5990), 8));
}

TEST(JpegPictures, DecodingReducesAsFarAsTheSizeAskedForAllows) {
  const QByteArray bytes = Jpeg::encode(plan(4000, 3000), 85);
  struct Case {
    QSize atLeast, size;
  } cases[] = {{QSize(1000, 700), QSize(1000, 750)},  {QSize(1001, 700), QSize(1500, 1125)},
               {QSize(3501, 10), QSize(4000, 3000)},  {QSize(3500, 2625), QSize(3500, 2625)},
               {QSize(100, 100), QSize(500, 375)},    {QSize(5000, 10), QSize(4000, 3000)},
               {QSize(), QSize(4000, 3000)},          {QSize(0, 0), QSize(4000, 3000)}};
  for (const Case& c : cases) {
    const QImage image = Jpeg::decode(bytes, c.atLeast);
    EXPECT_EQ(image.size(), c.size) << c.atLeast.width() << "x" << c.atLeast.height();
    // The 32-bit decoding reduces alike.
    const QImage rgb32 = Jpeg::decodeRgb32(bytes, c.atLeast);
    EXPECT_EQ(rgb32.size(), c.size);
    EXPECT_EQ(rgb32.format(), QImage::Format_RGB32);
  }
  // Reduced, the picture is still the picture, in either format.
  for (const QImage& quarter :
       {Jpeg::decode(bytes, QSize(1000, 750)), Jpeg::decodeRgb32(bytes, QSize(1000, 750))}) {
    EXPECT_TRUE(near(quarter.pixel(200, 150), qRgb(200, 30, 40), 12));
    EXPECT_TRUE(near(quarter.pixel(800, 600), qRgb(20, 160, 60), 12));
  }
  EXPECT_TRUE(Jpeg::decodeRgb32(QByteArray("not a picture"), QSize()).isNull());
}

TEST(JpegPictures, DamagedDataGivesANullPictureAndAReason) {
  const QByteArray good = Jpeg::encode(plan(200, 100));
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  QByteArray garbage("\xFF\xD8\xFF", 3);
  garbage += QByteArray(500, '\x7F');
  QByteArray hugeHeader = good;
  // The frame header (SOF0) claims 65000 x 65000 pixels.
  const int sof = hugeHeader.indexOf(QByteArray("\xFF\xC0", 2));
  ASSERT_GT(sof, 0);
  hugeHeader[sof + 5] = char(0xFD);
  hugeHeader[sof + 6] = char(0xE8);
  hugeHeader[sof + 7] = char(0xFD);
  hugeHeader[sof + 8] = char(0xE8);
  for (const Case& c : {Case{"empty", QByteArray()}, Case{"text", QByteArray("not a picture")},
                        Case{"header only", good.left(20)}, Case{"garbage", garbage},
                        Case{"huge", hugeHeader}}) {
    QString error;
    EXPECT_TRUE(Jpeg::decode(c.bytes, &error).isNull()) << c.name;
    EXPECT_FALSE(error.isEmpty()) << c.name;
    // The probe refuses what the decoder refuses, without the picture; the
    // header alone tells these too.
    error.clear();
    EXPECT_FALSE(Jpeg::probe(c.bytes, nullptr, &error)) << c.name;
    EXPECT_FALSE(error.isEmpty()) << c.name;
    error.clear();
    EXPECT_FALSE(Jpeg::probeHeader(c.bytes, nullptr, &error)) << c.name;
    EXPECT_FALSE(error.isEmpty()) << c.name;
  }
  // A file cut short still shows what arrived (libjpeg fills the rest).
  EXPECT_FALSE(Jpeg::decode(good.left(good.size() * 2 / 3)).isNull());
  EXPECT_TRUE(Jpeg::probe(good.left(good.size() * 2 / 3)));
  QSize size;
  EXPECT_TRUE(Jpeg::probe(good, &size));
  EXPECT_EQ(size, QSize(200, 100));
  size = QSize();
  EXPECT_TRUE(Jpeg::probeHeader(good, &size));
  EXPECT_EQ(size, QSize(200, 100));
  EXPECT_TRUE(Jpeg::encode(QImage()).isEmpty());
}

// Photos from print workflows come as Adobe CMYK files.
TEST(JpegPictures, CmykFilesAreShownAsRgb) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = 16;
  cinfo.image_height = 16;
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  // Adobe's inverted inks: 255 = no ink. Pure cyan ink only.
  unsigned char row[16 * 4];
  for (int x = 0; x < 16; ++x) {
    row[4 * x] = 0;
    row[4 * x + 1] = 255;
    row[4 * x + 2] = 255;
    row[4 * x + 3] = 255;
  }
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW r = row;
    jpeg_write_scanlines(&cinfo, &r, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  const QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(size));
  std::free(out);

  for (const QImage& image : {Jpeg::decode(bytes), Jpeg::decodeRgb32(bytes, QSize())}) {
    ASSERT_EQ(image.size(), QSize(16, 16));
    EXPECT_TRUE(near(image.pixel(8, 8), qRgb(0, 255, 255), 6)) << std::hex << image.pixel(8, 8);
  }
  EXPECT_EQ(Jpeg::decodeRgb32(bytes, QSize()).format(), QImage::Format_RGB32);
}

}  // namespace
