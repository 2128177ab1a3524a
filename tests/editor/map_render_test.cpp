#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "app/ImageList.h"
#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "editor/MapTestSupport.h"
#include "editor/map/MapCanvas.h"
#include "editor/map/MapGlobals.h"
#include "editor/map/MapScene.h"
#include "support/TestEnv.h"

using namespace maptest;

namespace {

const QColor kFrame(212, 208, 200);

// Device pictures in one flat colour per type, so a cell is found by its pixels.
QColor typeColour(int t) { return QColor(20 + 10 * t, 200 - 10 * t, 90); }

class MapRender : public ::testing::Test {
 protected:
  void SetUp() override {
    env.helper();
    resetDesignModel();
    for (int t = 0; t < 13; ++t) {
      QImage big(64, 64, QImage::Format_RGB32);
      big.fill(typeColour(t));
      devices.add(big);
      QImage small(40, 40, QImage::Format_RGB32);
      small.fill(typeColour(t));
      devicesSmall.add(small, Qt::white);
    }
    for (int i = 0; i < 14; ++i) {
      QImage icon(24, 24, QImage::Format_RGB32);
      icon.fill(QColor(i, i, i));
      grids.add(icon);
    }
    icons.devices = &devices;
    icons.devicesSmall = &devicesSmall;
    icons.grids = &grids;
  }

  // Paints the map on a white image of w x h and keeps what was drawn.
  QImage render(int w, int h, const MapScene& scene) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    MapCanvas canvas(painter, icons);
    log.clear();
    canvas.setLog(&log);
    PaintDesignMap(canvas, scene);
    return image;
  }

  QList<CanvasOp> ops(CanvasOp::Kind kind) const {
    QList<CanvasOp> out;
    for (const CanvasOp& o : log)
      if (o.kind == kind) out.append(o);
    return out;
  }
  const CanvasOp* text(const QString& t) const {
    for (const CanvasOp& o : log)
      if (o.kind == CanvasOp::Text && o.text == t) return &o;
    return nullptr;
  }
  bool hasLine(const QLine& l, const QColor& c) const {
    for (const CanvasOp& o : log)
      if (o.kind == CanvasOp::Line && o.line == l && o.penColour == c) return true;
    return false;
  }
  int rectanglesIn(const QColor& pen) const {
    int n = 0;
    for (const CanvasOp& o : log) n += o.kind == CanvasOp::Rectangle && o.penColour == pen;
    return n;
  }

  TestEnv env;
  ImageList devices{64, 64}, devicesSmall{40, 40}, grids{24, 24};
  MapIcons icons;
  QVector<CanvasOp> log;
};

TEST_F(MapRender, FrameLiesAlongTheZoomedExtent) {
  {
    MapScene scene;  // no picture: 4095 map pixels square
    const QImage image = render(4096, 4096, scene);
    EXPECT_EQ(image.pixelColor(4094, 5), kFrame);
    EXPECT_EQ(image.pixelColor(5, 4094), kFrame);
    EXPECT_EQ(image.pixelColor(4095, 5), QColor(Qt::white));
  }
  Zoom zoom(4);
  MapScene scene;
  scene.pictureWidth = 1000;
  scene.pictureHeight = 700;
  const QImage image = render(600, 400, scene);
  EXPECT_EQ(image.pixelColor(499, 5), kFrame);
  EXPECT_EQ(image.pixelColor(5, 349), kFrame);
  EXPECT_EQ(image.pixelColor(0, 5), kFrame);
  EXPECT_EQ(image.pixelColor(500, 5), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(5, 350), QColor(Qt::white));
  EXPECT_TRUE(hasLine(QLine(499, 0, 499, 349), kFrame));
  EXPECT_TRUE(ops(CanvasOp::Line).size() == 4);  // the grid is off
}

TEST_F(MapRender, GridEverySixtyFourScreenPixels) {
  Zoom zoom(15);
  MapScene scene;
  scene.showGrid = true;
  scene.pictureWidth = 100;  // 187 screen pixels
  scene.pictureHeight = 50;  // 93
  render(200, 100, scene);
  EXPECT_TRUE(hasLine(QLine(128, 0, 128, 92), QColor(128, 128, 128)));
  EXPECT_TRUE(hasLine(QLine(0, 64, 186, 64), QColor(128, 128, 128)));
  EXPECT_EQ(ops(CanvasOp::Line).size(), 4 + 3 + 2);
}

