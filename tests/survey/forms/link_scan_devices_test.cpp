// The link-scan dialog's device operations through the simulated network:
// the restart of both devices with its retry on the survey channel, single
// operations with their time-out byte, the rotary-switch questions, the
// automatic un-commissioning and the hand-over to the automatic
// commissioning.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include "app/UiServices.h"
#include "design/DesignGlobals.h"
#include "dongle/DongleGlobals.h"
#include "sim/SimNetworkTest.h"
#include "sim/SimSurvey.h"
#include "survey/forms/dlgLinkScanU.h"

using sim::SimDevice;
using sim::SimNetwork;

namespace {

// Presses the link-scan dialog's device buttons against a simulated network, then checks the
// commands on the wire, the message boxes, the log and the state the devices are left in. Two
// sides have to be set up: design fills the globals that tell the dialog which devices and which
// configuration exist, while add puts a device on the network that can really answer. Many tests
// rest on a gap between the two, such as a designed device that is not on the network. Answers to
// message boxes are queued before the operation and used up in order.
class LinkScanDevices : public SimNetworkTest {
 protected:
  void SetUp() override {
    SimNetworkTest::SetUp();
    gComPort = kCom;
    dongle.clearLog();
  }
  // The VdS form over a design of `devices` (address, type) and the
  // configuration on channel 5 with the sync word AA BB CC.
  void design(const QList<QPair<int, int>>& devices) {
    gDeviceCount = static_cast<int>(devices.size());
    for (int i = 0; i < devices.size(); ++i) {
      gDevAddress[i] = devices.at(i).first;
      gDevType[i] = devices.at(i).second;
    }
    // The configuration's values are decimal text: 170, 187 and 204 are the bytes AA, BB and CC
    // that the commands show.
    gSiteRadioSource = [] {
      SiteRadioSelection s;
      s.channel = QStringLiteral("5");
      s.backupChannels = QStringLiteral("5");
      s.sync1 = QStringLiteral("170");
      s.sync2 = QStringLiteral("187");
      s.sync3 = QStringLiteral("204");
      return s;
    };
  }
  // The minus on the first address opens the form without a choice between OK and Cancel, and the
  // final true brings the panel with the single device operations. 11 22 33 is the form's own sync
  // word, used as long as channel 0 is selected.
  static void initVds(TdlgLinkScan& d, int addr1 = 1, int addr2 = 2, int type1 = 1, int type2 = 1) {
    d.Init(-addr1, addr2, type1, type2, 0, false, 0, 0x11, 0x22, 0x33, QStringLiteral("VDS Tool"), 0,
           -1, -1, true);
  }
  QStringList logLines(TdlgLinkScan& d) const {
    return d.memCfgCommLog->toPlainText().split(u'\n');
  }
};

TEST_F(LinkScanDevices, RestartBothDevicesRetriesOnTheSurveyChannel) {
  add(sim::makeDevice(1, 1, 0));
  add(sim::makeDevice(1, 2, 3));  // still surveying on channel 3
  TdlgLinkScan d;
  d.Init(-1, 2, 1, 1, 0, false, 3, 0x11, 0x22, 0x33, QStringLiteral("t"), 0, -1, -1, false);
  d.btnrestart->click();
  // Both devices are tried on channel 0 first. Device 2 listens on channel 3, so only its command
  // is repeated, with 03 as the fourth byte.
  EXPECT_EQ(sent("NODE-WCFG-RESTART"),
            (QList<QByteArray>{"NODE-WCFG-RESTART 11 22 33 00 00 01 08",
                               "NODE-WCFG-RESTART 11 22 33 00 00 02 08",
                               "NODE-WCFG-RESTART 11 22 33 03 00 02 08"}));
  EXPECT_EQ(ui.texts(), QStringList{"Devices restarted!"});
  EXPECT_EQ(at(1).restarts, 1);
  EXPECT_EQ(at(2).restarts, 1);
  EXPECT_TRUE(d.btnScanStart->isEnabled());
  EXPECT_TRUE(d.btnrestart->isEnabled());
}

TEST_F(LinkScanDevices, RestartOfAnUnreachableDeviceNamesIt) {
  add(sim::makeDevice(1, 1, 0));
  TdlgLinkScan d;
  d.Init(-1, 2, 1, 1, 0, false, 3, 0x11, 0x22, 0x33, QStringLiteral("t"), 0, -1, -1, false);
  d.btnrestart->click();
  // Device 1 was restarted, so the message names only the device that failed.
  EXPECT_EQ(ui.texts(),
            QStringList{"Operation failed:\r\n\r\nNot possible to restart device: 2"});
  ui.clear();
  // With the network emptied, both devices fail and the message lists them one per line, device 1
  // first.
  dongle.withNetwork([](SimNetwork& n) { n.devices().clear(); });
  d.btnrestart->click();
  EXPECT_EQ(ui.texts(), QStringList{"Operation failed:\r\n\r\nNot possible to restart device: 1\r\n"
                                    "Not possible to restart device: 2"});
  EXPECT_TRUE(d.btnOk->isEnabled());
}

TEST_F(LinkScanDevices, RIndicatorIsRestartedAboveItsAddress) {
  add(sim::makeDevice(8, 12, 0));
  add(sim::makeDevice(1, 2, 0));
  TdlgLinkScan d;
  d.Init(-12, 2, 8, 1, 0, false, 3, 0x11, 0x22, 0x33, QStringLiteral("t"), 0, -1, -1, false);
  d.btnrestart->click();
  // An R. Indicator goes on the wire 160 above its address: 12 + 160 = 172, which is AC.
  EXPECT_EQ(sent("NODE-WCFG-RESTART").first(), "NODE-WCFG-RESTART 11 22 33 00 01 AC 08");
  EXPECT_EQ(at(12).restarts, 1);
}

TEST_F(LinkScanDevices, SingleRestartWithItsTimeoutByteAndLog) {
  add(sim::makeDevice(1, 1, 0));
  TdlgLinkScan d;
  initVds(d);
  ASSERT_TRUE(d.pnlDevices->isVisibleTo(&d));
  EXPECT_FALSE(d.btnComm->isEnabled());  // no locked configuration selected
  d.btnRestart1->click();
  // A single restart ends in 03, where the restart of both devices sends 08.
  EXPECT_EQ(sent("NODE-WCFG-RESTART"), QList<QByteArray>{"NODE-WCFG-RESTART 11 22 33 00 00 01 03"});
  EXPECT_EQ(ui.texts(), QStringList{"Device restarted."});
  const QStringList log = logLines(d);
  const int at = log.indexOf("Restart device address: 1...");
  // The entry must not be the first line, because its time stamp is expected in the line before
  // it.
  ASSERT_GE(at, 1) << qPrintable(log.join(" | "));
  EXPECT_TRUE(log.at(at - 1).startsWith("TIME: "));
  EXPECT_EQ(log.at(at + 1), "Device restarted.");
  // The time-out set for one operation must not stay behind for the commands that follow.
  EXPECT_EQ(gCmdTimeout, 0);
  EXPECT_TRUE(d.btnManual1->isEnabled());
  EXPECT_TRUE(d.btnScanStart->isVisibleTo(&d));
}

TEST_F(LinkScanDevices, FailedOperationStaysFailedAfterTheWakeUp) {
  // No device is on the network yet, so the first attempt has to fail.
  TdlgLinkScan d;
  initVds(d);
  d.btnManual2->click();
  EXPECT_EQ(sent("NODE-UNCOMM"), QList<QByteArray>{"NODE-UNCOMM 11 22 33 00 00 02"});
  const QList<QByteArray> all = dongle.commandTexts();
  // These commands come after the failure and succeed themselves; the message must still report
  // the failed operation.
  EXPECT_EQ(all.mid(all.size() - 2), (QList<QByteArray>{".", "."}));  // the dongle brought back
  ASSERT_EQ(ui.texts().size(), 1);
  EXPECT_TRUE(ui.texts().first().startsWith("Operation failed: ")) << qPrintable(ui.texts().first());
  EXPECT_TRUE(logLines(d).contains(ui.texts().first()));
  ui.clear();
  // The same button works once the device exists, so the failure left nothing blocked in the
  // dialog.
  add(sim::makeDevice(1, 2, 0));
  d.btnManual2->click();
  EXPECT_EQ(ui.texts(), QStringList{"Device un-commissioned."});
  EXPECT_EQ(at(2).channel, 0);
}

TEST_F(LinkScanDevices, ChannelOtherThanZeroUsesTheConfigurationSyncWord) {
  design({{1, 0}, {4, 1}});
  // The device answers only to AA BB CC on channel 5, so a command with the form's own 11 22 33
  // would not reach it.
  add(sim::makeDevice(5, 3, 5, 0xAA, 0xBB, 0xCC));
  TdlgLinkScan d;
  initVds(d, 3, 2, 5, 1);
  d.cboch->addItem(QStringLiteral("5"));
  d.cboch->setCurrentIndex(1);
  d.btnRestart1->click();
  // The bytes after the sync word are channel 05, then 01 and address 03 for the module, then the
  // time-out 03.
  EXPECT_EQ(sent("NODE-WCFG-RESTART"), QList<QByteArray>{"NODE-WCFG-RESTART AA BB CC 05 01 03 03"});
  EXPECT_EQ(ui.texts(), QStringList{"Device restarted."});
}

TEST_F(LinkScanDevices, RotarySwitchQuestionsGuardTheAutomaticOperations) {
  design({{1, 0}, {4, 1}});
  TdlgLinkScan d;
  // The form names address 3 for the second device while the design has 4, which is what raises
  // the question.
  initVds(d, 1, 3);
  ui.answer(mrNo);
  // The handler takes the button as its sender to pick the operation. Calling it directly also
  // works while the button is disabled, as it is without a locked configuration.
  d.btnManual1Click(d.btnComm);
  EXPECT_EQ(ui.texts(),
            QStringList{"The rotary switch address of device #2 must be 4 to perform this "
                        "operation.\r\n\r\nPlease check and choose YES if the address is correct."});
  // No must leave the dialog as it was: nothing handed over, the start button back and no command
  // sent.
  EXPECT_EQ(d.Tag, 0);
  EXPECT_TRUE(d.btnScanStart->isVisibleTo(&d));
  EXPECT_TRUE(dongle.commandTexts().isEmpty());

  // Yes to the switch, Yes to hiding the window: the hand-over closes the dialog.
  ui.clear();
  ui.answer(mrYes);
  ui.answer(mrYes);
  d.cboidle->setChecked(true);
  d.btnManual1Click(d.btnComm);
  EXPECT_EQ(ui.texts().size(), 2);
  EXPECT_EQ(ui.texts().at(1), "This window will be hide during the commissioning. Continue?");
  // A Tag of 2 together with ResultState 1 marks the hand-over, in contrast to the 0 left after
  // No.
  EXPECT_EQ(d.Tag, 2);
  EXPECT_EQ(d.ResultState, 1);
  EXPECT_EQ(logLines(d).last(), "Automatic commissioning");
}

TEST_F(LinkScanDevices, DeviceOneQuestionComesFirstAndNoEndsIt) {
  design({{10, 0}, {1, 1}, {2, 8}});
  TdlgLinkScan d;
  // Address 162 is the R. Indicator's radio address, 2 + 160, whereas the question has to name the
  // 2 of its switch.
  initVds(d, 3, 162);
  ui.answer(mrYes);
  ui.answer(mrNo);
  d.btnManual1Click(d.btnUncomm);
  ASSERT_EQ(ui.texts().size(), 2);
  EXPECT_TRUE(ui.texts().at(0).startsWith("The rotary switch address of device #1 must be 1 "));
  // The R. Indicator's design address is named before its radio rule.
  EXPECT_TRUE(ui.texts().at(1).startsWith("The rotary switch address of device #2 must be 2 "));
  // Yes to the first question alone must not start anything; the No to the second ends the
  // operation before the first command.
  EXPECT_TRUE(dongle.commandTexts().isEmpty());
}

TEST_F(LinkScanDevices, AutomaticUncommissioningOfGatewayAndDevice) {
  design({{1, 0}, {4, 5}});
  add(sim::makeDevice(0, 1, 5, 0xAA, 0xBB, 0xCC));
  add(sim::makeDevice(5, 4, 5, 0xAA, 0xBB, 0xCC));
  // The gateway's step uses SEND frames, and the simulated network answers them only after this
  // call.
  dongle.withNetwork([](SimNetwork& n) { sim::SimSurvey::answerUncommissioning(n); });
  TdlgLinkScan d;
  initVds(d, 1, 4, 0, 5);
  const qint64 started = Clock::nowMs();
  d.btnManual1Click(d.btnUncomm);
  // The waits add up to at least 138 seconds on Clock. The next test, where both devices are
  // already on channel 0, expects only the 130 seconds.
  EXPECT_GE(Clock::nowMs() - started, 130000 + 7000 + 1000);
  EXPECT_EQ(ui.texts(), QStringList{"All devices un-commissioned!"});
  const QList<QByteArray> frames = sent("SEND 01");
  ASSERT_EQ(frames.size(), 2);
  EXPECT_TRUE(frames.at(0).endsWith("11 01 01 00 0A 01 00 00 80 01 00 09 01 00 00"))
      << frames.at(0).constData();
  EXPECT_TRUE(frames.at(1).endsWith("11 01 01 00 11")) << frames.at(1).constData();
  // The gateway is still in the configuration, so its frames carry AA BB CC and not the form's
  // sync word.
  EXPECT_TRUE(frames.at(0).startsWith("SEND 01 05 05 AA BB CC"));
  EXPECT_EQ(at(1).channel, 0);
  EXPECT_EQ(at(4).channel, 0);
  // After the un-commissioning the device is back on channel 0 with the sync word 11 22 33.
  EXPECT_EQ(at(4).sync[0], 0x11);
  EXPECT_EQ(sent("NODE-UNCOMM"), QList<QByteArray>{"NODE-UNCOMM AA BB CC 05 01 04"});
  const QStringList log = logLines(d);
  EXPECT_TRUE(log.contains("Automatic un-commissioning"));
  EXPECT_TRUE(log.contains("Waiting 120 sec..."));
  // One entry for the gateway and one for the device.
  EXPECT_EQ(log.count("Device un-commissioned!"), 2);
  EXPECT_EQ(log.last(), "All devices un-commissioned!");
  EXPECT_EQ(d.pbOperation->value(), 0);
}

TEST_F(LinkScanDevices, GatewayAlreadyUncommissionedStillWaitsTheLongWait) {
  design({{1, 0}, {4, 5}});
  // Both devices are already where the operation would bring them, so nothing is sent, yet the
  // wait is kept and the closing message is the usual one.
  add(sim::makeDevice(0, 1, 0));
  add(sim::makeDevice(5, 4, 0));
  TdlgLinkScan d;
  initVds(d, 1, 4, 0, 5);
  const qint64 started = Clock::nowMs();
  d.btnManual1Click(d.btnUncomm);
  EXPECT_GE(Clock::nowMs() - started, 130000);
  EXPECT_TRUE(sent("SEND 01").isEmpty());
  EXPECT_TRUE(sent("NODE-UNCOMM").isEmpty());  // the device answered on channel 0
  EXPECT_EQ(ui.texts(), QStringList{"All devices un-commissioned!"});
}

TEST_F(LinkScanDevices, GatewayStepFailureEndsWithoutAClosingMessage) {
  design({{1, 0}, {4, 5}});
  add(sim::makeDevice(0, 1, 5, 0xAA, 0xBB, 0xCC));
  // The second argument makes the gateway's step fail although the gateway can be reached.
  dongle.withNetwork([](SimNetwork& n) { sim::SimSurvey::answerUncommissioning(n, true); });
  TdlgLinkScan d;
  initVds(d, 1, 4, 0, 5);
  d.btnManual1Click(d.btnUncomm);
  // One box only: the gateway's own error replaces the general closing message, and the log gets
  // neither the wait nor "Operation failed."
  ASSERT_EQ(ui.texts().size(), 1);
  EXPECT_TRUE(ui.texts().first().startsWith("Un-commissioning of gateway failed:\r\n\r\n"))
      << qPrintable(ui.texts().first());
  EXPECT_EQ(sent("SEND 01").size(), 2);
  EXPECT_FALSE(logLines(d).contains("Waiting 120 sec..."));
  EXPECT_FALSE(logLines(d).contains("Operation failed."));
  EXPECT_EQ(d.pbOperation->value(), 0);
}

TEST_F(LinkScanDevices, SecondDeviceRetriedThenGivenUpThirdDone) {
  design({{1, 0}, {4, 5}, {6, 1}});
  // The gateway is already on channel 0 and device 6 can be reached. Device 4 is in the design but
  // not on the network, so its step fails each time.
  add(sim::makeDevice(0, 1, 0));
  add(sim::makeDevice(1, 6, 5, 0xAA, 0xBB, 0xCC));
  TdlgLinkScan d;
  initVds(d, 4, 6, 5, 1);
  // Every box takes an answer: the error box, then the question.
  ui.answer(mrOk);
  ui.answer(mrYes);  // retry the second device once
  ui.answer(mrOk);
  ui.answer(mrNo);   // then give up
  d.btnManual1Click(d.btnUncomm);
  const QStringList texts = ui.texts();
  // Error and question appear twice, and the closing message is the fifth box.
  ASSERT_EQ(texts.size(), 5) << qPrintable(texts.join(" | ").replace(QStringLiteral("\r\n"), QStringLiteral("~")));
  EXPECT_TRUE(texts.at(0).startsWith("Un-commissioning of second device failed:\r\n\r\n"));
  EXPECT_EQ(texts.at(1), "Do you want to retry the un-commissioning of the second device?");
  EXPECT_TRUE(texts.at(2).startsWith("Un-commissioning of second device failed:"));
  EXPECT_EQ(texts.at(3), "Do you want to retry the un-commissioning of the second device?");
  EXPECT_TRUE(texts.at(4).startsWith("Operation failed.\r\n\r\n"));
  EXPECT_EQ(sent("NODE-UNCOMM").count("NODE-UNCOMM AA BB CC 05 01 04"), 2)
      << qPrintable(QString::fromLatin1(dongle.commandTexts().join(" | ")));
  // Giving up on the second device does not end the run: the third one is still brought to channel
  // 0, though the operation as a whole counts as failed.
  EXPECT_EQ(at(6).channel, 0);
  const QStringList log = logLines(d);
  EXPECT_EQ(log.last(), "Operation failed.");
  EXPECT_FALSE(log.contains("All devices un-commissioned!"));
}

}  // namespace
