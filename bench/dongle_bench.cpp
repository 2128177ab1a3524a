// Speed of the dongle link's hot paths: framing command lines, and cutting
// received text into the capture ring (alone, and through a pseudo-terminal
// with the simulated dongle streaming sensing lines).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "app/AppGlobals.h"
#include "dongle/CaptureRing.h"
#include "dongle/DongleGlobals.h"
#include "dongle/Qmx2COM.h"
#include "sim/SimDongle.h"

namespace {

QByteArray sendLine(int bytes) {
  QByteArray line = "$3SEND";
  for (int i = 0; i < bytes; ++i) line += " A5";
  return line.mid(2);
}

QByteArray sensingLines(int count) {
  QByteArray text;
  for (int i = 0; i < count; ++i) text += "RSSI = 0x" + QByteArray::number(i % 200, 16) + "\r";
  return text;
}

void drainRing() {
  QByteArray line;
  while (TakeCapturedLine(&line)) benchmark::DoNotOptimize(line);
}

}  // namespace

static void BM_FrameCommandLine(benchmark::State& state) {
  const QByteArray text = sendLine(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    QByteArray echo;
    const QByteArray prepared = Qmx2COM::PrepareCommandLine(text, true, &echo);
    QByteArray wire;
    Qmx2COM::BuildWireBytes(prepared.trimmed(), true, &wire);
    benchmark::DoNotOptimize(wire);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameCommandLine)->Arg(16)->Arg(255);

// Received bytes -> console lines -> capture ring -> reader, without a port.
static void BM_CaptureLines(benchmark::State& state) {
  resetDongleGlobals();
  Qmx2COM link;
  const int perBatch = static_cast<int>(state.range(0));
  const QByteArray batch = sensingLines(perBatch);
  StartCapture();
  link.LogLine("[START SENSING]");
  link.CaptureStep();
  for (auto _ : state) {
    link.EchoBytes(reinterpret_cast<const unsigned char*>(batch.constData()),
                   static_cast<int>(batch.size()), false);
    link.CaptureStep();
    drainRing();
  }
  state.SetItemsProcessed(state.iterations() * perBatch);
}
BENCHMARK(BM_CaptureLines)->Arg(10)->Arg(500);

// The same through the real serial path: the simulated dongle streams the
// lines over a pseudo-terminal and the receive pump reads and captures them.
static void BM_CaptureThroughPort(benchmark::State& state) {
  resetDongleGlobals();
  QTemporaryDir folder;
  gUserDir = folder.path() + QStringLiteral("/");
  sim::SimDongle dongle;
  dongle.attachAsCom(7);
  Qmx2COM link;
  if (!link.Connect(7)) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  const int perBatch = 200;
  const QByteArray batch = sensingLines(perBatch).replace("\r", "\r\n");
  StartCapture();
  dongle.sendRaw("[START SENSING]\r\n");
  int64_t lines = 0;
  for (auto _ : state) {
    dongle.sendRaw(batch);
    int got = 0;
    while (got < perBatch) {
      link.ReceivePumpTick();
      QByteArray line;
      while (TakeCapturedLine(&line)) ++got;
    }
    lines += got;
  }
  state.SetItemsProcessed(lines);
  link.Disconnect();
}
BENCHMARK(BM_CaptureThroughPort)->Unit(benchmark::kMillisecond);