TEST_F(MapRender, DeviceCellsAtTheZoom) {
  cfgHPOW = 1;
  addDevice(0, 40, 300, 0, 0, 3);
  addDevice(5, 101, 50, 7, 0, 3);  // a call point: no orientation pointer
  Zoom zoom(12);
  MapScene scene;
  const QImage image = render(500, 500, scene);
  // Map (101, 50) is screen (151, 75): the cell spans (119, 43) to (182, 106).
  EXPECT_EQ(image.pixelColor(119, 43), typeColour(5));
  EXPECT_EQ(image.pixelColor(182, 106), typeColour(5));
  EXPECT_NE(image.pixelColor(118, 43), typeColour(5));
  EXPECT_NE(image.pixelColor(183, 106), typeColour(5));
  // The information box on the right: x + 36, 48 high centred on y.
  const CanvasOp* header = text(QStringLiteral("#2 MCP"));
  ASSERT_TRUE(header);
  EXPECT_EQ(header->rect.left(), 151 + 36 + 5);
  EXPECT_EQ(header->rect.top(), 75 - 24 + 6 - header->rect.height() / 2);
  EXPECT_TRUE(header->bold && header->underline);
  EXPECT_EQ(header->fontName, QStringLiteral("Courier New"));
  const CanvasOp* location = text(QStringLiteral("Location"));
  ASSERT_TRUE(location);
  EXPECT_TRUE(location->italic);
  EXPECT_TRUE(text(QStringLiteral("Address =  7 M")) == nullptr);
  EXPECT_TRUE(text(QStringLiteral("Address = 7 M")) != nullptr);
  EXPECT_FALSE(text(QStringLiteral("Power   = 14.60")));  // hidden while HPOW is set
}

TEST_F(MapRender, SmallPicturesShowTheLoopAddress) {
  addDevice(0, 100, 100, 0);
  addDevice(7, 300, 100, 42);
  MapScene scene;
  scene.showDevicesInfo = false;
  const QImage image = render(500, 300, scene);
  EXPECT_EQ(image.pixelColor(280, 80), typeColour(7));  // 40 x 40 from (280, 80)
  EXPECT_NE(image.pixelColor(279, 80), typeColour(7));
  const CanvasOp* address = text(QStringLiteral("42"));
  ASSERT_TRUE(address);
  EXPECT_EQ(address->rect.left(), 300 - address->rect.width() / 2);
  EXPECT_EQ(address->rect.top(), 100 - 7);
  EXPECT_TRUE(address->bold);
  EXPECT_TRUE(ops(CanvasOp::Rectangle).isEmpty());  // no information boxes
}

TEST_F(MapRender, RedFrameOfTheGatewayAndItsSoleChild) {
  addDevice(0, 100, 100);
  addDevice(1, 300, 100);
  addDevice(1, 500, 100);
  addLink(0, 1, 0);
  MapScene scene;
  render(700, 400, scene);
  EXPECT_EQ(rectanglesIn(QColor(255, 0, 0)), 2);
  addLink(0, 2, 0);  // two gateway children: neither is framed
  render(700, 400, scene);
  EXPECT_EQ(rectanglesIn(QColor(255, 0, 0)), 1);
}

TEST_F(MapRender, FocusDeviceFiltersLinksOnTheDesignPage) {
  addDevice(0, 100, 100);
  addDevice(1, 300, 100);
  addDevice(1, 300, 300);
  addLink(0, 1, 0);
  addLink(0, 2, 0);
  gFocusDevice = 2;
  MapScene scene;
  render(500, 500, scene);
  const QColor blue(0, 0, 255);
  EXPECT_FALSE(hasLine(QLine(100, 100, 300, 100), blue));
  EXPECT_TRUE(hasLine(QLine(100, 100, 300, 300), blue));
  scene.page = MapPage::Commissioning;  // "Show selected device links" off: all links
  render(500, 500, scene);
  EXPECT_TRUE(hasLine(QLine(100, 100, 300, 100), blue));
  scene.selectedDeviceLinks = true;
  render(500, 500, scene);
  EXPECT_FALSE(hasLine(QLine(100, 100, 300, 100), blue));
  gFocusDevice = -1;
}

