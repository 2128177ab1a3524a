// The dongle manager's own controls: the three forms of the description, the
// user levels, blank-dongle mode, restart answered OK and Cancel, the
// disconnection, the hardware manager, and the main window's dongle button
// with the status line after closing.
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>
#include <QTreeWidget>

#include "app/AppGlobals.h"
#include "app/forms/ModalRunner.h"
#include "firmware/forms/DongleManagerTest.h"
#include "firmware/forms/dlgHardwareU.h"
#include "support/DialogLayout.h"
#include "dongle/frmHelperDongle.h"

namespace {

using DongleManager = DongleManagerTest;

const QString kBanner = "K-ORB DONGLE  [Version 1.0.0.6]\r\nOEM: 0A\r\n\r\nOEM dongle code: 0A";
// The serial is the one the fixture writes into segment C at offset 6, and the port is the
// fixture's too, so these texts change together with it.
const QString kStatus = "Dongle connected at COM7\r\n\r\nSN:0A1B2C3D-00";

// A text edit returns its lines with single line feeds while the program's texts use CR LF, so
// expected texts are converted before they are compared.
QString shown(const QString& text) { return QString(text).replace("\r\n", "\n"); }

}  // namespace

TEST_F(DongleManager, DescriptionFormsAndUserLevels) {
  connect();
  AddOemInfo();
  ASSERT_EQ(gDongleBanner, kBanner);
  // The level is set before open() builds the dialog, and the second half builds a new one after
  // changing it, so nothing here relies on an open dialog following the setting.
  cfgUSRLVL = 0;
  open();
  EXPECT_EQ(dialog->windowTitle(), "Dongle management");
  EXPECT_EQ(dialog->memNotes->toPlainText(), shown(kBanner + "\r\n\r\n" + kStatus));
  // The dialog is not shown in this test, so isVisible() would be false for every control;
  // isVisibleTo() tells whether the control would appear along with the dialog.
  EXPECT_FALSE(dialog->btnDisconnect->isVisibleTo(dialog.get()));
  EXPECT_FALSE(dialog->chkMassErase->isVisibleTo(dialog.get()));
  // Mass erase stays ticked even at the level where the user cannot see the box.
  EXPECT_TRUE(dialog->chkMassErase->isChecked());
  EXPECT_TRUE(dialog->btnRestartDongle->isEnabled());
  EXPECT_EQ(dialog->btnShowDevMan->toolTip(), "Open hardware manager");
  EXPECT_EQ(dialog->size(), QSize(357, 415));

  cfgUSRLVL = 1;
  open();
  EXPECT_TRUE(dialog->btnDisconnect->isVisibleTo(dialog.get()));
  EXPECT_TRUE(dialog->chkMassErase->isVisibleTo(dialog.get()));
  // Disconnect: banner and status with one line break; again with nothing connected.
  dialog->btnDisconnect->click();
  EXPECT_EQ(gComPort, -1);
  EXPECT_EQ(dialog->memNotes->toPlainText(), "Dongle is not connected");
  // Set by hand because the first disconnection left no banner in the text, and the join of the
  // two parts needs one.
  gDongleBanner = "Banner";
  dialog->btnDisconnect->click();
  EXPECT_EQ(dialog->memNotes->toPlainText(), "Banner\nDongle is not connected");
  // An empty banner: the status alone.
  gDongleBanner.clear();
  open();
  EXPECT_EQ(dialog->memNotes->toPlainText(), "Dongle is not connected");
}

TEST_F(DongleManager, BlankModeCaptionAndButtons) {
  open(true);
  EXPECT_EQ(dialog->windowTitle(), "Quorvel - Blank dongle firmware upgrade");
  // Nothing is connected in this test: the upgrade has to be on offer without a connection, while
  // restart is not.
  EXPECT_FALSE(dialog->btnRestartDongle->isEnabled());
  EXPECT_TRUE(dialog->btnFirmwareUpgrade->isEnabled());
  EXPECT_TRUE(dialog->blankMode());
  open(false);
  EXPECT_EQ(dialog->windowTitle(), "Dongle management");
  EXPECT_FALSE(dialog->blankMode());
}

TEST_F(DongleManager, RestartCancelledStaysDisconnected) {
  connect();
  open();
  // Queued before the click, because the box opens and is answered while the click is still being
  // handled.
  ui.answer(mrCancel);
  dialog->btnRestartDongle->click();
  EXPECT_EQ(ui.texts(), QStringList{"Please detach and attach the dongle from the USB port."});
  // The connection is given up for the restart and Cancel does not bring it back, so the port, the
  // status text and the memo all have to say so.
  EXPECT_EQ(gComPort, -1);
  EXPECT_EQ(gDongleStatus, "Dongle is not connected");
  EXPECT_EQ(dialog->memNotes->toPlainText(), "Dongle is not connected");
}

