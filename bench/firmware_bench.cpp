// Reading a firmware file of 256 KB (the largest main flash of the dongle's
// chip family) into the verification's blocks and their CRC-16, against the
// floor: reading the file's bytes alone.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <stdexcept>

#include "firmware/Crc16.h"
#include "firmware/TiTxt.h"

namespace {

constexpr int kFirmwareBytes = 256 * 1024;
constexpr int kVerifyBlockBytes = 5000;

// The file, written once.
struct Fixture {
  QTemporaryDir dir;
  QString path;
  qint64 fileBytes = 0;

  Fixture() {
    QRandomGenerator random(38);
    QByteArray data(kFirmwareBytes, Qt::Uninitialized);
    for (char& byte : data) byte = static_cast<char>(random.bounded(256));
    TiTxtImage image;
    // Code below the vectors, the vectors, and the rest above 64 KB in runs with gaps.
    const int low = 0xFF80 - 0x4400;
    image.runs.append({0x4400, data.left(low)});
    image.runs.append({0xFF80, data.mid(low, 128)});
    const int rest = kFirmwareBytes - low - 128;
    const int part = rest / 3;
    for (int i = 0; i < 3; ++i) {
      const int size = i < 2 ? part : rest - 2 * part;
      image.runs.append({static_cast<quint32>(0x10000 + i * (part + 0x100)),
                         data.mid(low + 128 + i * part, size)});
    }
    path = dir.filePath(QStringLiteral("fw.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
      throw std::runtime_error("cannot write the firmware file");
    fileBytes = file.write(WriteTiTxt(image));
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

}  // namespace

static void BM_FirmwareBlocksAndCrc(benchmark::State& state) {
  const Fixture& f = fixture();
  for (auto _ : state) {
    TiTxtImage image;
    if (!ReadTiTxtFile(f.path, &image, nullptr)) {
      state.SkipWithError("the file was refused");
      break;
    }
    quint32 sum = 0;
    for (const BslDataBlock& block : SplitTiTxtBlocks(image, kVerifyBlockBytes))
      sum += Crc16(block.data);
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * f.fileBytes);
}
BENCHMARK(BM_FirmwareBlocksAndCrc)->Unit(benchmark::kMillisecond);

// The floor: the same file's bytes read into memory.
static void BM_FirmwareFileBytes(benchmark::State& state) {
  const Fixture& f = fixture();
  for (auto _ : state) {
    QByteArray text;
    if (!ReadBoundedFile(f.path, kTiTxtMaxTextBytes, &text)) {
      state.SkipWithError("cannot read");
      break;
    }
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(state.iterations() * f.fileBytes);
}
BENCHMARK(BM_FirmwareFileBytes)->Unit(benchmark::kMillisecond);