TEST_F(MapRender, LinkLabelsFollowCommissioningAndDiagnostics) {
  addDevice(0, 100, 100);
  addDevice(1, 400, 100);
  addLink(0, 1, 0);
  MapScene scene;
  scene.page = MapPage::Commissioning;
  render(600, 300, scene);
  EXPECT_EQ(ops(CanvasOp::Text).size(), 2 * 3);  // three lines of each box, no link label
  gCommSensing = true;
  gSlotState[0] = 100;
  gSlotValue[0] = -1;
  render(600, 300, scene);
  EXPECT_TRUE(text(QString::fromUtf8(TfrmHelper::RssiDbmText(100, -1)) + QStringLiteral(" dB")));
  gCommSensing = false;
  scene.page = MapPage::Diagnostic;
  gDiagLinkRssi[0] = 100;
  gDiagTamper[1] = kDiagDetached;
  render(600, 300, scene);
  EXPECT_TRUE(text(QStringLiteral("??? dB")));
  EXPECT_TRUE(text(QStringLiteral("DETACHED")));
}

TEST_F(MapRender, SurveyRecordsAndTheirCriticalMark) {
  addDevice(0, 100, 100);
  MapScene scene;
  scene.surveyLines = SurveyLinesFromGrid(
      {{"4", "a", "b", "120", "0", "", "17", "", "100", "300", "400", "300", "5", "6400"},
       {"4", "a", "b", "120", "0", "", "18", "", "-1", "300", "400", "300", "5", "0"}});
  render(600, 500, scene);
  const CanvasOp* label = text(QStringLiteral("#1"));
  ASSERT_TRUE(label);
  EXPECT_EQ(label->brushColour, QColor(255, 128, 0));  // quality 0 at 64 dB counts as critical
  EXPECT_FALSE(text(QStringLiteral("#2")));             // no ping position: not drawn
  scene.showSurveyLinks = false;
  render(600, 500, scene);
  EXPECT_FALSE(text(QStringLiteral("#1")));
}

TEST_F(MapRender, RemoteIndicatorMastersLines) {
  addDevice(0, 100, 100);
  addDevice(1, 300, 100);
  addDevice(4, 500, 100);
  addDevice(8, 300, 400, 5, 1 + 3 * 256);  // masters: numbers 1 (the gateway) and 3
  MapScene scene;
  render(700, 600, scene);
  const QColor grey(128, 128, 128);
  int greyLines = 0;
  for (const CanvasOp& o : ops(CanvasOp::Line)) greyLines += o.penColour == grey;
  EXPECT_EQ(greyLines, 1);
  EXPECT_TRUE(hasLine(QLine(500, 100, 300, 400), grey));
}

TEST_F(MapRender, FloorsRulerAndToolAnchors) {
  addFloor(100, 100, 300, 200, 2);
  gFloorHeight[0] = 250;
  gFloorAtten[0] = 10;
  setRuler(50, 400, 250, 400, 1234);
  gPickItem = 0;
  MapScene scene;
  render(600, 600, scene);
  EXPECT_TRUE(text(QStringLiteral("Floor #2 h=2.5m (10 dB)")));
  EXPECT_TRUE(text(QStringLiteral("12.34 m")));
  EXPECT_TRUE(hasLine(QLine(84, 84, 118, 84), QColor(0, 0, 255)));  // the picked floor
  gRulerNewX1 = 10;
  gRulerNewY1 = 10;
  gRulerNewX2 = 60;
  gRulerNewY2 = 10;
  render(600, 600, scene);
  EXPECT_FALSE(text(QStringLiteral("12.34 m")));  // hidden while a new one is drawn
  EXPECT_TRUE(hasLine(QLine(10, 10, 60, 10), QColor(128, 0, 128)));
  scene.showPicture = false;
  render(600, 600, scene);
  EXPECT_FALSE(text(QStringLiteral("Floor #2 h=2.5m (10 dB)")));
  gPickItem = -1;
}

TEST_F(MapRender, GeneratorMarkIsLabelled) {
  gMapMarkX = 200;
  gMapMarkY = 100;
  MapScene scene;
  render(400, 300, scene);
  const CanvasOp* label = text(QStringLiteral("Repeater"));
  ASSERT_TRUE(label);
  EXPECT_EQ(label->rect.left(), 215);
  EXPECT_EQ(label->rect.top(), 110 - label->rect.height() / 2);
  EXPECT_EQ(label->fontColour, QColor(255, 0, 0));
  gMapMarkX = gMapMarkY = -1;
}

}  // namespace
