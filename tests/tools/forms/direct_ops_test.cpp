// The direct device operations from the console memo's menu and the command
// box, end to end through the simulated dongle and network: wire commands,
// log lines, message boxes, verification of what was written, and the tab's
// controls while an operation runs.
#include <QAction>
#include <QMenu>
#include <QProgressBar>

#include <stdexcept>

#include "commissioning/forms/dlgEditModuleU.h"
#include "commissioning/forms/dlgEditSounderU.h"
#include "design/DeviceTypes.h"
#include "support/DirectWindow.h"
#include "app/frmHelperRadioValues.h"

// Readable failures of the log and message comparisons.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// Each test puts a device on the simulated network, sets the tab's boxes, queues the handler for
// any dialog and then starts the operation. The handler has to be queued first because the dialog
// opens while the operation is still running. Results are read from four places: the log, the
// message boxes, the wire commands and the simulated device's memory.
class DirectOps : public DirectWindow {
 protected:
  void SetUp() override {
    DirectWindow::SetUp();
    gModulesOffered = gSounderOffered = gSounderStrobeOffered = true;
    // The seeded line fixes the log positions the tests rely on: index 0 is this line, 1 the empty
    // line, 2 the caption, 3 the device line, and results start at 4.
    w().memOtherDcLog->appendPlainText(QStringLiteral("console"));
  }

  // A device of `type` at loop address `address`, on the default identity.
  sim::SimDevice& addDevice(int type, int address, int kindCode) {
    // Points at the network's own device, not at the local one that ends with the lambda, so a
    // test can still change the device through the returned reference, as with dropsWrites.
    sim::SimDevice* added = nullptr;
    dongle.withNetwork([&](sim::SimNetwork& net) {
      sim::SimDevice d;
      d.type = type;
      d.address = address;
      // For modules this byte is the configuration: 223 shows as not configured, 227 as
      // unsupervised, and 228 is what the supervised setting writes.
      d.banks[2][2] = static_cast<unsigned char>(kindCode);
      added = &net.add(d);
    });
    return *added;
  }
  // Returns a snapshot, so later changes in the network do not show in it; call it again after an
  // operation. A device must exist at the address, as the result is dereferenced unchecked.
  sim::SimDevice device(int address) {
    sim::SimDevice copy;
    dongle.withNetwork([&](sim::SimNetwork& net) { copy = *net.device(address); });
    return copy;
  }
  // Item n of the address box is address n, so the address serves directly as the index. The sync
  // word boxes start at 01 instead and need the value minus one.
  void setAddress(int address) { w().cboOtherDcLoopAdd->setCurrentIndex(address); }

  // The command box's request: the operation text in the hidden button's hint.
  void request(const QString& text) {
    // The click takes the operation from the hint, so the hint has to be set first.
    w().btnOtherDcChamber->setToolTip(text);
    w().btnOtherDcChamber->click();
  }
  QList<QByteArray> wire() const { return dongle.commandTexts(); }
  // Compares only the start of a command, so bytes after the given text are not checked. The
  // search covers everything since the last dongle.clearLog().
  bool wireHas(const QByteArray& start) const {
    for (const QByteArray& t : wire())
      if (t.startsWith(start)) return true;
    return false;
  }
  // The log lines after the console's own line, the empty line, the caption
  // and the device line.
  QStringList afterHeader() const { return logLines().mid(4); }
  // Needed before a second operation in the same test; otherwise its lines follow the first one's
  // and afterHeader() returns both.
  void clearLog() {
    w().memOtherDcLog->setPlainText(QStringLiteral("console"));
  }
};

// The device line for the boxes' starting values with address 12 selected.
constexpr const char* kHeader12 =
    "sync word = $11:$22:$33; channel = 0; device address = 12; type = Module";
// The box gives no reason for a failure, so tests that care about the reason compare the
// "Operation failed:" log line as well.
constexpr const char* kFailedBox = "Error during operation. Please see log for details.";

