#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include "app/MainWindowGlobals.h"
#include "app/forms/Controls.h"
#include "app/forms/frmAboutU.h"
#include "app/forms/frmMainU.h"
#include "editor/MapTestSupport.h"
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
