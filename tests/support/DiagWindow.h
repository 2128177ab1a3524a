#pragma once
// A started main window on the DIAGNOSTIC page, connected to the simulated
// dongle, with a project of one area and one locked configuration: the
// gateway G, a repeater A (slot 1) and five detectors D1..D5 (slots 2..6)
// with their saved mesh. The simulated gateway answers the diagnostic
// frames (sim/SimDiagnostic.h) with what every device reports when all is
// well; tests change that answer through gateway().
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/AppGlobals.h"
#include "app/MainWindowGlobals.h"
#include "app/Settings.h"
#include "app/UiServices.h"
#include "app/forms/Controls.h"
#include "app/forms/frmMainU.h"
#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "diagnostics/DiagnosticsGlobals.h"
#include "dongle/DongleGlobals.h"
#include "dongle/Qmx2COM.h"
#include "editor/map/MapGlobals.h"
#include "platform/Clock.h"
#include "project/ProjectGlobals.h"
#include "project/ProjectValues.h"
#include "sim/SimDiagnostic.h"
#include "sim/SimDongle.h"
#include "sim/SimSniffer.h"
#include "support/MainWindowStart.h"
#include "support/SimDongleStart.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"
#include "project/forms/frmHelperSiteView.h"
#include "project/frmHelperConfigurations.h"
#include "project/frmHelperProjectFile.h"
#include "project/frmHelperSite.h"

class DiagWindow : public ::testing::Test {
 protected:
  static constexpr int kCom = kSimDongleCom;
  static constexpr int kChannel = 5;
  static constexpr int kGateway = 1;
  static constexpr int kSync[3] = {0x2C, 0x13, 0xC8};