TEST_F(DirectOps, PingLogsHeaderAnswerAndRssi) {
  addDevice(10, 12, 228);
  setAddress(12);
  ASSERT_TRUE(choose("btnOtherDcPing"));
  // The expected text is computed from the raw value 0x50 with RssiText, so this test does not pin
  // the conversion to dBm itself.
  const QString rssi = QString::fromLatin1(RssiText(0x50));
  EXPECT_EQ(logLines(), (QStringList{"console", "", "Ping device:", kHeader12, "Device has answered!",
                                     "Dongle - device RSSI: " + rssi + " dBm"}));
  EXPECT_EQ(m_ui.texts(), QStringList{"Information retrieved!"});
  EXPECT_TRUE(w().btnOtherDcSetAsUnc->isEnabled());
}

TEST_F(DirectOps, DeviceInformationLogsTheReport) {
  addDevice(10, 12, 228);
  setAddress(12);
  cfgUSRLVL = 1;
  ASSERT_TRUE(choose("btnOtherDcGetInfo"));
  const QStringList lines = afterHeader();
  // Stops the test before first() could run on an empty list, and requires report lines after the
  // opening one.
  ASSERT_GE(lines.size(), 3);
  EXPECT_EQ(lines.first(), "Information retrieved.");
  EXPECT_TRUE(lines.join('\n').contains("Sync word")) << lines.join('\n').toStdString();
  EXPECT_EQ(m_ui.texts(), QStringList{"Information retrieved!"});
}

TEST_F(DirectOps, UncommissionOnTheTabsIdentity) {
  sim::SimDevice& d = addDevice(1, 30, 96);
  // The device leaves the default identity, so it can only be reached if the operation uses the
  // sync word and channel from the boxes.
  dongle.withNetwork([&](sim::SimNetwork&) {
    d.channel = 5;
    d.sync[0] = 0xA1;
  });
  // The first item is 01, so the byte A1 (161) sits at index 160.
  w().cboOtherDcSync1->setCurrentIndex(0xA1 - 1);
  w().cboOtherDcChannel->setCurrentIndex(5);
  w().cboOtherDcVtype->setCurrentIndex(1);
  setAddress(30);
  ASSERT_TRUE(choose("btnOtherDcSetAsUnc"));
  // After the sync word and channel 05 comes 00 for a sensor, where the module tests have 01, and
  // then address 30 as 1E.
  EXPECT_TRUE(wireHas("NODE-UNCOMM A1 22 33 05 00 1E"));
  EXPECT_EQ(logLines().at(2), "Un-commissioning device:");
  EXPECT_EQ(logLines().at(3),
            "sync word = $A1:$22:$33; channel = 5; device address = 30; type = Sensor");
  EXPECT_EQ(afterHeader().first(),
            "Device is now programmed as un-commissioned. Power it OFF and then ON.");
  EXPECT_EQ(m_ui.texts(),
            QStringList{"Device is now programmed as un-commissioned. Power it OFF and then ON."});
  // Channel 0 belongs to the un-commissioned identity, so the device's move from 5 to 0 shows that
  // the command took effect and was not merely sent.
  EXPECT_EQ(device(30).channel, 0);
}

