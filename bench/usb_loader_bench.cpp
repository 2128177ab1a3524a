// Programming a 128 KB image (the dongle chip's whole main flash) through the
// USB loader backend into the simulated loader, against the floor: as many
// bare report round trips (a command whose answer the loader has at hand)
// over the same connection, which no programming can do with fewer.
#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <memory>
#include <stdexcept>

#include "firmware/BslProtocol.h"
#include "firmware/TiTxt.h"
#include "firmware/UsbBslBackend.h"
#include "sim/SimLoader.h"

namespace {

constexpr int kImageBytes = 128 * 1024;
constexpr quint32 kFlashStart = 0x4400;
constexpr int kReports = (kImageBytes + Bsl::kMaxRxDataBytes - 1) / Bsl::kMaxRxDataBytes;

// The simulated loader with its RAM loader running, a backend unlocked on it,
// and the image as TI-TXT.
struct Fixture {
  sim::SimLoader loader;
  UsbBslBackend backend{CreateSocketTransport(loader.socketPath())};
  QByteArray text;

  Fixture() {
    const BslDataBlock erased{0, QByteArray(Bsl::kPasswordBytes, '\xFF')};
    QByteArray ramLoader = "@2500\n" + QByteArray(16, '\x5A').toHex(' ') + "\nq\n";
    if (!backend.start() || backend.BSL_initialize_BSL("VID=0x2047,PID=0x200") != 0 ||
        backend.BSL_RX_Password(erased) != 0 || backend.BSL_RX_TXT(ramLoader, 1) != 0)
      throw std::runtime_error("the resident loader did not answer");
    backend.BSL_LoadPC(sim::SimLoaderChip::kRamLoaderEntry);
    backend.BSL_close_BSL();
    if (backend.BSL_initialize_BSL("VID=0x2047,PID=0x200") != 0 ||
        backend.BSL_RX_Password(erased) != 0)
      throw std::runtime_error("the RAM loader did not answer");
    QRandomGenerator random(39);
    QByteArray image(kImageBytes, Qt::Uninitialized);
    for (char& byte : image) byte = static_cast<char>(random.bounded(256));
    TiTxtImage titxt;
    titxt.runs.append({kFlashStart, image});
    text = WriteTiTxt(titxt);
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

}  // namespace

static void BM_Program128KImage(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    // The same image again programs the same bits, so each run passes the
    // loader's write check like the first.
    if (f.backend.BSL_RX_TXT(f.text, 1) != 0) {
      state.SkipWithError("the loader refused the image");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * kImageBytes);
  state.counters["reports"] = kReports;
}
BENCHMARK(BM_Program128KImage)->Unit(benchmark::kMillisecond);

// The floor: the same number of round trips of the loader's version query.
static void BM_BareReportRoundTrips(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    for (int i = 0; i < kReports; ++i) {
      if (f.backend.BSL_TX_BSL_Version_String() == "ERROR") {
        state.SkipWithError("no answer");
        return;
      }
    }
  }
  state.SetBytesProcessed(state.iterations() * kImageBytes);
  state.counters["reports"] = kReports;
}
BENCHMARK(BM_BareReportRoundTrips)->Unit(benchmark::kMillisecond);
