// The un-commissioning tool's dialog: Init from the DEVICE DIRECT COMMAND tab
// and from the pre-commissioning wizard, what each user level sees, the
// identity buttons, the cells as painted offscreen, the closing rule and the
// handlers that start, stop and refuse operations.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>

#include <memory>

#include "UncDialogSupport.h"
#include "app/Settings.h"
#include "app/forms/ModalRunner.h"
#include "design/DesignGlobals.h"
#include "support/PackedChannels.h"
#include "tools/forms/UncGridView.h"
#include "tools/forms/dlgUncToolU.h"

namespace {

using sim::uncDevice;

// Opens the dialog the way its two callers do and checks what each leaves in the sync word and
// channel boxes, and which controls are hidden for the user level, the variant and the selected
// configuration. fromTab() puts its one channel into all five boxes, while fromWizard() fills them
// one by one. The globals and the configuration must be set before either call, as the dialog is
// set up inside it. isHidden() looks at the control itself, so these checks do not depend on the
// dialog being on screen.
TEST_F(UncDialog, FromTheTabAtUserLevelZero) {
  TdlgUncTool& d = fromTab(0x0A, 0x0B, 0x0C, 5);
  EXPECT_EQ(d.windowTitle(), "Un-commissioning tool");
  EXPECT_EQ(listTexts({d.cbosync1, d.cbosync2, d.cbosync3}), (QStringList{"0A", "0B", "0C"}));
  EXPECT_EQ(listTexts({d.cboch, d.cboch2, d.cboch3, d.cboch4, d.cboch5}), QStringList(5, "5"));
  EXPECT_EQ(d.cbosync1->count(), 255);
  EXPECT_EQ(d.cboch->count(), 18);
  EXPECT_FALSE(d.wizardMode);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(d.shpLegend[i]->isHidden()) << i;
  EXPECT_TRUE(d.shpLegend[3]->isHidden());
  EXPECT_TRUE(d.lblLegend[4]->isHidden());
  EXPECT_TRUE(d.pnlLegend->isHidden());
  EXPECT_TRUE(d.chkShiftChFreq->isHidden());
  EXPECT_TRUE(d.edtShiftFreq->isHidden());
  EXPECT_TRUE(d.chkWarnBW->isHidden());
  EXPECT_TRUE(d.chkQuickScan->isHidden());
  EXPECT_TRUE(d.cboch3->isHidden());  // not the VdS variant
  EXPECT_FALSE(d.cboch2->isHidden());
  // No configuration selected: no filter, no report, no copy of its identity.
  EXPECT_TRUE(d.chkfilter->isHidden());
  EXPECT_FALSE(d.chkfilter->isChecked());
  EXPECT_TRUE(d.btnCfgReport->isHidden());
  EXPECT_TRUE(d.btnsetcurrcfg->isHidden());
  EXPECT_FALSE(d.btnUnc->isHidden());
  EXPECT_TRUE(d.btnStop->isHidden());
  EXPECT_EQ(d.btnUnc->text(), "UN-COMMISSION CONFIGURED DEVICES");
}

TEST_F(UncDialog, LevelOneAndTheVdsVariantShowTheirControls) {
  cfgUSRLVL = 1;
  cfgVDSVER = true;
  selectConfiguration(3, 7, 0x21, 0x22, 0x23, {{0, 1}, {1, 5}});
  TdlgUncTool& d = fromTab(0x0A, 0x0B, 0x0C, 5);
  EXPECT_FALSE(d.chkShiftChFreq->isHidden());
  EXPECT_FALSE(d.edtShiftFreq->isHidden());
  EXPECT_EQ(d.edtShiftFreq->text(), "-2000");
  EXPECT_FALSE(d.chkWarnBW->isHidden());
  EXPECT_TRUE(d.chkWarnBW->isChecked());
  EXPECT_FALSE(d.chkQuickScan->isHidden());
  for (QComboBox* box : {d.cboch3, d.cboch4, d.cboch5}) EXPECT_FALSE(box->isHidden());
  EXPECT_FALSE(d.chkfilter->isHidden());
  EXPECT_TRUE(d.chkfilter->isChecked());
  EXPECT_FALSE(d.btnCfgReport->isHidden());
  EXPECT_FALSE(d.btnsetcurrcfg->isHidden());
  // The first index is the grid and the second the address: the pair {1, 5} is sensor 5 at [0][5],
  // and {0, 1} is module 1 at [1][1].
  EXPECT_TRUE(d.model.inConfiguration[0][5]);
  EXPECT_TRUE(d.model.inConfiguration[1][1]);

  // click() switches the box and runs its handler as a user would. The button's caption must
  // follow in both directions, because it tells which operation the button will start.
  d.chkShiftChFreq->click();
  EXPECT_EQ(d.btnUnc->text(), "SHIFT CHANNELS OF UN-COMM DEVICES");
  d.chkShiftChFreq->click();
  EXPECT_EQ(d.btnUnc->text(), "UN-COMMISSION CONFIGURED DEVICES");
}

TEST_F(UncDialog, FromTheWizardForFirstTimeDevices) {
  selectConfiguration(3, 7, 0x21, 0x22, 0x23, {{0, 1}});
  // Channel 0 without any further channels stands for devices that have never been commissioned.
  // There is nothing to un-commission then, so the button for it is hidden.
  TdlgUncTool& d = fromWizard(0, {}, 0x11, 0x22, 0x33);
  EXPECT_TRUE(d.wizardMode);
  EXPECT_EQ(listTexts({d.cbosync1, d.cbosync2, d.cbosync3}), (QStringList{"11", "22", "33"}));
  EXPECT_EQ(listTexts({d.cboch, d.cboch2}), (QStringList{"0", "0"}));
  EXPECT_TRUE(d.btnUnc->isHidden());
  // The scan button moves up to the place of the hidden one.
  EXPECT_EQ(d.btnScan->y(), d.btnUnc->y());
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(d.lblLegend[i]->isHidden()) << i;
  EXPECT_FALSE(d.pnlLegend->isHidden());
  EXPECT_TRUE(d.btnsetcurrcfg->isHidden());  // wizard mode at level 0
  // The identity stays locked at level 0, after an operation too.
  for (QComboBox* box : {d.cbosync1, d.cboch, d.cboch2}) EXPECT_FALSE(box->isEnabled());
  // Switching the controls back on must not open the identity boxes with the rest: the lock has to
  // outlast an operation.
  d.EnableControls(false);
  d.EnableControls(true);
  for (QComboBox* box : {d.cbosync1, d.cboch, d.cboch5}) EXPECT_FALSE(box->isEnabled());
  EXPECT_TRUE(d.btnScan->isEnabled());
}

TEST_F(UncDialog, FromTheWizardWithTheOldNetworksIdentity) {
  cfgUSRLVL = 1;
  selectConfiguration(3, 7, 0x21, 0x22, 0x23, {{0, 1}});
  // The first argument goes to cboch, and the four in the list fill cboch2 to cboch5 in order.
  TdlgUncTool& d = fromWizard(6, {9, 2, 3, 4}, 0x31, 0x32, 0x33);
  EXPECT_EQ(listTexts({d.cbosync1, d.cbosync2, d.cbosync3}), (QStringList{"31", "32", "33"}));
  EXPECT_EQ(listTexts({d.cboch, d.cboch2, d.cboch3, d.cboch4, d.cboch5}),
            (QStringList{"6", "9", "2", "3", "4"}));
  EXPECT_FALSE(d.btnUnc->isHidden());
  EXPECT_FALSE(d.btnsetcurrcfg->isHidden());
  EXPECT_TRUE(d.cbosync1->isEnabled());
  // At level 1 the identity boxes are open, so here they do follow the controls: off while an
  // operation runs, when only Stop can be pressed.
  d.EnableControls(false);
  EXPECT_FALSE(d.cbosync1->isEnabled());
  EXPECT_FALSE(d.btnScan->isEnabled());
  EXPECT_FALSE(d.btnStop->isHidden());
  EXPECT_TRUE(d.btnStop->isEnabled());
  EXPECT_FALSE(d.FormCloseQuery());
  d.reject();  // Escape is refused too
  d.EnableControls(true);
  EXPECT_TRUE(d.FormCloseQuery());
}

TEST_F(UncDialog, SetAsCurrentConfiguration) {
  selectConfiguration(3, 12, 0x21, 0x22, 0x23, {{0, 1}});  // one backup channel: 12
  TdlgUncTool& d = fromTab(0x0A, 0x0B, 0x0C, 5);
  d.btnsetcurrcfg->click();
  EXPECT_EQ(listTexts({d.cbosync1, d.cbosync2, d.cbosync3}), (QStringList{"21", "22", "23"}));
  EXPECT_EQ(listTexts({d.cboch, d.cboch2, d.cboch3, d.cboch4, d.cboch5}),
            (QStringList{"3", "12", "0", "0", "0"}));
  EXPECT_TRUE(ui.messages().isEmpty());

  // A sync word of three zeros counts as none. The message is shown and the sync boxes keep 0A 0B
  // 0C, yet the channels are still copied: 4 is the main one, 7 to 9 fill the next three boxes,
  // and the last gets 0.
  selectConfiguration(4, packedChannels({7, 8, 9}), 0, 0, 0, {{0, 1}});
  TdlgUncTool& e = fromTab(0x0A, 0x0B, 0x0C, 5);
  e.btnsetcurrcfg->click();
  EXPECT_EQ(ui.texts(), QStringList{"Current configuration does not have a sync word assigned."});
  EXPECT_EQ(listTexts({e.cbosync1, e.cbosync2, e.cbosync3}), (QStringList{"0A", "0B", "0C"}));
  EXPECT_EQ(listTexts({e.cboch, e.cboch2, e.cboch3, e.cboch4, e.cboch5}),
            (QStringList{"4", "7", "8", "9", "0"}));
}

TEST_F(UncDialog, SetAllAsUnknownAndMarkAllConfigured) {
  TdlgUncTool& d = fromTab(0x0A, 0x0B, 0x0C, 5);
  d.model.addrState[0][3] = kAddrConfigured;
  d.model.wrongType[1][4] = true;
  // The answer has to be waiting before the click, which asks the question. After No the states
  // stay as they are; after Yes both the states and the wrong-type flags are cleared.
  ui.answer(mrNo);
  d.btnClear->click();
  EXPECT_EQ(ui.texts(), QStringList{"Do you want to clear all device information?"});
  EXPECT_EQ(d.model.addrState[0][3], kAddrConfigured);
  ui.answer(mrYes);
  d.btnClear->click();
  EXPECT_EQ(d.model.addrState[0][3], kAddrUnknown);
  EXPECT_FALSE(d.model.wrongType[1][4]);

  // "Channels:" at level 0 does nothing, at level 1 marks all as configured.
  d.model.addrState[2][7] = kAddrUncommissioned;
  // Despite the variable's name this is a release, which is what the label acts on. It is sent
  // straight to the label, so the mouse position on screen does not matter.
  QMouseEvent press(QEvent::MouseButtonRelease, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton,
                    Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(d.Label18, &press);
  EXPECT_EQ(d.model.addrState[0][0], kAddrUnknown);
  cfgUSRLVL = 1;
  QApplication::sendEvent(d.Label18, &press);
  EXPECT_EQ(d.model.addrState[0][0], kAddrConfigured);
  EXPECT_EQ(d.model.addrState[1][159], kAddrConfigured);
  // Marking reaches sensor 0 and module 159, but this remote keeps the state set before it.
  EXPECT_EQ(d.model.addrState[2][7], kAddrUncommissioned);
}

TEST_F(UncDialog, TheTwoCallersOpenItModallyWithTheirIdentity) {
  QStringList seen;
  // Starts as true, so the first check below fails if the runner was never called.
  bool wizard = true;
  // The runner stands in for the modal loop: it looks at the dialog and returns at once, so nobody
  // has to close it. The values are copied out here rather than read after the call. The cast to a
  // reference throws if some other dialog is opened.
  setModalRunner([&](QDialog& shown) {
    auto& d = dynamic_cast<TdlgUncTool&>(shown);
    wizard = d.wizardMode;
    seen = listTexts({d.cbosync1, d.cbosync2, d.cbosync3, d.cboch, d.cboch2});
  });
  RunUncToolFromTab(nullptr, 0x0A, 0x0B, 0x0C, 5);
  EXPECT_FALSE(wizard);
  EXPECT_EQ(seen, (QStringList{"0A", "0B", "0C", "5", "5"}));
  const int channels[5] = {7, 8, 0, 0, 0};
  RunUncToolFromWizard(nullptr, 0x31, 0x32, 0x33, channels);
  EXPECT_TRUE(wizard);
  EXPECT_EQ(seen, (QStringList{"31", "32", "33", "7", "8"}));
  // Five zeros are how the wizard's caller passes first-time devices, and they show as 0 in the
  // boxes.
  const int none[5] = {0, 0, 0, 0, 0};
  RunUncToolFromWizard(nullptr, 0x11, 0x22, 0x33, none);
  EXPECT_EQ(seen, (QStringList{"11", "22", "33", "0", "0"}));
  // The runner refers to locals of this test, so it must not stay installed after they are gone.
  setModalRunner({});
}

}  // namespace
