// The gateway pre-commissioning wizard as the engineer drives it: the
// methods' pages and buttons, the old network's fields, the un-commissioning
// at address 0 through the simulated dongle, the link tests with a stand-in
// measurement and "Un-commission all nodes" with stand-in diagnostics.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>

#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "app/UiServices.h"
#include "app/forms/Controls.h"
#include "commissioning/forms/dlgGtwPrecWizardU.h"
#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "diagnostics/DiagnosticsGlobals.h"
#include "dongle/DongleGlobals.h"
#include "platform/ProgramTimer.h"
#include "sim/SimNetworkTest.h"
#include "sim/SimSurvey.h"
#include "support/DialogLayout.h"
#include "support/PackedChannels.h"
#include "app/frmHelperFormat.h"

using sim::SimDevice;
using sim::SimNetwork;

namespace {

// A design of a gateway (address 7), a PTIR (5) on slot 1, an MCP (6) and
// an R. Indicator (3), with four links; MCP and I/O module offered.
void design() {
  // The three arrays run in parallel and row i becomes device i with id 10 + i, so index 2 is id
  // 12, an MCP at address 6 on slot 2. The link table below refers to these ids, not to indexes or
  // addresses; a changed id base has to be changed there too.
  const int types[] = {kTypeGateway, kTypePtir, kTypeMcp, kTypeIndicator};
  const int addresses[] = {7, 5, 6, 3};
  const int slots[] = {0, 1, 2, 3};
  gDeviceCount = 4;
  for (int i = 0; i < 4; ++i) {
    gDevId[i] = 10 + i;
    gDevType[i] = types[i];
    gDevAddress[i] = addresses[i];
    gDevSlot[i] = slots[i];
  }
  gLinkCount = 4;
  // Each row is father id, child id and link type. The secondary link 11 to 12 is stored third on
  // purpose: the wizard's grid shows it last, behind 11 to 13, so a test can tell display order
  // from stored order.
  const int links[4][3] = {{10, 11, kPrimaryLink},
                           {10, 12, kPrimaryLink},
                           {11, 12, kSecondaryLink},
                           {11, 13, kPrimaryLink}};
  for (int i = 0; i < 4; ++i) {
    gLinkFather[i] = links[i][0];
    gLinkChild[i] = links[i][1];
    gLinkType[i] = links[i][2];
  }
  // PTIR comes first, so index 0 of the wizard's type list is also the type of the device on slot
  // 1. The I/O module is offered although the design has none, which makes the offered list differ
  // from the devices present.
  const int offered[] = {kTypePtir, kTypeMcp, kTypeIoSupervised};
  gOfferedTypeCount = 3;
  for (int i = 0; i < 3; ++i) gOfferedTypes[i] = offered[i];
}

// Builds the configuration whose network counts as the old one. Just two backup channels are
// given, so the tests can also see what the wizard's remaining channel fields show when the
// configuration has nothing for them.
PrecConfiguration configuration() {
  PrecConfiguration cfg;
  cfg.channel = 4;
  cfg.backupChannels = packedChannels({9, 12});
  cfg.sync[0] = 0xAA;
  cfg.sync[1] = 0xBB;
  cfg.sync[2] = 0xCC;
  return cfg;
}

class PrecWizard : public SimNetworkTest {
 protected:
  // The design is filled in after the base fixture's own set-up. The dongle log is emptied so that
  // a test expecting no commands at all judges the wizard alone. QFile::copy does not overwrite
  // and its result is not looked at here; a picture that fails to arrive shows up in
  // EveryPageShowsItsShippedPicture.
  void SetUp() override {
    SimNetworkTest::SetUp();
    gComPort = kCom;
    design();
    dongle.clearLog();
    for (const char* name : {"img4", "img5", "img10", "img12", "img13"}) {
      const QString file = PrecPictureFile(QLatin1String(name));
      QFile::copy(shippedRes(file), QDir(env.resDir()).filePath(file));
    }
  }
  // Events are processed after show() so that pending show and layout work is finished before a
  // test asks for visibility, geometry or pixmaps. The address 7 matches the design's gateway and
  // is what the note on page 7 and the old gateway field repeat.
  void open(TdlgGtwPrecWizard& w) {
    w.Init(7, configuration(), 4);
    w.show();
    QApplication::processEvents();
  }
  // Gives the eight fields a value after they were cleared, so that page 3 lets the engineer pass.
  // Index 1 is the second entry and comes out as 2 for sync words and channels. The third to fifth
  // channels are left alone; when cleared, they reach the un-commissioning tool as 0.
  static void fillOldNetwork(TdlgGtwPrecWizard& w) {
    for (QComboBox* b :
         {w.cboOtherDcSync1, w.cboOtherDcSync2, w.cboOtherDcSync3, w.cboOtherDcChannel,
          w.cboOtherDcChannel2, w.cboOtherDcGtwLoopAdd, w.cboOtherDcBkLoopAdd, w.cboOtherTypes})
      b->setCurrentIndex(1);
  }
  // The page shot for the reviewer when QV_SHOT_DIR is set.
  static void shot(TdlgGtwPrecWizard& w, const QString& name) {
    // An unset variable gives an empty array, so an ordinary test run writes no pictures. Events
    // are processed before the grab because the click just made may have left layout or painting
    // pending.
    const QByteArray dir = qgetenv("QV_SHOT_DIR");
    if (dir.isEmpty()) return;
    QApplication::processEvents();
    w.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath("prec_wizard_" + name + ".png"));
  }
};

