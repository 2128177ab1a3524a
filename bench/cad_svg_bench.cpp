// An SVG drawing of 100,000 layers (top-level groups, as drawing programs
// write them): opening it, and switching one layer off and on again. The
// floor of the run is the renderer's own reading of the same file, which
// both must do at least once.
#include <benchmark/benchmark.h>

#include <QSvgRenderer>

#include "BenchPeak.h"
#include "editor/cad/SvgDrawing.h"

namespace {

constexpr int kLayers = 100000;

const QByteArray& layeredDrawing() {
  static const QByteArray bytes = [] {
    QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='1000' height='500' "
                     "xmlns:inkscape='http://www.inkscape.org/namespaces/inkscape'>";
    for (int i = 0; i < kLayers; ++i) {
      const QByteArray n = QByteArray::number(i);
      svg += "<g inkscape:groupmode='layer' inkscape:label='L" + n + "' style='display:inline'><rect x='" +
             QByteArray::number(i % 1000) + "' y='" + QByteArray::number(i / 1000 * 5) +
             "' width='1' height='4' fill='#f00'/></g>";
    }
    return svg + "</svg>";
  }();
  return bytes;
}

void BM_SvgOpen100kLayers(benchmark::State& state) {
  BenchPeak::ensureApp();
  const QByteArray& bytes = layeredDrawing();
  for (auto _ : state) {
    const CadOpenResult r = SvgDrawing::read(bytes);
    if (!r.document) state.SkipWithError("not opened");
    benchmark::DoNotOptimize(r.document.get());
  }
  state.counters["file_MB"] = bytes.size() / 1e6;
}
BENCHMARK(BM_SvgOpen100kLayers)->Unit(benchmark::kMillisecond);

// Off and on again: two switches per iteration.
void BM_SvgSwitchLayer100k(benchmark::State& state) {
  BenchPeak::ensureApp();
  const CadOpenResult r = SvgDrawing::read(layeredDrawing());
  if (!r.document) {
    state.SkipWithError("not opened");
    return;
  }
  for (auto _ : state) {
    r.document->setLayerVisible(kLayers / 2, false);
    r.document->setLayerVisible(kLayers / 2, true);
  }
}
BENCHMARK(BM_SvgSwitchLayer100k)->Unit(benchmark::kMillisecond);

void BM_SvgRendererLoad_Floor(benchmark::State& state) {
  BenchPeak::ensureApp();
  const QByteArray& bytes = layeredDrawing();
  for (auto _ : state) {
    QSvgRenderer renderer;
    benchmark::DoNotOptimize(renderer.load(bytes));
  }
}
BENCHMARK(BM_SvgRendererLoad_Floor)->Unit(benchmark::kMillisecond);

}  // namespace
