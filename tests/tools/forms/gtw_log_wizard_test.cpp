// The gateway log wizard offscreen, with the simulated gateway's event log:
// the steps, the "Consider current configuration" box, the read with its
// report, a bad header, an empty log, Stop during the records, and closing.
#include <QCheckBox>
#include <QDir>

#include "app/AppGlobals.h"
#include "design/DesignGlobals.h"
#include "platform/ProgramTimer.h"
#include "project/ProjectDb.h"
#include "project/ProjectGlobals.h"
#include "project/ProjectValues.h"
#include "sim/SimGatewayEeprom.h"
#include "sim/SimGatewayLog.h"
#include "tools/forms/ToolWizardTestSupport.h"
#include "tools/forms/dlgGtwLogWizardU.h"
#include "project/frmHelperConfigurations.h"
#include "project/frmHelperProjectFile.h"

namespace gl = sim::gatewaylog;

namespace {

// Runs the log wizard against a gateway memory that the test fills itself. statusRecords makes the
// events, gl::layOut places them in the fixture's eeprom, and read() clicks Next until the wizard
// has fetched them over the simulated dongle. The result is judged from the message box: its text
// ends with the path of the saved report, which reportLines opens and splits. The separator below
// is what divides the message from that path, so it must match the wizard's text exactly.
const QString kBlankLine = QStringLiteral("\r\n\r\n");

// `n` records of status changes on slot 3, one minute apart.
QList<gl::Record> statusRecords(int n) {
  QList<gl::Record> records;
  for (int i = 0; i < n; ++i) {
    gl::Record r;
    // Records lie 0x40 apart, so the third one (i = 2) sits at 0x1080.
    r.address = 0x1000 + 0x40 * i;
    r.kind = 2;
    // Minutes count from the log's start time: with the default header, record 0 is reported at
    // 10:30:05 and record 1 at 10:31:05.
    r.minutes = i;
    // The first data byte is the slot, which the report prints as "Slot: 03".
    r.data = QByteArray("\x03\x20\x96", 3);
    records << r;
  }
  return records;
}

class GtwLogWizard : public ToolWizardTest {
 protected:
  // The base fixture is brought up first, and then the EEPROM is attached to its dongle, so that
  // the wizard's memory reads are answered from eeprom.
  void SetUp() override {
    ToolWizardTest::SetUp();
    eeprom.install(dongle);
  }

  // A project whose configuration 1 holds the gateway and an MCP at loop
  // address 12 on slot 3 of its saved mesh.
  void openProjectWithDesign() {
    // A failed ASSERT leaves this helper but not the test that called it, which is how GoogleTest
    // treats fatal checks in subroutines.
    ASSERT_TRUE(QFile::copy(QStringLiteral(QV_BIN_DIR "/res/blank._qmx"),
                            env.resDir() + QStringLiteral("blank._qmx")));
    ASSERT_TRUE(NewProject(env.userDir() + QStringLiteral("site.qmx")));
    gProjectDb->execSql("INSERT INTO areas (name) VALUES (?)", {dbText("Hall")});
    AddConfiguration(1, 5, 6, 32, 1, 2, 3, QString(), QStringLiteral("Cfg"));
    gProjectDb->execSql("INSERT INTO devices (id_cfg, type, x, y, loop_add, download, orientation, "
                        "position, power) VALUES (1, 5, 5, 5, 12, 0, 0, 0, 32)");
    // MAX(id) picks the device row inserted just above rather than the gateway's, so slot 3 leads
    // to loop address 12.
    gProjectDb->execSql("INSERT INTO cfg_nodes_saved (id_cfg, id_device, slot) "
                        "SELECT 1, MAX(id), 3 FROM devices");
  }

  // Next up to step 4, then the read.
  static void read(TdlgGtwLogWizard& w) {
    while (w.step() < kGtwReadStep) w.btnNext->click();
    // The click returns after the read has ended, so callers can check the step and the messages
    // straight away.
    w.btnNext->click();
  }
  // The report named by the last message, as its lines.
  QStringList reportLines(QString* path = nullptr) const {
    // The path is the last piece after a blank line, so this works for the success text and for
    // the text of a stopped read alike.
    const QString file = ui.texts().isEmpty() ? QString() : ui.texts().last().section(kBlankLine, -1);
    if (path) *path = file;
    QFile f(file);
    // One marker line makes the callers' line counts fail visibly when no report was written.
    if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("<no file>")};
    // Skipping empty parts drops the piece after a closing line break, so the count equals the
    // printed lines.
    return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  }

  // Tests may lay out a new log here between two reads of the same wizard; the Stop test also uses
  // its read counter to choose its moment.
  sim::SimGatewayEeprom eeprom;
};

