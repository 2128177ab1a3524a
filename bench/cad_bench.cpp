// Converting a large DXF drawing: reading 100,000 entities, and the whole
// conversion of the drawing into a trimmed JPG picture.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <memory>

#include "editor/cad/CadRender.h"
#include "editor/cad/DxfDrawing.h"

namespace {

constexpr int kEntities = 100000;

// Painting text needs the application's fonts.
void ensureApp() {
  static std::unique_ptr<QGuiApplication> app;
  if (app || QGuiApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "cad_bench";
  static char* argv[] = {name, nullptr};
  app = std::make_unique<QGuiApplication>(argc, argv);
}

void pair(QByteArray& out, int code, const QByteArray& value) {
  out += QByteArray::number(code) + '\n' + value + '\n';
}
void pair(QByteArray& out, int code, double value) { pair(out, code, QByteArray::number(value, 'f', 3)); }

// A plan of 100,000 entities on 20 layers: a grid of rooms whose walls are
// lines and polylines, with doors (arcs), columns (circles), room names and
// furniture blocks.
QByteArray bigPlan() {
  QByteArray out;
  out.reserve(16 << 20);
  pair(out, 0, "SECTION");
  pair(out, 2, "TABLES");
  pair(out, 0, "TABLE");
  pair(out, 2, "LAYER");
  for (int l = 0; l < 20; ++l) {
    pair(out, 0, "LAYER");
    pair(out, 2, "L" + QByteArray::number(l));
    pair(out, 70, "0");
    pair(out, 62, QByteArray::number(l % 7 + 1));
    pair(out, 6, "CONTINUOUS");
  }
  pair(out, 0, "ENDTAB");
  pair(out, 0, "ENDSEC");
  pair(out, 0, "SECTION");
  pair(out, 2, "BLOCKS");
  pair(out, 0, "BLOCK");
  pair(out, 8, "0");
  pair(out, 2, "DESK");
  pair(out, 70, "0");
  pair(out, 10, 0.0);
  pair(out, 20, 0.0);
  pair(out, 0, "LINE");
  pair(out, 8, "0");
  pair(out, 10, 0.0);
  pair(out, 20, 0.0);
  pair(out, 11, 1200.0);
  pair(out, 21, 600.0);
  pair(out, 0, "CIRCLE");
  pair(out, 8, "0");
  pair(out, 10, 600.0);
  pair(out, 20, 900.0);
  pair(out, 40, 250.0);
  pair(out, 0, "ENDBLK");
  pair(out, 8, "0");
  pair(out, 0, "ENDSEC");
  pair(out, 0, "SECTION");
  pair(out, 2, "ENTITIES");
  for (int i = 0; i < kEntities; ++i) {
    const double x = (i % 400) * 500.0;
    const double y = (i / 400) * 500.0;
    const QByteArray layer = "L" + QByteArray::number(i % 20);
    switch (i % 10) {
      case 0: case 1: case 2: case 3:
        pair(out, 0, "LINE");
        pair(out, 8, layer);
        pair(out, 10, x);
        pair(out, 20, y);
        pair(out, 11, x + 500);
        pair(out, 21, y + (i % 2) * 500);
        break;
      case 4: case 5:
        pair(out, 0, "LWPOLYLINE");
        pair(out, 8, layer);
        pair(out, 90, "4");
        pair(out, 70, "1");
        for (const auto& p : {std::pair{0, 0}, {400, 0}, {400, 400}, {0, 400}}) {
          pair(out, 10, x + p.first);
          pair(out, 20, y + p.second);
        }
        break;
      case 6:
        pair(out, 0, "ARC");
        pair(out, 8, layer);
        pair(out, 10, x);
        pair(out, 20, y);
        pair(out, 40, 300.0);
        pair(out, 50, 0.0);
        pair(out, 51, 90.0);
        break;
      case 7:
        pair(out, 0, "CIRCLE");
        pair(out, 8, layer);
        pair(out, 10, x + 250);
        pair(out, 20, y + 250);
        pair(out, 40, 100.0);
        break;
      case 8:
        pair(out, 0, "TEXT");
        pair(out, 8, layer);
        pair(out, 10, x + 50);
        pair(out, 20, y + 50);
        pair(out, 40, 120.0);
        pair(out, 1, "R" + QByteArray::number(i));
        break;
      default:
        pair(out, 0, "INSERT");
        pair(out, 8, layer);
        pair(out, 2, "DESK");
        pair(out, 10, x + 100);
        pair(out, 20, y + 100);
        pair(out, 41, 0.2);
        pair(out, 42, 0.2);
        break;
    }
  }
  pair(out, 0, "ENDSEC");
  pair(out, 0, "EOF");
  return out;
}

const QByteArray& plan() {
  static const QByteArray bytes = bigPlan();
  return bytes;
}

void BM_ReadDxf100k(benchmark::State& state) {
  ensureApp();
  plan();  // made before the clock runs
  for (auto _ : state) {
    CadOpenResult r = readDxfDrawing(plan());
    if (!r.document) state.SkipWithError("the plan did not open");
    benchmark::DoNotOptimize(r.document.get());
  }
  state.SetBytesProcessed(state.iterations() * plan().size());
}
BENCHMARK(BM_ReadDxf100k)->Unit(benchmark::kMillisecond);

// Read, render at a zoom where the 200 m x 125 m plan fills most of the
// 4096 square, trim and write the JPG.
void BM_ConvertDxf100kToJpg(benchmark::State& state) {
  ensureApp();
  QTemporaryDir dir;
  const QString out = dir.filePath("plan.jpg");
  plan();
  for (auto _ : state) {
    CadOpenResult r = readDxfDrawing(plan());
    if (!r.document) state.SkipWithError("the plan did not open");
    CadViewState view;
    view.applyZoom(0.1);  // 200 m in millimetres at 0.25 mm per pixel and 10 %: 8000 pixels, cut at 4096
    const CadSaveResult saved = SaveDrawingAsJpeg(r.document.get(), view, 0.25 * 2, Qt::white, out);
    if (!saved.saved) state.SkipWithError("the picture was not saved");
  }
}
BENCHMARK(BM_ConvertDxf100kToJpg)->Unit(benchmark::kMillisecond);

// One paint of the dialog's view (a 1200 x 800 window) at the largest zoom,
// the view panned into the middle of the plan: most entities lie far outside.
void BM_PaintView100kAt5000(benchmark::State& state) {
  ensureApp();
  CadOpenResult r = readDxfDrawing(plan());
  if (!r.document) {
    state.SkipWithError("the plan did not open");
    return;
  }
  CadViewState view;
  view.applyZoom(50.0);
  view.panPress({0, 0});
  view.panMove({-4'000'000, -2'000'000});
  QImage window(1200, 800, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&window);
    cadDrawView(painter, window.size(), r.document.get(), view, 0.25, Qt::white);
  }
}
BENCHMARK(BM_PaintView100kAt5000)->Unit(benchmark::kMillisecond);

}  // namespace
