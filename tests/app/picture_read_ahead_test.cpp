#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "app/PictureReadAhead.h"

namespace {

struct Pictures {
  Pictures() {
    QImage logo(150, 120, QImage::Format_RGB32);
    for (int y = 0; y < logo.height(); ++y)
      for (int x = 0; x < logo.width(); ++x) logo.setPixel(x, y, qRgb(x, 255 - 2 * y, (x * y) % 256));
    EXPECT_TRUE(logo.save(path("logo.bmp")));
    QImage palette(40, 30, QImage::Format_Indexed8);
    palette.setColorTable({qRgb(255, 0, 0), qRgb(0, 128, 255), qRgb(10, 20, 30)});
    for (int y = 0; y < palette.height(); ++y)
      for (int x = 0; x < palette.width(); ++x) palette.setPixel(x, y, (x + y) % 3);
    EXPECT_TRUE(palette.save(path("palette.bmp")));
    QFile broken(path("broken.bmp"));
    EXPECT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("BM this is not a picture");
  }
  QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
  QTemporaryDir dir;
};

}  // namespace

// What is taken after reading ahead is what a read on the spot gives: as
// read, at its own size, shrunk and stretched, from true colour and palette files.
TEST(PictureReadAhead, TakesWhatAReadOnTheSpotGives) {
  Pictures files;
  struct Case {
    const char* file;
    QSize size;
  } cases[] = {
      {"logo.bmp", QSize()},          {"logo.bmp", QSize(150, 120)}, {"logo.bmp", QSize(144, 114)},
      {"logo.bmp", QSize(301, 77)},   {"palette.bmp", QSize(34, 24)}, {"palette.bmp", QSize()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.file << " " << c.size.width() << "x" << c.size.height());
    const QString path = files.path(c.file);
    QImage plain(path);
    if (!c.size.isEmpty() && plain.size() != c.size)
      plain = plain.scaled(c.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    PictureReadAhead ahead;
    ahead.start(path, c.size);
    EXPECT_TRUE(ahead.started(path, c.size));
    const QImage taken = ahead.take(path, c.size);
    EXPECT_FALSE(ahead.started(path, c.size));
    ASSERT_FALSE(taken.isNull());
    EXPECT_EQ(taken, plain);
    EXPECT_EQ(PictureReadAhead::read(path, c.size), plain);
  }
}

// A picture asked for at another size than it was read at, or not read
// ahead, or taken a second time, is read on the spot at the size asked.
TEST(PictureReadAhead, AnyOtherRequestIsReadOnTheSpot) {
  Pictures files;
  const QString logo = files.path("logo.bmp");
  PictureReadAhead ahead;
  ahead.start(logo, QSize(100, 100));
  EXPECT_FALSE(ahead.started(logo, QSize(80, 60)));
  const QImage other = ahead.take(logo, QSize(80, 60));
  EXPECT_EQ(other.size(), QSize(80, 60));
  EXPECT_EQ(other, PictureReadAhead::read(logo, QSize(80, 60)));
  EXPECT_TRUE(ahead.started(logo, QSize(100, 100)));  // still there for whoever asks for it
  EXPECT_EQ(ahead.take(logo, QSize(100, 100)).size(), QSize(100, 100));
  EXPECT_EQ(ahead.take(logo, QSize(100, 100)).size(), QSize(100, 100));
  EXPECT_EQ(ahead.take(files.path("palette.bmp")), QImage(files.path("palette.bmp")));
}

// A missing, empty-named or damaged file gives no picture either way, and a
// list that goes while its pictures are still being read waits for them.
TEST(PictureReadAhead, NoPictureFromABadFileAndNoHelperLeftBehind) {
  Pictures files;
  for (const char* name : {"missing.bmp", "broken.bmp"}) {
    SCOPED_TRACE(name);
    PictureReadAhead ahead;
    ahead.start(files.path(name), QSize(20, 20));
    EXPECT_TRUE(ahead.take(files.path(name), QSize(20, 20)).isNull());
    EXPECT_TRUE(PictureReadAhead::read(files.path(name)).isNull());
  }
  PictureReadAhead unnamed;
  unnamed.start(QString());
  EXPECT_FALSE(unnamed.started(QString()));
  EXPECT_TRUE(unnamed.take(QString()).isNull());
  {
    PictureReadAhead left;
    for (int i = 0; i < 8; ++i) left.start(files.path("logo.bmp"), QSize(40 + i, 40));
  }
}

// Files read ahead by one helper are each taken as a read on the spot gives
// them, in any order; repeated and unnamed files are read once or not at all,
// and a file whose picture was let go unread is read again when it is asked for.
TEST(PictureReadAhead, ReadsAListOfFilesOnOneHelper) {
  Pictures files;
  const QString logo = files.path("logo.bmp");
  const QString palette = files.path("palette.bmp");
  const QString broken = files.path("broken.bmp");
  PictureReadAhead ahead;
  ahead.start({{logo, QSize()}, {QString(), QSize()}, {broken, QSize()}, {palette, QSize(20, 15)},
               {logo, QSize()}, {logo, QSize(75, 60)}});
  EXPECT_TRUE(ahead.started(logo));
  EXPECT_TRUE(ahead.started(logo, QSize(75, 60)));
  EXPECT_TRUE(ahead.started(palette, QSize(20, 15)));
  EXPECT_FALSE(ahead.started(QString()));
  EXPECT_EQ(ahead.take(palette, QSize(20, 15)), PictureReadAhead::read(palette, QSize(20, 15)));
  EXPECT_EQ(ahead.take(logo, QSize(75, 60)), PictureReadAhead::read(logo, QSize(75, 60)));
  EXPECT_TRUE(ahead.take(broken).isNull());
  EXPECT_EQ(ahead.take(logo), QImage(logo));
  EXPECT_FALSE(ahead.started(logo));

  // Let go before it was taken: what the file holds when it is asked for counts.
  ahead.start({{palette, QSize()}, {logo, QSize()}});
  ahead.clear();
  EXPECT_FALSE(ahead.started(palette));
  QImage changed(12, 9, QImage::Format_RGB32);
  changed.fill(Qt::blue);
  ASSERT_TRUE(changed.save(palette, "BMP"));
  EXPECT_EQ(ahead.take(palette), QImage(palette));
  EXPECT_EQ(ahead.take(palette).size(), QSize(12, 9));
}

// Loading the readers ahead, once or again, changes nothing that is read; a
// list that goes while they load waits for them.
TEST(PictureReadAhead, ReadersLoadedAheadReadAsBefore) {
  Pictures files;
  const QString logo = files.path("logo.bmp");
  PictureReadAhead ahead;
  ahead.prepareReaders();
  ahead.prepareReaders();
  ahead.start(logo, QSize(70, 50));
  EXPECT_EQ(ahead.take(logo, QSize(70, 50)), PictureReadAhead::read(logo, QSize(70, 50)));
  EXPECT_EQ(ahead.take(logo), QImage(logo));
  PictureReadAhead dropped;
  dropped.prepareReaders();
}
