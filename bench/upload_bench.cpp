// How long a configuration upload waits for the dongle. The gateway's
// tables and slot records and then each node's image, for a design of ten
// nodes, go to the simulated dongle, which answers at once; the INI pauses
// and the character pacing are off, so what is left is the program's own
// time per exchange. The floor is the simulator's own reply time: the same
// lines written to it, each answer read to its end by a plain loop on the
// port, one exchange after another.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <stdexcept>

#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "commissioning/UploadHost.h"
#include "commissioning/UploadSteps.h"
#include "commissioning/UploadWriting.h"
#include "design/DeviceTypes.h"
#include "dongle/DongleGlobals.h"
#include "dongle/Qmx2COM.h"
#include "project/ProjectDb.h"
#include "project/ProjectGlobals.h"
#include "project/ProjectValues.h"
#include "sim/SimDongle.h"
#include "sim/SimGatewayEeprom.h"
#include "sim/SimUpload.h"
#include "design/frmHelperDesign.h"
#include "project/frmHelperConfigurations.h"
#include "project/frmHelperProjectFile.h"

namespace {

constexpr int kNodes = 10;
constexpr int kCom = 7;
constexpr int kGatewayAddress = 1;

class QuietHost final : public UploadHost {
 public:
  void logLine(const QString& line) override { last = line; }
  ProgressView* progressView() override { return nullptr; }
  int vdsTag() const override { return 0; }
  bool vdsButtonShown() const override { return false; }
  void reloadProject() override {}
  void saveProject() override { SaveProject(); }
  int askCommissioningDelay(int computedDelay) override { return computedDelay; }
  QString last;  // the last log line: what a failure said
};

qint64 scalar(const QByteArray& sql) {
  auto t = gProjectDb->getTable(sql);
  return t->count() ? t->fieldAsInteger(t->columnName(0)) : -1;
}

// A project whose configuration holds the gateway and ten photo detectors in
// a saved mesh (slots 1..10 under the gateway), the simulated gateway and
// nodes on their factory identity, and the dongle link connected to them.
struct Fixture {
  int argc = 1;
  char name[8] = "bench";
  char* argv[2] = {name, nullptr};
  std::unique_ptr<QCoreApplication> app;
  QTemporaryDir dir;
  sim::SimDongle dongle;
  sim::SimGatewayEeprom eeprom;
  sim::SimUpload upload{eeprom, kGatewayAddress};
  Qmx2COM link;
  SelectedConfiguration cfg;
  QuietHost host;
  std::string failure;

  Fixture() {
    if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, argv);
    const QString exeDir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    gResDir = exeDir + QStringLiteral("/res/");
    QDir(dir.path()).mkpath(QStringLiteral("user"));
    gUserDir = dir.path() + QStringLiteral("/user/");
    gDataDir = gUserDir;
    frmHelper = new TfrmHelper();
    if (!NewProject(dir.path() + QStringLiteral("/site.qmx")))
      throw std::runtime_error("no project template beside the program");
    gProjectDb->execSql("PRAGMA synchronous = OFF");
    gProjectDb->execSql("INSERT INTO areas (name) VALUES (?)", {dbText(QStringLiteral("Hall"))});
    AddConfiguration(1, 5, 6, 32, 0, 0, 0, QString(), QStringLiteral("Main"));
    cfg.id = int(scalar("SELECT MAX(id) FROM configurations"));
    cfg.areaId = 1;
    cfg.channel = 5;
    cfg.backupChannels = 6;
    cfg.superframeType = 2;
    gProjectDb->execSql("UPDATE configurations SET dfl_power = 160");
    layOut();
    LoadDesign(cfg.id);
    network();
    upload.install(dongle);
    dongle.attachAsCom(kCom);
    // Pauses and pacing off: what remains is the exchanges themselves.
    cfgCOMSTX = 0;
    cfgCOMSTXP = 0;
    cfgDBCRM = 0;
    cfgDELBWRE = 0;
    cfgDELBWRF = 0;
    gDongle = &link;
    if (!link.Connect(kCom)) throw std::runtime_error("the simulated dongle's port does not open");
  }
  ~Fixture() {
    link.SetReceivePump(false);
    gDongle = nullptr;
  }

