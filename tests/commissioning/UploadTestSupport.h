#pragma once
// Shared by the upload tests: a project with one area and one configuration
// whose design the test fills, the simulated dongle with the gateway behind
// it, and a host that records what the upload logs and asks of its window.
#include <QFile>
#include <QStringList>

#include <atomic>
#include <stdexcept>

#include "commissioning/UploadHost.h"
#include "commissioning/UploadSteps.h"
#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "project/ProjectDb.h"
#include "project/ProjectGlobals.h"
#include "project/ProjectValues.h"
#include "sim/SimLink.h"
#include "design/frmHelperDesign.h"
#include "dongle/frmHelperFrames.h"
#include "dongle/frmHelperQueries.h"
#include "project/frmHelperConfigurations.h"
#include "project/frmHelperProjectFile.h"

class RecordingUploadHost final : public UploadHost {
 public:
  void logLine(const QString& line) override { log.append(line); }
  ProgressView* progressView() override { return nullptr; }
  int vdsTag() const override { return vds; }
  bool vdsButtonShown() const override { return vdsShown; }
  void reloadProject() override {
    ++reloads;
    if (reloadFails) throw std::runtime_error("reload");
  }
  void saveProject() override {
    ++saves;
    savedAfterCommands = commandsSoFar ? commandsSoFar() : -1;
    if (saveFails) throw std::runtime_error("save");
    SaveProject();
  }
  int askCommissioningDelay(int computedDelay) override {
    delayOffered = computedDelay;
    return delayAnswer;
  }

  QStringList log;
  int vds = 0;
  bool vdsShown = false;
  int reloads = 0;
  int saves = 0;
  bool reloadFails = false;
  bool saveFails = false;
  int delayOffered = -1;
  int delayAnswer = -1;
  // The commands the dongle had received when the project was saved.
  std::function<int()> commandsSoFar;
  int savedAfterCommands = -1;
};

class UploadSimTest : public SimLinkTest {
 protected:
  void SetUp() override {
    SimLinkTest::SetUp();
    cfgCOMSTX = 0;
    ASSERT_TRUE(QFile::copy(QStringLiteral(QV_BIN_DIR "/res/blank._qmx"),
                            env.resDir() + QStringLiteral("blank._qmx")));
    ASSERT_TRUE(NewProject(env.userDir() + QStringLiteral("site.qmx")));
    gProjectDb->execSql("PRAGMA synchronous = OFF");
    gProjectDb->execSql("INSERT INTO areas (name) VALUES (?)", {dbText(QStringLiteral("Hall"))});
    AddConfiguration(1, 5, 6, 32, 0, 0, 0, QString(), QStringLiteral("Main"));
    cfg.id = int(scalar("SELECT MAX(id) FROM configurations"));
    cfg.areaId = 1;
    cfg.channel = 5;
    cfg.backupChannels = 6;
    gatewayId = int(scalar("SELECT MIN(id) FROM devices"));
    LoadDesign(cfg.id);
    dongle.withNetwork([](sim::SimNetwork& net) {
      sim::SimDevice gateway;
      gateway.type = 0;
      gateway.address = 1;
      gateway.version = 40;
      gateway.banks[2][1] = 0x5C;  // information byte
      gateway.banks[2][3] = 10;    // brand code
      const unsigned char serial[4] = {12, 3, 200, 7};
      for (int i = 0; i < 4; ++i) gateway.banks[2][6 + i] = serial[i];
      net.add(gateway);
    });
    host.commandsSoFar = [this] { return int(dongle.commandTexts().size()); };
    ui.clear();
  }

  // A device of the configuration; the design is loaded again.
  int addDevice(int type, int address, const QString& location = QString()) {
    gProjectDb->execSql(
        "INSERT INTO devices (id_cfg, type, x, y, info, loop_add, download, orientation, "
        "position, power, location) VALUES (?, ?, 10, 10, '', ?, 1, 0, 0, 32, ?)",
        {cfg.id, type, address, dbText(location)});
    LoadDesign(cfg.id);
    return int(gProjectDb->lastInsertRowId());
  }
  void setGatewayLocation(const QString& location) {
    gProjectDb->execSql("UPDATE devices SET location = ? WHERE id = ?",
                        {dbText(location), gatewayId});
    LoadDesign(cfg.id);
  }
  void gateway(const std::function<void(sim::SimDevice&)>& change) {
    dongle.withNetwork([&](sim::SimNetwork& net) { change(*net.device(1)); });
  }
  void setConfigurationSync(int s1, int s2, int s3) {
    cfg.sync[0] = s1;
    cfg.sync[1] = s2;
    cfg.sync[2] = s3;
    gProjectDb->execSql("UPDATE configurations SET sync1 = ?, sync2 = ?, sync3 = ? WHERE id = ?",
                        {s1, s2, s3, cfg.id});
  }
  // The sync word the simulated gateway's serial number gives.
  static QList<int> derivedSync() {
    int s[3] = {0, 0, 0};
    MakeSyncWord(12, 3, 200, 7, s[0], s[1], s[2]);
    return {s[0], s[1], s[2]};
  }

  // The gateway's upload as the manual device operations start it.
  UploadStage upload(UploadMode mode = kUploadManual, bool askReuse = true, int channel = 0,
                     int deviceIndex = 0) {
    UploadRequest request;
    request.deviceIndex = deviceIndex;
    request.mode = mode;
    request.askReuseSyncWord = askReuse;
    request.channel = channel;
    if (channel != 0) {
      request.sync[0] = cfg.sync[0];
      request.sync[1] = cfg.sync[1];
      request.sync[2] = cfg.sync[2];
    }
    dongle.clearLog();
    return PrepareUpload(request, cfg, host, context);
  }

  // The "SEND" frames the dongle received, as their operation bytes (byte 12).
  QList<int> sentOperations() const {
    QList<int> operations;
    for (const QByteArray& text : dongle.commandTexts()) {
      const QList<QByteArray> fields = text.split(' ');
      if (fields.first() == "SEND" && fields.size() > 13) operations.append(fields.at(13).toInt(nullptr, 16));
    }
    return operations;
  }
  // Answers the bank C reads number `from` to `to` (counted from 1, each
  // read sent up to three times) with an error, every other request as the
  // gateway does.
  void failBankCReads(int from, int to) {
    const QByteArray bankC = BuildBankReadRequests('C', 1, 1, 0, 0, "$11:$22:$33").first();
    dongle.setHandler("SEND", [this, bankC, from, to](const sim::WireLine& line, sim::SimDongle& d) {
      const bool isBankC = bankC.endsWith(line.text.mid(line.text.indexOf(' ')));
      const int n = isBankC ? ++bankCReads : 0;
      if (isBankC && n >= from && n <= to) return sim::SimDongle::error("NO ANSWER");
      QByteArray reply;
      d.withNetwork([&](sim::SimNetwork& net) { reply = net.answerSend(line.text.mid(5)); });
      return reply;
    });
  }
  std::atomic<int> bankCReads{0};
  int logCount(const QString& line) const { return int(host.log.count(line)); }

  static qint64 scalar(const QByteArray& sql, const SqlParams& params = {}) {
    auto t = gProjectDb->getTable(sql, params);
    return t->count() ? t->fieldAsInteger(t->columnName(0)) : -1;
  }

  SelectedConfiguration cfg;
  int gatewayId = -1;
  RecordingUploadHost host;
  UploadContext context;
};
