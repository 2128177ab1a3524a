#include <gtest/gtest.h>

#include <functional>

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include "app/MainWindowGlobals.h"
#include "app/forms/Controls.h"
#include "app/forms/frmAboutU.h"
#include "app/forms/frmMainU.h"
#include "editor/MapTestSupport.h"
#include "editor/map/MapCanvas.h"
#include "editor/map/MapScene.h"
#include "platform/Clock.h"
#include "support/MainWindowStart.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"

using namespace maptest;

namespace {

// A started main window over the shipped resources, with a design in memory.
class MapPaint : public ::testing::Test {
 protected:
  void SetUp() override {
    env.prepareWindowStart();
    startMainWindow(window);
    resetDesignModel();
    addDevice(0, 100, 100);
    addDevice(4, 300, 100, 5);
    addLink(0, 1, 0);
  }
  void TearDown() override {
    deleteSplash(window);
    frmMain = nullptr;
  }
  QImage paint(bool direct, int zoom = 8) {
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    if (direct)
      window->RenderMap(painter, zoom);
    else
      window->pbPaint(painter);
    return image;
  }
  // What the screen shows of the canvas, and the canvas under the paint box.
  QImage shown(const QRect& part) const {
    return window->mapCanvas->grab(part).toImage().convertToFormat(QImage::Format_RGB32);
  }
  QImage underTheBox(const QRect& part) const {
    window->pb->hide();
    QImage image = shown(part);
    window->pb->show();
    return image;
  }
  // Shows the map, then a device moved, then the grid switched: each time the
  // screen shows what `expected` draws.
  void expectThroughChanges(const QRect& part, const std::function<QImage()>& expected) {
    EXPECT_EQ(shown(part), expected());
    gDevX[1] = 420;
    gDevY[1] = 260;
    EXPECT_EQ(shown(part), expected());
    window->cboShowGrid->setChecked(!window->cboShowGrid->isChecked());
    EXPECT_EQ(shown(part), expected());
  }
  static bool blank(const QImage& image) {
    for (int y = 0; y < image.height(); y += 3)
      for (int x = 0; x < image.width(); x += 3)
        if (image.pixel(x, y) != qRgb(255, 255, 255)) return false;
    return true;
  }

  TestEnv env{true};
  ScriptedUi ui;
  std::unique_ptr<TfrmMain> window;
};

TEST_F(MapPaint, BusyLabelStopsPaintRequestsButNotADirectRender) {
  EXPECT_FALSE(blank(paint(false)));
  window->lblElaborating->setVisible(true);
  EXPECT_TRUE(blank(paint(false)));
  EXPECT_FALSE(blank(paint(true)));
  window->lblElaborating->setVisible(false);
}

TEST_F(MapPaint, DirectRenderUsesItsZoomAndRestoresTheWindowsZoom) {
  gZoomPosition = 8;
  const QImage wide = paint(true, 12);  // position 12: map 300 is screen 450
  EXPECT_EQ(gZoomPosition, 8);
  const QImage plain = paint(true, 8);
  EXPECT_NE(wide.pixel(450 - 10, 150), plain.pixel(450 - 10, 150));
}

// The paint box paints what lies under it too and copies the map as last
// painted: the screen shows what the canvas under a drawing of the map now
// shows, also after a device moved or the grid was switched on.
TEST_F(MapPaint, TheScreenShowsTheMapAsItIsNow) {
  TfrmMain& w = *window;
  gZoomPosition = 8;
  w.pb->setPaint([&w](QPainter& painter) { w.pbPaint(painter); });
  QImage plan(500, 300, QImage::Format_RGB32);
  plan.fill(QColor(250, 240, 200));
  for (int x = 0; x < plan.width(); x += 37)
    for (int y = 0; y < plan.height(); ++y) plan.setPixel(x, y, qRgb(120, 90, 60));
  w.imgCfgMap->setScaledContents(true);
  w.imgCfgMap->setPixmap(QPixmap::fromImage(plan));
  w.imgCfgMap->setGeometry(0, 0, 550, 330);  // scaled as a zoom scales it
  w.imgCfgMap->show();
  const QRect part(0, 0, 600, 400);
  expectThroughChanges(part, [&] {
    QImage image = underTheBox(part);
    QPainter painter(&image);
    w.RenderMap(painter, 8);
    return image;
  });
}

// A large paint box, drawn through the map's copy with its lines written
// straight into the pixels: the first paint, a device moved and the grid
// switched show what one pass of the painter over the same canvas shows.
TEST_F(MapPaint, ALargeBoxShowsWhatOnePassDraws) {
  TfrmMain& w = *window;
  gZoomPosition = 12;
  w.pb->setPaint([&w](QPainter& painter) { w.pbPaint(painter); });
  w.mapCanvas->resize(1500, 1000);
  w.pb->resize(1500, 1000);
  const QRect part(0, 0, 1400, 900);
  ASSERT_TRUE(w.mapCanvas->rect().contains(part));
  expectThroughChanges(part, [&] {
    QImage image = underTheBox(part);
    QPainter painter(&image);
    MapCanvas canvas(painter, w.mapIcons());
    canvas.setDirectPixels(false);
    PaintDesignMap(canvas, w.currentMapScene());
    return image;
  });
}

TEST_F(MapPaint, SceneFollowsTheWindow) {
  TfrmMain& w = *window;
  w.cboShowGrid->setChecked(true);
  w.cboDesignShowLinks->setChecked(false);
  w.chkCommOnlyDeviceLink->setChecked(true);
  setTag(w.imgCfgMap, 1);
  w.imgCfgMap->setProperty("hint", QStringLiteral("10000700"));
  w.sgLocLinkQ->setRowCount(3);
  w.sgLocLinkQ->setColCount(16);
  w.sgLocLinkQ->setCell(6, 2, QStringLiteral("44"));
  w.sgLocLinkQ->setCell(8, 2, QStringLiteral("120"));
  w.pcCfg->setActivePage(w.tsCfgDiagnostic);
  const MapScene scene = w.currentMapScene();
  EXPECT_EQ(scene.page, MapPage::Diagnostic);
  EXPECT_TRUE(scene.showGrid);
  EXPECT_FALSE(scene.showLinks);
  EXPECT_TRUE(scene.selectedDeviceLinks);
  EXPECT_EQ(scene.pictureWidth, 1000);
  EXPECT_EQ(scene.pictureHeight, 700);
  ASSERT_EQ(scene.surveyLines.size(), 2);
  EXPECT_FALSE(scene.surveyLines.at(0).hasId);
  EXPECT_TRUE(scene.surveyLines.at(1).hasId);
  EXPECT_EQ(scene.surveyLines.at(1).gridRow, 2);
  EXPECT_EQ(scene.surveyLines.at(1).xPing, 120);
}

}  // namespace
