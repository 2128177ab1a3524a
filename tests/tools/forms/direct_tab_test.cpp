// The DEVICE DIRECT COMMAND tab on a real project with the simulated dongle:
// the presets, the typed SETTINGS boxes, the tool launchers and the single
// "." to the dongle.
#include <QAction>
#include <QKeyEvent>
#include <QCheckBox>
#include <QMenu>

#include "diagnostics/forms/dlgSensingU.h"
#include "support/PackedChannels.h"
#include "survey/forms/dlgLinkScanU.h"
#include "survey/forms/dlgLocLinkQwizardU.h"
#include "support/DirectWindow.h"
#include "tools/forms/dlgUncToolU.h"

namespace {

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class DirectTab : public DirectWindow {};

// Types into an edit key by key, as the user would.
void typeText(QLineEdit* edit, const QString& text) {
  // Typing goes in at the cursor and keeps the text already there, so callers clear the edit first
  // when they want a fresh value.
  edit->setFocus();
  for (const QChar c : text) {
    // Each character arrives as its own key event, so the edit can refuse one and keep the rest.
    // Setting the whole text at once would bypass that check.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit, &press);
  }
}
// Enter is what turns the typed text into a selected item of the box.
void pressEnter(QLineEdit* edit) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(edit, &press);
}

TEST_F(DirectTab, DefaultPresetsSetTheUncommissionedIdentity) {
  w().cboOtherDcVtype->addItem(QStringLiteral("R. Ind."));
  w().cboOtherDcSync1->setCurrentIndex(0xA0 - 1);
  w().cboOtherDcChannel->setCurrentIndex(7);
  w().cboOtherDcLoopAdd->setCurrentIndex(12);
  w().cboOtherDcVtype->setCurrentIndex(1);
  // This preset resets the sync word and channel but leaves address 12 and type Sensor alone.
  w().btnOtherDcSetDfCfg->click();
  EXPECT_EQ(boxes(), (QStringList{"11", "22", "33", "0", "12", "Sensor"}));
  w().cboOtherDcVtype->setCurrentIndex(2);
  w().cboOtherDcSync3->setCurrentIndex(4);
  // The second preset also resets the address to 0 and the type to Module.
  w().btnOtherDcSetDfCfgDev->click();
  EXPECT_EQ(boxes(), (QStringList{"11", "22", "33", "0", "0", "Module"}));
  EXPECT_TRUE(m_ui.messages().isEmpty());
}

TEST_F(DirectTab, CurrentConfigurationPresetWithoutSelectionChangesAndLoadsNothing) {
  // The value 42 is a marker: if it is still there after the click, no design was loaded.
  gDeviceCount = 42;  // what a load would replace
  w().cboOtherDcChannel->setCurrentIndex(3);
  w().btnOtherDcSetAsCurrCfg->click();
  EXPECT_EQ(m_ui.texts(), QStringList{"No configuration selected!"});
  EXPECT_EQ(boxes(), (QStringList{"11", "22", "33", "3", "0", "Module"}));
  EXPECT_EQ(gDeviceCount, 42);
}

TEST_F(DirectTab, CurrentConfigurationPresetTakesSyncWordAndChannel) {
  selectConfiguration(5, 6, 0xA1, 0xB2, 0xC3);
  w().cboOtherDcLoopAdd->setCurrentIndex(9);
  w().cboOtherDcVtype->setCurrentIndex(1);
  gDeviceCount = 42;
  w().btnOtherDcSetAsCurrCfg->click();
  EXPECT_TRUE(m_ui.messages().isEmpty());
  // Sync word and channel come from the configuration; address 9 and type Sensor stay as the user
  // set them.
  EXPECT_EQ(boxes(), (QStringList{"A1", "B2", "C3", "5", "9", "Sensor"}));
  EXPECT_NE(gDeviceCount, 42);  // the configuration's design was loaded
}

TEST_F(DirectTab, CurrentConfigurationPresetWithoutSyncWordTakesOnlyTheChannel) {
  // Three zero bytes mean that no sync word is assigned. The channel 14 is still taken and the
  // design still loaded; only the sync word boxes keep 11 22 33.
  selectConfiguration(14, 6, 0, 0, 0);
  gDeviceCount = 42;
  w().btnOtherDcSetAsCurrCfg->click();
  EXPECT_EQ(m_ui.texts(), QStringList{"Current configuration does not have a sync word assigned."});
  EXPECT_EQ(boxes(), (QStringList{"11", "22", "33", "14", "0", "Module"}));
  EXPECT_NE(gDeviceCount, 42);
}