// Method A jumps from page 1 straight to 12 and then goes page by page to 15. Each page is checked
// both for the controls it shows and for those of the page before, which must be gone again; a
// forgotten hide fails here.
TEST_F(PrecWizard, MethodAWalksToTheStartOfThePreCommissioning) {
  TdlgGtwPrecWizard w;
  open(w);
  EXPECT_EQ(w.lblStep->text(), "Step 1 of 15");
  EXPECT_FALSE(w.btnNext->isVisible());
  EXPECT_EQ(w.btnOption1->text(), "[ A ]");
  EXPECT_TRUE(w.btnOption3->isVisible());
  EXPECT_TRUE(w.Panel33->isVisible());
  shot(w, "01");
  w.btnOption1->click();
  EXPECT_EQ(w.Step, 12);
  EXPECT_TRUE(w.btnNext->isVisible());
  EXPECT_FALSE(w.btnOption1->isVisible());
  EXPECT_FALSE(w.Panel33->isVisible());
  EXPECT_TRUE(w.btnUncTool->isVisible());
  // COCDIW: the old network's fields are cleared.
  EXPECT_EQ(w.cboOtherDcSync1->currentIndex(), -1);
  shot(w, "12");
  w.btnNext->click();
  EXPECT_EQ(w.Step, 13);
  EXPECT_TRUE(w.btnunc2->isVisible());
  EXPECT_FALSE(w.btnUncTool->isVisible());
  shot(w, "13");
  w.btnNext->click();
  EXPECT_EQ(w.Step, 14);
  EXPECT_TRUE(w.sglinks->isVisible());
  EXPECT_TRUE(w.btnScanStart->isVisible());
  EXPECT_FALSE(w.btnScanStop->isVisible());
  shot(w, "14");
  w.btnNext->click();
  EXPECT_EQ(w.Step, 15);
  EXPECT_FALSE(w.sglinks->isVisible());
  EXPECT_TRUE(w.isVisible());
  shot(w, "15");
  // Next on the last page closes the form instead of turning a page, and that way of closing is
  // what makes GetResult report a start.
  w.btnNext->click();
  EXPECT_FALSE(w.isVisible());
  // Preset to the opposite of the expected answer, so the check passes only if GetResult really
  // writes its argument.
  bool start = false;
  w.GetResult(start);
  EXPECT_TRUE(start);
  // Walking the pages is free of radio traffic: the link tests on page 14 were passed without
  // pressing START, so the dongle must have seen nothing.
  EXPECT_TRUE(dongle.commandTexts().isEmpty());
}