  // A node's saved mesh row (absent entries 255).
  struct Saved {
    const char* name;
    int type;
    int address;
    int slot;
    int nrParent;
    int parents[2];
    int nrChild;
    int children[4];
  };
  static const QList<Saved>& design() {
    static const QList<Saved> nodes{
        {"A", kTypeRepeater, 2, 1, 1, {0, 255}, 3, {2, 3, 6, 255}},
        {"D1", kTypePhoto, 10, 2, 2, {1, 0}, 0, {255, 255, 255, 255}},
        {"D2", kTypePhoto, 11, 3, 1, {1, 255}, 0, {255, 255, 255, 255}},
        {"D3", kTypePhoto, 12, 4, 1, {0, 255}, 0, {255, 255, 255, 255}},
        {"D4", kTypePhoto, 13, 5, 1, {0, 255}, 0, {255, 255, 255, 255}},
        {"D5", kTypePhoto, 14, 6, 1, {1, 255}, 0, {255, 255, 255, 255}}};
    return nodes;
  }

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(prepareSimDongleStart(m_env, dongle));
    // A USB dongle of firmware 1006: the runs read the network-state tag and join.
    sim::SimDongle::Identity identity;
    identity.usbAt = true;
    dongle.setIdentity(identity);
    dongle.setNetwork(kSync[0], kSync[1], kSync[2], {kChannel});
    m_gateway = std::make_shared<sim::SimDiagnostic>();
    dongle.withNetwork([this](sim::SimNetwork& net) {
      sim::SimDevice g;
      g.type = 0;
      g.address = kGateway;
      g.channel = kChannel;
      for (int i = 0; i < 3; ++i) g.sync[i] = kSync[i];
      net.add(g);
      net.diagnostic = m_gateway;
    });
    startMainWindow(m_window);
    ASSERT_TRUE(cfgUSBSC);
    ASSERT_NO_FATAL_FAILURE(showOnSimDongle(*m_window));
    ASSERT_NO_FATAL_FAILURE(newLockedSite(m_projects.filePath(QStringLiteral("site.qmx")),
                                          kChannel, 0, kSync[0], kSync[1], kSync[2]));
    buildDesign();
    openDiagnosticPage();
    wellBehavedGateway();
    m_ui.clear();
    dongle.clearLog();
  }
  void TearDown() override {
    gUserAbort = false;
    gDongleConsoleSink = nullptr;
    closeRadioWindow(m_window, m_ui);
  }

  TfrmMain& w() const { return *m_window; }
  ScriptedUi& ui() { return m_ui; }
  int cfgId() const { return 1; }

  void openDiagnosticPage() {
    LoadAreas();
    w().pcMain->setActivePage(w().tsConfiguration);
    w().pcMainChange(w().pcMain);
    w().pcCfg->setActivePage(w().tsCfgDiagnostic);
    w().pcCfgChange(w().pcCfg);
    QApplication::processEvents();
  }

  // Changes the simulated gateway's answers (under the dongle's lock).
  void gateway(const std::function<void(sim::SimDiagnostic&, sim::SimNetwork&)>& change) {
    dongle.withNetwork([this, &change](sim::SimNetwork& net) { change(*m_gateway, net); });
  }
  // A copy of what the gateway saw.
  sim::SimDiagnostic seen() {
    sim::SimDiagnostic copy;
    dongle.withNetwork([this, &copy](sim::SimNetwork&) { copy = *m_gateway; });
    return copy;
  }
  int markByte() {
    int mark = -1;
    dongle.withNetwork([&mark](sim::SimNetwork& net) { mark = net.device(kGateway)->banks[2][0]; });
    return mark;
  }

  QStringList logLines() const { return w().memDiagLog->toPlainText().split(u'\n'); }
  bool logHas(const QString& line) const { return logLines().contains(line); }
  int commandsStarting(const QByteArray& start) const {
    int n = 0;
    for (const QByteArray& c : dongle.commandTexts()) n += c.startsWith(start) ? 1 : 0;
    return n;
  }
  static qint64 scalar(const QByteArray& sql, const SqlParams& params = {}) {
    auto t = gProjectDb->getTable(sql, params);
    return t->count() ? t->fieldAsInteger(t->columnName(0)) : -1;
  }
  int newestRecord() { return int(scalar("SELECT MAX(id) FROM diagnostic")); }
  int registerRows(int diagId) {
    return int(scalar("SELECT COUNT(*) FROM diagnostic_device_reg WHERE id_diag = ?", {diagId}));
  }
  // The dongle pulled out once the simulated dongle receives a command
  // starting with `start`; the console lines of the link are kept.
  void loseDongleOn(const QByteArray& start) {
    dongle.closeOnCommand(start);
    cfgDMLOG = true;
    gDongleConsoleSink = [this](const QString& line) { m_console << line; };
  }
  // Whether the program tried to send anything after the link first found
  // its port gone (a command's echo after the first port error line).
  bool sentAfterTheLoss() const {
    bool lost = false;
    for (const QString& line : m_console) {
      if (line.startsWith(QLatin1String("[ERROR: COM "))) lost = true;
      else if (lost && (line == QLatin1String(".") || line.startsWith(QLatin1String("NET-")) ||
                        line.startsWith(QLatin1String("SEND "))))
        return true;
    }
    return !lost;  // the loss was never seen: nothing to judge
  }

  // Runs the diagnostic as the Start button does.
  void start() { w().btnStartDiag->click(); }
  void runFromCode() {
    gDiagRunState = 0;
    w().btnStartDiagClick(nullptr);
  }

  sim::SimDongle dongle;

 private:
  QStringList m_console;
  int deviceId(const char* name) const { return m_ids.value(QLatin1String(name)); }

  void buildDesign() {
    m_ids[QStringLiteral("G")] = int(scalar("SELECT MIN(id) FROM devices"));
    gProjectDb->execSql("UPDATE devices SET loop_add = ?, x = 400, y = 300 WHERE id = ?",
                        {kGateway, m_ids[QStringLiteral("G")]});
    int x = 150;
    for (const Saved& s : design()) {
      gProjectDb->execSql(
          "INSERT INTO devices (id_cfg, type, x, y, info, loop_add, download, orientation, "
          "position, power, location) VALUES (1, ?, ?, ?, '', ?, 1, 0, 0, 32, '')",
          {s.type, x, s.slot == 1 ? 500 : 700, s.address});
      x += 110;
      m_ids[QLatin1String(s.name)] = int(gProjectDb->lastInsertRowId());
    }
    const char* links[][3] = {{"G", "A", "0"},  {"A", "D1", "0"}, {"G", "D1", "1"},
                              {"A", "D2", "0"}, {"G", "D3", "0"}, {"G", "D4", "0"},
                              {"A", "D5", "0"}};
    for (const auto& l : links)
      gProjectDb->execSql(
          "INSERT INTO links (id_father, id_child, type, id_cfg, attenuation) VALUES (?, ?, ?, 1, -1)",
          {deviceId(l[0]), deviceId(l[1]), QByteArray(l[2]).toInt()});
    for (const Saved& s : design())
      gProjectDb->execSql(
          "INSERT INTO cfg_nodes_saved (id_cfg, id_device, slot, nr_parent, slot_parent_1, "
          "slot_parent_2, parent_deg_1, parent_deg_2, nr_child, slot_child_1, slot_child_2, "
          "slot_child_3, slot_child_4, descendant_1, descendant_2, descendant_3, descendant_4, "
          "descendant_5, descendant_6, descendant_7, descendant_8, child_deg) "
          "VALUES (1, ?, ?, ?, ?, ?, 1, 2, ?, ?, ?, ?, ?, 255, 255, 255, 255, 255, 255, 255, 255, 3)",
          {deviceId(s.name), s.slot, s.nrParent, s.parents[0], s.parents[1], s.nrChild,
           s.children[0], s.children[1], s.children[2], s.children[3]});
    gProjectDb->execSql(
        "INSERT INTO cfg_gateway_saved (id_device, id_cfg, nr_child, nodes_on_net, slot_child_1, "
        "slot_child_2, slot_child_3, slot_child_4) VALUES (?, 1, 4, 6, 1, 2, 4, 5)",
        {deviceId("G")});
  }

  // Every device attached, batteries good, its address, kind and saved mesh,
  // every link heard at a good level; the gateway's firmware 33.
  void wellBehavedGateway() {
    gateway([](sim::SimDiagnostic& g, sim::SimNetwork&) {
      g.slots.clear();
      for (int& q : g.quality) q = (2 << 6) | 30;
      for (const Saved& s : design()) {
        sim::SimDiagnostic::Slot slot;
        slot.slot = s.slot;
        slot.registers1to19[0] = 0x20;
        slot.registers1to19[1] = 0x00;
        for (int b = 8; b <= 11; ++b) slot.registers1to19[b] = 250;
        for (int q = 13; q <= 18; ++q) slot.registers1to19[q] = (2 << 6) | 28;
        slot.registers30to35[0] = s.address;
        slot.registers30to35[2] = kTypeKindCode[s.type];
        const int mesh[17] = {s.parents[0], 1, s.parents[1], 2, s.children[0], s.children[1],
                              s.children[2], s.children[3], 3, 255, 255, 255, 255, 255, 255,
                              255, 255};
        std::copy(std::begin(mesh), std::end(mesh), slot.register64);
        g.slots << slot;
      }
    });
  }

  TestEnv m_env{true};
  ScriptedUi m_ui;
  QTemporaryDir m_projects;
  std::unique_ptr<TfrmMain> m_window;
  std::shared_ptr<sim::SimDiagnostic> m_gateway;
  QMap<QString, int> m_ids;
};