TEST_F(DirectTab, TypedValuesSelectTheirItemsAndUnreadableTextsStopTheTools) {
  QLineEdit* sync = w().cboOtherDcSync2->lineEdit();
  sync->clear();
  typeText(sync, QStringLiteral("1fz"));
  EXPECT_EQ(sync->text(), "1f");  // the Z is refused
  pressEnter(sync);
  // The typed "1f" selects the existing item 1F at index 30, since the list starts at 01, and the
  // box then shows the item's upper-case text.
  EXPECT_EQ(w().cboOtherDcSync2->currentIndex(), 0x1F - 1);
  EXPECT_EQ(w().cboOtherDcSync2->currentText(), "1F");
  QLineEdit* channel = w().cboOtherDcChannel->lineEdit();
  channel->clear();
  typeText(channel, QStringLiteral("19"));
  EXPECT_EQ(channel->text(), "1");  // 19 is no channel
  // The 9 was refused and the 1 kept, so this 2 makes 12.
  typeText(channel, QStringLiteral("2"));
  pressEnter(channel);
  EXPECT_EQ(w().cboOtherDcChannel->currentIndex(), 12);
  // The 18 items are channels 0 to 17, which is also why 19 could not be typed.
  EXPECT_EQ(w().cboOtherDcChannel->count(), 18);  // Enter adds no item

  w().cboOtherDcLoopAdd->lineEdit()->clear();
  // Queued before the refused click, the handler stays unused there and serves the second click,
  // after which the count is 1.
  m_dialogs.then<TdlgSensing>([](TdlgSensing&) {});
  w().btnOtherSniffer->click();  // refused: the address box is empty
  EXPECT_EQ(m_ui.texts(), QStringList{"Invalid value!\nDevice address:"});
  EXPECT_EQ(m_dialogs.shown(), 0);
  w().cboOtherDcLoopAdd->setCurrentIndex(3);
  w().btnOtherSniffer->click();
  EXPECT_EQ(m_dialogs.shown(), 1);
}

TEST_F(DirectTab, EveryLauncherButSendDotRefusesWithoutDongle) {
  gComPort = -1;
  using Handler = void (TfrmMain::*)(QObject*);
  // The handlers are called directly, without a sender, so the test depends neither on a button's
  // enabled state nor on the menu.
  const Handler launchers[] = {
      &TfrmMain::btnOtherDcLinkSurveyClick, &TfrmMain::btnOtherDcLinkSurveyWizClick,
      &TfrmMain::btnOtherDcRestoreWizClick, &TfrmMain::btnOtherDcLogWizClick,
      &TfrmMain::btnOtherDcCloneClick,      &TfrmMain::btnUncToolClick,
      &TfrmMain::btnOtherSnifferClick,      &TfrmMain::btnOtherSnifferCfgClick,
      &TfrmMain::btnOtherDcInfoSegmentClick};
  for (Handler h : launchers) (w().*h)(nullptr);
  // One box per launcher, all with the same text, so a launcher that stayed silent or warned twice
  // would change the count.
  EXPECT_EQ(m_ui.texts(), QStringList(std::size(launchers), "Dongle is not connected"));
  EXPECT_EQ(m_dialogs.shown(), 0);
  w().btnOtherDcSendDot->click();
  // Without a dongle the dot is still logged, and the number of boxes below shows that it gave no
  // warning.
  EXPECT_EQ(logLines(), QStringList{"."});
  EXPECT_EQ(m_ui.texts().size(), int(std::size(launchers)));
}

TEST_F(DirectTab, SurveyWizardOpensOnTheTabWithDongle) {
  m_dialogs.then<TdlgLocLinkQwizard>([](TdlgLocLinkQwizard&) {});
  w().btnOtherDcLinkSurveyWiz->click();
  EXPECT_EQ(m_dialogs.shown(), 1);
  EXPECT_TRUE(m_ui.messages().isEmpty());
}

