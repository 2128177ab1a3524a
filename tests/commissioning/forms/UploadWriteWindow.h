#pragma once
// The commissioning window with a locked configuration (superframe type 2,
// channel 5, backup channel 6) whose saved mesh the test lays out, the
// gateway's 64 KiB memory and the upload's faults behind the simulated
// dongle, and the expected request lines built from literal values.
#include "support/CommissioningWindow.h"
#include "dongle/RadioFrames.h"
#include "sim/SimGatewayEeprom.h"
#include "sim/SimUpload.h"
#include "dongle/frmHelperFrames.h"

#include <ostream>

// Readable failure messages for the texts compared below.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

class UploadWriteWindow : public CommissioningWindow {
 protected:
  static constexpr int kGateway = 1;  // the simulated gateway's loop address

  void SetUp() override {
    CommissioningWindow::SetUp();
    if (HasFatalFailure()) return;  // no window to work on
    upload.install(dongle);
    gProjectDb->execSql("UPDATE configurations SET dfl_power = 160");  // superframe type 2
    openCommissioningPage();
    ui().clear();
    dongle.clearLog();
  }

  struct Device {
    int type;
    int address;
    int slot;  // 0 = no saved row
  };
  // Devices under the gateway, each with its saved row; the gateway's row
  // unless `lockGateway` is false.
  void layOut(const QList<Device>& devices, bool lockGateway = true) {
    const int n = int(devices.size()) + 1;
    for (const Device& d : devices) {
      gProjectDb->execSql(
          "INSERT INTO devices (id_cfg, type, x, y, info, loop_add, download, orientation, "
          "position, power, location) VALUES (1, ?, 10, 10, '', ?, 0, 0, 0, 17, '')",
          {d.type, d.address});
      const int id = int(gProjectDb->lastInsertRowId());
      if (d.slot == 0) continue;
      gProjectDb->execSql(
          "INSERT INTO cfg_nodes_saved (id_cfg, id_device, slot, nr_parent, slot_parent_1, "
          "slot_parent_2, parent_deg_1, parent_deg_2, nr_child, slot_child_1, slot_child_2, "
          "slot_child_3, slot_child_4, descendant_1, descendant_2, descendant_3, descendant_4, "
          "descendant_5, descendant_6, descendant_7, descendant_8, child_deg) VALUES (1, ?, ?, 1, "
          "0, 255, 1, 255, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0)",
          {id, d.slot});
    }
    if (lockGateway) {
      QByteArray columns = "id_device, id_cfg, nr_child, nodes_on_net";
      QByteArray values = "?, 1, ?, ?";
      SqlParams params{gatewayId, n - 1, n - 1};
      for (int c = 1; c <= 32; ++c) {
        columns += ", slot_child_" + QByteArray::number(c);
        values += ", ?";
        params.push_back(c < n ? c : 255);
      }
      for (int w = 1; w <= 8; ++w) {
        columns += ", degree_" + QByteArray::number(w);
        values += ", ?";
        params.push_back(w == 1 ? n - 1 : 0);
      }
      gProjectDb->execSql("INSERT INTO cfg_gateway_saved (" + columns + ") VALUES (" + values + ")",
                          params);
    }
    openCommissioningPage();
    dongle.clearLog();
  }
  int deviceId(int address) const {
    return int(scalar("SELECT id FROM devices WHERE loop_add = ? AND type <> 0", {address}));
  }

  // Request lines as the dongle receives them (the attempts prefix is the link's).
  // A refused request is tried three times by the link itself.
  static constexpr int kLinkAttempts = 3;
  static QByteArray line(const QByteArray& built) {
    return built.startsWith('$') ? built.mid(2) : built;
  }
  static QByteArray gatewayBankWrite(char bank, int reg, const QList<int>& bytes) {
    return line(BuildBankWriteRequest(bank, reg, kGateway, 1, 0, 0, "$11:$22:$33",
                                                  int(bytes.size()), bytes.constData()));
  }
  static QList<QByteArray> gatewayBankRead(char bank) {
    QList<QByteArray> lines;
    for (const QByteArray& r :
         BuildBankReadRequests(bank, kGateway, 1, 0, 0, "$11:$22:$33"))
      lines.append(line(r));
    return lines;
  }
  static QByteArray memoryWrite(int address, const QList<int>& bytes) {
    return line(BuildMemoryWriteRequest(address, int(bytes.size()), kGateway, 0, 0,
                                                    "$11:$22:$33", bytes.constData()));
  }
  static QByteArray memoryRead(int address, int count) {
    return line(BuildMemoryReadRequest(address, count, kGateway, 0, 0, "$11:$22:$33"));
  }
  QList<QByteArray> sent() const {
    QList<QByteArray> texts;
    for (const sim::WireLine& l : wire()) texts.append(l.text);
    return texts;
  }
  // The texts of the boxes shown, without the backup question.
  QStringList boxes() {
    QStringList texts = ui().texts();
    texts.removeIf([](const QString& t) { return t.startsWith("Do you want to save a backup"); });
    return texts;
  }
  int download(int id) const {
    return int(scalar("SELECT download FROM devices WHERE id = ?", {id}));
  }
  sim::SimDevice node(int address) {
    sim::SimDevice copy;
    dongle.withNetwork([&](sim::SimNetwork& net) { copy = *net.device(address); });
    return copy;
  }
  void addNode(int type, int address, int channel = 0, const QList<int>& sync = {0x11, 0x22, 0x33}) {
    dongle.withNetwork([&](sim::SimNetwork& net) {
      sim::SimDevice d;
      d.type = type;
      d.address = address;
      d.channel = channel;
      for (int k = 0; k < 3; ++k) d.sync[k] = sync.at(k);
      net.add(d);
    });
  }

  sim::SimGatewayEeprom eeprom;
  sim::SimUpload upload{eeprom, kGateway};
};
