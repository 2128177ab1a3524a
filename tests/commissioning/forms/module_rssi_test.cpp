// The single-device operations of the map's device dialog through the
// simulated network: module configuration with its read-back and factory
// default, the restart, and the RSSI test of one or every device.
#include "PreCommWindow.h"

#include "app/forms/ModalRunner.h"
#include "app/frmHelperU.h"
#include "commissioning/CommissioningRuns.h"
#include "commissioning/forms/dlgEditModuleU.h"
#include "dongle/frmHelperFrames.h"
#include "platform/ProgramTimer.h"

namespace {

// Calls ConfigureModule, RestartDevice and RssiTest on the main window directly, without the
// device dialog in front. Nodes are added to the simulated network, and byte [2][2] of a node's
// banks holds the module state that is read, rewritten and read back. The runner notes each modal
// dialog by class name and lets the test's choose function press a button in the module dialog.
// Outcomes are taken from the boxes, the log, the commands sent and the node's own memory.
constexpr char kFailedPrefix[] = "Operation failed: ";

class DeviceOperations : public PreCommWindow {
 protected:
  void SetUp() override {
    PreCommWindow::SetUp();
    if (HasFatalFailure()) return;
    // A dialog other than the module editor is only noted. An empty choose is skipped, because
    // calling an empty std::function throws.
    setModalRunner([this](QDialog& d) {
      shown << QString::fromLatin1(d.metaObject()->className());
      if (auto* module = qobject_cast<TdlgEditModule*>(&d)) {
        offered = module->edt->text();
        if (choose) choose(*module);
      }
    });
  }
  void TearDown() override {
    setModalRunner({});
    PreCommWindow::TearDown();
  }
  // The node has to be added first: the second step looks it up by address to set its state code.
  void module(int address, int code) {
    addNode(kTypeIoUnsupervised, address);
    dongle.withNetwork([&](sim::SimNetwork& n) { n.device(address)->banks[2][2] = code; });
  }
  // Reads the simulated node itself and not the window's view of it, so the value shows what a
  // write really left there.
  int kindCode(int address) {
    int code = -1;
    dongle.withNetwork([&](sim::SimNetwork& n) { code = n.device(address)->banks[2][2]; });
    return code;
  }
  bool wireHas(const QByteArray& start) const {
    for (const QByteArray& t : sent())
      if (t.startsWith(start)) return true;
    return false;
  }

  QStringList shown;
  QString offered;
  std::function<void(TdlgEditModule&)> choose;
};

}  // namespace

TEST_F(DeviceOperations, ModuleChoicesAreWrittenAndReadBack) {
  struct Case {
    const char* name;
    int before;
    std::function<void(TdlgEditModule&)> press;
    int after;
    QString box;
    bool uncommissioned;
  };
  const QString supervised = "Module is now programmed as supervised. Power it OFF and then ON.";
  // Code 227 is unsupervised and 228 supervised. Factory default also ends on 228, but sends
  // NODE-UNCOMM as well and puts both messages into one box.
  const Case cases[] = {
      {"unsupervised to supervised", 227, [](TdlgEditModule& d) { d.btnSupervised->click(); }, 228,
       supervised, false},
      {"not configured to unsupervised", 223, [](TdlgEditModule& d) { d.btnUnsupervised->click(); },
       227, "Module is now programmed as unsupervised. Power it OFF and then ON.", false},
      {"factory default", 227, [](TdlgEditModule& d) { d.btnFactory->click(); }, 228,
       "Device is now programmed as un-commissioned.\r\n\r\n" + supervised, true},
      {"cancelled", 227, [](TdlgEditModule& d) { d.btnCancel->click(); }, 227, QString(), false},
  };
  int address = 30;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a node of its own, 31 to 34, so that no case starts from the state another
    // one wrote.
    module(++address, c.before);
    choose = c.press;
    ui().clear();
    dongle.clearLog();
    QString message;
    w().ConfigureModule(address, kTypeIoUnsupervised, 0, 0x11, 0x22, 0x33, message);
    // The dialog must open with the state just read from the node, here taken before the button is
    // pressed.
    EXPECT_EQ(offered, Translate(ModuleStateText(c.before)));
    EXPECT_EQ(kindCode(address), c.after);
    EXPECT_EQ(ui().texts(), c.box.isEmpty() ? QStringList() : QStringList{c.box});
    // The address goes out in hex: for 31 the command starts with "NODE-UNCOMM 11 22 33 00 01 1F".
    EXPECT_EQ(wireHas("NODE-UNCOMM 11 22 33 00 01 " + Hex2(address)), c.uncommissioned);
    // Holds for the cancelled case too, since the state is read before the dialog is offered.
    EXPECT_EQ(wireHas("SEND"), true);
    EXPECT_TRUE(message.isEmpty());
    EXPECT_FALSE(gBusy);
    if (c.box.isEmpty()) {
      EXPECT_EQ(int(sent().size()), 3);  // the read alone: ".", ".", the request
    }
  }
}

