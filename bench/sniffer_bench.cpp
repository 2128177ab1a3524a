// Speed of the radio sniffer: captured lines through the line decoder, the
// two lists and the log file, as the dialog's timer takes them; the decoder
// alone; and, as the floor, splitting the same text into lines.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QTemporaryDir>

#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "diagnostics/SniffDecoder.h"
#include "diagnostics/forms/dlgSensingU.h"
#include "dongle/CaptureRing.h"
#include "dongle/DongleGlobals.h"
#include "sim/SimSniffer.h"

namespace {

// Lines as the dongle prints them: Resp3 frames with a few register records.
QList<QByteArray> capturedLines(int count) {
  QList<QByteArray> lines;
  for (int i = 0; i < count; ++i) {
    // 14 bytes: a read, two writes of one byte.
    const QByteArray frame = "0E5C0007" + QByteArray::number(0x1000 + i, 16).right(4) +
                             "0510" "058107" "058208";
    lines << sim::sniffLine(0x10000 + 37 * quint32(i), 5, frame);
  }
  return lines;
}

QByteArray joined(const QList<QByteArray>& lines) {
  QByteArray text;
  for (const QByteArray& line : lines) text += line + "\r\n";
  return text;
}

QApplication& application() {
  static int argc = 1;
  static char name[] = "sniffer_bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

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
BENCHMARK(BM_SplitIntoLines)->Arg(100);

static void BM_DecodeSniffLines(benchmark::State& state) {
  const QList<QByteArray> lines = capturedLines(static_cast<int>(state.range(0)));
  const QDateTime now = QDateTime::currentDateTime();
  SniffLineDecoder decoder;
  for (auto _ : state) {
    SniffLineText text;
    for (const QByteArray& line : lines) decoder.Process(line, now, cfgEXTREG0, &text);
    benchmark::DoNotOptimize(text);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DecodeSniffLines)->Arg(100);

// One tick's worth of lines as the timer takes them from the capture ring:
// decoded, shown in both lists, appended to the log.
static void BM_SniffLinesIntoListsAndLog(benchmark::State& state) {
  application();
  QTemporaryDir folder;
  gUserDir = folder.path() + QStringLiteral("/");
  cfgTIMPKS = 1 << 30;  // no silence restart while measuring
  const int perTick = static_cast<int>(state.range(0));
  const QList<QByteArray> lines = capturedLines(perTick);
  TdlgSensing dialog;
  const int channels[6] = {5, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  dialog.Init(channels, 1, 0x11, 0x22, 0x33);
  dialog.cboAutosave->setChecked(true);  // the lists are cleared at their limit
  StartCapture();
  for (auto _ : state) {
    for (const QByteArray& line : lines) {
      gCaptureRing[gRingWrite] = line;
      gRingWrite = (gRingWrite + 1) % kCaptureRingSize;
    }
    dialog.tmrUpdateCSniffingTimer();
  }
  StopCapture();
  state.SetItemsProcessed(state.iterations() * perTick);
}
BENCHMARK(BM_SniffLinesIntoListsAndLog)->Arg(100);