// Follows method B with the dongle at hand: pages 2 to 11, then 14, leaving out 12 and 13. Pages 3
// and 6 are shown to hold the engineer until the fields are filled and a device answers, and the
// simulated device is exchanged midway because page 6 wants a gateway and page 9 takes a sensor or
// a module.
TEST_F(PrecWizard, MethodBByHandThroughTheSimulatedDongle) {
  TdlgGtwPrecWizard w;
  open(w);
  w.btnOption2->click();
  EXPECT_EQ(w.Step, 2);
  shot(w, "02");
  w.btnNext->click();
  EXPECT_EQ(w.Step, 3);
  EXPECT_TRUE(w.pnlautounc->isVisible());
  EXPECT_TRUE(w.btnSkip->isVisible());
  EXPECT_FALSE(w.btnuncall->isVisible());
  // The fields were cleared: Next and Skip refused.
  w.btnSkip->click();
  w.btnNext->click();
  const QString refusal =
      "You should select the SYNC WORD, CHANNELS, ADDRESSES of gateway and "
      "backup node of the old network.";
  // One refusal for each button, so the question about skipping must not come up while fields are
  // empty.
  EXPECT_EQ(ui.texts(), (QStringList{refusal, refusal}));
  EXPECT_EQ(w.Step, 3);
  fillOldNetwork(w);
  shot(w, "03");
  ui.clear();
  // The answer is set before the click, because the question is asked and answered inside click().
  // With No the page stays at 3, with Yes it moves to 4, and neither sends a command.
  ui.answer(mrNo);
  w.btnSkip->click();
  EXPECT_EQ(ui.texts(), QStringList{"Are you sure to skip the dongle operation?"});
  EXPECT_EQ(w.Step, 3);
  ui.answer(mrYes);
  w.btnSkip->click();
  EXPECT_EQ(w.Step, 4);
  EXPECT_TRUE(dongle.commandTexts().isEmpty());
  w.btnNext->click();
  w.btnNext->click();
  ASSERT_EQ(w.Step, 6);
  EXPECT_TRUE(w.btnSkip->isVisible());
  // Nothing at address 0 yet: the page stays.
  ui.clear();
  // The attempt fails with one message. Besides staying on page 6, the wizard has to enable its
  // buttons again, or the engineer could neither retry nor close.
  w.btnNext->click();
  EXPECT_EQ(w.Step, 6);
  EXPECT_EQ(ui.texts().size(), 1);
  EXPECT_TRUE(w.btnOk->isEnabled());
  SimDevice gateway;
  gateway.type = kTypeGateway;
  gateway.address = 0;
  add(gateway);
  // Drops the commands of the failed attempt, so that the exact list expected below holds just the
  // one sent to the gateway that now answers.
  dongle.clearLog();
  w.btnNext->click();
  EXPECT_EQ(w.Step, 7);
  // The fifth byte is 01 for the gateway; the same command carries 00 there when page 9 tries a
  // sensor.
  EXPECT_EQ(sent("NODE-UNCOMM"), QList<QByteArray>{"NODE-UNCOMM 11 22 33 00 01 00"});
  EXPECT_TRUE(w.memNotes->toPlainText().contains("Set its address to 7."));
  shot(w, "07");
  w.btnNext->click();
  w.btnNext->click();
  ASSERT_EQ(w.Step, 9);
  // Either kind: a sensor at address 0 is reached first as a sensor.
  dongle.withNetwork([](SimNetwork& n) { n.devices().clear(); });
  SimDevice sensor;
  sensor.type = kTypePtir;
  sensor.address = 0;
  add(sensor);
  dongle.clearLog();
  shot(w, "09");
  w.btnNext->click();
  EXPECT_EQ(w.Step, 10);
  // The sensor form is tried first and the device is a sensor, so the command to look at is the
  // first one. The second form is covered by StepNineTriesAModuleAfterTheSensor.
  EXPECT_EQ(sent("NODE-UNCOMM").first(), "NODE-UNCOMM 11 22 33 00 00 00");
  w.btnNext->click();
  EXPECT_EQ(w.Step, 11);
  EXPECT_TRUE(w.btnunc2->isVisible());
  // The large tool button lies in the page text's blank lines, over no words.
  const QRect button = w.btnunc2->geometry();
  // The cursor goes to the end of the first paragraph, not its start, so that the rectangle is
  // that of its last line even when the text wraps.
  QTextCursor words(w.memNotes->document()->findBlockByNumber(0));
  words.movePosition(QTextCursor::EndOfBlock);
  EXPECT_GT(button.top(), w.memNotes->cursorRect(words).bottom());
  const QTextBlock after = w.memNotes->document()->findBlockByNumber(6);
  // Stops the test if the text was reworded or its paragraphs shifted; block 6 would then be
  // another one and the comparison below would measure against the wrong line.
  ASSERT_TRUE(after.text().startsWith("You can close the tool"));
  EXPECT_LT(button.bottom(), w.memNotes->cursorRect(QTextCursor(after)).top());
  shot(w, "11");
  w.btnNext->click();
  // Page 11 is the last of method B's own pages; from here on it shares the link tests with method
  // A.
  EXPECT_EQ(w.Step, 14);
}

// Every page of the three methods, in the program's look: nothing outside
// the form, cut or lying over another control.
TEST_F(PrecWizard, NoPageClipsItsControls) {
  ProgramLookScope look;
  cfgVDSVER = true;  // the widest old-network panel
  QStringList faults;
  // Faults are collected with the page number in front instead of failing at once, so a single run
  // lists each bad page. Events are processed first because a control is measured wrongly while
  // its layout is still pending.
  const auto check = [&faults](TdlgGtwPrecWizard& w) {
    QApplication::processEvents();
    for (const QString& f : layoutFaults(w)) faults << QString::number(w.Step) + ": " + f;
  };
  // A fresh wizard for each method, since a method is chosen on page 1 and the walk only goes
  // forward.
  for (int option = 1; option <= 3; ++option) {
    TdlgGtwPrecWizard w;
    open(w);
    check(w);
    if (option == 1) w.btnOption1->click();
    if (option == 2) w.btnOption2->click();
    if (option == 3) w.btnOption3->click();
    check(w);
    // Method C is left out because its one page shows neither Next nor Skip. The walk ends on
    // reaching the last page, which is still checked at the bottom of the loop but not left, since
    // Next there closes the form.
    while (option != 3 && w.Step < kPrecStepCount) {
      if (w.Step == 3) {
        fillOldNetwork(w);
        // These are the channels fillOldNetwork does not set. With them chosen as well, the page
        // is measured once empty and once with its channel fields filled.
        for (QComboBox* b : {w.cboOtherDcChannel3, w.cboOtherDcChannel4, w.cboOtherDcChannel5})
          b->setCurrentIndex(16);
        check(w);
      }
      // Skip is preferred wherever it is offered, so pages that work through the dongle are passed
      // without a simulated device. The other pages have no Skip and take Next.
      if (w.btnSkip->isVisible()) {
        ui.answer(mrYes);
        w.btnSkip->click();
      } else {
        w.btnNext->click();
      }
      check(w);
    }
  }
  EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join('\n'));
}