TEST_F(DeviceOperations, ModuleRefusalsAndAWriteThatDoesNotReadBack) {
  addNode(kTypePhoto, 12);  // a sensor: kind field 00, address 0C
  dongle.withNetwork([](sim::SimNetwork& n) { n.device(12)->banks[2][2] = 84; });
  QString message;
  w().ConfigureModule(12, kTypePhoto, 0, 5, 6, 7, message);
  EXPECT_EQ(ui().texts(), (QStringList{"Selected device type is not module.",
                                       QString(kFailedPrefix) + "Selected device type is not module."}));
  EXPECT_EQ(message, "Selected device type is not module.");
  // Channel 0 selects the factory sync word, so the 5, 6, 7 passed in do not show up in the
  // request.
  EXPECT_TRUE(sent().contains(line(BuildBankReadRequests('C', 12, 0, 0, 0, "$11:$22:$33").at(0))));
  EXPECT_TRUE(shown.isEmpty());

  module(40, 227);
  // The write is lost, so the read-back does not find the new state and the run ends before
  // NODE-UNCOMM: a module is un-commissioned only after its new state has been confirmed.
  dongle.withNetwork([](sim::SimNetwork& n) { n.device(40)->dropsWrites = true; });
  choose = [](TdlgEditModule& d) { d.btnFactory->click(); };
  ui().clear();
  dongle.clearLog();
  w().ConfigureModule(40, kTypeIoUnsupervised, 0, 0x11, 0x22, 0x33, message);
  EXPECT_EQ(ui().texts(), QStringList{QString(kFailedPrefix) + "Data not written correctly."});
  EXPECT_FALSE(wireHas("NODE-UNCOMM"));
  EXPECT_EQ(logLines().last(), "Data not written correctly.");

  const int com = gComPort;
  gComPort = -1;
  ui().clear();
  w().ConfigureModule(40, kTypeIoUnsupervised, 0, 0x11, 0x22, 0x33, message);
  EXPECT_EQ(ui().texts(), QStringList{"Dongle is not connected"});
  gComPort = com;
}

TEST_F(DeviceOperations, RestartOfRemoteIndicatorsInteractiveAndSilent) {
  addNode(kTypeIndicator, 89);
  QString message;
  // With the flag false success is told by the return value alone, without a box; with true,
  // further down, the same restart also reports to the user.
  EXPECT_TRUE(w().RestartDevice(89, kTypeIndicator, 0, 0x11, 0x22, 0x33, false, message));
  // 249 is F9 in hex, the last byte but one of the command.
  EXPECT_TRUE(sent().contains("NODE-WCFG-RESTART 11 22 33 00 01 F9 08"));  // 89 + 160, the cap
  EXPECT_TRUE(ui().texts().isEmpty());
  EXPECT_EQ(logLines(), QStringList{""});
  EXPECT_TRUE(w().RestartDevice(89, kTypeIndicator, 0, 0x11, 0x22, 0x33, true, message));
  EXPECT_EQ(ui().texts(), QStringList{"Device restarted."});
}

