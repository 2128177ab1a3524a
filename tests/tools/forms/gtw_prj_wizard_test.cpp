// The gateway project wizard offscreen, with the simulated gateway's EEPROM:
// the steps, a copy that is missing or too long, a valid copy saved as a
// project that opens, a copy that does not inflate, and the opener.
#include <QDir>
#include <QProcess>
#include <QRegularExpression>

#include "app/AppGlobals.h"
#include "design/DesignGlobals.h"
#include "project/GatewayCopy.h"
#include "project/ProjectDb.h"
#include "project/ProjectGlobals.h"
#include "project/ProjectValues.h"
#include "sim/SimGatewayEeprom.h"
#include "tools/forms/ToolWizardTestSupport.h"
#include "tools/forms/dlgGtwPrjWizardU.h"
#include "design/frmHelperDesign.h"
#include "project/frmHelperConfigurations.h"
#include "project/frmHelperGatewayCopy.h"
#include "project/frmHelperProject.h"
#include "project/frmHelperProjectFile.h"

namespace {

// Stores a project copy in a simulated gateway EEPROM and lets the project wizard bring it back as
// a file. storeProjectCopy builds a real copy from a small project, while store writes arbitrary
// bytes and a length of the test's choosing, which gives the failure cases. Tests compare the user
// folder before and after the run, so that a failed read must leave no file and a good one exactly
// one. The first three clicks on Next turn pages; the fourth does the read.
const QString kBlankLine = QStringLiteral("\r\n\r\n");

// The high byte comes first: 5089 is 0x13E1 and becomes 13 E1, and 0xFFFF looks the same as erased
// memory.
QByteArray lengthBytes(int length) {
  QByteArray bytes;
  bytes.append(char(length >> 8));
  bytes.append(char(length & 0xFF));
  return bytes;
}

class GtwPrjWizard : public ToolWizardTest {
 protected:
  void SetUp() override {
    ToolWizardTest::SetUp();
    eeprom.install(dongle);
  }

  // A project with one configuration whose design holds a located device,
  // built into a gateway copy and stored in the simulated gateway; the
  // project is closed again, as on the engineer's laptop without it.
  QByteArray storeProjectCopy() {
    // These are EXPECT checks because GoogleTest's ASSERT macros need a void function, and this
    // one returns the copy.
    EXPECT_TRUE(QFile::copy(QStringLiteral(QV_BIN_DIR "/res/blank._qmx"),
                            env.resDir() + QStringLiteral("blank._qmx")));
    EXPECT_TRUE(NewProject(env.userDir() + QStringLiteral("site.qmx")));
    gProjectDb->execSql("INSERT INTO areas (name) VALUES (?)", {dbText("Hall")});
    AddConfiguration(1, 5, 6, 32, 1, 2, 3, QString(), QStringLiteral("Cfg"));
    // The location text is the marker that the recovery test looks for after reopening the file.
    gProjectDb->execSql("INSERT INTO devices (id_cfg, type, x, y, loop_add, download, orientation, "
                        "position, power, location) VALUES (1, 7, 5, 5, 3, 0, 0, 0, 32, ?)",
                        {dbText("Kitchen")});
    QByteArray copy;
    EXPECT_TRUE(BuildGatewayCopy(copy, 1, 1, true));
    store(copy);
    // The answer is queued before the close, so a question box raised by CloseProject gets a No.
    ui.answer(mrNo);
    CloseProject();
    return copy;
  }
  // The default -1 stores the true size; another value makes the length field disagree with the
  // bytes, as in 64 bytes declared as 5089.
  void store(const QByteArray& copy, int length = -1) {
    eeprom.write(GatewayCopy::kLengthAddress, lengthBytes(length < 0 ? int(copy.size()) : length));
    eeprom.write(GatewayCopy::kCopyAddress, copy);
  }
  static void read(TdlgGtwPrjWizard& w) {
    while (w.step() < kGtwReadStep) w.btnNext->click();
    // The loop stops on step 4, and this further click starts the read there.
    w.btnNext->click();
  }
  // Sorting by name makes two listings comparable as plain lists.
  QStringList userFiles() const {
    return QDir(env.userDir()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
  }

  sim::SimGatewayEeprom eeprom;
};

TEST_F(GtwPrjWizard, RecoversTheStoredProjectAsAFileThatOpens) {
  const QByteArray copy = storeProjectCopy();
  // Messages left from building the copy are dropped, so the wizard's own box is number 0 below.
  ui.clear();
  // Taken after the copy is stored, so site.qmx already counts as present.
  const QStringList before = userFiles();
  TdlgGtwPrjWizard w;
  EXPECT_EQ(w.windowTitle(), "Retrieve project from gateway wizard");
  EXPECT_EQ(w.size(), QSize(358, 492));
  // This wizard has no Stop button, so the pointer must be checked before shared code uses it.
  EXPECT_EQ(w.btnStop, nullptr);
  const char* pictures[] = {"img5", "img12", "img13", "img5"};
  // Unlike a loop that stops at the read step, this one also clicks at step 4, so it performs the
  // read and ends on step 5.
  for (int step = 1; step <= 4; ++step) {
    EXPECT_EQ(w.lblStep->text(), QStringLiteral("Step %1 of 5").arg(step));
    EXPECT_EQ(w.memNotes->toPlainText(), plain(GtwStepInstruction(GtwWizardKind::Project, step)));
    EXPECT_EQ(shownPicture(w), picture(w, pictures[step - 1])) << step;
    w.btnNext->click();
  }
  EXPECT_EQ(w.step(), 5);
  EXPECT_EQ(w.memNotes->toPlainText(), "The procedure is complete.");
  EXPECT_EQ(shownPicture(w), picture(w, "img1"));
  EXPECT_TRUE(w.btnNext->isHidden());
  EXPECT_TRUE(w.btnOk->isEnabled());

  ASSERT_EQ(ui.messages().size(), 1);
  const QString text = ui.texts().at(0);
  ASSERT_TRUE(text.startsWith("Project retrieved and saved in file:" + kBlankLine)) << qPrintable(text);
  const QString path = text.section(kBlankLine, -1);
  // The name carries eight digits and six digits, as in recovered_20240315_103005.qmx.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("/recovered_\\d{8}_\\d{6}\\.qmx$")).match(path).hasMatch())
      << qPrintable(path);
  EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(gUserDir).absolutePath());
  // Only the new project is left behind: no temporary file.
  QStringList after = userFiles();
  // With the new project taken out, the listing must equal the earlier one.
  after.removeOne(QFileInfo(path).fileName());
  EXPECT_EQ(after, before);
  // Saving the recovered file must not leave it open as the current project.
  EXPECT_FALSE(IsProjectOpen());

