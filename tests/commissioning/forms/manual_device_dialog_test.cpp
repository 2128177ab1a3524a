// The device dialog of the COMMISSIONING map and the gateway
// pre-commissioning dialog, offscreen: their forms for the gateway and for
// another device, the communication-settings rule, the advanced panel, the
// choice they hand back, and the upward step on activation.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>

#include "app/forms/Controls.h"
#include "commissioning/DeviceOperationRules.h"
#include "commissioning/forms/RadioGroup.h"
#include "commissioning/forms/dlgGtwPreCommU.h"
#include "commissioning/forms/dlgManDownloadDeviceU.h"
#include "design/DeviceTypes.h"
#include "support/DialogLayout.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"

namespace {

// Builds each dialog on the stack, fills it through Setup or SetCommSettings, works its real
// buttons and reads the outcome back through GetChoice or GetCommSettings. A radio group decides
// between default settings (item 0), which yield channel 0 and sync 11 22 33, and custom ones
// (item 1), which yield what the lists hold. The sizes are checked against one base form: 539
// pixels for the gateway with the advanced panel open, 139 less for another device and 220 less
// while the panel is closed. Setup has to come before show, and a result can still be read after
// the dialog has closed.
class ManualDialog : public ::testing::Test {
 protected:
  // The return value is dropped: the call is made for its effect, before a test body builds its
  // first dialog.
  void SetUp() override { env.helper(); }
  // A device dialog set up as the map opens it, shown.
  void open(TdlgManDownloadDevice& d, int type, int channel = 5, int s1 = 0x0A, int s2 = 0x0B,
            int s3 = 0x0C) {
    // The leading 1 and 2 are the configured mark and the info position; a dialog left untouched
    // hands them back as configured 1 and infoPosition 2.
    d.Setup(1, 2, channel, type, QStringLiteral("#3 Sensor - Manual upload"), s1, s2, s3);
    d.show();
  }
  // A click runs the dialog's own handlers as a user's would, and Qt ignores it on a disabled
  // button, so the item must be enabled.
  static void choose(RadioGroup* group, int item) { group->item(item)->click(); }
  // Declared before ui, so it is built first and destroyed last; the dialogs are locals of the
  // tests and are gone before both.
  TestEnv env;
  ScriptedUi ui;
};

TEST_F(ManualDialog, GatewayFormAndOtherDeviceForm) {
  TdlgManDownloadDevice gw;
  open(gw, kTypeGateway);
  EXPECT_EQ(gw.windowTitle(), "#3 Sensor - Manual upload");
  EXPECT_TRUE(gw.rgOptions->isVisible());
  EXPECT_EQ(gw.rgOptions->itemIndex(), 0);
  EXPECT_TRUE(gw.btnCommissioningCmd->isVisible());
  EXPECT_TRUE(gw.btnCommissioningSensing->isVisible());
  EXPECT_TRUE(gw.btnRssi->isVisible());
  EXPECT_EQ(gw.btnRestartGateway->text(), "  RESTART GATEWAY");
  // isHidden reads the widget's own flag, whereas isVisible is also false when a parent is hidden;
  // this check therefore does not depend on what holds the button.
  EXPECT_TRUE(gw.btnConfigureModule->isHidden());
  EXPECT_FALSE(gw.chkNotCfg->isVisible());
  EXPECT_TRUE(gw.chkNotCfg->isChecked());
  // fullHeight counts the advanced panel even while it is closed, so it gives 539 although the
  // form has opened at 319.
  EXPECT_EQ(gw.fullHeight(), 539);

  TdlgManDownloadDevice dev;
  open(dev, kTypePhoto);
  // Without the gateway's controls the form is 139 pixels shorter, 539 - 139 = 400, and what lies
  // below them moves up by the same amount.
  EXPECT_EQ(dev.fullHeight(), gw.fullHeight() - 139);
  EXPECT_EQ(dev.shenlarge->y(), gw.shenlarge->y() - 139);
  EXPECT_EQ(dev.pnlbtnadv->y(), gw.pnlbtnadv->y() - 139);
  EXPECT_FALSE(dev.rgOptions->isVisible());
  EXPECT_FALSE(dev.btnCommissioningCmd->isVisible());
  EXPECT_FALSE(dev.btnCommissioningSensing->isVisible());
  // The hidden commissioning button serves as the yardstick: on this form the upload and RSSI
  // buttons are as wide as it is, while the gateway's upload button stays narrower.
  EXPECT_EQ(dev.btnDownload->width(), dev.btnCommissioningCmd->width());
  EXPECT_EQ(dev.btnRssi->width(), dev.btnCommissioningCmd->width());
  EXPECT_LT(gw.btnDownload->width(), gw.btnCommissioningCmd->width());
  EXPECT_EQ(dev.btnRestartGateway->text(), "   RESTART DEVICE");
  // Every control of the shorter form lies inside it.
  for (QWidget* w :
       {static_cast<QWidget*>(dev.btnDownload), static_cast<QWidget*>(dev.btnRssi), dev.pnlbtnadv})
    EXPECT_LE(w->geometry().bottom(), dev.height()) << qPrintable(w->objectName());

  // Module configuration is offered for I/O modules only.
  for (int type : {kTypeIoUnsupervised, kTypeIoSupervised, kTypeSounder, kTypeMcp}) {
    TdlgManDownloadDevice d;
    open(d, type);
    // The expectation comes from the shared rule and not from a list kept here, so the dialog and
    // IsIoModuleType cannot drift apart for these types unnoticed.
    EXPECT_EQ(!d.btnConfigureModule->isHidden(), IsIoModuleType(type)) << type;
  }
}

TEST_F(ManualDialog, AdvancedPanelOpensClosedAndToggles) {
  TdlgManDownloadDevice d;
  open(d, kTypeGateway);
  EXPECT_FALSE(d.pnladv->isVisible());
  EXPECT_EQ(d.height(), 539 - 220);
  // The button's tag carries the panel's state, 0 for closed and 1 for open, and has to change
  // together with the height.
  EXPECT_EQ(tagOf(d.btnEnlarge1), 0);
  d.btnEnlarge1->click();
  EXPECT_TRUE(d.pnladv->isVisible());
  EXPECT_EQ(d.height(), 539);
  EXPECT_EQ(tagOf(d.btnEnlarge1), 1);
  EXPECT_LE(d.pnladv->geometry().bottom(), d.height());
  d.btnEnlarge1->click();
  EXPECT_FALSE(d.pnladv->isVisible());
  EXPECT_EQ(d.height(), 539 - 220);
  // The other device's panel sits at the bottom of its shorter form.
  TdlgManDownloadDevice dev;
  open(dev, kTypePtir);
  dev.btnEnlarge1->click();
  EXPECT_EQ(dev.height(), 400);
  // QRect::bottom() is the last row inside the rectangle, y + height - 1, hence the + 1: a panel
  // ending on row 399 fills a form 400 high.
  EXPECT_EQ(dev.pnladv->geometry().bottom() + 1, dev.height());
  EXPECT_GE(dev.pnladv->y(), dev.pnlbtnadv->geometry().bottom());
}

TEST_F(ManualDialog, CommunicationSettingsRuleOfTheGateway) {
  TdlgManDownloadDevice d;
  open(d, kTypeGateway);
  d.btnEnlarge1->click();
  EXPECT_EQ(d.rgChannel->itemIndex(), 0);
  for (QComboBox* b : {d.cboChannel, d.cboSync1, d.cboSync2, d.cboSync3})
    EXPECT_FALSE(b->isEnabled());
  EXPECT_EQ(d.rgOptions->itemText(1), "ALL DEVICES");
  // Custom settings unlock the four lists and also take the gateway's options over: the second
  // option is renamed, selected and locked, so a single device can no longer be picked.
  choose(d.rgChannel, 1);
  for (QComboBox* b : {d.cboChannel, d.cboSync1, d.cboSync2, d.cboSync3})
    EXPECT_TRUE(b->isEnabled());
  EXPECT_EQ(d.rgOptions->itemText(1), "ALL NODES");
  EXPECT_EQ(d.rgOptions->itemIndex(), 1);
  EXPECT_FALSE(d.rgOptions->isEnabled());
  choose(d.rgChannel, 0);
  EXPECT_EQ(d.rgOptions->itemText(1), "ALL DEVICES");
  EXPECT_TRUE(d.rgOptions->isEnabled());
  EXPECT_EQ(d.rgOptions->itemIndex(), 1);  // the user's choice stays
  // Another device has no options to switch.
  TdlgManDownloadDevice dev;
  open(dev, kTypePhoto);
  // The options group is hidden on this form and keeps its text, yet the lists must still be
  // unlocked.
  choose(dev.rgChannel, 1);
  EXPECT_EQ(dev.rgOptions->itemText(1), "ALL DEVICES");
  EXPECT_TRUE(dev.cboChannel->isEnabled());
}

TEST_F(ManualDialog, ChoiceForDefaultAndCustomSettings) {
  struct Case {
    // A pointer to member lets the table name a button before any dialog exists; it is bound to
    // the dialog of each pass at the click.
    QPushButton* TdlgManDownloadDevice::*button;
    int action;
  };
  const Case cases[] = {{&TdlgManDownloadDevice::btnCancel, 0},
                        {&TdlgManDownloadDevice::btnOk, 1},
                        {&TdlgManDownloadDevice::btnDownload, 2},
                        {&TdlgManDownloadDevice::btnRssi, 3},
                        {&TdlgManDownloadDevice::btnCommissioningCmd, 4},
                        {&TdlgManDownloadDevice::btnRestartGateway, 5},
                        {&TdlgManDownloadDevice::btnCommissioningSensing, 6}};
  for (const Case& c : cases) {
    // Each case needs a new dialog, because the click closes it and fixes the action it reports.
    TdlgManDownloadDevice d;
    open(d, kTypeGateway);
    d.btnEnlarge1->click();
    (d.*c.button)->click();
    EXPECT_FALSE(d.isVisible());
    const ManualChoice choice = d.GetChoice();
    EXPECT_EQ(choice.action, c.action);
    // The factory identity, whatever the lists show.
    EXPECT_TRUE(choice.defaultSettings);
    // Setup was given channel 5 and sync 0A 0B 0C, so these values show that the lists are passed
    // over while default settings are selected.
    EXPECT_EQ(choice.channel, 0);
    EXPECT_EQ(QList<int>({choice.s1, choice.s2, choice.s3}), QList<int>({0x11, 0x22, 0x33}));
    EXPECT_EQ(choice.configured, 1);
    EXPECT_EQ(choice.infoPosition, 2);
    EXPECT_TRUE(choice.restart);
    EXPECT_TRUE(choice.clearMark);
    EXPECT_FALSE(choice.allDevices);
  }
  TdlgManDownloadDevice d;
  open(d, kTypeGateway, 5, 0x0A, 0x0B, 0x0C);
  d.btnEnlarge1->click();
  EXPECT_EQ(d.cboChannel->currentText(), "5");
  EXPECT_EQ(d.cboSync1->currentText(), "0A");
  choose(d.rgChannel, 1);
  // The sync lists start at 01, so the index is the value less one: index 254 is FF.
  d.cboSync3->setCurrentIndex(0xFF - 1);
  d.chkConfigured->setChecked(false);
  d.chkRestart->setChecked(false);
  d.cboPosition->setCurrentIndex(3);
  d.btnDownload->click();
  const ManualChoice c = d.GetChoice();
  EXPECT_EQ(c.action, 2);
  EXPECT_FALSE(c.defaultSettings);
  // Nobody touched the options group; choosing custom settings moved it to its second item, and
  // that is what sets allDevices.
  EXPECT_TRUE(c.allDevices);
  EXPECT_EQ(c.channel, 5);
  EXPECT_EQ(QList<int>({c.s1, c.s2, c.s3}), QList<int>({0x0A, 0x0B, 0xFF}));
  EXPECT_EQ(c.configured, 0);
  EXPECT_EQ(c.infoPosition, 3);
  EXPECT_FALSE(c.restart);
  // Escape counts as CANCEL.
  TdlgManDownloadDevice e;
  open(e, kTypePhoto);
  e.btnDownload->setFocus();
  // QDialog turns the Escape key into reject(), so the direct call covers the key; the focus on
  // the upload button must not lend its action.
  e.reject();
  EXPECT_EQ(e.GetChoice().action, 0);
}

TEST_F(ManualDialog, EachActivationMovesItUpWithinTheScreen) {
  TdlgManDownloadDevice d;
  open(d, kTypePhoto);
  const int top = d.screen()->availableGeometry().top();
  // Moved after showing, so that a step taken while the dialog opened does not count.
  d.move(100, top + 50);
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(&d, &activate);
  // Each activation takes 20 pixels off: 50, 30, 10, and then the top edge of the available area,
  // since 10 - 20 would leave the screen.
  EXPECT_EQ(d.y(), top + 30);
  d.FormActivate();
  EXPECT_EQ(d.y(), top + 10);
  d.FormActivate();
  EXPECT_EQ(d.y(), top);
  d.FormActivate();
  EXPECT_EQ(d.y(), top);
  EXPECT_EQ(d.x(), 100);
}

// Nothing cut, nothing outside the form, nothing overlapping, in the
// program's look; pictures for the reviewer when QV_SHOT_DIR is set.
TEST_F(ManualDialog, LayoutInTheProgramsLook) {
  // Declared ahead of the dialogs, so the look outlasts each of them.
  ProgramLookScope look;
  const QString shots = QString::fromLocal8Bit(qgetenv("QV_SHOT_DIR"));
  for (int type : {kTypeGateway, kTypeIoSupervised}) {
    TdlgManDownloadDevice d;
    open(d, type);
    // Pending show and layout events have to run first, or the geometry measured would not be
    // final.
    QApplication::processEvents();
    EXPECT_EQ(layoutFaults(d), QStringList()) << type << " closed";
    d.btnEnlarge1->click();
    QApplication::processEvents();
    EXPECT_EQ(layoutFaults(d), QStringList()) << type << " open";
    if (!shots.isEmpty()) d.grab().save(shots + QStringLiteral("/manual_upload_%1.png").arg(type));
  }
  TdlgGtwPreComm p;
  // Channel -1 opens the dialog on custom settings, so the lists are checked in their enabled
  // state.
  p.SetCommSettings(-1, 0, 0, 0, QString());
  p.show();
  QApplication::processEvents();
  EXPECT_EQ(layoutFaults(p), QStringList());
  if (!shots.isEmpty()) p.grab().save(shots + QStringLiteral("/gateway_precomm.png"));
}

// --- gateway pre-commissioning dialog ---------------------------------------

TEST_F(ManualDialog, PreCommissioningDialog) {
  {
    TdlgGtwPreComm d;
    d.SetCommSettings(5, 0x0A, 0x0B, 0x0C, QString());
    d.show();
    EXPECT_EQ(d.windowTitle(), "Gateway Pre-commissioning");
    EXPECT_EQ(d.rgChannel->itemIndex(), 0);
    EXPECT_EQ(QStringList({d.cboChannel->currentText(), d.cboSync1->currentText(),
                           d.cboSync2->currentText(), d.cboSync3->currentText()}),
              QStringList({"5", "0A", "0B", "0C"}));
    for (QComboBox* b : {d.cboChannel, d.cboSync1, d.cboSync2, d.cboSync3})
      EXPECT_FALSE(b->isEnabled());
    // -5 is no channel the dialog could offer, so the 0 found after OK must have been written by
    // the call.
    int ch = -5, s1 = 0, s2 = 0, s3 = 0;
    EXPECT_EQ(d.GetCommSettings(ch, s1, s2, s3), 0);  // no button yet
    d.btnOk->click();
    EXPECT_EQ(d.GetCommSettings(ch, s1, s2, s3), 1);
    EXPECT_EQ(QList<int>({ch, s1, s2, s3}), QList<int>({0, 0x11, 0x22, 0x33}));
  }
  {
    TdlgGtwPreComm d;
    d.SetCommSettings(5, 0x0A, 0x0B, 0x0C, QStringLiteral("Own caption"));
    d.show();
    EXPECT_EQ(d.windowTitle(), "Own caption");
    d.rgChannel->item(1)->click();
    for (QComboBox* b : {d.cboChannel, d.cboSync1, d.cboSync2, d.cboSync3})
      EXPECT_TRUE(b->isEnabled());
    d.btnOk->click();
    int ch = 0, s1 = 0, s2 = 0, s3 = 0;
    EXPECT_EQ(d.GetCommSettings(ch, s1, s2, s3), 1);
    EXPECT_EQ(QList<int>({ch, s1, s2, s3}), QList<int>({5, 0x0A, 0x0B, 0x0C}));
  }
  {
    TdlgGtwPreComm d;
    // -1 means nothing is known yet: custom settings are selected, with channel 1 and the factory
    // sync bytes filled in.
    d.SetCommSettings(-1, 0, 0, 0, QString());
    EXPECT_EQ(d.rgChannel->itemIndex(), 1);
    EXPECT_TRUE(d.cboChannel->isEnabled());
    int ch = 0, s1 = 0, s2 = 0, s3 = 0;
    d.GetCommSettings(ch, s1, s2, s3);
    EXPECT_EQ(QList<int>({ch, s1, s2, s3}), QList<int>({1, 0x11, 0x22, 0x33}));
  }
  {
    TdlgGtwPreComm d;
    d.SetCommSettings(0, 0, 0, 0, QString());
    EXPECT_EQ(d.cboSync1->currentText() + d.cboSync2->currentText() + d.cboSync3->currentText(),
              "112233");
    EXPECT_EQ(d.cboChannel->currentIndex(), -1);  // channel 0 has no entry
    d.rgChannel->item(1)->click();
    // Starting from 9 proves that the call writes the 0: an empty channel selection comes back as
    // channel 0.
    int ch = 9, s1 = 0, s2 = 0, s3 = 0;
    d.GetCommSettings(ch, s1, s2, s3);
    EXPECT_EQ(ch, 0);
  }
  for (bool escape : {false, true}) {
    TdlgGtwPreComm d;
    d.SetCommSettings(5, 1, 2, 3, QString());
    d.show();
    if (escape)
      d.reject();
    else
      d.btnCancel->click();
    int ch = 0, s1 = 0, s2 = 0, s3 = 0;
    // CANCEL and Escape both give 2, which keeps them apart from 0, the answer before any button.
    EXPECT_EQ(d.GetCommSettings(ch, s1, s2, s3), 2) << escape;
    EXPECT_FALSE(d.isVisible());
  }
}

}  // namespace
