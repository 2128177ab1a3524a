// The floor-plan map at the design model's limits (50 devices, 256 links,
// 256 walls, 10 floors, survey records) over an 8000 x 6000 plan: the plan
// alone, and the plan with the whole map drawn over it, as a map image and
// the first paint draw it; a repaint of the whole extent through the paint
// box's copy of the map, unchanged and after one device moved (each with the
// recording of the drawing calls that finds what changed).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "app/BuiltInPictures.h"
#include "app/ImageList.h"
#include "app/MainWindowGlobals.h"
#include "app/frmHelperU.h"
#include "design/DesignGlobals.h"
#include "editor/map/MapCache.h"
#include "editor/map/MapCanvas.h"
#include "editor/map/MapChanges.h"
#include "editor/map/MapScene.h"

namespace {

constexpr int kPlanWidth = 8000;
constexpr int kPlanHeight = 6000;

// Painting text needs the application's fonts. The application is never
// destroyed: a static destructor would run it after Qt's own globals are
// gone, and the process would crash on its way out.
void ensureApp() {
  static QGuiApplication* app = nullptr;
  if (app || QGuiApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "map_bench";
  static char* argv[] = {name, nullptr};
  app = new QGuiApplication(argc, argv);
  static TfrmHelper helper;
  frmHelper = &helper;
}

// A floor plan: rooms outlined in grey on white.
const QImage& plan() {
  static QImage image = [] {
    QImage p(kPlanWidth, kPlanHeight, QImage::Format_RGB32);
    p.fill(Qt::white);
    QPainter painter(&p);
    painter.setPen(QPen(QColor(90, 90, 90), 6));
    for (int x = 0; x < kPlanWidth; x += 400) painter.drawLine(x, 0, x, kPlanHeight);
    for (int y = 0; y < kPlanHeight; y += 300) painter.drawLine(0, y, kPlanWidth, y);
    return p;
  }();
  return image;
}

// The image drawn on, its pages faulted in once before any timing (a first
// touch of 192 MB would otherwise be timed as drawing).
QImage& target() {
  static QImage image = [] {
    QImage t(kPlanWidth, kPlanHeight, QImage::Format_RGB32);
    t.fill(Qt::black);
    return t;
  }();
  return image;
}

// The largest design the model holds, spread over the plan.
void fillDesign() {
  resetDesignModel();
  for (int i = 0; i < kMaxDevices; ++i) {
    gDevId[i] = 100 + i;
    gDevType[i] = i == 0 ? 0 : (i % 12) + 1;
    gDevX[i] = 300 + (i % 10) * 760;
    gDevY[i] = 300 + (i / 10) * 1100;
    gDevAddress[i] = i;
    gDevDownload[i] = i % 3 == 0;
    gDevOrientation[i] = gDevType[i] == 8 ? 2 + 5 * 256 : i % 8;
    gDevPosition[i] = i % 4;
    gDevPower[i] = 32;
    gDevLocation[i] = QStringLiteral("Room %1 north corridor").arg(i);
    gDevSlot[i] = i;
  }
  gDeviceCount = kMaxDevices;
  for (int k = 0; k < kMaxLinks; ++k) {
    const int child = 1 + k % (kMaxDevices - 1);
    gLinkFather[k] = 100 + (child - 1 + k / (kMaxDevices - 1)) % child;
    gLinkChild[k] = 100 + child;
    gLinkType[k] = k < kMaxDevices - 1 ? 0 : 1;
    gLinkAtten[k] = -1;
  }
  gLinkCount = kMaxLinks;
  for (int i = 0; i < kMaxWalls; ++i) {
    gWallId[i] = 1000 + i;
    const bool vertical = i % 2 == 0;
    const int at = 150 + (i / 2) * 61;
    gWallX1[i] = vertical ? at : 100;
    gWallY1[i] = vertical ? 100 : at % kPlanHeight;
    gWallX2[i] = vertical ? at : 2500;
    gWallY2[i] = vertical ? 2000 : at % kPlanHeight;
    gWallType[i] = i % 14;
    gWallAtten[i] = i % 40;
  }
  gWallCount = kMaxWalls;
  for (int i = 0; i < kMaxFloors; ++i) {
    gFloorId[i] = 2000 + i;
    gFloorX1[i] = 100 + (i % 5) * 1580;
    gFloorY1[i] = 100 + (i / 5) * 2950;
    gFloorX2[i] = gFloorX1[i] + 1500;
    gFloorY2[i] = gFloorY1[i] + 2800;
    gFloorXRef[i] = gFloorX1[i] + 40;
    gFloorYRef[i] = gFloorY1[i] + 40;
    gFloorNumber[i] = i;
    gFloorHeight[i] = 300;
    gFloorAtten[i] = 9;
  }
  gFloorCount = kMaxFloors;
  gRulerX1 = 200;
  gRulerY1 = 5800;
  gRulerX2 = 1200;
  gRulerY2 = 5800;
  gRulerLength = 1000;
}

MapScene scene() {
  MapScene s;
  s.showGrid = true;
  s.showWallsInfo = true;
  s.pictureWidth = kPlanWidth;
  s.pictureHeight = kPlanHeight;
  QList<QStringList> rows;
  for (int r = 0; r < 100; ++r)
    rows.append({"1", "a", "b", QString::number(80 + r), QString::number(r % 5), "", QString::number(r),
                 "", QString::number(200 + r * 70), "500", QString::number(600 + r * 70), "5200",
                 "5", "3000"});
  s.surveyLines = SurveyLinesFromGrid(rows);
  return s;
}

void BM_PlanAlone(benchmark::State& state) {
  ensureApp();
  const QImage& picture = plan();  // made once, before the timing, as is the target
  target();
  for (auto _ : state) {
    QPainter painter(&target());
    painter.drawImage(0, 0, picture);
    painter.end();
    benchmark::DoNotOptimize(target().constBits());
  }
}
BENCHMARK(BM_PlanAlone)->Unit(benchmark::kMillisecond);

// The program's device and grid pictures.
struct Icons {
  ImageList devices{64, 64}, small{40, 40}, grids{24, 24};
  MapIcons icons;
  Icons() {
    BuiltInPictures::addDeviceSymbols(devices, small);
    BuiltInPictures::addGridIcons(grids);
    icons.devices = &devices;
    icons.devicesSmall = &small;
    icons.grids = &grids;
  }
};

void BM_PlanAndFullMap(benchmark::State& state) {
  ensureApp();
  fillDesign();
  gZoomPosition = kZoomNeutral;
  const QImage& picture = plan();
  const Icons ic;
  const MapIcons& icons = ic.icons;
  const MapScene s = scene();
  for (auto _ : state) {
    QPainter painter(&target());
    painter.drawImage(0, 0, picture);
    MapCanvas canvas(painter, icons);
    PaintDesignMap(canvas, s);
    painter.end();
    benchmark::DoNotOptimize(target().constBits());
  }
}
BENCHMARK(BM_PlanAndFullMap)->Unit(benchmark::kMillisecond);

// A paint of the whole extent as the paint box does it: the drawing calls
// recorded, compared with the last ones, the changed part drawn into the
// copy, the copy drawn onto the screen. Arg 1: one device moves before each
// paint; 0: nothing changed.
void BM_RepaintThroughCopy(benchmark::State& state) {
  ensureApp();
  fillDesign();
  gZoomPosition = kZoomNeutral;
  const QImage& picture = plan();
  const Icons ic;
  const MapScene s = scene();
  const auto record = [&] { return RecordDesignMap(ic.icons, s); };
  const auto draw = [&](QPainter& painter) {
    painter.drawImage(0, 0, picture);
    MapCanvas canvas(painter, ic.icons);
    PaintDesignMap(canvas, s);
  };
  const QRect whole(0, 0, kPlanWidth, kPlanHeight);
  MapCache cache;
  cache.update(whole.size(), 1, record());
  {
    QPainter painter(&target());
    cache.paint(painter, whole, draw);  // the first paint, before the timing
  }
  const bool move = state.range(0) != 0;
  int n = 0;
  for (auto _ : state) {
    if (move) gDevX[7] = 300 + 7 * 760 + (++n % 2) * 90;
    cache.update(whole.size(), 1, record());
    QPainter painter(&target());
    cache.paint(painter, whole, draw);
    painter.end();
    benchmark::DoNotOptimize(target().constBits());
  }
}
BENCHMARK(BM_RepaintThroughCopy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