TEST_F(DirectTab, UncommissioningToolOpensOnTheTabsIdentityWithTheConfiguration) {
  selectConfiguration(5, packedChannels({3, 7}), 0xA1, 0xB2, 0xC3);
  // The tab gets values that differ from the configuration's, so the dialog's starting values show
  // which source they came from.
  w().cboOtherDcSync1->setCurrentIndex(0x0A - 1);
  w().cboOtherDcSync2->setCurrentIndex(0x0B - 1);
  w().cboOtherDcSync3->setCurrentIndex(0x0C - 1);
  w().cboOtherDcChannel->setCurrentIndex(9);
  m_dialogs.then<TdlgUncTool>([](TdlgUncTool& d) {
    EXPECT_FALSE(d.wizardMode);
    EXPECT_EQ(d.cbosync1->currentText(), "0A");
    EXPECT_EQ(d.cbosync3->currentText(), "0C");
    EXPECT_EQ(d.cboch->currentText(), "9");
    EXPECT_EQ(d.cboch2->currentText(), "9");
    // The configuration selected on the SITE tab.
    EXPECT_TRUE(d.configLoaded);
    EXPECT_FALSE(d.chkfilter->isHidden());
    EXPECT_FALSE(d.btnCfgReport->isHidden());
    // The button switches the dialog from the tab's identity to the configuration's: sync word A1
    // B2 C3, channel 5, and in the second channel box 3, the lower of the packed channels 3 and 7.
    d.btnsetcurrcfg->click();
    EXPECT_EQ(d.cbosync1->currentText(), "A1");
    EXPECT_EQ(d.cboch->currentText(), "5");
    EXPECT_EQ(d.cboch2->currentText(), "3");
    // Each device of the loaded design must be marked in the grid for its type, at its own
    // address; a failure prints the device's index.
    for (int i = 0; i < gDeviceCount; ++i)
      EXPECT_TRUE(d.model.inConfiguration[UncGridOfType(gDevType[i])][gDevAddress[i]]) << i;
  });
  w().btnUncTool->click();
  EXPECT_EQ(m_dialogs.shown(), 1);
  EXPECT_TRUE(m_ui.messages().isEmpty());
}

TEST_F(DirectTab, SurveyToolOpensTheLinkScanOnTheTabsChannel) {
  w().cboOtherDcChannel->setCurrentIndex(9);
  m_dialogs.then<TdlgLinkScan>([](TdlgLinkScan& d) {
    EXPECT_EQ(d.windowTitle(), "Link quality measurement");
    EXPECT_TRUE(d.btnCancel->isHidden());
    EXPECT_EQ(d.btnOk->text(), "CLOSE");
    // Only the channel to be measured, 9, comes from the channel box; the communication channel
    // and the two addresses start at 0, 1 and 2.
    EXPECT_EQ(d.edtCh->text(), "9");
    EXPECT_EQ(d.edtChComm->text(), "0");
    EXPECT_EQ(d.edtAdd1->text(), "1");
    EXPECT_EQ(d.edtAdd2->text(), "2");
    EXPECT_EQ(d.edtSync->text(), "$11:$22:$33");
    EXPECT_FALSE(d.automaticMode());
    EXPECT_FALSE(d.vdsMode());
    d.btnOk->click();
  });
  w().btnOtherDcLinkSurvey->click();
  EXPECT_EQ(m_dialogs.shown(), 1);
  EXPECT_TRUE(m_ui.messages().isEmpty());
}

// Copies all six slots, so the tests also see the 255 that fills the unused ones.
QList<int> channelsOf(const TdlgSensing& d) { return QList<int>(d.Channels, d.Channels + 6); }

TEST_F(DirectTab, SensingToolOnTheTabsChannelAndSyncWord) {
  // A configuration is selected on purpose: this button must ignore it and use channel 9 with sync
  // word 44 22 33 from the tab.
  selectConfiguration(5, packedChannels({3, 5}), 0xA1, 0xB2, 0xC3);
  w().cboOtherDcSync1->setCurrentIndex(0x44 - 1);
  w().cboOtherDcChannel->setCurrentIndex(9);
  m_dialogs.then<TdlgSensing>([](TdlgSensing& d) {
    EXPECT_EQ(channelsOf(d), (QList<int>{9, 255, 255, 255, 255, 255}));
    EXPECT_EQ(d.ChannelCount, 1);
    EXPECT_EQ((QList<int>(d.SyncWord, d.SyncWord + 3)), (QList<int>{0x44, 0x22, 0x33}));
  });
  w().btnOtherSniffer->click();
  EXPECT_EQ(m_dialogs.shown(), 1);
}

