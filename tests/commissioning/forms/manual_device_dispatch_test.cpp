// The map's device operations on a real project file with the simulated
// dongle: the double click opens the device dialog, and its choice is
// carried out (configured mark and info position, upload, restart,
// commissioning command) or refused with the user told why.
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QToolButton>

#include "support/CommissioningWindow.h"
#include "app/forms/ModalRunner.h"
#include "commissioning/forms/RadioGroup.h"
#include "commissioning/forms/dlgManDownloadDeviceU.h"
#include "editor/map/MapGlobals.h"
#include "app/frmHelperFormat.h"
#include "design/frmHelperDeviceStatus.h"

namespace {

// Takes the main window's ManualDeviceOperations from the dialog to its effects. The fixture puts
// one device behind the gateway, so index 0 is the gateway and index 1 the device, and adds a
// matching node to the simulated network. answerDialog has to be called first, because the
// operation opens the dialog itself and the installed runner plays the user. What follows is read
// from the devices table, the log, the message boxes, the dongle's wire and the hook that receives
// uploads.
const QString kRule = QStringLiteral("------------------------------------");
const QString kNoSyncWord = QStringLiteral(
    "The sync word is not assigned yet.\n\nTo assign it, upload configuration to the gateway.");

class ManualDevice : public CommissioningWindow {
 protected:
  void SetUp() override {
    CommissioningWindow::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so without this check the
    // code below would go on with a window that may not be ready.
    if (HasFatalFailure()) return;
    cfgABKGTW = true;  // the gateway's backup without a question
    addDevices({{kTypePhoto, 3}});
    dongle.withNetwork([](sim::SimNetwork& net) {
      sim::SimDevice d;
      d.type = kTypePhoto;
      d.address = 3;
      net.add(d);
    });
    // Notes the device index, channel and sync word of each upload handed over, for example "9
    // $01:$A2:$33"; the notes pile up until a test clears them.
    w().finishUpload = [this](UploadContext& c) {
      handOvers.append(c.deviceIndex);
      reached.append(QString::number(c.reachChannel) + u' ' + QString::fromLatin1(c.reachSyncText));
      return true;
    };
    w().memCfgCommLog->setPlainText(QStringLiteral("before"));
    // Cleared last, so that traffic and boxes from the setup are not counted against the operation
    // under test.
    dongle.clearLog();
    ui().clear();
  }
  void TearDown() override {
    // The runner captures this fixture and must be gone before the fixture is.
    setModalRunner({});
    CommissioningWindow::TearDown();
  }
  // The user's hand in the dialog: what they do before it closes.
  void answerDialog(std::function<void(TdlgManDownloadDevice&)> act) {
    // The action is captured by value because the dialog opens only after this function has
    // returned. The runner stays installed until it is replaced, so one answer can serve several
    // operations.
    setModalRunner([this, act](QDialog& d) {
      auto* dialog = qobject_cast<TdlgManDownloadDevice*>(&d);
      ASSERT_NE(dialog, nullptr);
      captions.append(dialog->windowTitle());
      act(*dialog);
    });
  }
  void unassignSyncWord() {
    // One zero byte is enough for the sync word to count as unassigned; reopening the page makes
    // the window take the change from the database.
    gProjectDb->execSql("UPDATE configurations SET sync2 = 0");
    openCommissioningPage();
    w().memCfgCommLog->setPlainText(QStringLiteral("before"));
  }
  static void custom(TdlgManDownloadDevice& d, int channel, int s1, int s2, int s3) {
    d.btnEnlarge1->click();
    d.rgChannel->item(1)->click();
    // The lists start at 1, so channel 9 is index 8 and sync A2 is index 161; a value of 0 would
    // become -1, which clears the selection.
    d.cboChannel->setCurrentIndex(channel - 1);
    d.cboSync1->setCurrentIndex(s1 - 1);
    d.cboSync2->setCurrentIndex(s2 - 1);
    d.cboSync3->setCurrentIndex(s3 - 1);
  }
  int deviceRow(const char* column) const {
    // A column name cannot be bound as an SQL parameter, so it is joined into the text; the type
    // is bound.
    return int(
        scalar("SELECT " + QByteArray(column) + " FROM devices WHERE loop_add = 3 AND type = ?",
               {kTypePhoto}));
  }
  QList<int> handOvers;
  QStringList reached;
  QStringList captions;
};

TEST_F(ManualDevice, DoubleClickOpensTheDialogAndOkStoresMarkAndPosition) {
  gProjectDb->execSql("UPDATE devices SET x = 400, y = 300 WHERE loop_add = 3");
  openCommissioningPage();
  w().pcCfg->setActivePage(w().tsCfgCommissioning);
  // The mark must be set beforehand, or unticking it would prove nothing.
  ASSERT_EQ(gDevDownload[1], 1);
  answerDialog([](TdlgManDownloadDevice& d) {
    EXPECT_TRUE(d.chkConfigured->isChecked());
    d.btnEnlarge1->click();
    d.chkConfigured->setChecked(false);
    d.cboPosition->setCurrentIndex(2);
    d.btnOk->click();
  });
  // The double click takes its position from these globals, in screen units, so the device's map
  // coordinates are converted first.
  gClickX = MapToScreen(400);
  gClickY = MapToScreen(300);
  w().memCfgCommLog->setPlainText(QStringLiteral("before"));
  w().pbDblClick();
  ASSERT_EQ(captions.size(), 1);
  EXPECT_EQ(captions.first(), "#" + AddressLabel(2) + " " +
                                  DeviceTypeName(kTypePhoto) + " - Manual upload");
  EXPECT_EQ(deviceRow("download"), 0);
  EXPECT_EQ(deviceRow("position"), 2);
  EXPECT_EQ(gDevDownload[1], 0);  // the design reloaded
  EXPECT_EQ(gDevPosition[1], 2);
  EXPECT_EQ(logLines(), (QStringList{"before", ""}));
  EXPECT_TRUE(wire().isEmpty());

  // Ticked again: the mark comes back; the operation asks for a repaint.
  answerDialog([](TdlgManDownloadDevice& d) {
    d.chkConfigured->setChecked(true);
    d.btnOk->click();
  });
  EXPECT_TRUE(w().ManualDeviceOperations(1));
  EXPECT_EQ(deviceRow("download"), 1);
  // This dialog left the position list alone, so the 2 shows that it opened on the stored value.
  EXPECT_EQ(deviceRow("position"), 2);
}

TEST_F(ManualDevice, CancelChangesNothing) {
  answerDialog([](TdlgManDownloadDevice& d) {
    d.chkConfigured->setChecked(false);
    d.btnCancel->click();
  });
  EXPECT_FALSE(w().ManualDeviceOperations(1));
  EXPECT_EQ(deviceRow("download"), 1);
  EXPECT_EQ(logLines(), QStringList{"before"});
  EXPECT_TRUE(ui().messages().isEmpty());
  EXPECT_TRUE(wire().isEmpty());
  // One index below the range and one just past its end: both are refused before a dialog opens,
  // which the unchanged caption count confirms.
  EXPECT_FALSE(w().ManualDeviceOperations(-1));
  EXPECT_FALSE(w().ManualDeviceOperations(gDeviceCount));
  EXPECT_EQ(captions.size(), 1);
}

TEST_F(ManualDevice, UploadStartsWithTheDialogsSettings) {
  answerDialog([](TdlgManDownloadDevice& d) {
    // None of these values but the last sync byte matches the factory identity, so the source of
    // the settings shows in the upload.
    custom(d, 9, 0x01, 0xA2, 0x33);
    d.chkRestart->setChecked(false);
    d.btnDownload->click();
  });
  EXPECT_TRUE(w().ManualDeviceOperations(1));
  EXPECT_EQ(handOvers, QList<int>{1});
  EXPECT_EQ(reached, QStringList{"9 $01:$A2:$33"});
  EXPECT_EQ(logLines(),
            (QStringList{"before", "", "", kRule, "Upload configuration to device #2", kRule}));

  // Default settings: the factory identity.
  handOvers.clear();
  reached.clear();
  answerDialog([](TdlgManDownloadDevice& d) { d.btnDownload->click(); });
  EXPECT_TRUE(w().ManualDeviceOperations(1));
  EXPECT_EQ(reached, QStringList{"0 $11:$22:$33"});
}

TEST_F(ManualDevice, UploadWithoutSyncWordIsRefusedWhereItNeedsOne) {
  unassignSyncWord();
  // A device: warning, no upload, no log line.
  answerDialog([](TdlgManDownloadDevice& d) { d.btnDownload->click(); });
  EXPECT_FALSE(w().ManualDeviceOperations(1));
  EXPECT_EQ(ui().texts(), QStringList{kNoSyncWord});
  EXPECT_EQ(logLines(), QStringList{"before"});
  EXPECT_TRUE(handOvers.isEmpty());

  // The gateway with custom settings covers all nodes: refused too.
  ui().clear();
  answerDialog([](TdlgManDownloadDevice& d) {
    custom(d, 5, 1, 2, 3);
    EXPECT_EQ(d.rgOptions->itemText(1), "ALL NODES");
    d.btnDownload->click();
  });
  EXPECT_FALSE(w().ManualDeviceOperations(0));
  EXPECT_EQ(ui().texts(), QStringList{kNoSyncWord});
  EXPECT_TRUE(handOvers.isEmpty());

  // The gateway on the factory identity, to all devices: the upload starts
  // (it is where the sync word gets assigned).
  ui().clear();
  answerDialog([](TdlgManDownloadDevice& d) {
    // The radio group still stands on default settings here, so this option means all devices and
    // not all nodes.
    d.rgOptions->item(1)->click();
    d.btnDownload->click();
  });
  EXPECT_TRUE(w().ManualDeviceOperations(0));
  // Other boxes may appear during the run, so only this one is ruled out.
  EXPECT_FALSE(ui().texts().contains(kNoSyncWord));
  ASSERT_FALSE(handOvers.isEmpty());
  EXPECT_EQ(handOvers.first(), 0);
}

TEST_F(ManualDevice, CommissioningActionsNeedSyncWordAndDongle) {
  for (QPushButton* TdlgManDownloadDevice::*button :
       {&TdlgManDownloadDevice::btnCommissioningCmd,
        &TdlgManDownloadDevice::btnCommissioningSensing}) {
    // Repeated in each pass, because the pass before left sync2 at 7.
    unassignSyncWord();
    ui().clear();
    answerDialog([button](TdlgManDownloadDevice& d) { (d.*button)->click(); });
    EXPECT_FALSE(w().ManualDeviceOperations(0));
    EXPECT_EQ(ui().texts(), QStringList{kNoSyncWord});
    EXPECT_EQ(logLines(), QStringList{"before"});

    gProjectDb->execSql("UPDATE configurations SET sync2 = 7");
    openCommissioningPage();
    ui().clear();
    const int port = gComPort;
    // -1 stands for no dongle; the real port is put back right after the call, since the next pass
    // and the teardown use it.
    gComPort = -1;
    EXPECT_FALSE(w().ManualDeviceOperations(0));
    gComPort = port;
    EXPECT_EQ(ui().texts(), QStringList{"Dongle is not connected"});
    EXPECT_EQ(logLines(), QStringList{"before"});
  }
}

TEST_F(ManualDevice, RestartReachesTheDeviceOnTheChosenIdentity) {
  answerDialog([](TdlgManDownloadDevice& d) {
    d.btnEnlarge1->click();
    d.btnRestartGateway->click();
  });
  EXPECT_TRUE(w().ManualDeviceOperations(1));
  // The command carries the factory sync bytes 11 22 33 and the device's address 03, because the
  // dialog was left on default settings.
  EXPECT_TRUE(dongle.commandTexts().contains("NODE-WCFG-RESTART 11 22 33 00 00 03 08"))
      << dongle.commandTexts().join('|').constData();
  EXPECT_EQ(logLines(), (QStringList{"before", "", "Restarting device...", "Device restarted."}));
  EXPECT_FALSE(gBusy);
}

}  // namespace
