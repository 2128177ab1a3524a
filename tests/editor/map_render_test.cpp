/*
 * Paints the design map from the shared model globals onto images and checks both the pixels and
 * the log of drawing operations. A test fills the model, then paints the whole map or runs a
 * single drawing step; either way the log starts empty and is searched afterwards for lines, texts
 * and boxes. A derived fixture holds a fuller design with the program's own pictures and compares
 * whole images: tiles against one full pass, direct pixel lines against the painter's, and a
 * repaint of the changed area against a new picture.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

#include <memory>

#include "app/BuiltInPictures.h"
#include "app/ImageList.h"
#include "app/Settings.h"
#include "dongle/RadioTables.h"
#include "editor/MapTestSupport.h"
#include "editor/map/MapCanvas.h"
#include "editor/map/MapChanges.h"
#include "editor/map/MapGeometry.h"
#include "editor/map/MapGlobals.h"
#include "editor/map/MapScene.h"
#include "support/TestEnv.h"
#include "app/frmHelperFormat.h"
#include "app/frmHelperRadioValues.h"
#include "design/frmHelperWalls.h"
#include "editor/map/frmHelperMapDraw.h"

using namespace maptest;

namespace {

const QColor kFrame(212, 208, 200);

// Device pictures in one flat colour per type, so a cell is found by its pixels.
QColor typeColour(int t) { return QColor(20 + 10 * t, 200 - 10 * t, 90); }

// Gives each test an empty model and lists of flat coloured icons. Device cells are recognised by
// their pixels, other icons by the list pointer and index in the log.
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
    // The checks below expect grid icons 10 and 11, so the list has to reach past them.
    for (int i = 0; i < 14; ++i) {
      QImage icon(24, 24, QImage::Format_RGB32);
      icon.fill(QColor(i, i, i));
      grids.add(icon);
    }
    // Entries up to 5 are looked up later, so each list needs six. The four lists hold the same
    // pictures and are told apart by their address in the log.
    for (ImageList* list : {&diagCfgCheck, &diagAlarm, &diagBattery, &diagTamper})
      for (int i = 0; i < 6; ++i) {
        QImage icon(24, 24, QImage::Format_RGB32);
        icon.fill(QColor(i, 100, 100));
        list->add(icon);
      }
    // These are pointers to the fixture's own lists, not copies, so the lists must stay alive as
    // long as a canvas draws with them.
    icons.devices = &devices;
    icons.devicesSmall = &devicesSmall;
    icons.grids = &grids;
    icons.diagCfgCheck = &diagCfgCheck;
    icons.diagAlarm = &diagAlarm;
    icons.diagBattery = &diagBattery;
    icons.diagTamper = &diagTamper;
  }

  // Paints the map on a white image of w x h and keeps what was drawn.
  QImage render(int w, int h, const MapScene& scene) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    MapCanvas canvas(painter, icons);
    // Cleared for each picture, so the counts taken afterwards belong to this picture alone.
    log.clear();
    canvas.setLog(&log);
    PaintDesignMap(canvas, scene);
    return image;
  }

  // Runs one drawing step on a fresh logging canvas and keeps what it drew.
  template <typename Step>
  MapCanvas* draw(Step step) {
    // The canvas goes before the painter it was built on, and the painter before m_image is
    // replaced, because an image must not be exchanged while a painter is active on it.
    m_canvas.reset();
    m_painter.reset();
    m_image = QImage(600, 400, QImage::Format_RGB32);
    m_image.fill(Qt::white);
    m_painter = std::make_unique<QPainter>(&m_image);
    m_canvas = std::make_unique<MapCanvas>(*m_painter, icons);
    log.clear();
    m_canvas->setLog(&log);
    step(*m_canvas);
    // The canvas stays alive until the next draw or TearDown, so a test can look at the font, pen
    // and brush the step left behind.
    return m_canvas.get();
  }
  void TearDown() override {
    m_canvas.reset();
    m_painter.reset();
  }

  QList<CanvasOp> ops(CanvasOp::Kind kind) const {
    QList<CanvasOp> out;
    for (const CanvasOp& o : log)
      if (o.kind == kind) out.append(o);
    return out;
  }
  // Finds the first operation whose whole text equals t, or returns null. The pointer leads into
  // log and is valid only until the next render or draw clears it.
  const CanvasOp* text(const QString& t) const {
    for (const CanvasOp& o : log)
      if (o.kind == CanvasOp::Text && o.text == t) return &o;
    return nullptr;
  }
  // The end points must match in drawing order, so the same line drawn the other way is not found.
  // Width and style are not compared; a halo is told from its line by the colour.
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
  ImageList diagCfgCheck{24, 24}, diagAlarm{24, 24}, diagBattery{24, 24}, diagTamper{24, 24};
  MapIcons icons;
  QVector<CanvasOp> log;
  // Members are destroyed in reverse order, so the image has to be declared before the painter and
  // the painter before the canvas.
  QImage m_image;
  std::unique_ptr<QPainter> m_painter;
  std::unique_ptr<MapCanvas> m_canvas;
};

TEST_F(MapRender, FrameLiesAlongTheZoomedExtent) {
  {
    MapScene scene;  // no picture: 4095 map pixels square
    // The image is one pixel larger than the map, so column 4095 can show that nothing is drawn
    // beyond the frame at 4094.
    const QImage image = render(4096, 4096, scene);
    EXPECT_EQ(image.pixelColor(4094, 5), kFrame);
    EXPECT_EQ(image.pixelColor(5, 4094), kFrame);
    EXPECT_EQ(image.pixelColor(4095, 5), QColor(Qt::white));
  }
  Zoom zoom(4);
  MapScene scene;
  // At zoom 4 the 1000 x 700 picture takes 500 x 350 screen pixels, which puts the frame's last
  // column at 499 and its last row at 349.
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
  // Four frame lines, grid lines at x = 0, 64 and 128, and grid lines at y = 0 and 64. The next
  // ones, 192 and 128, would lie beyond 187 and 93.
  EXPECT_EQ(ops(CanvasOp::Line).size(), 4 + 3 + 2);
}

TEST_F(MapRender, DeviceCellsAtTheZoom) {
  // Leaves the power line out of the information box, which is then 48 high instead of 60.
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
  // Only the device's position follows the zoom of 1.5. The gap of 36, the text margin of 5 and
  // the 64 pixels of the cell are screen pixels and stay as they are.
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
  // Without the information boxes the map takes the 40 pixel pictures and writes the loop address
  // on them.
  scene.showDevicesInfo = false;
  const QImage image = render(500, 300, scene);
  EXPECT_EQ(image.pixelColor(280, 80), typeColour(7));  // 40 x 40 from (280, 80)
  EXPECT_NE(image.pixelColor(279, 80), typeColour(7));
  const CanvasOp* address = text(QStringLiteral("42"));
  ASSERT_TRUE(address);
  // Centred on the device's x through the measured width, while the top is a fixed 7 above its y.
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
  // The gateway's own box is framed in both pictures, so the count later falls to 1 and not to 0.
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
  // On the design page a focus device is enough to hide the links it has no part in; the
  // commissioning page also needs the scene's option, as the later renders show.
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
  // The focus is a global and outlasts this test, so it is set back to none by hand.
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
  EXPECT_TRUE(text(QString::fromUtf8(RssiDbmText(100, -1)) + QStringLiteral(" dB")));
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
  // The last cell is in hundredths, so 6400 is the 64 dB named below. The ninth cell is the ping
  // position's x, and -1 there means that there is none.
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
  // The two masters are packed into one number, the first in the low byte and the second above it.
  // They count from 1, so number 3 is the device with index 2, at (500, 100).
  addDevice(8, 300, 400, 5, 1 + 3 * 256);  // masters: numbers 1 (the gateway) and 3
  MapScene scene;
  render(700, 600, scene);
  const QColor grey(128, 128, 128);
  // The design has no links and the grid is off, so a grey line can only be one to a master. The
  // gateway as a master gets no line, which leaves one.
  int greyLines = 0;
  for (const CanvasOp& o : ops(CanvasOp::Line)) greyLines += o.penColour == grey;
  EXPECT_EQ(greyLines, 1);
  EXPECT_TRUE(hasLine(QLine(500, 100, 300, 400), grey));
}

TEST_F(MapRender, FloorsRulerAndToolAnchors) {
  addFloor(100, 100, 300, 200, 2);
  // Stored in hundredths: 250 is written as 2.5m, and the ruler's 1234 below as 12.34 m.
  gFloorHeight[0] = 250;
  gFloorAtten[0] = 10;
  setRuler(50, 400, 250, 400, 1234);
  gPickItem = 0;
  MapScene scene;
  render(600, 600, scene);
  EXPECT_TRUE(text(QStringLiteral("Floor #2 h=2.5m (10 dB)")));
  EXPECT_TRUE(text(QStringLiteral("12.34 m")));
  EXPECT_TRUE(hasLine(QLine(84, 84, 118, 84), QColor(0, 0, 255)));  // the picked floor
  // Setting these coordinates puts a new ruler in progress on the map, which takes the place of
  // the stored one.
  gRulerNewX1 = 10;
  gRulerNewY1 = 10;
  gRulerNewX2 = 60;
  gRulerNewY2 = 10;
  render(600, 600, scene);
  EXPECT_FALSE(text(QStringLiteral("12.34 m")));  // hidden while a new one is drawn
  EXPECT_TRUE(hasLine(QLine(10, 10, 60, 10), QColor(128, 0, 128)));
  // Hiding the picture takes the floors and their captions with it.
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
  // The label starts 15 to the right of the mark and is centred 10 below it. Using the logged
  // height keeps the check independent of the font's size.
  EXPECT_EQ(label->rect.left(), 215);
  EXPECT_EQ(label->rect.top(), 110 - label->rect.height() / 2);
  EXPECT_EQ(label->fontColour, QColor(255, 0, 0));
  gMapMarkX = gMapMarkY = -1;
}

// ---- The drawing primitives, one at a time ----

TEST_F(MapRender, TextLabelWithoutTextDrawsTheLineAndLeavesCourierNew) {
  MapCanvas* c = draw([](MapCanvas& canvas) {
    // Set to another font first, so that Courier New at the end can only come from the label
    // routine, even though it has no text to write.
    canvas.setFontName(QStringLiteral("Arial"));
    DrawTextLabel(canvas, 10, 20, 110, 20, Qt::red, 2, {}, 1, Qt::black, 8, false);
  });
  ASSERT_EQ(log.size(), 1);
  EXPECT_EQ(log.at(0).line, QLine(10, 20, 110, 20));
  EXPECT_EQ(log.at(0).penWidth, 2);
  EXPECT_EQ(c->fontName(), QStringLiteral("Courier New"));
  draw([](MapCanvas& canvas) {
    DrawTextLabel(canvas, 200, 50, 100, 30, Qt::black, 1, QStringLiteral("left"), 3,
                             Qt::blue, 8, false);
  });
  const CanvasOp* t = text(QStringLiteral("left"));
  ASSERT_TRUE(t);  // left of the smaller x, centred on the smaller y
  EXPECT_EQ(t->rect.left(), 100 - t->rect.width() - 5);
  EXPECT_EQ(t->rect.top(), 30 - t->rect.height() / 2);
  EXPECT_EQ(t->fontColour, QColor(Qt::blue));
  // No valid brush colour means that the text is written without a filled background.
  EXPECT_FALSE(t->brushColour.isValid());
  // The information boxes write their lines as labels of a line of no
  // length, which leaves the box's border as it is.
  draw([](MapCanvas& canvas) {
    DrawTextLabel(canvas, 10, 20, 10, 20, Qt::red, 1, QStringLiteral("x"), 4,
                             Qt::black, 8, false);
  });
  EXPECT_EQ(m_image.pixelColor(10, 20), QColor(Qt::white));
}

TEST_F(MapRender, LinkLinesHaloAndHead) {
  const QColor blue(0, 0, 255), grey(128, 128, 128);
  // The arguments -3, -3 and -1 stand for no value and no record number. Type 0 has its halo even
  // so, while the plain types further down get one only with a value.
  draw([](MapCanvas& canvas) { DrawLink(canvas, 100, 50, 200, 50, 0, -3, -3, -1); });
  ASSERT_EQ(log.size(), 4);  // halo, line, two head lines; no label
  EXPECT_EQ(log.at(0).penColour, QColor(145, 255, 255));
  EXPECT_EQ(log.at(0).penWidth, 3);
  EXPECT_TRUE(hasLine(QLine(100, 50, 200, 50), blue));
  EXPECT_TRUE(hasLine(QLine(150, 50, 138, 38), blue));
  EXPECT_TRUE(hasLine(QLine(150, 50, 138, 62), blue));

  draw([](MapCanvas& canvas) { DrawLink(canvas, 100, 50, 200, 50, 108, -3, -3, -1); });
  ASSERT_EQ(log.size(), 1);  // dashed black, no head, no halo without a value
  EXPECT_EQ(log.at(0).penColour, QColor(Qt::black));
  EXPECT_EQ(log.at(0).penStyle, Qt::DashLine);
  draw([](MapCanvas& canvas) { DrawLink(canvas, 100, 50, 200, 50, -108, -3, -3, -1); });
  ASSERT_EQ(log.size(), 1);
  EXPECT_EQ(log.at(0).penColour, grey);
  EXPECT_EQ(log.at(0).penStyle, Qt::DotLine);
  // The canvas is kept to check the state left behind: the dashed line must give the pen its solid
  // style back, or the next item would be dashed too.
  MapCanvas* c = draw([](MapCanvas& canvas) {
    DrawLink(canvas, 100, 50, 200, 50, 101, 100, 5 * 10000 + 103, -1);
  });
  EXPECT_EQ(log.at(0).penColour, QColor(Qt::white));  // a value gives the plain line its halo
  EXPECT_EQ(log.at(0).penWidth, 3);
  EXPECT_EQ(c->penStyle(), Qt::SolidLine);
  EXPECT_EQ(c->brushColour(), QColor(Qt::white));
}

TEST_F(MapRender, LinkValueBoxAndSurveyNumber) {
  double dbm32 = 0;
  // The 32 in 32 * 10000 + 104 is a power setting. Its level in dBm enters the label, so the
  // expected text has to be built from the same level.
  getPowerLevel(32, &dbm32);
  draw([](MapCanvas& canvas) {
    DrawLink(canvas, 100, 100, 300, 100, 0, 100, 32 * 10000 + 104, -1);
  });
  const QString critical = QString::fromUtf8(RssiDbmText(100, dbm32)) +
                           QStringLiteral(" dB [CRITICAL]");
  const CanvasOp* t = text(critical);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->fontName, QStringLiteral("Arial"));
  EXPECT_EQ(t->fontSize, 14);
  const QList<CanvasOp> boxes = ops(CanvasOp::Rectangle);
  ASSERT_EQ(boxes.size(), 1);
  // The box is centred on the link's middle, x = 200. For a text of 100 x 20, w is 132 and h is
  // 32, so the box runs from (130, 86) to (270, 118), the text starts at (158, 92) and the 24
  // pixel icon at (132, 90).
  const int w = t->rect.width() + 32, h = t->rect.height() + 12;
  const int left = 200 - (w + 8) / 2, top = 100 - 14;
  EXPECT_EQ(boxes.at(0).rect, QRect(QPoint(left, top), QPoint(left + w + 8, top + h)));
  EXPECT_EQ(boxes.at(0).brushColour, QColor(255, 128, 0));
  EXPECT_EQ(boxes.at(0).penColour, QColor(0, 0, 255));
  EXPECT_EQ(t->rect.topLeft(), QPoint(left + 28, top + 6));
  const QList<CanvasOp> drawnIcons = ops(CanvasOp::Image);
  ASSERT_EQ(drawnIcons.size(), 1);
  EXPECT_EQ(drawnIcons.at(0).index, 10);
  EXPECT_EQ(drawnIcons.at(0).rect.topLeft(), QPoint(left + 2, top + h / 2 - 12));

  // The last argument, 7, is a survey record's number. It turns the label into "#7" in a smaller
  // font and adds a mark reaching 4 pixels around each end.
  draw([](MapCanvas& canvas) { DrawLink(canvas, 100, 100, 300, 200, -5, 120, 2, 7); });
  ASSERT_TRUE(text(QStringLiteral("#7")));
  EXPECT_EQ(text(QStringLiteral("#7"))->fontSize, 10);
  const QList<CanvasOp> marks = ops(CanvasOp::Rectangle);
  ASSERT_EQ(marks.size(), 3);  // both ends, then the box
  EXPECT_EQ(marks.at(0).rect, QRect(QPoint(96, 96), QPoint(104, 104)));
  EXPECT_EQ(marks.at(1).rect, QRect(QPoint(296, 196), QPoint(304, 204)));
  EXPECT_EQ(marks.at(2).brushColour, QColor(Qt::white));
  EXPECT_EQ(ops(CanvasOp::Line).at(0).penStyle, Qt::DashLine);
}

TEST_F(MapRender, WallColourFollowsItsMaterialsAttenuation) {
  int standard = 0;
  QString name;
  // The last two arguments are results. The material number found here is handed back below, so
  // the colours checked are those of a material the table really has.
  FillWallMaterials(4, standard, name);
  draw([standard](MapCanvas& canvas) {
    DrawWall(canvas, 100, 100, 300, 200, 3, 4, standard, false);
  });
  // Both operations draw the same line: a wide base first, then the dashes on top. The label is
  // switched off by the last argument.
  ASSERT_EQ(log.size(), 2);
  EXPECT_EQ(log.at(0).penColour, QColor(128, 0, 0));
  EXPECT_EQ(log.at(0).penWidth, 5);
  EXPECT_EQ(log.at(1).penColour, QColor(255, 0, 0));
  EXPECT_EQ(log.at(1).penStyle, Qt::DashLine);
  EXPECT_EQ(log.at(1).brushColour, QColor(255, 255, 0));  // yellow between the dashes
  // Material -2 is shown as infinite attenuation and gives blue dashes instead of red ones.
  draw([](MapCanvas& canvas) { DrawWall(canvas, 100, 100, 300, 200, 3, 4, -2, true); });
  EXPECT_EQ(log.at(1).penColour, QColor(0, 0, 255));
  const CanvasOp* t = text(QStringLiteral("#3 (inf. dB)"));
  ASSERT_TRUE(t);
  // The middle of the wall is (200, 150), and the label starts 8 further on both axes.
  EXPECT_EQ(t->rect.topLeft(), QPoint(208, 158));
  EXPECT_EQ(t->fontColour, QColor(0, 0, 255));
  EXPECT_EQ(t->fontSize, 11);
}

TEST_F(MapRender, FloorOutlineReferenceAndCaption) {
  const QColor floorBlue(166, 202, 240);
  // The corners are passed with the bottom right one first, yet the expected places count from the
  // smaller and larger coordinates: the caption starts at 100 + 20 and 250 + 8.
  draw([](MapCanvas& canvas) {
    DrawFloor(canvas, 300, 250, 100, 50, 150, 90, 2, 250, 10, QStringLiteral("notes"));
  });
  EXPECT_TRUE(hasLine(QLine(100, 50, 300, 50), floorBlue));
  EXPECT_EQ(log.at(0).penStyle, Qt::DotLine);
  // A mark runs from 8 outside the corner to 16 inside: 100 - 8 = 92 to 100 + 16 = 116, and on the
  // other side 308 to 284.
  EXPECT_TRUE(hasLine(QLine(92, 50, 116, 50), floorBlue));    // corner marks
  EXPECT_TRUE(hasLine(QLine(308, 250, 284, 250), floorBlue));
  // One stroke of the cross at the reference (150, 90), reaching 10 to each side; the floor's
  // number starts 16 from the same point.
  EXPECT_TRUE(hasLine(QLine(140, 80, 160, 100), QColor(0, 0, 128)));
  const CanvasOp* caption = text(QStringLiteral("Floor #2 h=2.5m (10 dB)"));
  ASSERT_TRUE(caption);
  EXPECT_EQ(caption->rect.topLeft(), QPoint(120, 258));
  ASSERT_TRUE(text(QStringLiteral("#2")));
  EXPECT_EQ(text(QStringLiteral("#2"))->rect.topLeft(), QPoint(166, 106));
  EXPECT_FALSE(text(QStringLiteral("notes")));
}

TEST_F(MapRender, MeasureLineTakesMapCoordinates) {
  // At a scale of 1.5 the ends become (150, 60) and (300, 60), while the crosses keep a fixed
  // reach of 3 pixels. Each cross takes two of the six lines.
  Zoom zoom(12);
  draw([](MapCanvas& canvas) { DrawMeasureLine(canvas, 100, 40, 200, 40, {}); });
  EXPECT_EQ(ops(CanvasOp::Line).size(), 6);  // two crosses and the line twice
  EXPECT_TRUE(ops(CanvasOp::Text).isEmpty());
  EXPECT_TRUE(ops(CanvasOp::Rectangle).isEmpty());
  EXPECT_TRUE(hasLine(QLine(147, 57, 153, 63), QColor(Qt::black)));
  EXPECT_TRUE(hasLine(QLine(150, 60, 300, 60), QColor(128, 0, 128)));
  EXPECT_TRUE(hasLine(QLine(150, 60, 300, 60), QColor(255, 255, 0)));
  draw([](MapCanvas& canvas) {
    DrawMeasureLine(canvas, 100, 40, 200, 40, QStringLiteral("10 m"));
  });
  const CanvasOp* t = text(QStringLiteral("10 m"));
  ASSERT_TRUE(t);
  // The text starts 16 from the centre and the box 8, which leaves a margin of 8 around the text
  // on all sides. None of these follow the zoom.
  EXPECT_EQ(t->rect.topLeft(), QPoint(225 + 16, 60 + 16));  // centre (150, 40) on the screen
  EXPECT_EQ(t->fontColour, QColor(128, 0, 128));
  const QList<CanvasOp> boxes = ops(CanvasOp::Rectangle);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes.at(0).rect.topLeft(), QPoint(233, 68));
  EXPECT_EQ(boxes.at(0).rect.bottomRight(),
            QPoint(225 + t->rect.width() + 16 + 8, 60 + t->rect.height() + 16 + 8));
}

// ---- Devices ----

TEST_F(MapRender, PointerSelectionAndDownloadMarker) {
  addDevice(0, 100, 300);
  addDevice(1, 300, 100, 7, 2, 0);  // pointing right, box below
  addDevice(5, 500, 100, 8, 2, 0);  // a call point: no pointer
  gDevDownload[1] = 1;
  MapScene scene;
  render(700, 500, scene);
  const QList<CanvasOp> dots = ops(CanvasOp::Ellipse);
  ASSERT_EQ(dots.size(), 2);  // the gateway's and the sensor's pointers
  // Orientation 2 points right, so the pointer ends at 300 + 32 = 332, and the dot reaches 4 to
  // each side of that end.
  EXPECT_EQ(dots.at(1).rect, QRect(QPoint(328, 96), QPoint(336, 104)));
  EXPECT_EQ(dots.at(1).penColour, QColor(192, 192, 192));
  EXPECT_EQ(dots.at(1).brushColour, QColor(Qt::black));
  EXPECT_TRUE(hasLine(QLine(332, 100, 300, 100), QColor(Qt::black)));
  // The sensor's box lies below it and starts at (300 - 56, 100 + 36) = (244, 136). The marker is
  // placed from that corner, 88 to the right and 2 up.
  bool marker = false;
  for (const CanvasOp& o : ops(CanvasOp::Image))
    marker |= o.list == &grids && o.index == 11 && o.rect.topLeft() == QPoint(244 + 88, 136 - 2);
  EXPECT_TRUE(marker);

  const QColor maroon(128, 0, 0), blue(0, 0, 255), navy(0, 0, 128);
  // Focus wins over the pick where both are set. A pick shows on the design page but not on the
  // commissioning page, and a device seen in pre-commissioning is framed only while that sensing
  // runs.
  const struct {
    MapPage page;
    int pick, focus;
    bool preSensing, preSeen;
    QColor colour;  // of device 1's frame; invalid = none
  } cases[] = {
      {MapPage::Design, 1, -1, false, false, blue},
      {MapPage::Design, 1, 1, false, false, navy},
      {MapPage::Commissioning, 1, -1, false, false, QColor()},
      {MapPage::Commissioning, -1, 1, false, false, navy},
      {MapPage::Commissioning, -1, -1, true, true, maroon},
      {MapPage::Commissioning, -1, -1, false, true, QColor()},
  };
  for (const auto& c : cases) {
    scene.page = c.page;
    gPickDevice = c.pick;
    gFocusDevice = c.focus;
    gPreCommSensing = c.preSensing;
    gPreCommissioned[1] = c.preSeen;
    render(700, 500, scene);
    // The colour is compared only for a line that is found, so without this flag a missing frame
    // would go unnoticed.
    bool framed = false;
    // The frame is recognised by its top line. The cell spans 268 to 331, and the frame lies just
    // outside it, from 267 to 333.
    for (const CanvasOp& o : ops(CanvasOp::Line))
      if (o.line == QLine(267, 67, 333, 67) && o.penWidth == 2) {
        framed = true;
        EXPECT_EQ(o.penColour, c.colour) << int(c.page) << " " << c.pick << " " << c.focus;
      }
    EXPECT_EQ(framed, c.colour.isValid()) << int(c.page) << " " << c.pick << " " << c.focus;
  }
  // Both globals outlast this test and would frame a device in a later picture.
  gPickDevice = gFocusDevice = -1;
}

TEST_F(MapRender, DiagnosticBlockIconsByType) {
  cfgHPOW = 0;  // with the power line: the block starts 63 below the box's top
  addDevice(0, 100, 300);
  const int sensor = addDevice(1, 100, 100, 7, 0, 3);
  const int indicator = addDevice(8, 300, 100, 8, 0, 3);
  const int module = addDevice(9, 500, 100, 9, 0, 3);
  const int detached = addDevice(1, 100, 400, 10, 0, 3);
  // Starts at 1 because the gateway has no diagnostic block.
  for (int i = 1; i < gDeviceCount; ++i) {
    gDiagStatusWord[i] = 50;
    gDiagCfgMismatch[i] = 0;
    gDiagReed[i] = 1;
    gDiagBattery[i] = 4;
    gDiagStatusBit7[i] = 0;
  }
  // This device has the same readings as the others, so its row of zero entries below comes from
  // this mark alone.
  gDiagTamper[detached] = kDiagDetached;
  MapScene scene;
  scene.page = MapPage::Diagnostic;
  render(800, 600, scene);
  // Icon rows of each box: (list, entry, x offset from the box's left edge).
  struct Icon {
    const ImageList* list;
    int entry, dx;
  };
  // Collects the diagnostic icons of one box in drawing order. The height of the row, 63 + 15
  // below the box's top, keeps out device cells and other icons, and the box's left and right
  // edges keep out the rows of the neighbours.
  const auto row = [this](int device) {
    const QRect box = InfoBoxRect(gDevX[device], gDevY[device], 3, 106);
    QList<QVector<int>> found;
    for (const CanvasOp& o : ops(CanvasOp::Image)) {
      if (o.rect.top() != box.top() + 63 + 15) continue;
      if (o.rect.left() < box.left() || o.rect.left() >= box.right()) continue;
      const int list = o.list == &diagCfgCheck ? 0 : o.list == &diagAlarm ? 1
                       : o.list == &diagBattery ? 2 : o.list == &diagTamper ? 3 : -1;
      found.append({list, o.index, o.rect.left() - box.left()});
    }
    return found;
  };
  // The sensor has all four icons, the indicator lacks alarm and tamper, and the module lacks the
  // alarm. With fewer icons the row starts further in, at 34 or 23 instead of 11, so it stays near
  // the middle of the box.
  EXPECT_EQ(row(sensor), (QList<QVector<int>>{{0, 1, 11}, {1, 2, 34}, {2, 5, 57}, {3, 1, 79}}));
  EXPECT_EQ(row(indicator), (QList<QVector<int>>{{0, 1, 34}, {2, 5, 57}}));
  EXPECT_EQ(row(module), (QList<QVector<int>>{{0, 1, 23}, {2, 5, 46}, {3, 1, 68}}));
  EXPECT_EQ(row(detached), (QList<QVector<int>>{{0, 0, 11}, {1, 0, 34}, {2, 0, 57}, {3, 0, 79}}));
  EXPECT_TRUE(text(QStringLiteral("Reg. #2 = 50")));
  EXPECT_TRUE(text(QStringLiteral("DETACHED")));
  // The detached device is at (100, 400) and its box starts at (100 + 36, 400 - 53) = (136, 347),
  // so the orange dot spans (232, 405) to (246, 419).
  const QRect box = InfoBoxRect(100, 400, 3, 106);
  bool orange = false;
  for (const CanvasOp& o : ops(CanvasOp::Ellipse))
    orange |= o.rect == QRect(QPoint(box.left() + 96, box.top() + 58),
                              QPoint(box.left() + 110, box.top() + 72)) &&
              o.brushColour == QColor(255, 128, 0);
  EXPECT_TRUE(orange);
}

// ---- A fixture design over a picture, as the user sees it ----

// The program's own device and grid pictures over a 1000 x 700 plan: rooms,
// a floor, walls, the metric reference, links of every kind, a remote
// indicator with its masters and a survey record.
class MapFixture : public MapRender {
 protected:
  void SetUp() override {
    // Must come first: it empties the model and points the icons at the flat lists, three of which
    // are then replaced. The diagnostic lists remain the flat ones.
    MapRender::SetUp();
    BuiltInPictures::addDeviceSymbols(realDevices, realSmall);
    BuiltInPictures::addGridIcons(realGrids);
    icons.devices = &realDevices;
    icons.devicesSmall = &realSmall;
    icons.grids = &realGrids;

    addDevice(0, 120, 110, 0, 0, 0);
    addDevice(1, 420, 120, 12, 2, 3);
    addDevice(4, 700, 150, 30, 4, 0);
    addDevice(9, 420, 430, 40, 0, 1);
    addDevice(8, 820, 520, 5, 2 + 3 * 256, 2);  // masters: numbers 2 and 3
    addDevice(2, 150, 560, 22, 6, 3);
    addLink(0, 1, 0);
    addLink(1, 2, 0);
    addLink(0, 3, 0);
    // This secondary link takes device 3 out of the gateway's children that count, which leaves
    // device 1 as the only one and gives it the red frame.
    addLink(2, 3, 1);
    addLink(2, 4, 0);
    addLink(3, 5, 0);
    addWall(260, 40, 260, 660, 4, 12);
    addWall(260, 300, 620, 300, 4, -2);
    addFloor(40, 40, 960, 660, 3);
    gFloorXRef[0] = 60;
    gFloorYRef[0] = 620;
    setRuler(600, 680, 900, 680, 1500);
    scene.showGrid = true;
    scene.showWallsInfo = true;
    scene.pictureWidth = 1000;
    scene.pictureHeight = 700;
    scene.surveyLines = SurveyLinesFromGrid(
        {{"4", "a", "b", "120", "3", "", "17", "", "300", "600", "600", "600", "5", "3000"}});
  }

  // The plan under the map, as renderOverPlan draws it.
  static void paintPlan(QPainter& painter, const QSize& size, int zoom) {
    Zoom z(zoom);
    painter.fillRect(QRect(QPoint(), size), QColor(246, 244, 236));
    painter.setPen(QPen(QColor(200, 196, 186), 3));
    for (int x = 0; x < size.width(); x += MapToScreen(250))
      painter.drawLine(x, 0, x, size.height());
  }

  // The map drawn with only `part` exposed (the rest stays black).
  QImage renderOverPlanClipped(int zoom, const QRect& part) {
    Zoom z(zoom);
    QImage image(MapToScreen(1000), MapToScreen(700), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    // Set before the plan and the map are drawn, so that both are held to the part. No log is
    // attached here, so the record of the last full drawing stays as it was.
    painter.setClipRect(part);
    paintPlan(painter, image.size(), zoom);
    MapCanvas canvas(painter, icons);
    PaintDesignMap(canvas, scene);
    return image;
  }

  QImage renderOverPlan(int zoom) {
    Zoom z(zoom);
    const int w = MapToScreen(1000), h = MapToScreen(700);
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(246, 244, 236));
    QPainter painter(&image);
    // The background and these strokes must stay the same as in paintPlan, because tests compare
    // pictures made by the one with pictures made by the other.
    painter.setPen(QPen(QColor(200, 196, 186), 3));
    for (int x = 0; x < w; x += MapToScreen(250)) painter.drawLine(x, 0, x, h);
    MapCanvas canvas(painter, icons);
    log.clear();
    canvas.setLog(&log);
    PaintDesignMap(canvas, scene);
    // Ends the painting before the image is saved and handed out.
    painter.end();
    // With this variable set, each picture is also written to that directory; a later one at the
    // same zoom replaces it, and a failed write does not fail the test.
    const QByteArray shots = qgetenv("QV_SHOT_DIR");
    if (!shots.isEmpty())
      image.save(QDir(QString::fromLocal8Bit(shots))
                     .filePath(QStringLiteral("map_fixture_zoom%1.png").arg(zoom)));
    return image;
  }

  ImageList realDevices{64, 64}, realSmall{40, 40}, realGrids{24, 24};
  MapScene scene;
};

TEST_F(MapFixture, FrameAndDeviceCellsAtTheZoomPositions) {
  const struct {
    int zoom;
    int frameRight, frameBottom;
    // The scaled point less half a cell: at zoom 4, 420 / 2 - 32 = 178 and 120 / 2 - 32 = 28.
    QPoint cell;  // top-left of the cell of the device at map (420, 120)
  } cases[] = {{4, 499, 349, {178, 28}}, {8, 999, 699, {388, 88}}, {12, 1499, 1049, {598, 148}}};
  for (const auto& c : cases) {
    const QImage image = renderOverPlan(c.zoom);
    EXPECT_TRUE(hasLine(QLine(c.frameRight, 0, c.frameRight, c.frameBottom), kFrame)) << c.zoom;
    EXPECT_TRUE(hasLine(QLine(0, c.frameBottom, c.frameRight, c.frameBottom), kFrame)) << c.zoom;
    EXPECT_EQ(image.pixelColor(c.frameRight, 3), kFrame) << c.zoom;
    QList<QRect> cells;
    for (const CanvasOp& o : ops(CanvasOp::Image))
      if (o.list == &realDevices) cells.append(o.rect);
    ASSERT_EQ(cells.size(), 6) << c.zoom;
    EXPECT_EQ(cells.at(1), QRect(c.cell, QSize(64, 64))) << c.zoom;
    Zoom z(c.zoom);
    // For an even size QRect::center() lies one short of the middle: a cell from 178 to 241 gives
    // 209, while the device is at 210. Hence the added point.
    for (int i = 0; i < gDeviceCount; ++i)
      EXPECT_EQ(cells.at(i).center() + QPoint(1, 1),
                QPoint(MapToScreen(gDevX[i]), MapToScreen(gDevY[i])));
  }
  // These look at the log of the last round, zoom 12. The ruler's 1500 is written as "15 m",
  // without the decimals that 1234 needs, and the module shows the two addresses 40 and 41.
  EXPECT_TRUE(text(QStringLiteral("#2 PTIR")));
  EXPECT_TRUE(text(QStringLiteral("Ad.I/O=40/41M")));
  EXPECT_TRUE(text(QStringLiteral("15 m")));
  EXPECT_TRUE(text(QStringLiteral("#1")));  // the survey record
  // The gateway and its one child without a secondary parent (the other has one).
  EXPECT_EQ(rectanglesIn(QColor(255, 0, 0)), 2);
}

// The painter's clip (a paint event's exposed part) lets the canvas leave out
// what lies outside it: every part of the map looks as in a full drawing.
TEST_F(MapFixture, APartialRepaintDrawsTheSamePixelsAsTheWholeMap) {
  for (const int zoom : {8, 12}) {
    SCOPED_TRACE(zoom);
    const QImage whole = renderOverPlan(zoom);
    QImage parts(whole.size(), whole.format());
    // A pixel that no tile covers stays black and so differs from the full picture.
    parts.fill(Qt::black);
    for (int y = 0; y < whole.height(); y += 83) {
      for (int x = 0; x < whole.width(); x += 97) {
        // The tile size does not fit the 64 pixel grid or the cells, so the cuts run through
        // pictures, texts and lines. The last tiles reach past the image, where the painter drops
        // what lies outside.
        const QRect tile(x, y, 97, 83);
        // Drawn on a new image each time, so a tile cannot borrow correct pixels from an earlier
        // one.
        QImage fresh = renderOverPlanClipped(zoom, tile);
        QPainter copy(&parts);
        copy.drawImage(tile.topLeft(), fresh, tile);
      }
    }
    EXPECT_EQ(parts, whole);
  }
}

// The map with its one-pixel lines written straight into the image gives the
// pixels of the painter's own pass: over the whole image and under a clip of
// several parts.
TEST_F(MapFixture, DirectLinesGiveThePaintersPicture) {
  const auto draw = [this](int zoom, bool direct, const QRegion& clip) {
    Zoom z(zoom);
    QImage image(MapToScreen(1000), MapToScreen(700),
                 QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    // An empty region means no clip here. Handed to the painter, it would clip everything away,
    // and two empty pictures would compare as equal.
    if (!clip.isEmpty()) painter.setClipRegion(clip);
    paintPlan(painter, image.size(), zoom);
    MapCanvas canvas(painter, icons);
    // The one difference between the two pictures compared below; it has to be set before the map
    // is painted.
    canvas.setDirectPixels(direct);
    PaintDesignMap(canvas, scene);
    return image;
  };
  // The two parts overlap, so together they are not a plain rectangle, and at zoom 8 the second
  // reaches past the 1000 x 700 image.
  const QRegion parts = QRegion(30, 20, 400, 300) | QRegion(380, 250, 700, 500);
  for (const int zoom : {8, 12}) {
    for (const QRegion& clip : {QRegion(), parts}) {
      SCOPED_TRACE(testing::Message() << "zoom " << zoom << (clip.isEmpty() ? "" : ", clipped"));
      EXPECT_EQ(draw(zoom, true, clip), draw(zoom, false, clip));
    }
  }
}

// Moving one device: the area the two records tell apart, repainted over the
// old picture, gives the new picture; the rest of the map is not touched.
TEST_F(MapFixture, MovingADeviceRepaintsOnlyWhatChanged) {
  Zoom z(8);
  QVector<CanvasOp> before, after;
  const QImage old = renderOverPlan(8);
  // Copied now, because the next drawing clears the log.
  before = log;
  gDevX[3] = 520;
  gDevY[3] = 380;
  const QImage moved = renderOverPlan(8);
  after = log;
  const std::optional<QRegion> changed = MapChangedArea(before, after);
  // Stops the test on no value, since the lines below dereference the result.
  ASSERT_TRUE(changed.has_value());
  EXPECT_TRUE(changed->contains(QPoint(420, 430)));  // where it was
  EXPECT_TRUE(changed->contains(QPoint(520, 380)));  // where it is
  EXPECT_FALSE(changed->contains(QPoint(820, 560)));  // the remote indicator stays
  EXPECT_LT(changed->boundingRect().width() * changed->boundingRect().height(),
            old.width() * old.height());

  // Starts from the old picture. Painting detaches the copy, so old itself keeps its pixels.
  QImage repainted = old;
  {
    QPainter painter(&repainted);
    // Everything outside stays as it was, so equality with the new picture proves that the area
    // left out no changed pixel. The plan is painted again first, to cover the device at its old
    // place.
    painter.setClipRegion(*changed);
    paintPlan(painter, old.size(), 8);
    MapCanvas canvas(painter, icons);
    PaintDesignMap(canvas, scene);
  }
  EXPECT_EQ(repainted, moved);

  // Equal records give a value that holds an empty region, which means nothing to repaint.
  EXPECT_EQ(MapChangedArea(after, after), std::optional<QRegion>(QRegion()));
  QVector<CanvasOp> reordered = after;
  // The same operations in another order give no value at all, and a caller must not take that for
  // an unchanged map.
  std::swap(reordered[0], reordered[1]);
  EXPECT_FALSE(MapChangedArea(after, reordered).has_value());
}

}  // namespace