TEST_F(DirectOps, RestartOnChannelZeroSendsTheBoxesSyncWord) {
  addDevice(10, 12, 228);
  setAddress(12);
  ASSERT_TRUE(choose("btnOtherDcRestartDev"));
  EXPECT_TRUE(wireHas("NODE-WCFG-RESTART 11 22 33 00 01 0C 08"));
  EXPECT_EQ(afterHeader(), QStringList{"Device restarted."});
  EXPECT_EQ(m_ui.texts(), QStringList{"Device restarted!"});
  EXPECT_EQ(device(12).restarts, 1);
  EXPECT_EQ(w().memCfgCommLog->toPlainText(), "");  // one empty line, nothing else

  // Other boxes on channel 0: the node operations would use the default sync
  // word, the restart sends what the boxes show.
  w().cboOtherDcSync2->setCurrentIndex(0xB2 - 1);
  // Drops the first restart's box, so the comparison below sees only the second run.
  m_ui.clear();
  ASSERT_TRUE(choose("btnOtherDcRestartDev"));
  EXPECT_TRUE(wireHas("NODE-WCFG-RESTART 11 B2 33 00 01 0C 08"));
  // No simulated device listens on 11 B2 33, so the restart gets no confirmation and fails.
  EXPECT_EQ(m_ui.texts(), QStringList{kFailedBox});
  // Uses the last line because the log still holds the first restart, and only its beginning
  // because the reason is not what this test is about.
  EXPECT_TRUE(logLines().last().startsWith("Operation failed: ")) << logLines().last().toStdString();
}

TEST_F(DirectOps, RemoteIndicatorIsReachedAtItsRadioAddress) {
  // The type box starts with two items, Module and Sensor, so the added one gets index 2.
  w().cboOtherDcVtype->addItem(gTypeShortName[8]);
  w().cboOtherDcVtype->setCurrentIndex(2);
  addDevice(8, 5, 221);
  setAddress(5);
  ASSERT_TRUE(choose("btnOtherDcRestartDev"));
  // Loop address 5 goes out as A5, which is 05 plus A0, while the log line below keeps showing the
  // 5 the user chose.
  EXPECT_TRUE(wireHas("NODE-WCFG-RESTART 11 22 33 00 01 A5 08"));
  EXPECT_EQ(logLines().at(3), "sync word = $11:$22:$33; channel = 0; device address = 5; type = " +
                                  gTypeShortName[8]);
  dongle.clearLog();
  request(QStringLiteral("btnOtherDcChamber03"));
  // Unlike the restart, this request carries the plain loop address 05. The 07 matches the seven
  // bytes from itself to the closing 03, and that 03 comes from the request text.
  EXPECT_TRUE(wireHas("SEND 00 00 00 11 22 33 20 07 11 05 05 00 11 03"));
}

TEST_F(DirectOps, ModuleBecomesSupervisedAndIsVerified) {
  addDevice(9, 12, 223);
  setAddress(12);
  // The handler runs while the dialog is open, hence in the middle of the operation, the only
  // moment when the locked state of the tab can be observed.
  m_dialogs.then<TdlgEditModule>([this](TdlgEditModule& d) {
    EXPECT_EQ(d.edt->text(), "NOT CONFIGURED");
    // While the operation runs: the tab is disabled, no menu, no page change.
    EXPECT_FALSE(w().btnOtherDcSetAsUnc->isEnabled());
    EXPECT_FALSE(w().cboOtherDcSync1->isEnabled());
    // Emptied first, so an empty menu after the two mouse calls proves that they added no entries.
    w().PopupMenu1->clear();
    w().sgAreasMouseDown(w().memOtherDcLog, QPoint(100, 100), QPoint(5, 5));
    w().sgAreasClick(w().memOtherDcLog);
    EXPECT_TRUE(w().PopupMenu1->actions().isEmpty());
    EXPECT_FALSE(w().pcMainChanging());
    d.btnSupervised->click();
  });
  ASSERT_TRUE(choose("btnOtherDcModuleMng"));
  // The byte went from 223 to 228 in the device itself, so the success message rests on a real
  // write.
  EXPECT_EQ(device(12).banks[2][2], 228);
  EXPECT_EQ(afterHeader(), QStringList{"Module has been configured!"});
  EXPECT_EQ(m_ui.texts(),
            QStringList{"Module is now programmed as supervised. Power it OFF and then ON."});
  // Making a module supervised leaves it commissioned; only the factory default goes on to
  // un-commission.
  EXPECT_FALSE(wireHas("NODE-UNCOMM"));
  EXPECT_TRUE(w().btnOtherDcSetAsUnc->isEnabled());
  EXPECT_TRUE(w().pcMainChanging());
}

