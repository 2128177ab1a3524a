// Splines in a DXF drawing beside the same points as polylines: 3,000
// clamped cubic SPLINE entities of 300 control points each, and a second
// file with the same control points as 3,000 LWPOLYLINE entities, which is
// the floor of this run. Each file is opened (read from its bytes) and
// drawn into a picture the size of a screen. The last entry (BM_Ratios)
// shows the ratios of that run.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <ctime>
#include <map>
#include <memory>
#include <string>

#include "BenchPeak.h"
#include "editor/cad/DxfDrawing.h"

namespace {

constexpr int kCurves = 3000;
constexpr int kPoints = 300;
constexpr int kColumns = 50;  // 50 x 60 cells of one curve each
// A cell is 4000 x 1875 drawing units: the whole drawing, 200,000 x 112,500,
// has the screen's aspect.
constexpr double kCellWidth = 4000.0;
constexpr double kCellHeight = 1875.0;
const QSize kScreen(1920, 1080);


void pair(QByteArray& out, int code, const QByteArray& value) {
  out += QByteArray::number(code) + '\n' + value + '\n';
}
void pair(QByteArray& out, int code, double value) { pair(out, code, QByteArray::number(value, 'f', 1)); }

// Control point j of curve i: a meandering contour across its cell, two
// waves of different lengths on top of each other.
QPointF controlPoint(int i, int j) {
  const double x0 = (i % kColumns) * kCellWidth;
  const double y0 = (i / kColumns) * kCellHeight;
  const double phase = 0.37 * i;
  const double x = x0 + 100 + (kCellWidth - 200) * j / (kPoints - 1);
  const double y = y0 + kCellHeight / 2 + 500 * std::sin(2 * M_PI * j / 40 + phase) +
                   250 * std::sin(2 * M_PI * j / 13 + 2 * phase);
  return {x, y};
}

QByteArray drawing(bool splines) {
  QByteArray out;
  out.reserve(24 << 20);
  pair(out, 0, "SECTION");
  pair(out, 2, "ENTITIES");
  for (int i = 0; i < kCurves; ++i) {
    const QByteArray layer = "C" + QByteArray::number(i % 8);
    if (splines) {
      constexpr int kDegree = 3;
      pair(out, 0, "SPLINE");
      pair(out, 8, layer);
      pair(out, 70, "8");
      pair(out, 71, QByteArray::number(kDegree));
      pair(out, 72, QByteArray::number(kPoints + kDegree + 1));
      pair(out, 73, QByteArray::number(kPoints));
      pair(out, 74, "0");
      // Clamped and uniform: the curve starts and ends on its end points.
      for (int k = 0; k < kPoints + kDegree + 1; ++k)
        pair(out, 40, QByteArray::number(std::clamp(k - kDegree, 0, kPoints - kDegree)));
    } else {
      pair(out, 0, "LWPOLYLINE");
      pair(out, 8, layer);
      pair(out, 90, QByteArray::number(kPoints));
      pair(out, 70, "0");
    }
    for (int j = 0; j < kPoints; ++j) {
      const QPointF p = controlPoint(i, j);
      pair(out, 10, p.x());
      pair(out, 20, p.y());
    }
  }
  pair(out, 0, "ENDSEC");
  pair(out, 0, "EOF");
  return out;
}

const QByteArray& file(bool splines) {
  static const QByteArray s = drawing(true);
  static const QByteArray p = drawing(false);
  return splines ? s : p;
}

std::map<std::string, double>& seconds() {
  static std::map<std::string, double> s;
  return s;
}
double cpuNow() { return double(std::clock()) / CLOCKS_PER_SEC; }

const char* nameOf(bool splines) { return splines ? "splines" : "polylines"; }

void open(benchmark::State& state, bool splines) {
  BenchPeak::ensureApp();
  const QByteArray& bytes = file(splines);  // made before the clock runs
  // One read beforehand: the memory the reader takes is the process's
  // already, whichever file comes first.
  readDxfDrawing(bytes);
  const double start = cpuNow();
  for (auto _ : state) {
    CadOpenResult r = readDxfDrawing(bytes);
    if (!r.document) state.SkipWithError("the drawing did not open");
    benchmark::DoNotOptimize(r.document.get());
  }
  seconds()[std::string("open_") + nameOf(splines)] = (cpuNow() - start) / double(state.iterations());
  state.counters["file_MB"] = double(bytes.size()) / 1e6;
}

void draw(benchmark::State& state, bool splines) {
  BenchPeak::ensureApp();
  const CadOpenResult r = readDxfDrawing(file(splines));
  if (!r.document) {
    state.SkipWithError("the drawing did not open");
    return;
  }
  QImage screen(kScreen, QImage::Format_RGB32);
  const double start = cpuNow();
  for (auto _ : state) {
    screen.fill(Qt::white);
    QPainter painter(&screen);
    if (!r.document->draw(painter, QRect(QPoint(0, 0), kScreen), Qt::white))
      state.SkipWithError("the drawing was cut short");
  }
  seconds()[std::string("draw_") + nameOf(splines)] = (cpuNow() - start) / double(state.iterations());
}

void BM_OpenSplines(benchmark::State& state) { open(state, true); }
void BM_OpenPolylines_Floor(benchmark::State& state) { open(state, false); }
void BM_DrawSplines(benchmark::State& state) { draw(state, true); }
void BM_DrawPolylines_Floor(benchmark::State& state) { draw(state, false); }
BENCHMARK(BM_OpenSplines)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_OpenPolylines_Floor)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_DrawSplines)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_DrawPolylines_Floor)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_Ratios(benchmark::State& state) {
  for (auto _ : state) {
  }
  const auto& s = seconds();
  const auto at = [&](const std::string& name) { return s.count(name) ? s.at(name) : 0.0; };
  if (at("open_polylines") > 0) state.counters["open_over_floor"] = at("open_splines") / at("open_polylines");
  if (at("draw_polylines") > 0) state.counters["draw_over_floor"] = at("draw_splines") / at("draw_polylines");
}
BENCHMARK(BM_Ratios)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
