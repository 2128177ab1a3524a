// The CAD converter on a drawing of 100,000 LINE and 10,000 TEXT entities,
// each beside its floor in the same run:
// - reading the DXF file, beside a scan that only finds the file's lines;
// - the whole conversion to a JPG (read, render, trim, encode, write),
//   beside the plain drawing of the same entities with QPainter into a
//   picture of the same size, encoded and written the same way;
// - the peak memory of both, each measured in a process of its own.
// The last entry (BM_Ratios) shows the ratios of that run.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>

#include <malloc.h>

#include <ctime>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "editor/cad/CadRender.h"
#include "editor/cad/DxfDrawing.h"
#include "platform/Jpeg.h"

namespace {

constexpr int kLines = 100000;
constexpr int kTexts = 10000;
// The drawing: 100 m x 100 m in millimetres, a grid of rooms, shown at
// 25 mm per pixel: 4000 x 4000 pixels of the 4096 picture.
constexpr double kSide = 100000.0;
constexpr double kUnitsPerPixel = 25.0;
constexpr double kTextHeight = 400.0;  // 16 pixels

struct Text {
  QPointF at;
  QString text;
};

struct Entities {
  std::vector<QLineF> lines;
  std::vector<Text> texts;
};

// The same entities as geometry (for the floor) and as a DXF file.
const Entities& entities() {
  static const Entities e = [] {
    Entities out;
    out.lines.reserve(kLines);
    const int cells = 224;  // 224 x 224 cells of two walls each: 100,352 walls, the first 100,000 kept
    const double cell = kSide / cells;
    for (int i = 0; out.lines.size() < size_t(kLines); ++i) {
      const double x = (i % cells) * cell;
      const double y = (i / cells) * cell;
      out.lines.emplace_back(x, y, x + cell, y);
      if (out.lines.size() < size_t(kLines)) out.lines.emplace_back(x, y, x, y + cell);
    }
    for (int i = 0; i < kTexts; ++i) {
      const double x = (i % 100) * (kSide / 100) + 300;
      const double y = (i / 100) * (kSide / 100) + 300;
      out.texts.push_back({QPointF(x, y), QStringLiteral("R%1").arg(i, 4, 10, QLatin1Char('0'))});
    }
    return out;
  }();
  return e;
}

void pair(QByteArray& out, int code, const QByteArray& value) {
  out += QByteArray::number(code);
  out += '\n';
  out += value;
  out += '\n';
}
void pair(QByteArray& out, int code, double value) { pair(out, code, QByteArray::number(value, 'f', 3)); }

const QByteArray& dxfFile() {
  static const QByteArray bytes = [] {
    const Entities& e = entities();
    QByteArray out;
    out.reserve(12 << 20);
    pair(out, 0, "SECTION");
    pair(out, 2, "ENTITIES");
    for (const QLineF& l : e.lines) {
      pair(out, 0, "LINE");
      pair(out, 8, "WALLS");
      pair(out, 10, l.x1());
      pair(out, 20, l.y1());
      pair(out, 11, l.x2());
      pair(out, 21, l.y2());
    }
    for (const Text& t : e.texts) {
      pair(out, 0, "TEXT");
      pair(out, 8, "ROOMS");
      pair(out, 10, t.at.x());
      pair(out, 20, t.at.y());
      pair(out, 40, kTextHeight);
      pair(out, 1, t.text.toLatin1());
    }
    pair(out, 0, "ENDSEC");
    pair(out, 0, "EOF");
    return out;
  }();
  return bytes;
}

// Painting text needs the application's fonts; it lives until the process ends.
void ensureApp() {
  if (QGuiApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "cad_convert_bench";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);  // NOLINT: kept for the whole run
}

// The converter's job: the file's bytes to a JPG file.
QSize convert(const QString& out) {
  CadOpenResult r = readDxfDrawing(dxfFile());
  if (!r.document) return {};
  CadViewState view;  // zoom 100 %, no pan: the drawing at its own scale
  const CadSaveResult saved = SaveDrawingAsJpeg(r.document.get(), view, kUnitsPerPixel, Qt::white, out);
  return saved.saved ? saved.size : QSize();
}

// The floor: the same entities drawn straight into a picture of the size the
// converter writes, with one pen and one font, encoded and written alike.
bool plainDrawing(const QString& out, const QSize& size) {
  const Entities& e = entities();
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(Qt::white);
  {
    QPainter p(&picture);
    p.setPen(QPen(Qt::black, 0));
    // y up in the drawing, down in the picture; the top row is y = kSide.
    QTransform toPicture(1 / kUnitsPerPixel, 0, 0, -1 / kUnitsPerPixel, 0, kSide / kUnitsPerPixel);
    std::vector<QLineF> lines;
    lines.reserve(e.lines.size());
    for (const QLineF& l : e.lines) lines.push_back(toPicture.map(l));
    p.drawLines(lines.data(), int(lines.size()));
    QFont font;
    font.setPixelSize(100);
    const double cap = QFontMetricsF(font).capHeight();
    font.setPixelSize(qRound(kTextHeight / kUnitsPerPixel * 100 / cap));
    p.setFont(font);
    for (const Text& t : e.texts) p.drawText(toPicture.map(t.at), t.text);
  }
  const QByteArray jpeg = Jpeg::encode(picture);
  QSaveFile file(out);
  return !jpeg.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(jpeg) == jpeg.size() && file.commit();
}

// The least reading of the file: finding every line of it.
qint64 lineScan(const QByteArray& bytes) {
  qint64 lines = 0;
  const char* at = bytes.constData();
  const char* end = at + bytes.size();
  while (const void* nl = std::memchr(at, '\n', size_t(end - at))) {
    ++lines;
    at = static_cast<const char*>(nl) + 1;
  }
  return lines;
}

// CPU seconds (of the whole process) per iteration of each benchmark of
// this run, for BM_Ratios: the machine may be busy with other work, which
// the wall clock would count.
std::map<std::string, double>& seconds() {
  static std::map<std::string, double> s;
  return s;
}

double cpuNow() { return double(std::clock()) / CLOCKS_PER_SEC; }

void record(benchmark::State& state, const char* name, double since) {
  seconds()[name] = (cpuNow() - since) / double(state.iterations());
}

void BM_ReadDxf(benchmark::State& state) {
  ensureApp();
  const QByteArray& bytes = dxfFile();
  const double start = cpuNow();
  for (auto _ : state) {
    CadOpenResult r = readDxfDrawing(bytes);
    if (!r.document) state.SkipWithError("the drawing did not open");
    benchmark::DoNotOptimize(r.document.get());
  }
  record(state, "read", start);
  state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ReadDxf)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_ReadDxf_Floor(benchmark::State& state) {
  const QByteArray& bytes = dxfFile();
  const double start = cpuNow();
  for (auto _ : state) benchmark::DoNotOptimize(lineScan(bytes));
  record(state, "read_floor", start);
  state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ReadDxf_Floor)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

QSize& convertedSize() {
  static QSize size;
  return size;
}

void BM_ConvertToJpg(benchmark::State& state) {
  ensureApp();
  dxfFile();
  QTemporaryDir dir;
  const QString out = dir.filePath(QStringLiteral("plan.jpg"));
  const double start = cpuNow();
  for (auto _ : state) {
    convertedSize() = convert(out);
    if (convertedSize().isEmpty()) state.SkipWithError("the picture was not saved");
  }
  record(state, "convert", start);
  state.counters["width"] = convertedSize().width();
  state.counters["height"] = convertedSize().height();
}
BENCHMARK(BM_ConvertToJpg)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_ConvertToJpg_Floor(benchmark::State& state) {
  ensureApp();
  entities();
  QTemporaryDir dir;
  const QString out = dir.filePath(QStringLiteral("plain.jpg"));
  const QSize size = convertedSize().isEmpty() ? QSize(4001, 4001) : convertedSize();
  const double start = cpuNow();
  for (auto _ : state)
    if (!plainDrawing(out, size)) state.SkipWithError("the picture was not saved");
  record(state, "convert_floor", start);
}
BENCHMARK(BM_ConvertToJpg_Floor)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The rise of the resident memory while one job runs, in a process of its
// own ("--peak=convert" or "--peak=floor"), in kilobytes; -1 when unknown.
qint64 statusKb(const char* key) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(key)) return line.mid(int(std::strlen(key))).trimmed().split(' ').value(0).toLongLong();
  return -1;
}

