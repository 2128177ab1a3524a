// Speed of the dongle link's hot paths: framing command lines, and cutting
// received text into the capture ring (alone, and through a pseudo-terminal
// against a plain reader of the same terminal).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "dongle/CaptureRing.h"
#include "dongle/DongleGlobals.h"
#include "dongle/Qmx2COM.h"
#include "platform/IniFile.h"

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

// The bytes as the dongle puts them on the wire: even parity in bit 7.
QByteArray withEvenParity(QByteArray bytes) {
  for (char& c : bytes) {
    const auto b = static_cast<unsigned char>(c & 0x7F);
    if (__builtin_parity(b)) c = static_cast<char>(b | 0x80);
  }
  return bytes;
}

// A pseudo-terminal whose master end a writer thread keeps full of short
// reply lines, as a dongle streaming sensing results would; the slave end is
// what the program (or the plain reader) opens as its serial port.
class StreamingTerminal {
 public:
  static constexpr int kLines = 1000;  // lines in one written block

  StreamingTerminal() {
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    char name[128] = {};
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0 ||
        ptsname_r(m_master, name, sizeof name) != 0)
      return;
    m_slavePath = QString::fromLocal8Bit(name);
    // Raw from the start, so no line discipline rewrites the stream before
    // the reader sets its own line settings.
    m_keepOpen = ::open(name, O_RDWR | O_NOCTTY);
    termios line{};
    tcgetattr(m_keepOpen, &line);
    cfmakeraw(&line);
    tcsetattr(m_keepOpen, TCSANOW, &line);
    QByteArray block;
    for (int i = 0; i < kLines; ++i) block += "RSSI = 0x" + QByteArray::number(i % 200, 16) + "\r\n";
    m_block = withEvenParity(block);
  }
  ~StreamingTerminal() {
    stop();
    if (m_keepOpen >= 0) ::close(m_keepOpen);
    if (m_master >= 0) ::close(m_master);
  }
  StreamingTerminal(const StreamingTerminal&) = delete;
  StreamingTerminal& operator=(const StreamingTerminal&) = delete;

  bool ok() const { return !m_slavePath.isEmpty(); }
  QString slavePath() const { return m_slavePath; }

  // Writes `first`, then blocks of lines until stopped; a write waits while
  // the terminal is full, so the reader sets the pace.
  void start(const QByteArray& first) {
    m_stop = false;
    m_writer = std::thread([this, first] {
      writeAll(withEvenParity(first));
      while (!m_stop) writeAll(m_block);
    });
  }
  // Stops the writer; what it still had to write is read away here.
  void stop() {
    if (!m_writer.joinable()) return;
    m_stop = true;
    const int drain = ::open(m_slavePath.toLocal8Bit().constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    char sink[65536];
    while (!m_done)
      if (::read(drain, sink, sizeof sink) <= 0) std::this_thread::yield();
    m_writer.join();
    ::close(drain);
    m_done = false;
  }

 private:
  void writeAll(const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
      if (n <= 0) break;
      done += n;
    }
    if (m_stop) m_done = true;
  }

  int m_master = -1;
  int m_keepOpen = -1;
  QString m_slavePath;
  QByteArray m_block;
  std::thread m_writer;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_done{false};
};

constexpr int kLinesPerIteration = 100000;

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

// The floor of the receive path: a plain reader of the terminal (what `cat`
// of the port does), counting the lines in what it reads.
static void BM_ReadTerminalFloor(benchmark::State& state) {
  StreamingTerminal terminal;
  if (!terminal.ok()) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  const int fd = ::open(terminal.slavePath().toLocal8Bit().constData(), O_RDONLY | O_NOCTTY);
  terminal.start(QByteArray());
  static char buffer[131072];
  qint64 lines = 0;
  for (auto _ : state) {
    const qint64 end = lines + kLinesPerIteration;
    while (lines < end) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n <= 0) break;
      for (ssize_t i = 0; i < n; ++i) lines += buffer[i] == '\n';
    }
  }
  terminal.stop();
  ::close(fd);
  state.SetItemsProcessed(state.iterations() * kLinesPerIteration);
}
BENCHMARK(BM_ReadTerminalFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

// The program's receive path on the same stream: the pump reads the port,
// turns the bytes into console lines (counted here as they reach the
// console) and, while a capture runs, cuts them into the capture ring, which
// a reader empties after every tick.
static void BM_ReceivePumpThroughTerminal(benchmark::State& state) {
  resetDongleGlobals();
  resetSettings();
  QTemporaryDir folder;
  gUserDir = folder.path() + QStringLiteral("/");
  StreamingTerminal terminal;
  if (!terminal.ok()) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  IniFile ports;
  ports.setValue(QStringLiteral("PORTS"), QStringLiteral("COM7"), terminal.slavePath());
  ports.save(gUserDir + QStringLiteral("ports.ini"));
  Qmx2COM link;
  if (!link.Connect(7)) {
    state.SkipWithError("the port does not open");
    return;
  }
  qint64 lines = 0;
  cfgDMLOG = true;
  gDongleConsoleSink = [&lines](const QString& line) {
    lines += line.startsWith(QLatin1String("RSSI"));
  };
  StartCapture();
  terminal.start("[START SENSING]\r\n");
  for (auto _ : state) {
    const qint64 end = lines + kLinesPerIteration;
    while (lines < end) {
      link.ReceivePumpTick();
      drainRing();
    }
  }
  terminal.stop();
  link.Disconnect();
  gDongleConsoleSink = nullptr;
  state.SetItemsProcessed(state.iterations() * kLinesPerIteration);
}
BENCHMARK(BM_ReceivePumpThroughTerminal)->Unit(benchmark::kMillisecond)->UseRealTime();
