#pragma once
// A started and shown main window connected to the simulated dongle (its
// gateway behind it), with a project of one area and one locked
// configuration whose design the test fills, on the COMMISSIONING page.
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/MainWindowGlobals.h"
#include "app/Settings.h"
#include "app/UiServices.h"
#include "app/forms/Controls.h"
#include "app/forms/frmAboutU.h"
#include "app/forms/frmMainU.h"
#include "commissioning/CommissioningGlobals.h"
#include "commissioning/UploadContext.h"
#include "commissioning/UploadRules.h"
#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "dongle/DongleGlobals.h"
#include "dongle/Qmx2COM.h"
#include "editor/map/MapGlobals.h"
#include "platform/Clock.h"
#include "project/ProjectDb.h"
#include "project/ProjectGlobals.h"
#include "project/ProjectValues.h"
#include "sim/SimDongle.h"
#include "support/MainWindowStart.h"
#include "support/SimDongleStart.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"
#include "dongle/frmHelperQueries.h"
#include "project/forms/frmHelperSiteView.h"
#include "project/frmHelperConfigurations.h"
#include "project/frmHelperProjectFile.h"
#include "project/frmHelperSite.h"

class CommissioningWindow : public ::testing::Test {
 protected:
  static constexpr int kCom = kSimDongleCom;

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(prepareSimDongleStart(m_env, dongle));
    dongle.withNetwork([](sim::SimNetwork& net) {
      sim::SimDevice gateway;
      gateway.type = 0;
      gateway.address = 1;
      gateway.version = 40;
      gateway.banks[2][1] = 0x5C;
      gateway.banks[2][3] = 10;
      const unsigned char serial[4] = {12, 3, 200, 7};
      for (int i = 0; i < 4; ++i) gateway.banks[2][6 + i] = serial[i];
      net.add(gateway);
    });
    startMainWindow(m_window);
    ASSERT_NO_FATAL_FAILURE(showOnSimDongle(*m_window));
    int s[3] = {0, 0, 0};
    MakeSyncWord(12, 3, 200, 7, s[0], s[1], s[2]);
    ASSERT_NO_FATAL_FAILURE(
        newLockedSite(m_projects.filePath(QStringLiteral("site.qmx")), 5, 6, s[0], s[1], s[2]));
    gatewayId = int(scalar("SELECT MIN(id) FROM devices"));
    openCommissioningPage();
    m_ui.clear();
    dongle.clearLog();
  }
  void TearDown() override {
    closeRadioWindow(m_window, m_ui);
  }

  TfrmMain& w() const { return *m_window; }
  ScriptedUi& ui() { return m_ui; }

  // Enters the CONFIGURATION MANAGEMENT page as the user does, loading the
  // selected configuration.
  void openCommissioningPage() {
    LoadAreas();
    w().pcMain->setActivePage(w().tsConfiguration);
    w().pcMainChange(w().pcMain);
    QApplication::processEvents();
  }
  // Devices of the configuration (type, loop address), then the page again.
  void addDevices(const QList<QPair<int, int>>& devices) {
    for (const auto& d : devices)
      gProjectDb->execSql(
          "INSERT INTO devices (id_cfg, type, x, y, info, loop_add, download, orientation, "
          "position, power, location) VALUES (1, ?, 10, 10, '', ?, 1, 0, 0, 32, '')",
          {d.first, d.second});
    openCommissioningPage();
  }
  QStringList logLines() const { return w().memCfgCommLog->toPlainText().split('\n'); }
  // The lines the dongle received since the log was cleared.
  QList<sim::WireLine> wire() const { return dongle.lines(); }

  static qint64 scalar(const QByteArray& sql, const SqlParams& params = {}) {
    auto t = gProjectDb->getTable(sql, params);
    return t->count() ? t->fieldAsInteger(t->columnName(0)) : -1;
  }

  sim::SimDongle dongle;
  int gatewayId = -1;

 private:
  TestEnv m_env{true};
  ScriptedUi m_ui;
  QTemporaryDir m_projects;
  std::unique_ptr<TfrmMain> m_window;
};
