// The CAD converter on plotter files and metafiles of about 10 MB: a grid of
// walls as an HP-GL plot (pen-up/pen-down pairs) and as a binary CGM (one
// two-point polyline per wall), each converted to a JPG (read, render, trim,
// encode, write) beside its floor: the plain drawing of the same walls with
// QPainter into a picture of the same size, encoded and written the same way.
// The last entry (BM_Ratios) shows the ratios of that run.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QTemporaryDir>

#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "editor/cad/CadRender.h"
#include "editor/cad/CgmDrawing.h"
#include "editor/cad/HpglDrawing.h"
#include "platform/Jpeg.h"

namespace {

// The walls: a grid on 0..32000 units (plotter units or VDC units).
constexpr int kSide = 32000;

std::vector<QLineF> walls(int count) {
  std::vector<QLineF> out;
  out.reserve(static_cast<size_t>(count));
  int cells = 1;
  while (2 * cells * cells < count) ++cells;
  const double cell = double(kSide) / cells;
  for (int i = 0; static_cast<int>(out.size()) < count; ++i) {
    const double x = std::floor((i % cells) * cell), y = std::floor((i / cells) * cell);
    out.emplace_back(x, y, std::floor(x + cell), y);
    if (static_cast<int>(out.size()) < count) out.emplace_back(x, y, x, std::floor(y + cell));
  }
  return out;
}

struct Job {
  std::vector<QLineF> lines;  // in the file's units
  QByteArray file;
  double unitsPerPixel = 0;  // of the drawing's millimetres
  double mmPerUnit = 0;
};

const Job& plot() {
  static const Job job = [] {
    Job j;
    j.lines = walls(360000);
    j.file = "IN;SP1;";
    for (const QLineF& l : j.lines)
      j.file += "PU" + QByteArray::number(l.x1()) + ',' + QByteArray::number(l.y1()) + ";PD" +
                QByteArray::number(l.x2()) + ',' + QByteArray::number(l.y2()) + ';';
    j.mmPerUnit = 1.0 / 40;
    j.unitsPerPixel = kSide * j.mmPerUnit / 4000;
    return j;
  }();
  return job;
}

void element(QByteArray& out, int cls, int id, const QByteArray& params) {
  const int header = (cls << 12) | (id << 5) | static_cast<int>(params.size());
  out += static_cast<char>(header >> 8);
  out += static_cast<char>(header & 0xFF);
  out += params;
  if (params.size() & 1) out += '\0';
}

QByteArray i16(int v) {
  QByteArray two;
  two += static_cast<char>((v >> 8) & 0xFF);
  two += static_cast<char>(v & 0xFF);
  return two;
}

const Job& metafile() {
  static const Job job = [] {
    Job j;
    j.lines = walls(1000000);
    QByteArray& out = j.file;
    element(out, 0, 1, QByteArray(1, '\x04') + "grid");
    element(out, 0, 3, QByteArray(1, '\x04') + "plan");
    element(out, 2, 6, i16(0) + i16(0) + i16(kSide) + i16(kSide));
    element(out, 0, 4, {});
    for (const QLineF& l : j.lines)
      element(out, 4, 1, i16(int(l.x1())) + i16(int(l.y1())) + i16(int(l.x2())) + i16(int(l.y2())));
    element(out, 0, 5, {});
    element(out, 0, 2, {});
    j.mmPerUnit = 1;
    j.unitsPerPixel = double(kSide) / 4000;
    return j;
  }();
  return job;
}

void ensureApp() {
  if (QGuiApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "cad_plot_bench";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);  // NOLINT: kept for the whole run
}

QSize convert(const Job& job, bool cgm, const QString& out) {
  CadOpenResult r = cgm ? readCgmDrawing(job.file) : readHpglDrawing(job.file);
  if (!r.document) return {};
  CadViewState view;
  const CadSaveResult saved = SaveDrawingAsJpeg(r.document.get(), view, job.unitsPerPixel, Qt::white, out);
  return saved.saved ? saved.size : QSize();
}

bool plainDrawing(const Job& job, const QString& out, const QSize& size) {
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(Qt::white);
  {
    QPainter p(&picture);
    p.setPen(QPen(Qt::black, 0));
    const double s = job.mmPerUnit / job.unitsPerPixel;
    const QTransform toPicture(s, 0, 0, -s, 0, kSide * s);
    std::vector<QLineF> lines;
    lines.reserve(job.lines.size());
    for (const QLineF& l : job.lines) lines.push_back(toPicture.map(l));
    p.drawLines(lines.data(), int(lines.size()));
  }
  const QByteArray jpeg = Jpeg::encode(picture);
  QSaveFile file(out);
  return !jpeg.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(jpeg) == jpeg.size() && file.commit();
}

std::map<std::string, double>& seconds() {
  static std::map<std::string, double> s;
  return s;
}
std::map<std::string, QSize>& sizes() {
  static std::map<std::string, QSize> s;
  return s;
}
double cpuNow() { return double(std::clock()) / CLOCKS_PER_SEC; }

void run(benchmark::State& state, const char* name, bool cgm, bool floor) {
  ensureApp();
  const Job& job = cgm ? metafile() : plot();
  QTemporaryDir dir;
  const QString out = dir.filePath(QStringLiteral("plan.jpg"));
  const std::string key = std::string(name) + (floor ? "_floor" : "");
  const double start = cpuNow();
  for (auto _ : state) {
    if (floor) {
      const QSize size = sizes().count(name) ? sizes()[name] : QSize(4016, 4016);
      if (!plainDrawing(job, out, size)) state.SkipWithError("the picture was not saved");
    } else {
      sizes()[name] = convert(job, cgm, out);
      if (sizes()[name].isEmpty()) state.SkipWithError("the picture was not saved");
    }
  }
  seconds()[key] = (cpuNow() - start) / double(state.iterations());
  state.counters["file_MB"] = double(job.file.size()) / 1e6;
  state.counters["lines"] = double(job.lines.size());
}

void BM_HpglToJpg(benchmark::State& state) { run(state, "hpgl", false, false); }
void BM_HpglToJpg_Floor(benchmark::State& state) { run(state, "hpgl", false, true); }
void BM_CgmToJpg(benchmark::State& state) { run(state, "cgm", true, false); }
void BM_CgmToJpg_Floor(benchmark::State& state) { run(state, "cgm", true, true); }
BENCHMARK(BM_HpglToJpg)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_HpglToJpg_Floor)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_CgmToJpg)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_CgmToJpg_Floor)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_Ratios(benchmark::State& state) {
  for (auto _ : state) {
  }
  const auto& s = seconds();
  const auto at = [&](const char* name) { return s.count(name) ? s.at(name) : 0.0; };
  if (at("hpgl_floor") > 0) state.counters["hpgl_over_floor"] = at("hpgl") / at("hpgl_floor");
  if (at("cgm_floor") > 0) state.counters["cgm_over_floor"] = at("cgm") / at("cgm_floor");
}
BENCHMARK(BM_Ratios)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