  void layOut() {
    const int gatewayId = int(scalar("SELECT MIN(id) FROM devices"));
    for (int n = 1; n <= kNodes; ++n) {
      gProjectDb->execSql(
          "INSERT INTO devices (id_cfg, type, x, y, info, loop_add, download, orientation, "
          "position, power, location) VALUES (?, ?, 10, 10, '', ?, 0, 0, 0, 17, '')",
          {cfg.id, kTypePhoto, n + 1});
      gProjectDb->execSql(
          "INSERT INTO cfg_nodes_saved (id_cfg, id_device, slot, nr_parent, slot_parent_1, "
          "slot_parent_2, parent_deg_1, parent_deg_2, nr_child, slot_child_1, slot_child_2, "
          "slot_child_3, slot_child_4, descendant_1, descendant_2, descendant_3, descendant_4, "
          "descendant_5, descendant_6, descendant_7, descendant_8, child_deg) VALUES (?, ?, ?, 1, "
          "0, 255, 1, 255, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0)",
          {cfg.id, int(gProjectDb->lastInsertRowId()), n});
    }
    QByteArray columns = "id_device, id_cfg, nr_child, nodes_on_net";
    QByteArray values = "?, ?, ?, ?";
    SqlParams params{gatewayId, cfg.id, kNodes, kNodes};
    for (int c = 1; c <= 32; ++c) {
      columns += ", slot_child_" + QByteArray::number(c);
      values += ", ?";
      params.push_back(c <= kNodes ? c : 255);
    }
    for (int w = 1; w <= 8; ++w) {
      columns += ", degree_" + QByteArray::number(w);
      values += ", ?";
      params.push_back(w == 1 ? kNodes : 0);
    }
    gProjectDb->execSql("INSERT INTO cfg_gateway_saved (" + columns + ") VALUES (" + values + ")",
                        params);
  }

  void network() {
    dongle.withNetwork([](sim::SimNetwork& net) {
      sim::SimDevice gateway;
      gateway.type = 0;
      gateway.address = kGatewayAddress;
      gateway.version = 40;
      gateway.banks[2][1] = 0x5C;  // information byte
      gateway.banks[2][3] = 10;    // brand code
      const unsigned char serial[4] = {12, 3, 200, 7};
      for (int i = 0; i < 4; ++i) gateway.banks[2][6 + i] = serial[i];
      net.add(gateway);
      for (int n = 1; n <= kNodes; ++n) {
        sim::SimDevice node;
        node.type = kTypePhoto;
        node.address = n + 1;
        node.sync[0] = 0x11;
        node.sync[1] = 0x22;
        node.sync[2] = 0x33;
        net.add(node);
      }
    });
  }

  // The gateway's upload, then each node's on its factory identity; false
  // when one of them was not written and verified.
  bool uploadAll() {
    for (int index = 0; index <= kNodes; ++index) {
      UploadRequest request;
      request.deviceIndex = index;
      request.mode = kUploadInRun;
      UploadContext context;
      if (PrepareUpload(request, cfg, host, context) != UploadStage::HandOver ||
          !WriteUpload(context, host)) {
        failure = QStringLiteral("device %1: %2").arg(index).arg(host.last).toStdString();
        return false;
      }
      // The gateway's upload gave the configuration its sync word.
      for (int k = 0; k < 3; ++k)
        cfg.sync[k] = int(scalar("SELECT sync" + QByteArray::number(k + 1) + " FROM configurations"));
    }
    return true;
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

// The bytes of one received line as they came on the wire.
QByteArray wireBytes(const sim::WireLine& line) {
  if (line.bare) return line.raw;
  return line.raw + (line.cr ? QByteArray("\r@") : QByteArray("@"));
}

// Frames per run and milliseconds per frame.
void report(benchmark::State& state, qint64 frames, double seconds) {
  const double runs = double(qMax<benchmark::IterationCount>(1, state.iterations()));
  state.counters["frames"] = double(frames) / runs;
  state.counters["ms_per_frame"] = frames ? seconds * 1000.0 / double(frames) : 0.0;
}

bool answerEnds(const QByteArray& text) {
  return text.contains("[OK]") || text.contains("[ERROR");
}

}  // namespace

static void BM_UploadTenNodes(benchmark::State& state) {
  Fixture& f = fixture();
  qint64 frames = 0;
  double seconds = 0;
  for (auto _ : state) {
    f.dongle.clearLog();
    const auto start = std::chrono::steady_clock::now();
    if (!f.uploadAll()) {
      state.SkipWithError(f.failure.c_str());
      return;
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    frames += f.dongle.lines().size();
  }
  report(state, frames, seconds);
}
BENCHMARK(BM_UploadTenNodes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The floor: the upload's lines written to the simulator by a plain loop on
// its port, each answer read to its end before the next line goes out.
static void BM_SimulatorReplyFloor(benchmark::State& state) {
  Fixture& f = fixture();
  f.dongle.clearLog();
  if (!f.uploadAll()) {
    state.SkipWithError(f.failure.c_str());
    return;
  }
  const QList<sim::WireLine> lines = f.dongle.lines();
  f.link.Disconnect();
  const int fd = ::open(f.dongle.devicePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
  termios raw{};
  tcgetattr(fd, &raw);
  cfmakeraw(&raw);
  tcsetattr(fd, TCSANOW, &raw);
  qint64 frames = 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (const sim::WireLine& line : lines) {
      const QByteArray bytes = wireBytes(line);
      if (::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size()) break;
      QByteArray answer;
      char buffer[4096];
      pollfd p{fd, POLLIN, 0};
      while (!answerEnds(answer) && ::poll(&p, 1, 1000) > 0) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) answer += char(buffer[i] & 0x7F);
      }
      ++frames;
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  ::close(fd);
  f.link.Connect(kCom);
  report(state, frames, seconds);
}
BENCHMARK(BM_SimulatorReplyFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