TEST_F(GtwLogWizard, TheCheckBoxShowsOnStepOneOnlyWithAConfiguration) {
  TdlgGtwLogWizard none;
  // The second argument is the configuration id; without it the wizard has none to offer.
  TdlgGtwLogWizard selected(nullptr, 4);
  // Both windows must be shown, because isVisible is false for a child of a hidden window and the
  // check on step 1 would fail.
  none.show();
  selected.show();
  for (int step = 1; step <= 4; ++step) {
    EXPECT_FALSE(none.chkLinkCfg->isVisible()) << step;
    EXPECT_EQ(selected.chkLinkCfg->isVisible(), step == 1) << step;
    none.btnNext->click();
    selected.btnNext->click();
  }
}

TEST_F(GtwLogWizard, ReadsTheLogAndNamesTheDesignDevicesWhenTicked) {
  openProjectWithDesign();
  gl::layOut(eeprom, statusRecords(2));
  TdlgGtwLogWizard w(nullptr, 1);
  EXPECT_EQ(w.windowTitle(), "Retrieve log from gateway wizard");
  EXPECT_EQ(w.size(), QSize(358, 492));
  const char* pictures[] = {"img5", "img12", "img13", "img5", "img1"};
  for (int step = 1; step <= 4; ++step) {
    EXPECT_EQ(w.lblStep->text(), QStringLiteral("Step %1 of 5").arg(step));
    // Instructions are compared as plain text, since toPlainText drops any formatting.
    EXPECT_EQ(w.memNotes->toPlainText(), plain(GtwStepInstruction(GtwWizardKind::Log, step)));
    EXPECT_EQ(shownPicture(w), picture(w, pictures[step - 1])) << step;
    EXPECT_TRUE(w.btnStop->isHidden());
    // The box has to be ticked here, as it is on screen at step 1 alone.
    if (step == 1) w.chkLinkCfg->setChecked(true);
    // No click at step 4: the loop must end before the read so that the next check can prove
    // nothing was sent while paging.
    if (step < 4) w.btnNext->click();
  }
  EXPECT_TRUE(dongle.commandTexts().isEmpty());
  w.btnNext->click();

  // The first request: two wake-ups and the header block of the gateway at
  // loop address 0 on the default identity.
  ASSERT_GE(dongle.commandTexts().size(), 3);
  EXPECT_EQ(dongle.commandTexts().mid(0, 3),
            (QList<QByteArray>{".", ".", "SEND 00 00 00 11 22 33 20 09 11 00 00 00 09 20 00 0B"}));
  ASSERT_EQ(ui.messages().size(), 1);
  EXPECT_TRUE(ui.texts().at(0).startsWith("Log retrieved and saved in file:" + kBlankLine));
  QString path;
  const QStringList lines = reportLines(&path);
  EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(gUserDir).absolutePath());
  EXPECT_TRUE(QFileInfo(path).fileName().startsWith("gtw_log_")) << qPrintable(path);
  // Four lines: the local time, the column titles and two records.
  ASSERT_EQ(lines.size(), 4) << qPrintable(lines.join('\n'));
  EXPECT_TRUE(lines.at(0).startsWith("Current local time: "));
  EXPECT_TRUE(lines.at(1).startsWith("Index|Time|Event|Event ID|D001"));
  // The index counts down to the newest record: of two, the 10:30:05 one is 2 and the 10:31:05 one
  // is 1.
  EXPECT_TRUE(lines.at(2).startsWith("2|2024/03/15 10:30:05|Status changed; Slot: 03[Device: #"))
      << qPrintable(lines.at(2));
  EXPECT_TRUE(lines.at(2).contains("Address: 12]")) << qPrintable(lines.at(2));
  EXPECT_TRUE(lines.at(3).startsWith("1|2024/03/15 10:31:05|"));

  EXPECT_EQ(w.step(), 5);
  EXPECT_EQ(w.lblStep->text(), "Step 5 of 5");
  EXPECT_EQ(shownPicture(w), picture(w, "img1"));
  EXPECT_TRUE(w.btnNext->isHidden());
  EXPECT_TRUE(w.btnStop->isHidden());
  EXPECT_TRUE(w.btnOk->isEnabled());
}

TEST_F(GtwLogWizard, WithoutTheBoxTheReportNamesNoDevices) {
  gl::layOut(eeprom, statusRecords(1));
  TdlgGtwLogWizard w;
  read(w);
  const QStringList lines = reportLines();
  ASSERT_EQ(lines.size(), 3);
  // The slot is followed directly by a semicolon, where a ticked box would have put the device in
  // brackets.
  EXPECT_TRUE(lines.at(2).startsWith("1|2024/03/15 10:30:05|Status changed; Slot: 03; "))
      << qPrintable(lines.at(2));
}