TEST_F(DirectOps, ModuleFactoryDefaultWritesVerifiesThenUncommissions) {
  addDevice(9, 12, 227);
  setAddress(12);
  m_dialogs.then<TdlgEditModule>([](TdlgEditModule& d) {
    EXPECT_EQ(d.edt->text(), "UNSUPERVISED");
    d.btnFactory->click();
  });
  ASSERT_TRUE(choose("btnOtherDcModuleMng"));
  // The factory default of a module is the supervised setting, so 227 becomes 228 before the
  // device is un-commissioned.
  EXPECT_EQ(device(12).banks[2][2], 228);
  EXPECT_TRUE(wireHas("NODE-UNCOMM 11 22 33 00 01 0C"));
  // Both steps are reported in one box, the un-commissioning first.
  EXPECT_EQ(m_ui.texts(), QStringList{"Device is now programmed as un-commissioned.\n\n"
                                      "Module is now programmed as supervised. Power it OFF and "
                                      "then ON."});
}

TEST_F(DirectOps, ModuleWriteThatDoesNotReadBackFailsWithoutUncommission) {
  // The device does not keep what is written, so reading the data back exposes the failed write.
  addDevice(9, 12, 227).dropsWrites = true;
  setAddress(12);
  m_dialogs.then<TdlgEditModule>([](TdlgEditModule& d) { d.btnFactory->click(); });
  ASSERT_TRUE(choose("btnOtherDcModuleMng"));
  EXPECT_EQ(afterHeader(), QStringList{"Operation failed: Data not written correctly."});
  EXPECT_EQ(m_ui.texts(), QStringList{kFailedBox});
  // Un-commissioning comes only after a successful check, so a module whose write failed keeps its
  // identity.
  EXPECT_FALSE(wireHas("NODE-UNCOMM"));
}

TEST_F(DirectOps, ModuleOperationRefusesWhatIsNoModule) {
  addDevice(11, 12, 214);
  setAddress(12);
  // With Sensor in the type box the operation is refused from the box alone: no header in the log
  // and nothing on the wire.
  w().cboOtherDcVtype->setCurrentIndex(1);
  ASSERT_TRUE(choose("btnOtherDcModuleMng"));
  EXPECT_EQ(m_ui.texts(), QStringList{"Selected device type is not module."});
  EXPECT_EQ(w().memOtherDcLog->toPlainText(), "console");
  EXPECT_TRUE(wire().isEmpty());

  // Now the box says Module, so the operation starts and logs its header. The refusal comes later,
  // from the type 11 of the device itself, and counts as a failure, with the second box.
  w().cboOtherDcVtype->setCurrentIndex(0);
  m_ui.clear();
  ASSERT_TRUE(choose("btnOtherDcModuleMng"));
  EXPECT_EQ(m_ui.texts(), (QStringList{"Selected device type is not module.", kFailedBox}));
  EXPECT_EQ(afterHeader(), QStringList{"Operation failed: Selected device type is not module."});
  EXPECT_EQ(m_dialogs.shown(), 0);
}

TEST_F(DirectOps, CancelledModuleDialogEndsQuietly) {
  addDevice(9, 12, 228);
  setAddress(12);
  m_dialogs.then<TdlgEditModule>([](TdlgEditModule& d) { d.btnCancel->click(); });
  ASSERT_TRUE(choose("btnOtherDcModuleMng"));
  // The header was already written before the dialog opened; cancelling adds no result line after
  // it.
  EXPECT_EQ(afterHeader(), QStringList{});
  EXPECT_TRUE(m_ui.messages().isEmpty());
  EXPECT_TRUE(w().btnOtherDcSetAsUnc->isEnabled());
  EXPECT_EQ(device(12).banks[2][2], 228);
}

