/*
 * Tests the device, wall and floor editors through the round trip their callers make: a Set call
 * fills the widgets, the test edits them, the OK handler checks the entries, and a Get call reads
 * the values back. ResultState 1 marks an accepted dialog, and RunModal is used to see the mrOk or
 * mrCancel that a caller would get. The fixture prepares state that the dialogs share, namely the
 * offered device types and the modal runner, so it must run before a dialog is opened.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/Settings.h"
#include "app/UiServices.h"
#include "app/forms/ModalRunner.h"
#include "design/DeviceTypes.h"
#include "dongle/RadioTables.h"
#include "editor/forms/dlgEditDeviceU.h"
#include "editor/forms/dlgEditFloorU.h"
#include "editor/forms/dlgEditWallU.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"
#include "design/frmHelperWalls.h"

namespace {

class MapDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    env.helper();
    const int offered[] = {7, 2, 3, 1, 5, 11, 12, 9, 10, 4, 8, 6};
    for (int k = 0; k < 12; ++k) gOfferedTypes[k] = offered[k];
    gOfferedTypeCount = 12;
    // With a runner that does nothing, RunModal returns at once and its value depends only on what
    // the test did to the dialog beforehand.
    setModalRunner([](QDialog&) {});  // the result as left by the clicks made
  }
  void TearDown() override { setModalRunner({}); }
  // Opens the device editor for a device, as the map editor fills it.
  void open(TdlgEditDevice& d, int type, int address, int orientation = 2, int power = 32,
            bool search = false) {
    d.SetDevice(address, 1, power, QStringLiteral("info"), QStringLiteral("#2 Edit"),
                QStringLiteral("Hall"), orientation, type, search);
  }
  static void chooseType(TdlgEditDevice& d, int type) {
    // Types are found by item data because the offered order does not follow the type numbers. A
    // type that is not in the list gives -1, which clears the choice.
    d.cbotype->setCurrentIndex(d.cbotype->findData(type));
  }
  struct Result {
    int state, address, position, power, orientation, type;
    QString info, location;
  };
  // GetDevice fills its arguments by reference. orientationIn is what the caller's variable holds
  // before the call, so a test can see what becomes of it; -5 is a value that no test expects
  // back.
  static Result result(const TdlgEditDevice& d, int orientationIn = -5) {
    Result r{d.ResultState, 0, 0, 0, orientationIn, 0, {}, {}};
    d.GetDevice(r.address, r.position, r.power, r.info, r.location, r.orientation, r.type);
    return r;
  }

  TestEnv env{true};
  ScriptedUi ui;
};

TEST_F(MapDialogs, ModuleAddressesCheckTheChosenType) {
  const struct {
    int openingType, chosenType, address;
    bool accepted;
  } cases[] = {
      {9, 9, 159, false}, {9, 9, 158, true}, {10, 10, 159, false},
      {1, 9, 159, false},  // changing into a module re-checks the address
      {9, 1, 159, true},   // a module changed into a sensor may use 159
      {1, 1, 159, true},
  };
  for (const auto& c : cases) {
    TdlgEditDevice d;
    open(d, c.openingType, c.address);
    chooseType(d, c.chosenType);
    ui.clear();
    // The question is asked inside btnOkClick, so the answer has to be ready before the call.
    ui.answer(mrOk);  // the type change question
    d.btnOkClick(d.btnOk);
    EXPECT_EQ(d.ResultState == 1, c.accepted) << c.openingType << ">" << c.chosenType;
    // The list is searched, not compared, because a case that changes the type may also record the
    // type question.
    EXPECT_EQ(ui.texts().contains(QStringLiteral("Invalid address!")), !c.accepted);
  }
}

TEST_F(MapDialogs, TypeChangeAsksAndUnchangedTypeIsReported) {
  TdlgEditDevice d;
  open(d, 1, 12);
  d.btnOkClick(d.btnOk);
  EXPECT_EQ(result(d).type, TdlgEditDevice::kNoTypeChange);  // keeps the download mark
  EXPECT_TRUE(ui.messages().isEmpty());

  TdlgEditDevice changed;
  open(changed, 1, 12);
  chooseType(changed, 7);
  ui.answer(mrCancel);
  changed.btnOkClick(changed.btnOk);
  EXPECT_NE(changed.ResultState, 1);
  EXPECT_EQ(ui.texts().constLast(), QStringLiteral("Are you sure you want to change device type ?"));
  // Cancelling the question left type 7 selected, so a second click on the same dialog asks again
  // and is accepted.
  ui.answer(mrOk);
  changed.btnOkClick(changed.btnOk);
  EXPECT_EQ(result(changed).type, 7);
}

TEST_F(MapDialogs, DeviceValuesComeBackAsEdited) {
  TdlgEditDevice d;
  open(d, 7, 12, 3, 20);
  EXPECT_EQ(d.windowTitle(), QStringLiteral("#2 Edit"));
  EXPECT_EQ(d.cboLoopAdd->count(), 159);
  EXPECT_EQ(d.cboLoopAdd->currentText(), QStringLiteral("12"));
  // One entry for each power level from 0 to 32, so the index is the level itself.
  EXPECT_EQ(d.cboPower->count(), 33);
  double dbm = 0;
  EXPECT_EQ(d.cboPower->itemText(32), getPowerLevel(32, &dbm));
  EXPECT_EQ(d.cboPower->itemText(0), QStringLiteral("-20.95"));
  // The dialog is never shown, so isVisible would be false for every widget; isVisibleTo tells
  // whether this one was hidden on its own.
  EXPECT_FALSE(d.cboPower->isVisibleTo(&d));  // HPOW hides the power
  EXPECT_TRUE(d.RadioButton[3]->isChecked());
  EXPECT_FALSE(d.btnAutoFindParents->isVisibleTo(&d));
  d.edtLoc->setText(QStringLiteral("Stairs"));
  d.memInfo->setPlainText(QStringLiteral("new"));
  // The address list starts at 1, so index 40 is address 41.
  d.cboLoopAdd->setCurrentIndex(40);
  d.cboPosition->setCurrentIndex(3);
  d.RadioButton[6]->click();
  d.btnOkClick(d.btnOk);
  const Result r = result(d);
  EXPECT_EQ(r.state, 1);
  EXPECT_EQ(r.address, 41);
  EXPECT_EQ(r.position, 3);
  EXPECT_EQ(r.power, 20);  // hidden, returned unchanged
  EXPECT_EQ(r.orientation, 6);
  EXPECT_EQ(r.info, QStringLiteral("new"));
  EXPECT_EQ(r.location, QStringLiteral("Stairs"));
  EXPECT_FALSE(d.RadioButton[3]->isChecked());
}

TEST_F(MapDialogs, PowerListFollowsTheSettings) {
  cfgHPOW = false;
  cfgEPOWER = false;
  TdlgEditDevice d;
  open(d, 7, 12);
  EXPECT_TRUE(d.cboPower->isVisibleTo(&d));
  EXPECT_FALSE(d.cboPower->isEnabled());
  // The setting is changed before a fresh dialog is opened: cfgHPOW decides whether the power is
  // shown, cfgEPOWER whether it can be edited.
  cfgEPOWER = true;
  TdlgEditDevice editable;
  open(editable, 7, 12);
  EXPECT_TRUE(editable.cboPower->isEnabled());
}

TEST_F(MapDialogs, RemoteIndicatorMasters) {
  TdlgEditDevice d;
  // For this type the orientation carries two masters, the first in the low byte and the second in
  // the next: 3 + 7 * 256 = 1795 is shown as "3;7".
  open(d, 8, 5, 3 + 7 * 256);
  EXPECT_EQ(d.cboLoopAdd->count(), 89);
  EXPECT_FALSE(d.cbotype->isEnabled());
  EXPECT_EQ(d.cbotype->count(), 1);
  EXPECT_TRUE(d.edtmas->isVisibleTo(&d));
  EXPECT_EQ(d.edtmas->text(), QStringLiteral("3;7"));
  for (QRadioButton* b : d.RadioButton) {
    EXPECT_FALSE(b->isEnabled());
    EXPECT_FALSE(b->isChecked());
  }
  // The empty field between the separators makes the list invalid. The dialog stays usable, and
  // "7;12" is then packed as 7 + 12 * 256 = 3079.
  d.edtmas->setText(QStringLiteral("7;;12"));
  d.btnOkClick(d.btnOk);
  EXPECT_EQ(ui.texts(), QStringList{"Invalid masters!"});
  EXPECT_NE(d.ResultState, 1);
  d.edtmas->setText(QStringLiteral("7;12"));
  d.btnOkClick(d.btnOk);
  EXPECT_EQ(result(d).orientation, 7 + 12 * 256);
}

TEST_F(MapDialogs, CallPointKeepsTheCallersOrientation) {
  TdlgEditDevice d;
  open(d, 5, 3, 9);
  for (QRadioButton* b : d.RadioButton) EXPECT_FALSE(b->isChecked());
  d.btnOkClick(d.btnOk);
  // No button stands for orientation 9, yet the caller's 9 must survive the call.
  EXPECT_EQ(result(d, 9).orientation, 9);
}

TEST_F(MapDialogs, SearchLinksRunsTheChecksAndClosesWithItsResult) {
  TdlgEditDevice d;
  open(d, 9, 159, 0, 32, true);
  EXPECT_TRUE(d.btnAutoFindParents->isVisibleTo(&d));
  d.btnAutoFindParents->click();
  EXPECT_EQ(ui.texts(), QStringList{"Invalid address!"});
  EXPECT_NE(d.ResultState, TdlgEditDevice::kSearchLinks);
  d.cboLoopAdd->setCurrentIndex(10);
  d.btnAutoFindParents->click();
  EXPECT_EQ(d.ResultState, TdlgEditDevice::kSearchLinks);
  // RunModal reports a link search as a cancel, so a caller has to read ResultState to tell the
  // two apart.
  EXPECT_EQ(RunModal(d), mrCancel);  // nothing to store
}

TEST_F(MapDialogs, GatewayAndForcedAddressZero) {
  TdlgEditDevice gateway;
  open(gateway, 0, 0);
  // Address 0 has no entry in the list, so nothing is selected, and OK still accepts the gateway
  // with address 0.
  EXPECT_EQ(gateway.cboLoopAdd->currentIndex(), -1);
  EXPECT_FALSE(gateway.btnAutoFindParents->isVisibleTo(&gateway));
  gateway.btnOkClick(gateway.btnOk);
  EXPECT_EQ(result(gateway).address, 0);
  EXPECT_EQ(result(gateway).type, TdlgEditDevice::kNoTypeChange);

  const auto doubleClickPanel = [](TdlgEditDevice& d) {
    QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(d.Panel1, &e);
  };
  TdlgEditDevice user;
  open(user, 7, 12);
  doubleClickPanel(user);
  EXPECT_TRUE(user.cboLoopAdd->isEnabled());  // administrators only
  // The same double click has an effect only at the higher user level: it locks the address list
  // and makes the dialog return 0 in place of 12.
  cfgUSRLVL = 1;
  TdlgEditDevice admin;
  open(admin, 7, 12);
  doubleClickPanel(admin);
  EXPECT_EQ(admin.Label1->text(), QStringLiteral("Force add 0"));
  EXPECT_FALSE(admin.cboLoopAdd->isEnabled());
  admin.btnOkClick(admin.btnOk);
  EXPECT_EQ(result(admin).address, 0);
}

TEST_F(MapDialogs, NoTypeChosenIsRefused) {
  TdlgEditDevice d;
  open(d, 12, 3);  // sounder-strobe offered: chosen; now take the choice away
  d.cbotype->setCurrentIndex(-1);
  d.btnOkClick(d.btnOk);
  EXPECT_NE(d.ResultState, 1);
  EXPECT_EQ(ui.messages().size(), 1);
}

TEST_F(MapDialogs, WallWithInfiniteAttenuation) {
  TdlgEditWall d;
  EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
  // An attenuation of -2 means infinite: it ticks the box, leaves the field empty and disabled,
  // and comes back as -2.
  d.SetWall(2, -2, QStringLiteral("  brick  "));
  EXPECT_TRUE(d.cboShowMap->isChecked());
  EXPECT_FALSE(d.edtAtt->isEnabled());
  EXPECT_TRUE(d.edtAtt->text().isEmpty());
  d.btnOkClick();
  int type = -1, attenuation = 0;
  QString notes;
  d.GetWall(type, attenuation, notes);
  EXPECT_EQ(attenuation, -2);
  EXPECT_EQ(type, 2);
  EXPECT_EQ(notes, QStringLiteral("  brick  "));  // wall notes are kept as typed

  TdlgEditWall unticked;
  unticked.SetWall(2, -2, QString());
  // Unticking enables the field but puts no number in it, so OK is refused until one is typed.
  unticked.cboShowMap->click();
  EXPECT_TRUE(unticked.edtAtt->isEnabled());
  unticked.btnOkClick();
  EXPECT_EQ(ui.texts(), QStringList{"Invalid attenuation value!"});
  EXPECT_NE(unticked.ResultState, 1);
}

TEST_F(MapDialogs, WallMaterialIsChangedOnlyByTheUser) {
  ASSERT_EQ(cfgITYPWN, 15);
  TdlgEditWall d;
  // Material 20 lies beyond the 15 entries, so the last one, index 14, is displayed. As the user
  // chose nothing, GetWall must return 20 and not 14, or merely opening the editor would alter the
  // wall.
  d.SetWall(20, 33, QString());
  EXPECT_EQ(d.cboType->count(), 15);
  EXPECT_EQ(d.cboType->currentIndex(), 14);
  d.btnOkClick();
  int type = -1, attenuation = 0;
  QString notes;
  d.GetWall(type, attenuation, notes);
  EXPECT_EQ(type, 20);
  EXPECT_EQ(attenuation, 33);

  TdlgEditWall chosen;
  chosen.SetWall(20, 33, QString());
  chosen.cboType->setCurrentIndex(3);
  // Called by hand to stand for the user's choice; it replaces the 33 with the default attenuation
  // of material 3.
  chosen.cboTypeChange();
  int defaultAttenuation = 0;
  QString name;
  FillWallMaterials(3, defaultAttenuation, name);
  EXPECT_EQ(chosen.edtAtt->text(), QString::number(defaultAttenuation));
  chosen.btnOkClick();
  chosen.GetWall(type, attenuation, notes);
  EXPECT_EQ(type, 3);
  EXPECT_EQ(attenuation, defaultAttenuation);
}

TEST_F(MapDialogs, FloorValuesRoundTrip) {
  TdlgEditFloor d;
  // Heights are whole hundredths, so 53 is shown as 0.53 and read back as 53. Unlike wall notes,
  // floor notes lose the blanks and line breaks at both ends.
  d.SetFloor(2, 9, 53, QStringLiteral("\n level two  \n"));
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Edit floor information"));
  EXPECT_EQ(d.edtHeight->text(), QStringLiteral("0.53"));
  d.btnOkClick();
  int number = 0, attenuation = 0, height = 0;
  QString notes;
  d.GetFloor(number, attenuation, height, notes);
  EXPECT_EQ(QList<int>({number, attenuation, height}), QList<int>({2, 9, 53}));
  EXPECT_EQ(notes, QStringLiteral("level two"));
  EXPECT_EQ(RunModal(d), mrOk);

  TdlgEditFloor wrong;
  wrong.SetFloor(2, 9, 250, QString());
  wrong.edtHeight->setText(QStringLiteral("0.09"));
  wrong.edtAtt->setText(QStringLiteral("100"));
  // The number is empty as well, but only the height is reported: one click gives one message.
  wrong.edtNumber->setText(QString());
  wrong.btnOkClick();
  EXPECT_EQ(ui.texts(), QStringList{"Invalid height!"});
  EXPECT_EQ(RunModal(wrong), mrCancel);
}

}  // namespace
