// The main window's dongle button opens the dongle manager; the firmware
// upgrade start opens it in blank-dongle mode and ends with it.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "app/AppGlobals.h"
#include "app/forms/ModalRunner.h"
#include "dongle/DongleGlobals.h"
#include "dongle/Qmx2COM.h"
#include "firmware/forms/dlgDongleInfoU.h"
#include "platform/Clock.h"
#include "sim/SimDongle.h"
#include "support/MainWindowStart.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"

namespace {

class DongleButton : public ::testing::Test {
 protected:
  // Program time is stepped for the whole test, the start-up included: the
  // window's waits pass as soon as the simulated dongle has answered.
  void SetUp() override { Clock::useTestClock(true); }
  void TearDown() override {
    setModalRunner(nullptr);
    deleteSplash(window);
    if (gDongle) {
      gDongle->SetReceivePump(false);
      gDongle->Disconnect();
    }
  }
  // What the manager showed when it opened, and CLOSE after `act`.
  void runManager(const std::function<void(TdlgDongleInfo&)>& act = {}) {
    setModalRunner([this, act](QDialog& d) {
      auto* manager = dynamic_cast<TdlgDongleInfo*>(&d);
      ASSERT_NE(manager, nullptr) << d.objectName().toStdString();
      ++opened;
      title = manager->windowTitle();
      restartEnabled = manager->btnRestartDongle->isEnabled();
      if (act) act(*manager);
      manager->btnOk->click();
    });
  }

  TestEnv env{true};
  ScriptedUi ui;
  sim::SimDongle dongle;
  std::unique_ptr<TfrmMain> window;
  int opened = 0;
  QString title;
  bool restartEnabled = false;
};

}  // namespace

TEST_F(DongleButton, OpensTheManagerAndTheStatusLineFollows) {
  env.prepareWindowStart("V2FIXCOMF=7\nV2USRLVLU=1\n");
  dongle.attachAsCom(7);
  startMainWindow(window);
  ASSERT_EQ(gComPort, 7);
  runManager([](TdlgDongleInfo& manager) { manager.btnDisconnect->click(); });
  window->btnDongleInfo->click();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(title, "Dongle management");
  EXPECT_TRUE(restartEnabled);
  EXPECT_EQ(window->lblDongleStatus->text(), "Dongle is not connected");
  EXPECT_EQ(window->btnDongleInfo->icon().cacheKey(), window->btntmpdisc->icon().cacheKey());
}

TEST_F(DongleButton, TheFirmwareUpgradeStartOpensBlankMode) {
  env.prepareWindowStart("V2DUPGRADED=1\n");
  runManager();
  startMainWindow(window);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(title, "Quorvel - Blank dongle firmware upgrade");
  EXPECT_FALSE(restartEnabled);
  EXPECT_TRUE(gAbortStart);
}