TEST_F(DirectOps, TimeOutEndsInFailureAndTheControlsReturn) {
  addDevice(9, 12, 228);
  setAddress(12);
  gCmdTimeout = 500;
  // A dongle that never answers leaves gCmdTimeout as the only way out, so both are set before the
  // operation starts.
  dongle.setSilent(true);
  ASSERT_TRUE(choose("btnOtherDcModuleMng"));
  EXPECT_EQ(afterHeader(), QStringList{"Operation failed: Timeout COM"});
  EXPECT_EQ(m_ui.texts().last(), kFailedBox);
  EXPECT_TRUE(w().cboOtherDcSync1->isEnabled());
}

TEST_F(DirectOps, ExceptionInsideTheOperationGivesTheControlsBack) {
  addDevice(9, 12, 228);
  setAddress(12);
  // The exception leaves through the running operation. Its own text "gone" is not logged; the log
  // says "Unknown error" instead.
  m_dialogs.then<TdlgEditModule>([](TdlgEditModule&) { throw std::runtime_error("gone"); });
  ASSERT_TRUE(choose("btnOtherDcModuleMng"));
  EXPECT_EQ(afterHeader(), QStringList{"Operation failed: Unknown error"});
  EXPECT_TRUE(w().btnOtherDcSetAsUnc->isEnabled());
  // This button lies outside the tab's own controls but is locked along with them, so it must come
  // back too.
  EXPECT_TRUE(w().btnSaveSite->isEnabled());
}

TEST_F(DirectOps, SounderGetsNewVolumeAndTone) {
  sim::SimDevice& d = addDevice(11, 40, 214);
  dongle.withNetwork([&](sim::SimNetwork&) {
    // Byte 91 holds the tone and byte 93 the volume. The dialog's test button names them the other
    // way round, volume first: (2,21).
    d.banks[2][91] = 21;
    d.banks[2][93] = 2;
  });
  setAddress(40);
  m_dialogs.then<TdlgEditSounder>([](TdlgEditSounder& s) {
    EXPECT_EQ(s.windowTitle(), "Configure sounder");
    EXPECT_EQ(s.edtvol->text(), "2");
    EXPECT_EQ(s.edttone->text(), "21");
    EXPECT_EQ(s.btnTestTone->text(), "TEST CURRENT SETTING (2,21)");
    s.edtvol->setText("3");
    s.edttone->setText("5");
    s.btnset->click();
  });
  ASSERT_TRUE(choose("btnOtherDcSounderMng"));
  EXPECT_EQ(device(40).banks[2][91], 5);
  EXPECT_EQ(device(40).banks[2][93], 3);
  // Changing the settings also restarts the sounder, exactly once.
  EXPECT_EQ(device(40).restarts, 1);
  EXPECT_EQ(afterHeader(), QStringList{"Sounder has been configured!"});
  EXPECT_EQ(m_ui.texts(), QStringList{"Sounder configured!"});
}

TEST_F(DirectOps, SounderStrobeFactoryDefaultThenUncommission) {
  addDevice(12, 40, 215);
  setAddress(40);
  m_dialogs.then<TdlgEditSounder>([](TdlgEditSounder& s) {
    EXPECT_EQ(s.windowTitle(), "Configure sounder strobe");
    s.btnfactory->click();
  });
  ASSERT_TRUE(choose("btnOtherDcSounderStrobeMng"));
  // The factory default is tone 8 and volume 3, written and checked before the un-commissioning.
  EXPECT_EQ(device(40).banks[2][91], 8);
  EXPECT_EQ(device(40).banks[2][93], 3);
  EXPECT_TRUE(wireHas("NODE-UNCOMM 11 22 33 00 01 28"));
  EXPECT_EQ(m_ui.texts(), QStringList{"Device is now programmed as un-commissioned.\n\n"
                                      "Sounder strobe configured!"});
}

