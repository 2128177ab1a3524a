// The commissioning line monitors over a recorded commissioning capture of
// 100,000 lines (pre-commissioning searches and slot reports, the gateway's
// slot searches, data frames of every device, health frames and lines the
// monitors skip) of the largest fire-alarm mesh: 32 devices under the
// gateway, each with two parents. The floor is the work every line needs
// whatever it carries: the line checks and the header read.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QList>
#include <QString>

#include <random>

#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "commissioning/CommissioningGlobals.h"
#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "diagnostics/SniffLine.h"
#include "editor/map/MapGlobals.h"
#include "commissioning/frmHelperCommMonitors.h"

namespace {

constexpr int kNodes = 32;
constexpr int kLines = 100000;

const QByteArray kPrefix =
    QByteArray("0001 12:00:01.250 CH05 RSSI 5A LQI 7F SYNC 016208 > ").leftJustified(53, '.');

QByteArray hex(const QList<int>& bytes) {
  QByteArray text;
  for (const int b : bytes) text += QByteArray::number(b & 0xFF, 16).toUpper().rightJustified(2, '0');
  return text;
}

QByteArray frame(int kind, int phase, int rid, int sid, QList<int> body) {
  QList<int> bytes{0, (kind << 4) | (phase << 2), rid, sid};
  bytes += body;
  bytes[0] = int(bytes.size());
  return kPrefix + hex(bytes);
}

// Slot n is device n; its primary parent is the device before it, its
// secondary parent the one before that (the first device has the gateway only).
void addLink(int father, int child, int type) {
  gLinkFather[gLinkCount] = gDevId[father];
  gLinkChild[gLinkCount] = gDevId[child];
  gLinkType[gLinkCount] = type;
  ++gLinkCount;
}

void design() {
  gDeviceCount = kNodes + 1;
  for (int i = 0; i <= kNodes; ++i) {
    gDevId[i] = 100 + i;
    gDevType[i] = i == 0 ? kTypeGateway : kTypePhoto;
    gDevAddress[i] = i + 1;
    gDevSlot[i] = i;
    gDevPower[i] = 20 + i % 10;
  }
  gLinkCount = 0;
  for (int i = 1; i <= kNodes; ++i) {
    addLink(i - 1, i, kPrimaryLink);
    if (i >= 2) addLink(i - 2, i, kSecondaryLink);
  }
}

QList<QByteArray> capture() {
  std::mt19937 random(5);
  QList<QByteArray> lines;
  lines.reserve(kLines);
  for (int n = 0; n < kLines; ++n) {
    const int slot = 1 + int(random() % kNodes);
    const int pick = int(random() % 100);
    if (pick < 5) {
      lines.append(frame(3, 0, slot + 1, 0, {0, 0, 0, 0}));  // searching a loop address
    } else if (pick < 10) {
      lines.append(frame(3, 1, 0, 0, {0, 0, slot, 0x41, 0}));  // slot configured
    } else if (pick < 30) {
      QList<int> records{0, 0};
      for (int k = 0; k < 1 + int(random() % 6); ++k) records << 1 + int(random() % kNodes) << 0;
      lines.append(frame(5, 0, int(random() % 2) ? 255 : 1, 0, records));
    } else if (pick < 90) {
      QList<int> body(24, 0);
      body[3] = slot;
      body[4] = 0x94;
      body[18] = int(random() % 256);
      body[19] = int(random() % 256);
      lines.append(frame(5, 1, 0, slot, body));
    } else if (pick < 95) {
      lines.append(frame(7, 0, 0, 0, {0, 0, 0, 0}));
    } else if (pick < 98) {
      lines.append(frame(5, 1, 0, slot, QList<int>(24, 0)).replace(10, 3, "CRC"));
    } else {
      lines.append("[OK]");
    }
  }
  return lines;
}

struct Fixture {
  Fixture() {
    resetSettings();
    cfgDMLOG = false;
    cfgDFLOG = false;
    design();
    ResetCommissioningCapture();
    lines = capture();
  }
  QList<QByteArray> lines;
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

}  // namespace

// Both monitors on every line, as the two capture timers run them.
static void BM_MonitorsOverCapture(benchmark::State& state) {
  const QList<QByteArray>& lines = fixture().lines;
  int messages = 0;
  for (auto _ : state) {
    for (const QByteArray& line : lines) {
      QString text;
      int code = 0;
      messages += PreCommissioningMonitor(line, text, code);
      messages += CommissioningMonitor(line, text, code);
      benchmark::DoNotOptimize(text);
    }
  }
  state.counters["messages/pass"] = double(messages) / double(state.iterations());
  state.SetItemsProcessed(state.iterations() * lines.size());
}
BENCHMARK(BM_MonitorsOverCapture)->Unit(benchmark::kMillisecond);

// The floor: the line checks and the header read of every line.
static void BM_FloorLineChecks(benchmark::State& state) {
  const QList<QByteArray>& lines = fixture().lines;
  for (auto _ : state) {
    for (const QByteArray& line : lines) {
      QByteArray payload;
      SniffFrame frame;
      benchmark::DoNotOptimize(SniffPayload(line, kSniffShortestMonitoredLine, payload) &&
                               ReadSniffFrame(payload, frame));
    }
  }
  state.SetItemsProcessed(state.iterations() * lines.size());
}
BENCHMARK(BM_FloorLineChecks)->Unit(benchmark::kMillisecond);