TEST_F(PrecWizard, EveryPageShowsItsShippedPicture) {
  TdlgGtwPrecWizard w;
  open(w);
  // Goes over the holders in the wizard's own list, so a picture added to that list is covered
  // without touching the test; the large image is not taken from it and is checked on its own.
  for (const QLabel* holder : w.pictures)
    EXPECT_FALSE(holder->pixmap().isNull()) << qPrintable(holder->objectName());
  EXPECT_FALSE(w.img->pixmap().isNull());
}

TEST_F(PrecWizard, StepNineTriesAModuleAfterTheSensor) {
  TdlgGtwPrecWizard w;
  open(w);
  w.btnOption2->click();
  w.btnNext->click();
  fillOldNetwork(w);
  // Six presses lead from page 3 to page 9, one for each of the pages 3 to 8. The assertion after
  // the loop catches a page that refused to turn.
  for (int step = 3; step < 9; ++step) {
    if (w.btnSkip->isVisible()) {
      ui.answer(mrYes);
      w.btnSkip->click();
    } else {
      w.btnNext->click();
    }
  }
  ASSERT_EQ(w.Step, 9);
  SimDevice mcp;
  mcp.type = kTypeMcp;
  mcp.address = 0;
  add(mcp);
  dongle.clearLog();
  w.btnNext->click();
  EXPECT_EQ(w.Step, 10);
  // The order matters: the sensor form with 00 goes out first, gets no success from a module, and
  // the form with 01 follows. Both happen within one press of Next, and the engineer is not asked
  // which kind of device it is.
  EXPECT_EQ(sent("NODE-UNCOMM"),
            (QList<QByteArray>{"NODE-UNCOMM 11 22 33 00 00 00", "NODE-UNCOMM 11 22 33 00 01 00"}));
}

// With both devices found on page 3, the pages for doing it by hand, 4 to 9, are jumped over.
// Their channel and sync words are left at SimDevice's defaults, unlike the test of a completed
// un-commissioning, which puts the gateway on the configuration's network.
TEST_F(PrecWizard, MethodBAutomaticGoesFromStepThreeToTen) {
  // The old network's gateway and backup node already answer as un-commissioned.
  SimDevice gateway;
  gateway.type = kTypeGateway;
  gateway.address = 7;
  add(gateway);
  SimDevice backup;
  backup.type = kTypePtir;
  backup.address = 5;
  add(backup);
  // If the fields were cleared on choosing the method, page 3 would refuse Next; here they have to
  // keep address 7 for the gateway and 5 for the backup node, taken from the design.
  cfgCOCDIW = false;  // the configuration's values stay selected
  TdlgGtwPrecWizard w;
  open(w);
  w.btnOption2->click();
  w.btnNext->click();
  ASSERT_EQ(w.Step, 3);
  EXPECT_EQ(w.cboOtherDcBkLoopAdd->currentText(), "5");
  w.btnNext->click();
  EXPECT_EQ(w.Step, 10);
  EXPECT_EQ(ui.texts(), QStringList{"Gateway and backup node un-commissioned!\r\n\r\n"
                                    "Warning! Power OFF and ON gateway!"});
  // Finding the devices already un-commissioned counts as success, so no un-commissioning command
  // goes out, although the message is the same as after a real one.
  EXPECT_TRUE(sent("NODE-UNCOMM").isEmpty());
  EXPECT_TRUE(w.btnOk->isEnabled());
  EXPECT_EQ(w.pbOperation->value(), 0);
  shot(w, "10");
}