TEST_F(DirectOps, SounderFailuresAndCancel) {
  // Dropped writes matter only for the last part; the first two parts end before anything is
  // written.
  addDevice(12, 40, 215).dropsWrites = true;
  setAddress(40);
  // A sounder-strobe is no sounder.
  ASSERT_TRUE(choose("btnOtherDcSounderMng"));
  EXPECT_EQ(m_ui.texts(), (QStringList{"Selected device type is not sounder.", kFailedBox}));
  // Cancel: nothing written, no box.
  m_ui.clear();
  clearLog();
  m_dialogs.then<TdlgEditSounder>([](TdlgEditSounder& s) { s.btnCancel->click(); });
  ASSERT_TRUE(choose("btnOtherDcSounderStrobeMng"));
  EXPECT_TRUE(m_ui.messages().isEmpty());
  EXPECT_EQ(afterHeader(), QStringList{});
  // A write that does not read back: failure, no un-commission.
  clearLog();
  // Leaves only the last operation's commands for the NODE-UNCOMM check below.
  dongle.clearLog();
  m_dialogs.then<TdlgEditSounder>([](TdlgEditSounder& s) { s.btnfactory->click(); });
  ASSERT_TRUE(choose("btnOtherDcSounderStrobeMng"));
  EXPECT_EQ(afterHeader(), QStringList{"Operation failed: Data not written correctly."});
  EXPECT_FALSE(wireHas("NODE-UNCOMM"));
}

TEST_F(DirectOps, InformationRequestShowsTheValue) {
  sim::SimDevice& d = addDevice(10, 12, 228);
  // The request's number 03 selects raw[3], so 77 is the value that has to appear in the log and
  // in the box.
  dongle.withNetwork([&](sim::SimNetwork&) { d.raw[3] = 77; });
  setAddress(12);
  // Two hex digits after the button name select the value; the rest of the text, "Chamber", is
  // only the label shown in the caption.
  request(QStringLiteral("btnOtherDcChamber03Chamber"));
  EXPECT_EQ(logLines().at(2), "Get device information (Chamber) :");
  EXPECT_TRUE(wireHas("SEND 00 00 00 11 22 33 20 05 11 0C 0C 03"));
  EXPECT_EQ(afterHeader(), (QStringList{"Device has answered!", "Value: 77"}));
  EXPECT_EQ(m_ui.texts(), QStringList{"Information retrieved!\n\nValue: 77"});
}

TEST_F(DirectOps, RawDataRequestSendsThePayloadAndShowsTheReply) {
  sim::SimDevice& d = addDevice(10, 12, 228);
  dongle.withNetwork([&](sim::SimNetwork&) { d.rawDataReply = {0xAB, 0xCD}; });
  setAddress(99);  // not used: the payload carries the address
  // FF marks raw data: the bytes 06 11 0C 0C AA BB follow as they are to be sent. The lone 7 at
  // the end is no whole byte and does not stop the request.
  request(QStringLiteral("btnOtherDcChamberFF06110C0CAABB7"));
  EXPECT_TRUE(wireHas("SEND 00 00 00 11 22 33 20 06 11 0C 0C AA BB"));
  EXPECT_EQ(m_ui.texts(), QStringList{"Information retrieved!\n\n0000110CABCD"});
}

TEST_F(DirectOps, UnreadableRequestsFailBeforeAnyRadioTraffic) {
  // Three unreadable forms: a number that is not hex, a payload with a non-hex digit, and a
  // payload of 65 bytes.
  const QStringList bad = {QStringLiteral("btnOtherDcChamberZZ"),
                           QStringLiteral("btnOtherDcChamberFF0AZ1"),
                           QStringLiteral("btnOtherDcChamberFF") + QStringLiteral("00").repeated(65)};
  for (const QString& text : bad) {
    clearLog();
    m_ui.clear();
    request(text);
    EXPECT_EQ(afterHeader(), QStringList{"Operation failed: Syntax error or command not valid"});
    EXPECT_EQ(m_ui.texts(), QStringList{kFailedBox});
  }
  // Checked once after the loop, since the wire log is not cleared in between and so covers all
  // three requests.
  EXPECT_TRUE(wire().isEmpty());
  // A typed box that cannot be read stops the operation with a warning.
  m_ui.clear();
  w().cboOtherDcChannel->lineEdit()->setText(QString());
  request(QStringLiteral("btnOtherDcChamber03"));
  // The warning names the box at fault, and no command goes out although the request text itself
  // is valid.
  EXPECT_EQ(m_ui.texts(), QStringList{"Invalid value!\nChannel:"});
  EXPECT_TRUE(wire().isEmpty());
}

