// Speed and memory of the radio sniffer: captured lines through the line
// decoder alone; through the decoder, the two lists and the log file as the
// dialog's timer takes them, hidden and shown (painted at every tick, as a
// user sees them); and the memory the lists hold per line against the size
// of the line's text. The floor, in the same run: the same text cut into
// lines.
//
// Run it where users run the program, under X11 (xvfb-run -a works);
// without a display it falls back to the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

#include "BenchPeak.h"
#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "diagnostics/SniffDecoder.h"
#include "diagnostics/forms/SniffLists.h"
#include "diagnostics/forms/dlgSensingU.h"
#include "dongle/CaptureRing.h"
#include "dongle/DongleGlobals.h"
#include "sim/SimSniffer.h"

namespace {

constexpr int kLinesPerTick = 100;

// Lines as the dongle prints them: Resp3 frames with a few register records.
QList<QByteArray> capturedLines(int count) {
  QList<QByteArray> lines;
  for (int i = 0; i < count; ++i) {
    // 14 bytes: a read, two writes of one byte.
    const QByteArray frame =
        "0E5C0007" + QByteArray::number(0x1000 + i, 16).right(4) + "0510058107058208";
    lines << sim::sniffLine(0x10000 + 37 * quint32(i), 5, frame);
  }
  return lines;
}

QByteArray joined(const QList<QByteArray>& lines) {
  QByteArray text;
  for (const QByteArray& line : lines) text += line + "\r\n";
  return text;
}

// Never destroyed: a static destructor would run after Qt's own globals are
// gone.
QApplication& application() {
  static int argc = 1;
  static char name[] = "sniffer_bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// The sniffer dialog listening on channel 5, logs in a temporary folder.
struct Sniffer {
  explicit Sniffer(bool autosave) {
    gUserDir = folder.path() + QStringLiteral("/");
    cfgTIMPKS = 1 << 30;  // no silence restart while measuring
    const int channels[6] = {5, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    dialog.Init(channels, 1, 0x11, 0x22, 0x33);
    dialog.cboAutosave->setChecked(autosave);  // with it, the lists are cleared at their limit
    StartCapture();
  }
  ~Sniffer() { StopCapture(); }

  // One tick of the timer over these lines, taken from the capture ring.
  void tick(const QList<QByteArray>& lines) {
    for (const QByteArray& line : lines) {
      gCaptureRing[gRingWrite] = line;
      gRingWrite = (gRingWrite + 1) % kCaptureRingSize;
    }
    dialog.tmrUpdateCSniffingTimer();
  }

  QApplication& app = application();  // before the dialog
  QTemporaryDir folder;
  TdlgSensing dialog;
};

}  // namespace

// The floor: the same text cut into trimmed lines.
static void BM_SplitIntoLines(benchmark::State& state) {
  const QByteArray text = joined(capturedLines(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    int count = 0;
    for (const QByteArray& line : text.split('\n')) count += line.trimmed().isEmpty() ? 0 : 1;
    benchmark::DoNotOptimize(count);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SplitIntoLines)->Arg(kLinesPerTick);

static void BM_DecodeSniffLines(benchmark::State& state) {
  const QList<QByteArray> lines = capturedLines(static_cast<int>(state.range(0)));
  const QDateTime now = QDateTime::currentDateTime();
  SniffLineDecoder decoder;
  SniffLineText text;
  for (auto _ : state) {
    for (const QByteArray& line : lines) decoder.Process(line, now, cfgEXTREG0, &text);
    benchmark::DoNotOptimize(text);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DecodeSniffLines)->Arg(kLinesPerTick);

// One tick's worth of lines as the timer takes them from the capture ring:
// decoded, put into both lists, appended to the log file.
static void BM_SniffLinesIntoListsAndLog(benchmark::State& state) {
  Sniffer sniffer(true);
  const QList<QByteArray> lines = capturedLines(static_cast<int>(state.range(0)));
  for (auto _ : state) sniffer.tick(lines);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SniffLinesIntoListsAndLog)->Arg(kLinesPerTick);

// The same with the dialog on the screen: each tick's lines are painted, as
// the event loop paints them, before the next tick comes.
static void BM_SniffLinesShown(benchmark::State& state) {
  Sniffer sniffer(true);
  sniffer.dialog.show();
  QApplication::processEvents();
  const QList<QByteArray> lines = capturedLines(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    sniffer.tick(lines);
    QApplication::processEvents();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SniffLinesShown)->Arg(kLinesPerTick);

// What the lists hold for a line, without Autosave (nothing clears them):
// the memory the process grows by over `range` lines, per line, beside the
// size of the line's text ("raw|decoded", its log line without the line
// end) and their ratio. Each count is measured in a fresh copy of this
// program, so that no memory freed before is taken again unseen.
constexpr char kMemoryChild[] = "QV_SNIFF_MEMORY_LINES";

void measureMemory(int count, double* perLine, double* textPerLine) {
  const QList<QByteArray> lines = capturedLines(kLinesPerTick);
  Sniffer sniffer(false);
  sniffer.tick(lines);  // what the first lines make once (the log, the time text)
  sniffer.dialog.btnClearClick();
  const long before = BenchPeak::statusKb("VmRSS:");
  for (int done = 0; done < count; done += kLinesPerTick) sniffer.tick(lines);
  const long after = BenchPeak::statusKb("VmRSS:");
  const int held = ListLineCount(sniffer.dialog.memSniff);
  *perLine = held == count ? (after - before) * 1024.0 / held : -1;
  const QStringList raw = ListLines(sniffer.dialog.memSniff);
  const QStringList decoded = ListLines(sniffer.dialog.memSniffTranslated);
  qint64 text = 0;
  int sampled = 0;
  for (int i = 0; i < held; i += 97, ++sampled) text += raw.at(i).size() + 1 + decoded.at(i).size();
  *textPerLine = sampled ? double(text) / sampled : 0;
}

const bool kIsMemoryChild = [] {
  if (qEnvironmentVariableIsEmpty(kMemoryChild)) return false;
  benchmark::RegisterBenchmark("MemoryChild", [](benchmark::State& state) {
    double perLine = 0;
    double textPerLine = 0;
    for (auto _ : state)
      measureMemory(qEnvironmentVariableIntValue(kMemoryChild), &perLine, &textPerLine);
    std::printf("QV_MEMORY %f %f\n", perLine, textPerLine);
    std::fflush(stdout);
  })->Iterations(1);
  return true;
}();

static void BM_SniffListMemory(benchmark::State& state) {
  double perLine = -1;
  double textPerLine = 0;
  for (auto _ : state) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kMemoryChild), QString::number(state.range(0)));
    child.setProcessEnvironment(env);
    child.start(QStringLiteral("/proc/self/exe"),
                {QStringLiteral("--benchmark_filter=^MemoryChild")});
    child.waitForFinished(-1);
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
      const QList<QByteArray> words = line.split(' ');
      if (words.size() != 3 || words.at(0) != "QV_MEMORY") continue;
      perLine = words.at(1).toDouble();
      textPerLine = words.at(2).toDouble();
    }
  }
  if (perLine < 0 || textPerLine <= 0) state.SkipWithError("the lists did not hold every line");
  state.counters["bytes_per_line"] = perLine;
  state.counters["text_per_line"] = textPerLine;
  state.counters["ratio"] = textPerLine > 0 ? perLine / textPerLine : 0;
}
// Bytes per line are megabytes per million lines.
BENCHMARK(BM_SniffListMemory)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