TEST_F(DongleManager, RestartReconnects) {
  connect();
  open();
  // A wrong code on purpose: 0x0A can be found afterwards only if the restart has recorded it
  // again.
  gDongleOemCode = 0x33;
  ui.answer(mrOk);
  dialog->btnRestartDongle->click();
  EXPECT_EQ(gComPort, kCom);
  EXPECT_EQ(gDongleOemCode, 0x0A);  // recorded anew
  EXPECT_EQ(dialog->memNotes->toPlainText(), shown(kBanner + "\r\n\r\n" + kStatus));
  EXPECT_TRUE(dialog->btnRestartDongle->isEnabled());
  EXPECT_TRUE(dialog->btnFirmwareUpgrade->isEnabled());
  // close() and reject() do not end this dialog, so a CLOSE button left disabled after a restart
  // would keep the user inside it.
  EXPECT_TRUE(dialog->btnOk->isEnabled());
  // No dongle: its status, no box of the dialog's own.
  ui.clear();
  dongle.setSilent(true);
  ui.answer(mrOk);
  dialog->btnRestartDongle->click();
  EXPECT_EQ(gComPort, -1);
  // Only the end is compared, so a banner standing before the status would not matter here.
  EXPECT_TRUE(dialog->memNotes->toPlainText().endsWith("Dongle is not connected"));
  EXPECT_TRUE(dialog->btnOk->isEnabled());
}

TEST_F(DongleManager, OnlyCloseEndsTheDialog) {
  open();
  // Shown first, since the visibility checks below would mean nothing for a dialog that was never
  // on screen.
  dialog->show();
  dialog->close();
  EXPECT_TRUE(dialog->isVisible());
  dialog->reject();
  EXPECT_TRUE(dialog->isVisible());
  dialog->btnOk->click();
  EXPECT_FALSE(dialog->isVisible());
}

TEST_F(DongleManager, HardwareManagerListsThePorts) {
  dongle.attachAsCom(kCom, "Radio dongle");
  open();
  // The checks on the hardware manager sit inside the runner; without this flag the test would
  // pass if the click opened nothing.
  bool shownDialog = false;
  setModalRunner([&](QDialog& d) {
    auto* hardware = dynamic_cast<TdlgHardware*>(&d);
    ASSERT_NE(hardware, nullptr);
    shownDialog = true;
    // The row is looked up by its port name and not by position, as the list may hold other ports
    // too.
    QTreeWidgetItem* row = nullptr;
    for (int i = 0; i < hardware->lstPorts->topLevelItemCount(); ++i)
      if (hardware->lstPorts->topLevelItem(i)->text(0) == "COM7")
        row = hardware->lstPorts->topLevelItem(i);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(1), dongle.devicePath());
    EXPECT_EQ(row->text(2), "Radio dongle");
    EXPECT_EQ(row->text(4), "-");
    EXPECT_EQ(row->text(6), "read and write");
    EXPECT_TRUE(hardware->lblLoader->text().startsWith("USB loader of the dongle: "));
    EXPECT_TRUE(hardware->lblHints->text().contains("dialout"));
    EXPECT_TRUE(hardware->lblHints->text().contains("70-quorvel-usb-loader.rules"));
    hardware->btnOk->click();
  });
  dialog->btnShowDevMan->click();
  // The runner refers to local variables of this test, so it is removed before they go out of
  // scope.
  setModalRunner(nullptr);
  EXPECT_TRUE(shownDialog);
}

TEST_F(DongleManager, LooksFinishedInBothModes) {
  ProgramLookScope look;
  connect();
  AddOemInfo();
  // With the OEM lines in the memo and the extra controls of level 1, the layout is checked at its
  // fullest.
  cfgUSRLVL = 1;
  const QByteArray shots = qgetenv("QV_SHOT_DIR");
  for (const bool blank : {false, true}) {
    open(blank);
    dialog->show();
    // Lets pending layout and paint events run, so that the faults and the size are taken from the
    // finished dialog.
    QApplication::processEvents();
    EXPECT_EQ(layoutFaults(*dialog), QStringList()) << (blank ? "blank" : "normal");
    EXPECT_EQ(dialog->size(), QSize(357, 415));
    // Pictures are saved only when the variable names a folder; otherwise the test just checks the
    // layout.
    if (!shots.isEmpty())
      dialog->grab().save(QString::fromLocal8Bit(shots) +
                          (blank ? "/dongle_manager_blank.png" : "/dongle_manager.png"));
    dialog->btnOk->click();
  }
}

TEST_F(DongleManager, ProgressLinesPastAThousandCharactersAreAllKept) {
  open();
  // The engine's steps arrive as appended lines, as through the manager's view.
  dialog->memNotes->clear();
  const QString step = QString(60, u'.');
  // Ten lines of 61 characters and thirty of 62 make 2470, well past a thousand; if the memo
  // dropped its oldest text, the line starting with 0 would be the first to go.
  for (int i = 0; i < 40; ++i) dialog->memNotes->appendPlainText(QString::number(i) + step);
  dialog->memNotes->appendPlainText("Upgrade successful!");
  const QStringList lines = dialog->memNotes->toPlainText().split(u'\n');
  // The 40 steps and the closing message.
  ASSERT_EQ(lines.size(), 41);
  EXPECT_EQ(lines.first(), "0" + step);
  EXPECT_EQ(lines.last(), "Upgrade successful!");
}