TEST_F(DeviceOperations, RssiOfOneDevice) {
  addNode(kTypePtir, 11);
  w().RssiTest(1, false, 0, 5, 6, 7);  // channel 0: the default sync word whatever the bytes
  const QString result = RssiResultText(0x50);
  EXPECT_EQ(ui().texts(), QStringList{result});
  // The whole list is compared, so a retry or a second request would fail the test as well.
  EXPECT_EQ(sent(), (QList<QByteArray>{".", ".",
                                       line(BuildBankReadRequests('B', 11, 0, 0, 0,
                                                                              "$11:$22:$33")
                                                .first())}));
  EXPECT_EQ(logLines().mid(logLines().size() - 2),
            (QStringList{"Test RSSI dongle - device #2 (Address: 11)", result}));
  EXPECT_FALSE(gBusy);

  // A frame of the wrong length, and a device that does not answer.
  dongle.scriptReply("SEND", sim::SimNetwork::replyText(0x50, QList<int>(20, 0)));
  ui().clear();
  w().RssiTest(1, false, 0, 0x11, 0x22, 0x33);
  EXPECT_EQ(ui().texts(), QStringList{QString(kFailedPrefix) + "Wrong data received"});
  ui().clear();
  w().RssiTest(2, false, 0, 0x11, 0x22, 0x33);
  ASSERT_EQ(ui().texts().size(), 1);
  EXPECT_TRUE(ui().texts().first().startsWith(kFailedPrefix));
  EXPECT_TRUE(ui().texts().first().contains("NO ANSWER"));
}

TEST_F(DeviceOperations, RssiOfAllDevices) {
  addNode(kTypePtir, 11);
  addNode(kTypeMcp, 12);
  addNode(kTypeIndicator, 5);
  w().memCfgCommLog->setPlainText("before");
  w().RssiTest(-1, true, 0, 0x11, 0x22, 0x33);
  // Three nodes plus the gateway make four results.
  EXPECT_EQ(logLines().count(RssiResultText(0x50)), 4);  // the gateway on channel 0 too
  EXPECT_FALSE(logLines().contains("before"));
  EXPECT_EQ(shown, QStringList{"TdlgShowText"});  // the log window after an all-good run
  EXPECT_TRUE(ui().texts().isEmpty());

  // On another channel the gateway is not tested; one device does not answer.
  dongle.withNetwork([](sim::SimNetwork& n) {
    // The loop takes references, so the nodes in the network really move to channel 3 and sync 1 2
    // 3, where the second run looks for them.
    for (sim::SimDevice& d : n.devices()) {
      d.channel = 3;
      d.sync[0] = 1;
      d.sync[1] = 2;
      d.sync[2] = 3;
    }
    n.device(12)->silent = true;
  });
  // The class names pile up over the test, so the log window of the first run has to be removed
  // before checking that none follows a failed one.
  shown.clear();
  w().RssiTest(-1, true, 3, 1, 2, 3);
  EXPECT_FALSE(logLines().contains("Test RSSI dongle - device #1 (Address: 1)"));
  EXPECT_EQ(logLines().first(), "Test RSSI dongle - device #2 (Address: 11)");
  // Three nodes less the silent one leave two good results; one missing answer does not end the
  // run.
  EXPECT_EQ(logLines().count(RssiResultText(0x50)), 2);
  EXPECT_EQ(ui().texts(),
            QStringList{"Operation failed! Please see log on the left for more details."});
  EXPECT_TRUE(shown.isEmpty());
}

TEST_F(DeviceOperations, StopEndsTheRssiRunAfterTheDeviceUnderTest) {
  addNode(kTypePtir, 11);
  addNode(kTypeMcp, 12);
  addNode(kTypeIndicator, 5);
  dongle.setReplyDelayMs(150);
  // Has to be armed beforehand, because RssiTest returns only when the run is over. STOP falls at
  // 60 ms, while the first reply, delayed by 150 ms, is still awaited.
  ProgramTimer::singleShot(60, &w(), [this] { w().btnStopPreComm->click(); });
  w().RssiTest(-1, true, 0, 0x11, 0x22, 0x33);
  // Device #1, the gateway, was under test when STOP came, so the run must end before #2 is
  // announced.
  EXPECT_EQ(logLines().count("Test RSSI dongle - device #2 (Address: 11)"), 0);
  EXPECT_EQ(logLines().mid(logLines().size() - 2),
            (QStringList{"", "Operation interrupted by user."}));
  EXPECT_EQ(ui().texts().last(),
            "Operation interrupted by user! Please see log on the left for more details.");
  EXPECT_FALSE(gBusy);
}
