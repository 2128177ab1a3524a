// The link-scan dialog's two forms over a started main window: the normal
// form with only the left-hand column, and the VdS form of a locked
// configuration with the device column, the devices taken from the design
// and the automatic operations offered. Both shown without clipped
// controls (screenshots with QV_SHOT_DIR).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/Settings.h"
#include "app/forms/Controls.h"
#include "app/forms/frmMainU.h"
#include "design/DesignGlobals.h"
#include "support/DialogLayout.h"
#include "support/MainWindowStart.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"
#include "survey/forms/dlgLinkScanU.h"

namespace {

// Opens the link-scan dialog over a started main window and reads back the panels, fields and
// labels that result. SetUp builds the window that is handed to the dialog. The two VDS tests
// first fill the window's grids and the global device arrays through lockedConfiguration, since
// the dialog picks its devices and channels from there while it is set up. TearDown takes the
// window away again, so no test sees another's grids.
class LinkScanLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    env.prepareWindowStart();
    startMainWindow(window);
  }
  void TearDown() override {
    // The splash is deleted through the window, so this has to come before the reset; the global
    // pointer is cleared last so that it does not outlive the window.
    deleteSplash(window);
    window.reset();
    frmMain = nullptr;
  }
  // An area and a locked configuration on channel 7 selected, a design of
  // three devices.
  void lockedConfiguration() {
    StringGrid* areas = window->sgAreas;
    areas->setRowCount(2);
    areas->setCell(0, 1, QStringLiteral("1"));
    areas->setRow(1);
    StringGrid* cfgs = window->sgCfgs;
    cfgs->setRowCount(2);
    // Cells are addressed by column, then row. The "7" in column 0 comes back as the second entry
    // of cboch, and column 9 is the lock that the last test turns to "0".
    cfgs->setCell(0, 1, QStringLiteral("7"));
    cfgs->setCell(9, 1, QStringLiteral("1"));
    cfgs->setRow(1);
    gDeviceCount = 3;
    // Index 0 has address 1 and type 0, index 1 address 12 and type 5, index 2 address 40 and type
    // 1. The dialog shows type 5 as "Module" with code 1 and type 1 as "Sensor" with code 0.
    const int addresses[3] = {1, 12, 40};
    const int types[3] = {0, 5, 1};
    for (int i = 0; i < 3; ++i) {
      gDevAddress[i] = addresses[i];
      gDevType[i] = types[i];
    }
  }
  static void shoot(TdlgLinkScan& d, const char* name) {
    const QByteArray shots = qgetenv("QV_SHOT_DIR");
    if (!shots.isEmpty()) d.grab().save(QString::fromLocal8Bit(shots) + '/' + name);
  }

  TestEnv env{true};
  ScriptedUi ui;
  std::unique_ptr<TfrmMain> window;
};

TEST_F(LinkScanLayout, NormalFormShowsTheLeftColumnOnly) {
  ProgramLookScope look;
  cfgUSRLVL = 1;
  TdlgLinkScan d(window.get());
  d.Init(1, 2, 1, 1, 0, false, 3, 0x11, 0x22, 0x33, QStringLiteral("Link quality measurement"), 0,
         -1, -1, false);
  d.chkadmin->setChecked(true);
  d.show();
  QApplication::processEvents();
  EXPECT_FALSE(d.pnlDevices->isVisible());
  EXPECT_FALSE(d.pnlVds->isVisible());
  EXPECT_TRUE(d.pnlAdminInfo->isVisible());
  // The hidden device column must not keep its room in the layout.
  EXPECT_LT(d.width(), 480);
  EXPECT_EQ(layoutFaults(d), QStringList());
  shoot(d, "link_scan_normal.png");
  d.btnCancel->click();
}

TEST_F(LinkScanLayout, VdsFormOfALockedConfigurationTakesTheDesignDevices) {
  ProgramLookScope look;
  lockedConfiguration();
  TdlgLinkScan d(window.get());
  // The call passes 1 and 2 as addresses, but 12 and 40 from the design replace them; the unlocked
  // test makes the same call and keeps 1 and 2.
  d.Init(-1, 2, 1, 1, 0, false, 0, 0x11, 0x22, 0x33, QStringLiteral("VDS Tool"), 0, -1, -1, true);
  d.show();
  QApplication::processEvents();
  EXPECT_TRUE(d.pnlDevices->isVisible());
  EXPECT_TRUE(d.pnlVds->isVisible());
  EXPECT_FALSE(d.btnCancel->isVisible());
  EXPECT_EQ(d.btnOk->text(), "CLOSE");
  // Three devices: design indexes 1 and 2, comm channel 0.
  EXPECT_EQ(d.edtAdd1->text(), "12");
  EXPECT_EQ(d.edtAdd2->text(), "40");
  EXPECT_EQ(d.cboAdd1->currentIndex(), 12);
  EXPECT_EQ(d.cboType1->currentText(), "Module");
  EXPECT_EQ(d.cboType2->currentText(), "Sensor");
  EXPECT_EQ(d.edtType1->text(), "1");
  EXPECT_EQ(d.edtType2->text(), "0");
  EXPECT_EQ(d.edtChComm->text(), "0");
  EXPECT_EQ(d.cboch->count(), 2);
  EXPECT_EQ(d.cboch->itemText(1), "7");
  EXPECT_EQ(d.cboch->currentIndex(), 0);
  EXPECT_TRUE(d.btnComm->isEnabled());
  EXPECT_TRUE(d.btnUncomm->isEnabled());
  EXPECT_EQ(d.Label5->text(), " 012 <- 040 ");
  EXPECT_EQ(layoutFaults(d), QStringList());
  shoot(d, "link_scan_vds.png");
  // A survey switches the device panel off.
  d.EnableDevicePanel(false);
  EXPECT_FALSE(d.btnComm->isEnabled());
  EXPECT_FALSE(d.cboAdd1->isEnabled());
  d.EnableDevicePanel(true);
  // The list index equals the address, so index 41 must reach the edit field and the label, padded
  // to three digits.
  d.cboAdd2->setCurrentIndex(41);
  EXPECT_EQ(d.edtAdd2->text(), "41");
  EXPECT_EQ(d.Label6->text(), " 041 <- 012 ");
  d.btnOk->click();
  EXPECT_EQ(d.ResultState, 1);
}

TEST_F(LinkScanLayout, UnlockedConfigurationOffersNoAutomaticOperations) {
  lockedConfiguration();
  window->sgCfgs->setCell(9, 1, QStringLiteral("0"));
  TdlgLinkScan d(window.get());
  d.Init(-1, 2, 1, 1, 0, false, 0, 0x11, 0x22, 0x33, QStringLiteral("VDS Tool"), 0, -1, -1, true);
  EXPECT_FALSE(d.btnComm->isEnabled());
  EXPECT_EQ(d.cboch->count(), 1);
  EXPECT_EQ(d.edtAdd1->text(), "1");
  EXPECT_EQ(d.edtAdd2->text(), "2");
}

}  // namespace