TEST_F(PrecWizard, ToolAndReportOpenWithTheMethodsIdentity) {
  TdlgGtwPrecWizard w;
  open(w);
  QList<QList<int>> tools;
  // Replaces the tool's window by a record of its arguments. The five channels arrive as a
  // pointer, so the values are copied into the list during the call.
  w.uncTool = [&tools](QWidget*, int s1, int s2, int s3, const int channels[5]) {
    tools << QList<int>{s1,          s2,          s3,          channels[0],
                        channels[1], channels[2], channels[3], channels[4]};
  };
  int reports = 0;
  // The report runs inside the click, so its state can only be seen from in here: controls off and
  // the bar halfway. After the click the controls have to be on again.
  w.configurationReport = [&w, &reports] {
    ++reports;
    EXPECT_FALSE(w.btnOk->isEnabled());
    EXPECT_EQ(w.pbOperation->value(), 50);
  };
  w.btnOption1->click();
  ASSERT_TRUE(w.btnUncTool->isVisible());
  w.btnUncTool->click();
  w.btnNext->click();
  ASSERT_TRUE(w.btnunc2->isVisible());
  w.btnunc2->click();
  w.btnCfgReport->click();
  EXPECT_EQ(reports, 1);
  EXPECT_TRUE(w.btnOk->isEnabled());
  TdlgGtwPrecWizard b;
  open(b);
  // The copied function still refers to the same list, so the calls of both wizards end up in one
  // sequence: two from method A, then one from method B.
  b.uncTool = w.uncTool;
  b.btnOption2->click();
  b.btnNext->click();
  fillOldNetwork(b);
  ui.answer(mrYes);
  b.btnSkip->click();
  ASSERT_EQ(b.Step, 4);
  EXPECT_TRUE(b.btnUncTool->isVisible());
  b.btnUncTool->click();
  const QList<int> fresh{0x11, 0x22, 0x33, 0, 0, 0, 0, 0};
  // Method A hands over the identity of un-commissioned devices on both pages. Method B hands over
  // the old network typed in on page 3: index 1 gives 2 for three sync words and two channels, and
  // the three channels left empty give 0.
  EXPECT_EQ(tools, (QList<QList<int>>{fresh, fresh, {2, 2, 2, 2, 2, 0, 0, 0}}));
}

// Method C reuses page 3, so Step is 3 while the label counts it as the final page. Code that asks
// Step alone cannot tell it from page 3 of method B; the visible difference is the button for all
// nodes in place of Next and Skip.
TEST_F(PrecWizard, MethodCShowsItsOnlyPageAndClosesWithoutStart) {
  TdlgGtwPrecWizard w;
  open(w);
  w.btnOption3->click();
  EXPECT_EQ(w.Step, 3);
  EXPECT_EQ(w.lblStep->text(), "Step 15 of 15");
  EXPECT_FALSE(w.btnNext->isVisible());
  EXPECT_FALSE(w.btnSkip->isVisible());
  EXPECT_TRUE(w.btnuncall->isVisible());
  EXPECT_TRUE(w.pnlautounc->isVisible());
  // [C] keeps the configuration's values.
  EXPECT_EQ(w.cboOtherDcSync1->currentText(), "AA");
  shot(w, "C");
  w.btnOk->click();
  EXPECT_FALSE(w.isVisible());
  // Starts as true so that the false below has to come from GetResult.
  bool start = true;
  w.GetResult(start);
  EXPECT_FALSE(start);
}

// Traces the configuration into the fields: channel 4 first, then backup channels 9 and 12 in the
// next two. The backup node's address 5 is not part of the configuration but belongs to the
// design's device on slot 1.
TEST_F(PrecWizard, InitSelectsTheConfigurationsOldNetwork) {
  cfgVDSVER = false;
  TdlgGtwPrecWizard w;
  open(w);
  EXPECT_EQ(w.cboOtherDcSync2->currentText(), "BB");
  EXPECT_EQ(w.cboOtherDcChannel->currentText(), "4");
  EXPECT_EQ(w.cboOtherDcChannel2->currentText(), "9");
  EXPECT_EQ(w.cboOtherDcChannel3->currentText(), "12");
  EXPECT_EQ(w.cboOtherDcChannel4->currentText(), "1");  // none: held to 1
  EXPECT_EQ(w.cboOtherDcGtwLoopAdd->currentText(), "7");
  EXPECT_EQ(w.cboOtherDcBkLoopAdd->currentText(), "5");
  EXPECT_EQ(w.cboOtherTypes->count(), 3);
  EXPECT_EQ(w.cboOtherTypes->currentIndex(), 0);
  EXPECT_EQ(w.cboOtherTypes->currentText(), gTypeLongName[kTypePtir]);
  // isHidden reads the panel's own flag, while isVisible would also depend on whether its parents
  // are showing. That lets the panels be checked while the wizard is still on page 1.
  EXPECT_TRUE(w.Panel17->isHidden());
  cfgVDSVER = true;
  TdlgGtwPrecWizard v;
  open(v);
  EXPECT_FALSE(v.Panel28->isHidden());
}

