// The DEVICE DIRECT COMMAND tab's launchers of the clone-device wizard and
// the two gateway wizards, pressed on the main window with the simulated
// dongle connected.
#include <QCheckBox>

#include "sim/SimGatewayEeprom.h"
#include "support/DirectWindow.h"
#include "tools/forms/dlgClonewizardU.h"
#include "tools/forms/dlgGtwLogWizardU.h"
#include "tools/forms/dlgGtwPrjWizardU.h"

namespace {

// Clicks the three launcher buttons and checks which wizard opens and in what state. Handlers
// queued with m_dialogs.then are matched in order to the dialogs that the clicks open, so they
// have to be queued before the click. The dongle comes from the window fixture and carries the
// project wizard's read to a simulated EEPROM.
class DirectWizards : public DirectWindow {};

TEST_F(DirectWizards, EachButtonOpensItsWizard) {
  m_dialogs.then<TdlgCloneWizard>([](TdlgCloneWizard& d) { EXPECT_EQ(d.step(), 1); });
  m_dialogs.then<TdlgGtwPrjWizard>([](TdlgGtwPrjWizard& d) { EXPECT_EQ(d.step(), 1); });
  m_dialogs.then<TdlgGtwLogWizard>([](TdlgGtwLogWizard& d) { EXPECT_EQ(d.step(), 1); });
  w().btnOtherDcClone->click();
  w().btnOtherDcRestoreWiz->click();
  w().btnOtherDcLogWiz->click();
  EXPECT_EQ(m_dialogs.shown(), 3);
  EXPECT_EQ(m_dialogs.titles(),
            (QStringList{"Clone mesh device", "Retrieve project from gateway wizard",
                         "Retrieve log from gateway wizard"}));
  EXPECT_TRUE(m_ui.messages().isEmpty());
}

TEST_F(DirectWizards, TheLogWizardOffersTheSelectedConfiguration) {
  m_dialogs.then<TdlgGtwLogWizard>(
      [](TdlgGtwLogWizard& d) { EXPECT_TRUE(d.chkLinkCfg->isHidden()); });
  w().btnOtherDcLogWiz->click();
  // The second launch differs from the first by this selection, so the box turning up shows that
  // the wizard was given it.
  selectConfiguration(5, 6, 0xA1, 0xB2, 0xC3);
  m_dialogs.then<TdlgGtwLogWizard>(
      [](TdlgGtwLogWizard& d) { EXPECT_FALSE(d.chkLinkCfg->isHidden()); });
  w().btnOtherDcLogWiz->click();
  EXPECT_EQ(m_dialogs.shown(), 2);
}

TEST_F(DirectWizards, TheProjectWizardReadsTheGatewayOverTheTabsDongle) {
  sim::SimGatewayEeprom eeprom;  // erased: no copy stored
  eeprom.install(dongle);
  m_dialogs.then<TdlgGtwPrjWizard>([](TdlgGtwPrjWizard& d) {
    // Three clicks go from step 1 to step 4; the fourth starts the read, which finds no copy and
    // leaves the step at 4.
    for (int i = 0; i < 4; ++i) d.btnNext->click();
    EXPECT_EQ(d.step(), 4);
  });
  w().btnOtherDcRestoreWiz->click();
  // Erased bytes give a length of 0xFFFF, which counts as no copy.
  EXPECT_EQ(eeprom.readAddresses().value(0), 0xFFFE);
  EXPECT_EQ(m_ui.texts(), QStringList{"Error retrieving project from gateway:\r\n\r\n"
                                      "No project is stored in gateway EEPROM."});
}

}  // namespace
