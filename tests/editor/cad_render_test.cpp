// Rendering, trimming and saving the converter's JPG picture.
#include <gtest/gtest.h>

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

#include "CadTestSupport.h"
#include "editor/cad/CadRender.h"

namespace {

QImage blankRender() {
  QImage image(kCadRenderSize, kCadRenderSize, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

// A screen of 0.25 mm per pixel.
constexpr double kUpp = 0.25;

}  // namespace

TEST(CadTrim, MarginsAndSize) {
  struct Case {
    QRect drawn;  // null: nothing drawn
    QSize expected;
  } cases[] = {
      {QRect(QPoint(20, 30), QPoint(999, 499)), QSize(1019, 529)},
      {QRect(QPoint(5, 40), QPoint(999, 499)), QSize(999 + 16, 499 + 40)},  // margins of at least 16
      {QRect(QPoint(0, 0), QPoint(4095, 4095)), QSize(4096, 4096)},          // never beyond the render
      {QRect(QPoint(3000, 3000), QPoint(4000, 4000)), QSize(4096, 4096)},
      {QRect(), QSize(16, 16)},                                              // background only
  };
  for (const Case& c : cases) {
    QImage image = blankRender();
    if (!c.drawn.isNull()) {
      QPainter p(&image);
      p.setPen(Qt::black);
      p.drawRect(c.drawn.adjusted(0, 0, -1, -1));
    }
    const CadTrim trim = cadTrim(image, Qt::white);
    EXPECT_EQ(trim.drawn, !c.drawn.isNull());
    EXPECT_EQ(trim.size(), c.expected) << c.drawn.x() << "," << c.drawn.y();
  }
  // A coloured background counts as background.
  QImage grey = blankRender();
  grey.fill(QColor(200, 200, 200));
  EXPECT_FALSE(cadTrim(grey, QColor(200, 200, 200)).drawn);
  EXPECT_TRUE(cadTrim(grey, Qt::white).drawn);
}

TEST(CadRender, FloorPlanPictureFollowsZoomAndPan) {
  TestEnv env;
  const auto plan = openCadFixture("floorplan.dxf");
  ASSERT_TRUE(plan);
  for (int i = 0; i < plan->layerCount(); ++i) plan->setLayerVisible(i, true);
  CadViewState view;
  view.applyZoom(0.05);  // 10 m at 0.25 mm per pixel and 5 %: 2000 pixels
  CadTrim trim;
  QImage picture = cadRenderPicture(plan.get(), view, kUpp, Qt::white, &trim);
  EXPECT_TRUE(trim.drawn);
  EXPECT_EQ(trim.minCol, 0);
  EXPECT_EQ(trim.minRow, 0);
  EXPECT_NEAR(trim.maxCol, 2000, 1);
  EXPECT_NEAR(trim.maxRow, 1200, 1);
  EXPECT_EQ(picture.size(), QSize(trim.maxCol + 16, trim.maxRow + 16));

  // Panned by (100, 50): the picture keeps its origin and the margins.
  view.panPress({0, 0});
  view.panMove({100, 50});
  picture = cadRenderPicture(plan.get(), view, kUpp, Qt::white, &trim);
  EXPECT_EQ(trim.minCol, 100);
  EXPECT_EQ(trim.minRow, 50);
  EXPECT_NEAR(trim.maxCol, 2100, 1);
  EXPECT_EQ(picture.size(), QSize(trim.maxCol + 100, trim.maxRow + 50));

  // At 100 % the plan is 40000 pixels wide: the picture is cut at 4096.
  view.autoCentre();
  view.applyZoom(1.0);
  picture = cadRenderPicture(plan.get(), view, kUpp, Qt::white, &trim);
  EXPECT_EQ(picture.size(), QSize(4096, 4096));
}

TEST(CadRender, SavedJpgOfAFloorPlanAndALayerSwitchedOff) {
  TestEnv env;
  QTemporaryDir dir;
  const auto plan = openCadFixture("floorplan.dxf");
  ASSERT_TRUE(plan);
  CadViewState view;
  view.applyZoom(0.1);  // 0.4 pixel per millimetre: 4000 x 2400
  const QString withPartition = dir.filePath("with.jpg");
  const QString without = dir.filePath("without.jpg");
  CadSaveResult saved = SaveDrawingAsJpeg(plan.get(), view, kUpp, Qt::white, withPartition);
  ASSERT_TRUE(saved.saved) << saved.error.toStdString();
  EXPECT_NEAR(saved.size.width(), 4016, 1);
  EXPECT_NEAR(saved.size.height(), 2416, 1);

  plan->setLayerVisible(cadLayerIndex(*plan, "PARTITIONS"), false);
  saved = SaveDrawingAsJpeg(plan.get(), view, kUpp, Qt::white, without);
  ASSERT_TRUE(saved.saved) << saved.error.toStdString();

  QImageReader reader(withPartition);
  EXPECT_EQ(reader.format(), "jpeg");
  const QImage a = reader.read();
  const QImage b(without);
  EXPECT_EQ(a.size(), b.size());
  // The partition runs along y = 4000 from x = 6000 to the outer wall: row 800.
  const QRect partition(2450, 795, 1500, 11);
  EXPECT_GT(countInked(a, partition), 1000);
  EXPECT_EQ(countInked(b, partition), 0);
  // The wall beside it stays.
  EXPECT_GT(countInked(b, QRect(2395, 100, 10, 600)), 500);
}

TEST(CadRender, SaveIsRefusedWithoutAPicture) {
  TestEnv env;
  QTemporaryDir dir;
  const QString path = dir.filePath("out.jpg");
  CadViewState view;
  CadSaveResult r = SaveDrawingAsJpeg(nullptr, view, kUpp, Qt::white, path);
  EXPECT_FALSE(r.saved);
  EXPECT_EQ(r.error, "No CAD drawing is open: nothing to save.");
  EXPECT_FALSE(QFile::exists(path));

  // Panned out of the 4096 square: the picture would be background only.
  const auto plan = openCadFixture("floorplan.dxf");
  ASSERT_TRUE(plan);
  view.applyZoom(0.1);
  view.panPress({0, 0});
  view.panMove({5000, 0});
  CadTrim trim;
  const QImage blank = cadRenderPicture(plan.get(), view, kUpp, Qt::white, &trim);
  EXPECT_EQ(blank.size(), QSize(16, 16));
  r = SaveDrawingAsJpeg(plan.get(), view, kUpp, Qt::white, path);
  EXPECT_FALSE(r.saved);
  EXPECT_TRUE(r.error.startsWith("Nothing of the drawing lies in the picture."));
  EXPECT_FALSE(QFile::exists(path));

  // A folder that does not exist.
  view.autoCentre();
  r = SaveDrawingAsJpeg(plan.get(), view, kUpp, Qt::white, dir.filePath("no/such/folder/out.jpg"));
  EXPECT_FALSE(r.saved);
  EXPECT_TRUE(r.error.startsWith("The JPG file cannot be written:"));
}

TEST(CadRender, BackgroundColourIsThePicturesBackground) {
  TestEnv env;
  const auto plan = openCadFixture("plan.svg");
  ASSERT_TRUE(plan);
  CadViewState view;
  const QColor yellow(255, 255, 200);
  CadTrim trim;
  const QImage picture = cadRenderPicture(plan.get(), view, kUpp, yellow, &trim);
  ASSERT_TRUE(trim.drawn);
  EXPECT_EQ(picture.pixelColor(2, 2), yellow);
  // 0.25 mm per pixel: the outline's right edge at 195 mm is column 780.
  EXPECT_NEAR(trim.maxCol, 780, 2);
}