TEST_F(DirectOps, ChannelZeroRequestsCarryTheBoxesSyncWord) {
  w().cboOtherDcSync3->setCurrentIndex(0xC3 - 1);
  setAddress(12);
  // The payload has no sync word of its own; C3 on the wire comes from the third box, although
  // channel 0 is selected. No device is needed, as only the outgoing command is compared.
  request(QStringLiteral("btnOtherDcChamberFF05110C0C03"));
  EXPECT_TRUE(wireHas("SEND 00 00 00 11 22 C3 20 05 11 0C 0C 03"));
}

TEST_F(DirectOps, NoDongleAndUnknownTextsDoNothing) {
  request(QStringLiteral("Un-commission device"));
  w().btnOtherDcPing->click();  // its own hint is its tooltip, not an operation
  EXPECT_TRUE(m_ui.messages().isEmpty());
  EXPECT_EQ(w().memOtherDcLog->toPlainText(), "console");
  // Port -1 stands for no dongle. The refusal comes before the header, so the log stays as it was.
  gComPort = -1;
  ASSERT_TRUE(choose("btnOtherDcPing"));
  EXPECT_EQ(m_ui.texts(), QStringList{"Dongle is not connected"});
  EXPECT_EQ(w().memOtherDcLog->toPlainText(), "console");
}

TEST_F(DirectOps, EnableTogglesExactlyTheTabsListAndTheWindowsButtons) {
  QSet<QString> expected;
  for (const char* name :
       {"cboOtherDcSync1", "cboOtherDcSync2", "cboOtherDcSync3", "cboOtherDcChannel",
        "cboOtherDcLoopAdd", "cboOtherDcVtype", "btnOtherDcSetAsUnc", "btnOtherDcGetInfo",
        "btnOtherDcRestartDev", "btnOtherSniffer", "btnOtherDcClearLog", "btnSaveOtherLog",
        "btnOtherDcInfoSegment", "btnOtherDcSetAsCurrCfg", "btnOtherDcSetDfCfg",
        "btnOtherDcSendDot", "btnUncTool", "btnOtherDcLinkSurvey", "btnOtherDcLinkSurveyWiz",
        "btnOtherDcClone", "btnOtherDcPing", "btnOtherDcRestoreWiz", "btnOtherDcLogWiz",
        "btnSaveSite", "btnAbout", "btnShortGuidePdf", "btnDongleInfo", "btnCfgScreenshot"})
    expected.insert(QLatin1String(name));
  QHash<QWidget*, bool> before;
  // Unnamed widgets and Qt's internal ones are left out, as they could not be matched against the
  // list of names.
  for (QWidget* c : w().findChildren<QWidget*>())
    if (!c->objectName().isEmpty() && !c->objectName().startsWith("qt_"))
      before.insert(c, c->isEnabled());
  // Everything starts enabled, so any widget found disabled afterwards was disabled by the call
  // under test.
  for (QWidget* c : before.keys()) c->setEnabled(true);
  w().EnableDirectCommandControls(false);
  QSet<QString> changed;
  for (QWidget* c : before.keys())
    if (!c->isEnabled()) changed.insert(c->objectName());
  // The sets must be equal, so a control missing from the lock fails the test just as one locked
  // needlessly does. A disabled container would show up too, through the children it disables.
  EXPECT_EQ(changed, expected);
  w().EnableDirectCommandControls(true);
  for (QWidget* c : before.keys()) EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
}

}  // namespace