  // It opens like any project, and in sqlite3.
  ASSERT_TRUE(CheckProjectFile(path));
  ASSERT_TRUE(OpenProject(path));
  LoadDesign(1);
  // Two devices: the gateway that came with the configuration and the one inserted in Kitchen,
  // which loads at index 1.
  EXPECT_EQ(gDeviceCount, 2);
  EXPECT_EQ(gDevLocation[1], "Kitchen");
  CloseProject();
  // The sqlite3 shell, where the machine has it.
  QProcess sqlite;
  sqlite.start(QStringLiteral("sqlite3"),
               {path, QStringLiteral("PRAGMA integrity_check; SELECT COUNT(*) FROM devices;")});
  // UnknownError is QProcess's value when no error has occurred; a machine without the program
  // fails to start it and skips the comparison.
  if (sqlite.waitForFinished(10000) && sqlite.error() == QProcess::UnknownError) {
    EXPECT_EQ(sqlite.readAllStandardOutput(), "ok\n2\n");
  }
  EXPECT_FALSE(copy.isEmpty());
}

struct StoredCase {
  const char* name;
  int length;
};

class StoredCopies : public GtwPrjWizard, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredCopies, WithoutACopyStepFourStays) {
  // The stored bytes are the same in each case, so the declared length alone decides the outcome.
  store(QByteArray(64, 'x'), GetParam().length);
  const QStringList before = userFiles();
  TdlgGtwPrjWizard w;
  read(w);
  EXPECT_EQ(w.step(), 4);
  EXPECT_EQ(ui.texts(), QStringList{"Error retrieving project from gateway:" + kBlankLine +
                                    "No project is stored in gateway EEPROM."});
  EXPECT_FALSE(w.btnNext->isHidden());
  EXPECT_TRUE(w.btnNext->isEnabled());
  EXPECT_TRUE(w.btnOk->isEnabled());
  EXPECT_EQ(userFiles(), before);
}

INSTANTIATE_TEST_SUITE_P(Table, StoredCopies,
                         ::testing::Values(StoredCase{"Zero", 0}, StoredCase{"AboveTheLimit", 5089},
                                           StoredCase{"Erased", 0xFFFF}),
                         [](const ::testing::TestParamInfo<StoredCase>& p) {
                           // GoogleTest appends this to the test name, so the table's names must
                           // be unique and free of spaces.
                           return std::string(p.param.name);
                         });

TEST_F(GtwPrjWizard, ACopyThatDoesNotInflateIsNotSaved) {
  // The length is stored correctly as 29, so the read itself succeeds and the failure comes later,
  // with a different message.
  store(QByteArray("this is no zlib stream at all"));
  const QStringList before = userFiles();
  TdlgGtwPrjWizard w;
  read(w);
  EXPECT_EQ(w.step(), 4);
  EXPECT_EQ(ui.texts(), QStringList{"Error saving project file!"});
  // A failed inflate must not leave a partial or temporary file behind.
  EXPECT_EQ(userFiles(), before);
  // The right copy stored meanwhile: Next reads again.
  ui.clear();
  storeProjectCopy();
  // Cleared again because storing the copy may itself use message boxes, and one box is expected
  // below.
  ui.clear();
  w.btnNext->click();
  EXPECT_EQ(w.step(), 5);
  EXPECT_EQ(ui.messages().size(), 1);
}

TEST_F(GtwPrjWizard, ClosingIsRefusedWhileTheCopyIsRead) {
  storeProjectCopy();
  TdlgGtwPrjWizard w;
  w.show();
  while (w.step() < kGtwReadStep) w.btnNext->click();
  // The helper presses Next itself, which is why the wizard is on step 5 afterwards without a
  // click here.
  expectCloseRefusedDuringNext(w, dongle, 60);
  EXPECT_EQ(w.step(), 5);
  w.btnOk->click();
  EXPECT_FALSE(w.isVisible());
}

TEST_F(GtwPrjWizard, OneStepOnScreen) {
  TdlgGtwPrjWizard w;
  expectNoOverlap(w);
  w.btnNext->click();
  w.btnNext->click();
  shot(w, QStringLiteral("gtw_prj_wizard_step3"));
  // Storing this late is enough, since nothing is read from the gateway until the click on step 4.
  storeProjectCopy();
  w.btnNext->click();
  w.btnNext->click();
  ASSERT_EQ(w.step(), 5);
  shot(w, QStringLiteral("gtw_prj_wizard_step5"));
}

}  // namespace