// Disabled controls are what marks a running operation, and close() returns false when the form
// turns the request down. Each operation therefore has to enable the controls again at its end, or
// the wizard could not be closed.
TEST_F(PrecWizard, ClosingIsRefusedWhileAnOperationRuns) {
  TdlgGtwPrecWizard w;
  open(w);
  w.EnableControls(false);
  EXPECT_FALSE(w.close());
  EXPECT_TRUE(w.isVisible());
  w.EnableControls(true);
  EXPECT_TRUE(w.close());
}

// --- link tests ---------------------------------------------------------------

struct Measurement {
  // The part of a measurement call the tests look at. The sign of address2 is kept as received,
  // since a negative child address is how an unattended measurement is told from one with the
  // dialog.
  int index1, index2, address1, address2, channel;
};

class PrecWizardLinks : public PrecWizard {
 protected:
  // Stand-in measurement: classes by row, a call log, and the program time
  // each one started at.
  void standIn(TdlgGtwPrecWizard& w) {
    // The call is logged before onMeasure runs, so its argument counts from 1 and a STOP pressed
    // in it falls in the middle of that measurement. Results are then taken from the front of
    // classes, with 3 once the list is used up. The wizard is held by reference and must outlive
    // its own hook, as it does in these tests.
    w.measureLink = [this, &w](int i1, int i2, int a1, int, int a2, int, int ch, int, int, int,
                               int comm, bool& measured, QString&, int&, int& quality,
                               QLabel* picture) {
      calls << Measurement{i1, i2, a1, a2, ch};
      starts << Clock::nowMs();
      EXPECT_EQ(comm, 0);
      EXPECT_EQ(picture, w.imgsurvey);
      EXPECT_TRUE(w.pnlimgsurvey->isVisible() || a2 > 0);
      if (onMeasure) onMeasure(static_cast<int>(calls.size()));
      const int next = classes.isEmpty() ? 3 : classes.takeFirst();
      // Returns with measured and quality untouched, so the caller has only the false to go by and
      // must not write to the row.
      if (next == -9) return false;  // the measurement refused
      measured = next >= 0;
      quality = next;
      return true;
    };
  }
  // Method [A] to the link tests of step 14.
  static void toLinks(TdlgGtwPrecWizard& w) {
    w.btnOption1->click();
    w.btnNext->click();
    w.btnNext->click();
    // A failed assertion in a helper leaves just the helper; the calling test goes on and will
    // report further failures from the wrong page.
    ASSERT_EQ(w.Step, 14);
    QApplication::processEvents();
  }
  QStringList column(const TdlgGtwPrecWizard& w, int col) const {
    QStringList out;
    // Row 0 is the header, so four links give a row count of 5 and a list of four texts.
    for (int r = 1; r < w.sglinks->rowCount(); ++r) out << w.sglinks->cell(col, r);
    return out;
  }
  QList<Measurement> calls;
  QList<qint64> starts;
  QList<int> classes;
  std::function<void(int)> onMeasure;
};

// Primary links come before secondary ones under the same father, so the link stored third moves
// to row 4. The number in each label is the device's index plus one: index 3, the indicator, is
// labelled 4.
TEST_F(PrecWizardLinks, RowsInDisplayOrder) {
  TdlgGtwPrecWizard w;
  open(w);
  EXPECT_EQ(w.sglinks->cell(0, 0), "N.");
  EXPECT_EQ(w.sglinks->cell(3, 0), "Q");
  EXPECT_EQ(column(w, 0), (QStringList{"1", "2", "3", "4"}));
  const QString gw = "#" + AddressLabel(1) + "  Address: 7 M";
  const QString ptir = "#" + AddressLabel(2) + "  Address: 5 S";
  const QString mcp = "#" + AddressLabel(3) + "  Address: 6 M";
  const QString ind = "#" + AddressLabel(4) + "  Address: 3 R";
  EXPECT_EQ(column(w, 1), (QStringList{gw, gw, ptir, ptir}));
  EXPECT_EQ(column(w, 2), (QStringList{ptir, mcp, ind, mcp}));
  EXPECT_EQ(column(w, 3), (QStringList{"", "", "", ""}));
}

