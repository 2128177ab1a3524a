// The pre-commissioning wizard opened from the main window: the dongle
// check, the gateway's address, the modal result, the main window's grid
// painter for the link rows and its "Retrieve log" box around
// "Un-commission all nodes".
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>

#include "support/CommissioningWindow.h"
#include "app/forms/ModalRunner.h"
#include "commissioning/forms/dlgGtwPrecWizardU.h"
#include "diagnostics/DiagnosticsGlobals.h"
#include "sim/SimSurvey.h"
#include "design/frmHelperLinks.h"

namespace {

class PrecWizardWindow : public CommissioningWindow {
 protected:
  // The runner set by run() refers to that call's arguments, which are gone once it returns. It is
  // taken out before the base class closes the window, so that no dialog can reach it.
  void TearDown() override {
    setModalRunner(nullptr);
    CommissioningWindow::TearDown();
  }
  // Runs `act` on the wizard when it is shown; returns what RunPreCommWizard gives.
  bool run(const std::function<void(TdlgGtwPrecWizard&)>& act) {
    // Takes the place of the dialog's modal loop: RunPreCommWizard calls it with the finished
    // wizard and reads the result when it returns. Each wizard is counted before act runs, so a
    // refusal that comes before the dialog leaves the count unchanged.
    setModalRunner([&](QDialog& dialog) {
      auto* wizard = qobject_cast<TdlgGtwPrecWizard*>(&dialog);
      ASSERT_NE(wizard, nullptr);
      ++shown;
      act(*wizard);
    });
    return w().RunPreCommWizard();
  }
  static void shot(QWidget& widget, const QString& name) {
    const QByteArray dir = qgetenv("QV_SHOT_DIR");
    if (dir.isEmpty()) return;
    QApplication::processEvents();
    widget.grab().save(
        QDir(QString::fromLocal8Bit(dir)).filePath("prec_wizard_window_" + name + ".png"));
  }
  int shown = 0;
};

TEST_F(PrecWizardWindow, MethodAToTheEndStartsThePreCommissioning) {
  addDevices({{1, 4}, {5, 6}});
  ASSERT_EQ(gDeviceCount, 3);
  InsertLink(1, gDevId[0], gDevId[1], kPrimaryLink, -1);
  InsertLink(1, gDevId[1], gDevId[2], kPrimaryLink, -1);
  openCommissioningPage();
  ASSERT_EQ(gLinkCount, 2);
  const bool start = run([this](TdlgGtwPrecWizard& wizard) {
    EXPECT_EQ(wizard.GatewayAddress, gDevAddress[0]);
    EXPECT_EQ(wizard.CfgChannel, w().edtCfgChannel->text().toInt());
    // The runner stands in for the modal loop, so the test has to show the form itself.
    wizard.show();
    wizard.btnOption1->click();
    wizard.btnNext->click();
    wizard.btnNext->click();
    EXPECT_EQ(wizard.Step, 14);
    // Two links and the header row. A class is then written by hand, which lets the main window's
    // painter draw a measured row for the shot.
    EXPECT_EQ(wizard.sglinks->rowCount(), 3);
    wizard.sglinks->setCell(3, 1, QStringLiteral("3"));
    shot(wizard, "14");
    wizard.btnNext->click();
    wizard.btnNext->click();
  });
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(start);
}

TEST_F(PrecWizardWindow, CloseGivesFalseAndNoDongleRefuses) {
  EXPECT_FALSE(run([](TdlgGtwPrecWizard& wizard) { wizard.btnOk->click(); }));
  EXPECT_EQ(shown, 1);
  // Without a port the refusal comes before the wizard is created: the count stays at 1 and the
  // result is false, the same as for a plain close.
  gComPort = -1;
  EXPECT_FALSE(run([](TdlgGtwPrecWizard&) {}));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(ui().texts(), QStringList{"Dongle is not connected"});
}

TEST_F(PrecWizardWindow, RetrieveLogUncheckedDuringUncommissionAllAndRestored) {
  w().chkDiagLog->setChecked(true);
  run([this](TdlgGtwPrecWizard& wizard) {
    wizard.btnOption3->click();
    // No device on slot 1: the engineer names the old backup node.
    wizard.cboOtherDcBkLoopAdd->setCurrentIndex(4);
    wizard.cboOtherTypes->setCurrentIndex(0);
    // The box has to be off while the diagnostic runs and on again afterwards, even though this
    // run ends without a network status and nothing is un-commissioned.
    wizard.runDiagnostic = [this] {
      EXPECT_FALSE(w().chkDiagLog->isChecked());
      return kDiagRunEnded;
    };
    wizard.btnuncall->click();
    wizard.btnOk->click();
  });
  EXPECT_TRUE(w().chkDiagLog->isChecked());
  EXPECT_EQ(ui().texts(), QStringList{"Un-commission of all nodes cannot be performed (status of "
                                      "network is not available)."});
}

// START with the main window's own link measurement, unattended, through
// the simulated dongle's survey.
TEST_F(PrecWizardWindow, StartMeasuresTheLinksThroughTheDongle) {
  sim::SimSurvey survey;
  survey.install(dongle);
  addDevices({{kTypePtir, 4}});
  InsertLink(1, gDevId[0], gDevId[1], kPrimaryLink, -1);
  openCommissioningPage();
  ASSERT_EQ(gLinkCount, 1);
  dongle.clearLog();
  QString quality;
  run([&quality](TdlgGtwPrecWizard& wizard) {
    wizard.show();
    wizard.btnOption1->click();
    wizard.btnNext->click();
    wizard.btnNext->click();
    ASSERT_EQ(wizard.Step, 14);
    wizard.btnScanStart->click();
    // The cell is copied out because the wizard no longer exists once run() has returned.
    quality = wizard.sglinks->cell(3, 1);
    shot(wizard, "14_measured");
    wizard.btnOk->click();
  });
  EXPECT_EQ(quality, "3");
  EXPECT_EQ(survey.starts(), 1);
  bool surveyed = false;
  // Looks for a survey command among everything sent, as the class 3 alone would not show that the
  // dongle was used.
  for (const QByteArray& t : dongle.commandTexts()) surveyed = surveyed || t.startsWith("SURVEY ");
  EXPECT_TRUE(surveyed) << dongle.commandTexts().join('|').constData();
}

}  // namespace