int peakChild(const std::string& job) {
  ensureApp();
  dxfFile();
  entities();
  QTemporaryDir dir;
  const QString out = dir.filePath(QStringLiteral("x.jpg"));
  // Both jobs once beforehand: fonts, glyphs and libraries loaded, so only
  // the job's own memory is measured.
  const QSize size = convert(out);
  plainDrawing(out, size);
  malloc_trim(0);  // what the warm-up freed goes back to the system
  QFile reset(QStringLiteral("/proc/self/clear_refs"));
  if (reset.open(QIODevice::WriteOnly)) reset.write("5");  // the peak starts again from here
  reset.close();
  const qint64 before = statusKb("VmRSS:");
  const bool ok = job == "convert" ? !convert(out).isEmpty() : plainDrawing(out, size);
  const qint64 peak = statusKb("VmHWM:");
  std::printf("peak_kb %lld\n", ok && before >= 0 && peak >= 0 ? static_cast<long long>(peak - before) : -1LL);
  return 0;
}

qint64 peakOf(const char* job) {
  QProcess child;
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak=") + QLatin1String(job)});
  if (!child.waitForFinished(600000)) return -1;
  for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
    if (line.startsWith("peak_kb ")) return line.mid(8).toLongLong();
  return -1;
}

void BM_Ratios(benchmark::State& state) {
  ensureApp();
  for (auto _ : state) {
  }
  const auto& s = seconds();
  const auto at = [&](const char* name) { return s.count(name) ? s.at(name) : 0.0; };
  if (at("convert_floor") > 0) state.counters["convert_over_floor"] = at("convert") / at("convert_floor");
  if (at("read") > 0) state.counters["read_MB_per_s"] = double(dxfFile().size()) / at("read") / 1e6;
  if (at("read_floor") > 0) state.counters["read_floor_MB_per_s"] = double(dxfFile().size()) / at("read_floor") / 1e6;
  const qint64 convertKb = peakOf("convert");
  const qint64 floorKb = peakOf("floor");
  state.counters["convert_peak_MB"] = double(convertKb) / 1024;
  state.counters["floor_peak_MB"] = double(floorKb) / 1024;
  if (convertKb > 0 && floorKb > 0) state.counters["peak_over_floor"] = double(convertKb) / double(floorKb);
}
BENCHMARK(BM_Ratios)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--peak=", 7) == 0) return peakChild(argv[i] + 7);
  ensureApp();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