TEST_F(GtwLogWizard, ABadHeaderCheckByteKeepsStepFour) {
  gl::Header header;
  // Only the check byte is spoiled, so the failure comes from the checksum test and not from an
  // absent log.
  header.wrongCheck = true;
  gl::layOut(eeprom, {}, header);
  TdlgGtwLogWizard w;
  read(w);
  EXPECT_EQ(w.step(), 4);
  EXPECT_EQ(ui.texts(), QStringList{"Error retrieving log from gateway:" + kBlankLine +
                                    "Invalid data checksum."});
  EXPECT_TRUE(QDir(gUserDir).entryList({"gtw_log_*"}).isEmpty());
  EXPECT_FALSE(w.btnNext->isHidden());
  EXPECT_TRUE(w.btnNext->isEnabled());
  EXPECT_TRUE(w.btnOk->isEnabled());
  // The gateway repaired: Next reads again from the start.
  gl::layOut(eeprom, {});
  // One click is enough, because the failed read left the wizard on step 4.
  w.btnNext->click();
  EXPECT_EQ(w.step(), 5);
}

TEST_F(GtwLogWizard, AnEmptyLogIsSavedAndSaysSo) {
  gl::layOut(eeprom, {});
  TdlgGtwLogWizard w;
  read(w);
  EXPECT_EQ(w.step(), 5);
  const QStringList lines = reportLines();
  ASSERT_EQ(lines.size(), 2);
  // This line takes the place of the column titles, so an empty log gives two lines in total.
  EXPECT_EQ(lines.at(1), "Log is empty");
}

TEST_F(GtwLogWizard, StopDuringTheRecordsSavesThemButKeepsStepFour) {
  // Twelve records keep the read going long enough for the timer to step in part-way.
  gl::layOut(eeprom, statusRecords(12));
  TdlgGtwLogWizard w;
  w.show();
  while (w.step() < kGtwReadStep) w.btnNext->click();
  bool pressed = false;
  ProgramTimer stopper;
  QObject::connect(&stopper, &ProgramTimer::timeout, &w, [&] {
    // Waiting for four memory reads lets some records arrive before Stop; the pressed flag keeps
    // later ticks from repeating the checks.
    if (pressed || eeprom.memoryReads() < 4) return;
    pressed = true;
    EXPECT_TRUE(w.btnStop->isVisible());
    EXPECT_FALSE(w.btnNext->isVisible());
    EXPECT_FALSE(w.btnOk->isEnabled());
    EXPECT_FALSE(w.FormCloseQuery());
    w.btnStop->click();
    EXPECT_FALSE(w.btnStop->isEnabled());  // at once: no second press
  });
  stopper.start(2);
  // This click stays inside the read while timer events are still delivered, which is how the
  // lambda above gets to run.
  w.btnNext->click();
  stopper.stop();
  // Without this, a read that ended too early would skip the checks in the lambda unnoticed.
  ASSERT_TRUE(pressed);
  EXPECT_EQ(w.step(), 4);
  ASSERT_EQ(ui.messages().size(), 1);
  const QString text = ui.texts().at(0);
  EXPECT_TRUE(text.startsWith("The log is incomplete: the read was stopped.")) << qPrintable(text);
  const QStringList lines = reportLines();
  // Two heading lines plus at least one record, yet fewer than the full 14 lines.
  EXPECT_GE(lines.size(), 3);
  EXPECT_LT(lines.size(), 2 + 12);
  EXPECT_TRUE(w.btnNext->isVisible());
  EXPECT_TRUE(w.btnNext->isEnabled());
  EXPECT_FALSE(w.btnStop->isVisible());
  EXPECT_TRUE(w.btnOk->isEnabled());
  // The flag is global, so it must be down again before the repeated read.
  EXPECT_FALSE(gUserAbort);
  // The full read repeated.
  ui.clear();
  w.btnNext->click();
  EXPECT_EQ(w.step(), 5);
  EXPECT_EQ(reportLines().size(), 2 + 12);
}

TEST_F(GtwLogWizard, OneStepOnScreen) {
  // A configuration is passed so that the layout is checked with the box present.
  TdlgGtwLogWizard w(nullptr, 1);
  expectNoOverlap(w);
  shot(w, QStringLiteral("gtw_log_wizard_step1"));
  w.btnNext->click();
  shot(w, QStringLiteral("gtw_log_wizard_step2"));
  w.btnNext->click();
  shot(w, QStringLiteral("gtw_log_wizard_step3"));
}

}  // namespace