TEST_F(PrecWizardLinks, StartMeasuresOnlyUnmeasuredRowsWithThePauseBetween) {
  TdlgGtwPrecWizard w;
  standIn(w);
  open(w);
  toLinks(w);
  // Row 2 already has a class and must be left out; row 3 holds 0, which counts as not measured.
  // The three prepared results therefore go to rows 1, 3 and 4, and the column reads 1, 2, 0, 3.
  w.sglinks->setCell(3, 2, "2");
  w.sglinks->setCell(3, 3, "0");
  classes = {1, -1, 3};  // -1: no class, shown as 0
  const qint64 started = Clock::nowMs();
  w.btnScanStart->click();
  ASSERT_EQ(calls.size(), 3);
  EXPECT_EQ(column(w, 3), (QStringList{"1", "2", "0", "3"}));
  // Unattended: the child's address negated; the configuration's channel.
  EXPECT_EQ(calls.at(0).address2, -5);
  EXPECT_EQ(calls.at(0).address1, 7);
  EXPECT_EQ(calls.at(0).channel, 4);
  EXPECT_EQ(calls.at(1).index1, 1);
  EXPECT_EQ(calls.at(2).address2, -6);
  // A pause of at least 5000 separates two starts. Three measured rows take at least 15000, so the
  // pause also follows the last one and is not just between rows.
  EXPECT_GE(starts.at(1) - starts.at(0), 5000);
  EXPECT_GE(Clock::nowMs() - started, 15000);
  // Everything back.
  EXPECT_TRUE(w.btnScanStart->isVisible());
  EXPECT_FALSE(w.btnScanStop->isVisible());
  EXPECT_FALSE(w.pnlimgsurvey->isVisible());
  EXPECT_FALSE(w.tmrflick->isActive());
  EXPECT_TRUE(w.btnOk->isEnabled());
}

TEST_F(PrecWizardLinks, StopKeepsTheMeasuredRowsAndStartCompletesTheSeries) {
  TdlgGtwPrecWizard w;
  standIn(w);
  open(w);
  toLinks(w);
  // STOP during the second measurement does not throw its result away: rows 1 and 2 both keep
  // class 3 and the series ends before row 3. The grid and the close button have to be off
  // meanwhile.
  onMeasure = [&w](int n) {
    EXPECT_FALSE(w.btnOk->isEnabled());
    EXPECT_FALSE(w.sglinks->isEnabled());
    if (n == 2) w.btnScanStop->click();
  };
  w.btnScanStart->click();
  EXPECT_EQ(calls.size(), 2);
  EXPECT_EQ(gDiagRunState, kDiagRunStopped);
  EXPECT_TRUE(gUserAbort);
  EXPECT_EQ(column(w, 3), (QStringList{"3", "3", "", ""}));
  gUserAbort = false;
  onMeasure = nullptr;
  // The second START takes up just the two rows still empty, which brings the total to four calls,
  // not six.
  w.btnScanStart->click();
  EXPECT_EQ(calls.size(), 4);
  EXPECT_EQ(column(w, 3), (QStringList{"3", "3", "3", "3"}));
  w.btnClear->click();
  EXPECT_EQ(column(w, 3), (QStringList{"", "", "", ""}));
}

TEST_F(PrecWizardLinks, DoubleClickMeasuresTheSelectedRowWithTheDialog) {
  TdlgGtwPrecWizard w;
  standIn(w);
  open(w);
  toLinks(w);
  // Row 4 is the link from the PTIR to the MCP, so the child's address must be a plain 6. The
  // prepared results are one class and one refusal for the two double clicks.
  w.sglinks->setRow(4);
  classes = {2, -9};
  w.sglinksDblClick();
  ASSERT_EQ(calls.size(), 1);
  EXPECT_EQ(calls.at(0).address2, 6);  // shown, not unattended
  EXPECT_EQ(w.sglinks->cell(3, 4), "2");
  w.sglinksDblClick();  // refused: the row stays
  EXPECT_EQ(w.sglinks->cell(3, 4), "2");
  // The header row cannot be selected, so a double click cannot end up measuring it.
  EXPECT_FALSE(w.sglinksSelectCell(0));
  EXPECT_TRUE(w.sglinksSelectCell(1));
}

TEST_F(PrecWizardLinks, WithoutLinksStartFinishesAtOnce) {
  gLinkCount = 0;
  TdlgGtwPrecWizard w;
  standIn(w);
  open(w);
  toLinks(w);
  EXPECT_EQ(w.sglinks->rowCount(), 2);
  EXPECT_FALSE(w.sglinksSelectCell(1));
  w.sglinksDblClick();
  w.btnScanStart->click();
  EXPECT_TRUE(calls.isEmpty());
}

TEST_F(PrecWizardLinks, IconBlinksAndFollowsTheSelectedRow) {
  TdlgGtwPrecWizard w;
  open(w);
  EXPECT_EQ(w.tmrflick->interval(), 100);
  EXPECT_FALSE(w.tmrflick->isActive());
  // Puts the icon into a known phase, then the timer's handler is called by hand. From there it is
  // shown for 300 and hidden for 20, which makes a short blink. isVisibleTo is used because the
  // panel around the icon is itself hidden.
  w.imgsurvey->setVisible(false);
  w.tmrflickTimer();
  EXPECT_EQ(w.tmrflick->interval(), 300);
  EXPECT_TRUE(w.imgsurvey->isVisibleTo(w.pnlimgsurvey));
  w.tmrflickTimer();
  EXPECT_EQ(w.tmrflick->interval(), 20);
  EXPECT_FALSE(w.imgsurvey->isVisibleTo(w.pnlimgsurvey));
  w.tmrflickTimer();
  EXPECT_EQ(w.tmrflick->interval(), 300);
  // Step 14 shows the grid; the icon panel moves with the selection.
  toLinks(w);
  w.sglinks->setRow(2);
  // The panel's position is worked out from the grid's own place plus the selected row's top, with
  // 5 added, so it has to be set again on each change of row.
  EXPECT_EQ(w.pnlimgsurvey->y(), w.sglinks->y() + w.sglinks->cellRect(3, 2).top() + 5);
  w.sglinks->setRow(3);
  EXPECT_EQ(w.pnlimgsurvey->y(), w.sglinks->y() + w.sglinks->cellRect(3, 3).top() + 5);
}