TEST_F(DirectTab, SensingToolOnTheConfigurationsChannels) {
  selectConfiguration(5, packedChannels({3, 5}), 0xA1, 0xB2, 0xC3);
  m_dialogs.then<TdlgSensing>([](TdlgSensing& d) {
    // The configuration's own channel 5 comes first, then its packed channels 3 and 5. The
    // repeated 5 is kept, so the count is 3.
    EXPECT_EQ(channelsOf(d), (QList<int>{5, 3, 5, 255, 255, 255}));
    EXPECT_EQ(d.ChannelCount, 3);
    EXPECT_EQ((QList<int>(d.SyncWord, d.SyncWord + 3)), (QList<int>{0xA1, 0xB2, 0xC3}));
  });
  w().btnOtherSnifferCfg->click();
  EXPECT_EQ(m_dialogs.shown(), 1);
  EXPECT_TRUE(m_ui.messages().isEmpty());
}

TEST_F(DirectTab, SensingToolRefusesAConfigurationWithoutSyncWord) {
  // A single zero byte is enough for the sync word to count as missing, even with the other two
  // set.
  selectConfiguration(5, 6, 0xA1, 0, 0xC3);
  w().btnOtherSnifferCfg->click();
  EXPECT_EQ(m_ui.texts(), QStringList{"Configuration must be locked. Missing sync-word."});
  EXPECT_EQ(m_dialogs.shown(), 0);
}

TEST_F(DirectTab, SensingToolFromTheCfgEntryWithoutSelectionUsesTheTab) {
  w().cboOtherDcChannel->setCurrentIndex(2);
  m_dialogs.then<TdlgSensing>([](TdlgSensing& d) {
    // With no configuration selected this entry falls back to the tab's channel and sync word,
    // without a message.
    EXPECT_EQ(channelsOf(d), (QList<int>{2, 255, 255, 255, 255, 255}));
    EXPECT_EQ((QList<int>(d.SyncWord, d.SyncWord + 3)), (QList<int>{0x11, 0x22, 0x33}));
  });
  w().btnOtherSnifferCfg->click();
  EXPECT_TRUE(m_ui.messages().isEmpty());
}

TEST_F(DirectTab, SendDotLogsItsLineAndPutsOneBareDotOnTheWire) {
  w().btnOtherDcSendDot->click();
  EXPECT_EQ(logLines().first(), ".");
  // The dot reaches the wire some time after the click, so the test waits for the first byte, up
  // to the limit.
  Clock::waitFor(2000, [this] { return !dongle.wireBytes().isEmpty(); });
  // The extra wait gives a line end or a second dot time to arrive; without it the comparison
  // could pass too early.
  Clock::waitMs(200);
  EXPECT_EQ(dongle.wireBytes(), QByteArray("."));
}

TEST_F(DirectTab, ConsoleMenuOffersTheBoundLaunchers) {
  cfgUSRLVL = 1;
  gDongleFwVersion = 1006;
  // The console's menu is filled by a mouse press followed by a click, so both calls are needed,
  // in this order.
  w().sgAreasMouseDown(w().memOtherDcLog, QPoint(100, 100), QPoint(5, 5));
  w().sgAreasClick(w().memOtherDcLog);
  QStringList entries;
  for (QAction* a : w().PopupMenu1->actions())
    if (!a->isSeparator()) entries.append(a->toolTip());
  // The entries are already copied, so the popup can be closed before the checks.
  w().PopupMenu1->close();
  for (const char* name : {"btnOtherDcLinkSurvey", "btnOtherDcLinkSurveyWiz", "btnOtherSniffer",
                           "btnOtherSnifferCfg",
                           "btnOtherDcSendDot2", "btnOtherDcClone", "btnOtherDcRestoreWiz",
                           "btnOtherDcLogWiz", "btnOtherDcInfoSegment2"})
    EXPECT_TRUE(entries.contains(QLatin1String(name))) << name;
  EXPECT_EQ(w().btnOtherDcSendDot2->toolTip(), "\" . \"");
  // The picture is saved only when the variable names a directory and has no influence on the
  // test's result.
  const QByteArray shots = qgetenv("QV_SHOT_DIR");
  if (!shots.isEmpty()) w().grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/direct_tab.png"));
}

}  // namespace