// --- un-commission all nodes, with stand-in diagnostics ------------------------

TEST_F(PrecWizard, UncommissionAllRestoresTheWizardInEveryEnding) {
  TdlgGtwPrecWizard w;
  open(w);
  w.btnOption3->click();
  int diagnostics = 0;
  // Runs in the middle of the operation, where the log panel and STOP are showing and the rest is
  // disabled. Returning the stopped state makes the wizard end early, and everything checked after
  // the click is what it has to put back.
  w.runDiagnostic = [&w, &diagnostics] {
    ++diagnostics;
    EXPECT_TRUE(w.pnluncall->isVisible());
    EXPECT_TRUE(w.btnScanStop->isVisible());
    EXPECT_FALSE(w.btnuncall->isEnabled());
    EXPECT_FALSE(w.btnOk->isEnabled());
    EXPECT_EQ(w.memuncall->toPlainText(), "Diagnostic...");
    w.btnScanStop->click();  // STOP during the diagnostic
    return kDiagRunStopped;
  };
  shot(w, "C");
  w.btnuncall->click();
  EXPECT_EQ(diagnostics, 1);
  EXPECT_EQ(ui.texts(), QStringList{"Diagnostic stopped by user."});
  EXPECT_FALSE(w.pnluncall->isVisible());
  EXPECT_FALSE(w.btnScanStop->isVisible());
  EXPECT_TRUE(w.btnScanStop->isEnabled());  // created enabled, and restored
  EXPECT_TRUE(w.btnuncall->isEnabled());
  EXPECT_TRUE(w.btnOk->isEnabled());
  EXPECT_EQ(w.pbOperation->value(), 0);
  EXPECT_TRUE(w.lblProgress->text().isEmpty());
  EXPECT_TRUE(dongle.commandTexts().isEmpty());

  // Fields missing: the warning, and no diagnostic.
  ui.clear();
  // No type chosen counts as a missing field. The diagnostic counter staying at 1 shows that the
  // fields are checked before anything is started.
  w.cboOtherTypes->setCurrentIndex(-1);
  w.btnuncall->click();
  EXPECT_EQ(diagnostics, 1);
  EXPECT_EQ(ui.texts().size(), 1);
}

TEST_F(PrecWizard, UncommissionAllWithACompletedDiagnosticReportsAndRuns) {
  // The gateway is put on the channel and sync words of configuration(), since method C works with
  // the old network's values and would not reach it on the simulator's defaults.
  add([] {
    SimDevice gw;
    gw.type = kTypeGateway;
    gw.address = 7;
    gw.channel = 4;
    gw.sync[0] = 0xAA;
    gw.sync[1] = 0xBB;
    gw.sync[2] = 0xCC;
    return gw;
  }());
  dongle.withNetwork([](SimNetwork& n) { sim::SimSurvey::answerUncommissioning(n); });
  cfgUSBSC = false;
  cfgSPBUL = 1;
  cfgSAVR0 = 1;
  TdlgGtwPrecWizard w;
  open(w);
  w.btnOption3->click();
  QList<int> reports;
  // A finished diagnostic returns its record number added to the base value, so the report has to
  // be asked for record 3.
  w.runDiagnostic = [] { return kDiagRunDoneBase + 3; };
  w.diagnosticReport = [&reports](int record) {
    reports << record;
    return 0;
  };
  // Overrides the design's four devices to match the simulated network, where the gateway is the
  // only device.
  w.designDeviceCount = [] { return 1; };  // the gateway alone
  w.btnuncall->click();
  EXPECT_EQ(reports, QList<int>{3});
  EXPECT_EQ(ui.texts(), (QStringList{"Warning! Power OFF and ON gateway!", "Operation done!"}));
  EXPECT_TRUE(w.memuncall->toPlainText().endsWith("100%"));
  // Left after the reset, at the end of the gateway step and at the end.
  EXPECT_EQ(sent("NET-LEAVE").size(), 3);
  EXPECT_FALSE(w.pnluncall->isVisible());
}

}  // namespace
