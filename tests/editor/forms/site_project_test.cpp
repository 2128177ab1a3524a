/*
 * Checks creating, opening, saving and annotating a project through the buttons of the main
 * window. Each test queues the answers to the file dialogs and questions, clicks, and then
 * compares the requests made, the grids, the captions and the files on disk. A new project either
 * stays empty or, with the guided set-up, receives an area and a configuration named after its
 * file. The last test also watches the project's folder for temporary files.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/Settings.h"
#include "app/forms/Controls.h"
#include "editor/forms/dlgEditCfgU.h"
#include "editor/forms/dlgEditSiteU.h"
#include "platform/ReplaceFile.h"
#include "support/SiteWindow.h"
#include "support/UserInput.h"
#include "project/frmHelperProject.h"
#include "project/frmHelperProjectFile.h"
#include "project/frmHelperSite.h"

namespace {

using SiteProject = SiteWindow;

TEST_F(SiteProject, NewWithoutGuidedSetUpShowsTheEmptyProjectOnTheSiteTab) {
  start();
  // With this setting off, a new project gets no area, no configuration and no question about a
  // picture.
  cfgADSIFA = false;
  m_ui.answerFile(projectPath());
  w().btnNewSite->click();
  ASSERT_EQ(m_ui.fileRequests().size(), 1);
  EXPECT_EQ(m_ui.fileRequests()[0].title, "Create database project");
  EXPECT_TRUE(m_ui.fileRequests()[0].save);
  EXPECT_TRUE(QFileInfo::exists(projectPath()));
  EXPECT_TRUE(IsProjectOpen());
  EXPECT_TRUE(w().btnSaveSite->isEnabled());
  EXPECT_FALSE(w().pnlSiteAreas->isHidden());
  EXPECT_FALSE(w().lblareas->isHidden());
  EXPECT_EQ(w().lblareas->text(), "SITE AREAS");
  EXPECT_EQ(w().windowTitle(), "Quorvel v3.4.14 - site.qmx");
  EXPECT_EQ(w().pcMain->activePage(), w().tsSiteInfo);
  EXPECT_TRUE(w().sgAreas->cell(0, 1).isEmpty());
  // The panel shrinks to 2 pixels while there is no area to name; with an area shown it is 23
  // high.
  EXPECT_EQ(w().pnlwhere->height(), 2);
  EXPECT_EQ(m_dialogs.shown(), 0);
}

TEST_F(SiteProject, CancellingTheFileDialogsChangesNothing) {
  start();
  m_ui.answerFile(QString());
  w().btnNewSite->click();
  m_ui.answerFile(QString());
  w().btnOpenSite->click();
  EXPECT_FALSE(IsProjectOpen());
  w().btnSaveAsSite->click();  // no project: no dialog at all
  // The two requests come from New and Open; Save as must not add a third.
  EXPECT_EQ(m_ui.fileRequests().size(), 2);
  EXPECT_EQ(w().windowTitle(), "Quorvel v3.4.14");
}

TEST_F(SiteProject, GuidedSetUpGivesAreaConfigurationAndAsksForThePictureUntilNo) {
  start();
  cfgADSIFA = true;
  // File answers and message answers wait in separate queues. They are used in this order: project
  // file, yes, cancelled picture chooser, no.
  m_ui.answerFile(projectPath());
  m_ui.answer(mrYes);
  m_ui.answerFile(QString());  // the picture chooser is cancelled: asked again
  m_ui.answer(mrNo);
  w().btnNewSite->click();
  EXPECT_EQ(m_ui.texts(), QStringList({"Do you want to add an image of the area?",
                                       "Do you want to add an image of the area?"}));
  EXPECT_EQ(m_ui.messages()[0].kind, 8);
  // The names are built from the file name without its extension, so site.qmx gives "site".
  EXPECT_EQ(w().sgAreas->cell(3, 1), "Area of site");
  EXPECT_EQ(w().sgCfgs->cell(11, 1), "Configuration of site");
  EXPECT_EQ(w().sgCfgs->cell(0, 1), "16");
  EXPECT_EQ(w().sgCfgs->cell(1, 1), "9");
  // The sum is 160, the same value the picture tests pass when they add a configuration
  // themselves.
  EXPECT_EQ(w().sgCfgs->cell(2, 1), QString::number(2 * 64 + 32));
  for (int c = 3; c <= 5; ++c) EXPECT_EQ(w().sgCfgs->cell(c, 1), "0");
  EXPECT_EQ(w().pcMain->activePage(), w().tsConfiguration);
  EXPECT_EQ(m_dialogs.shown(), 0);
}

TEST_F(SiteProject, GuidedSetUpOfAVdsInstallationForAnAdministrator) {
  start();
  cfgADSIFA = true;
  cfgVDSVER = true;
  cfgUSRLVL = 1;
  m_ui.answerFile(projectPath(QStringLiteral("Tower B.qmx")));
  m_ui.answer(mrNo);
  w().btnNewSite->click();
  EXPECT_EQ(w().sgAreas->cell(3, 1), "Area of Tower B");
  EXPECT_EQ(w().sgCfgs->cell(11, 1), "Configuration of Tower B");
  EXPECT_EQ(w().sgCfgs->cell(0, 1), "2");
  // Channel 2 stands in cell 0. Channels 3 to 6 are packed into this one number, each weighted 32
  // times more than the one before, and the sum is negated: 3 + 128 + 5120 + 196608 gives -201859.
  // The channel text below unpacks it to 2;3;4;5;6.
  EXPECT_EQ(w().sgCfgs->cell(1, 1), QString::number(-(3 + 4 * 32 + 5 * 1024 + 6 * 32768)));
  EXPECT_EQ(w().sgCfgs->cell(2, 1), QString::number(64 + 32));
  // The sync word is spread over cells 3 to 5 as decimal text, so $11 appears as 17 and $33 as 51.
  EXPECT_EQ(w().sgCfgs->cell(3, 1), QString::number(0x11));
  EXPECT_EQ(w().sgCfgs->cell(5, 1), QString::number(0x33));
  EXPECT_EQ(w().edtcfgch->text(), "Channels: 2;3;4;5;6 - Sync word: $11:$22:$33");
  // User level 1 adds the ADMIN suffix to the title.
  EXPECT_EQ(w().windowTitle(), "Quorvel v3.4.14 - Tower B.qmx - ADMIN");
}

TEST_F(SiteProject, GuidedSetUpStopsAskingOnceTheAreaHasItsPicture) {
  start();
  cfgADSIFA = true;
  const QString plan = jpegFile(QStringLiteral("plan.jpg"), 640, 480);
  m_ui.answerFile(projectPath());
  // One yes is enough here: once a picture is stored the question must not return, and no second
  // answer is queued for it.
  m_ui.answer(mrYes);
  m_ui.answerFile(plan);
  w().btnNewSite->click();
  EXPECT_EQ(m_ui.texts().size(), 1);
  EXPECT_EQ(w().sgAreas->cell(4, 1), "1");
}

TEST_F(SiteProject, OpenShowsTheProjectAndItsFirstArea) {
  // The project is written and closed before the window starts, so what the window shows later can
  // only come from opening the file.
  ASSERT_TRUE(NewProject(projectPath()));
  AddArea(QStringLiteral("ground floor"), QStringLiteral("J. Doe"),
                     QStringLiteral("Hall"), QString());
  SaveProject();
  ASSERT_TRUE(CloseProject());
  start();
  m_ui.answerFile(projectPath());
  w().btnOpenSite->click();
  ASSERT_TRUE(IsProjectOpen());
  EXPECT_EQ(m_ui.fileRequests()[0].title, "Open database project");
  EXPECT_EQ(w().windowTitle(), "Quorvel v3.4.14 - site.qmx");
  EXPECT_EQ(w().sgAreas->cell(3, 1), "Hall");
  EXPECT_EQ(w().memAreaDetails->toPlainText(), "ground floor");
  EXPECT_EQ(w().lblwhere->text(), "AREA: Hall");
  EXPECT_EQ(w().pnlwhere->height(), 23);
  // The project has an area but no configuration, so there are no channels to show.
  EXPECT_TRUE(w().edtcfgch->text().isEmpty());
  // isVisibleTo tells whether the button would show if the window did, so the check holds even
  // when the window itself is not on screen.
  EXPECT_TRUE(w().btnSaveSite->isVisibleTo(&w()));
}

TEST_F(SiteProject, SaveWritesTheFileAndSaveAsProposesTheOpenName) {
  start();
  cfgADSIFA = false;
  m_ui.answerFile(projectPath());
  w().btnNewSite->click();
  // Gives the save something to write that the new, empty file does not yet contain.
  AddArea({}, {}, QStringLiteral("Hall"), {});
  w().btnSaveSite->click();
  EXPECT_FALSE(w().btnSaveSite->isEnabled());
  {
    // A second, read-only connection sees what reached the file, not what the open project holds.
    // The braces close it before Save as runs.
    TSQLiteDatabase db(projectPath(), TSQLiteDatabase::OpenMode::ReadOnly);
    EXPECT_EQ(db.getTable("SELECT COUNT(*) n FROM areas")->fieldAsInteger("n"), 1);
  }
  const QString other = projectPath(QStringLiteral("copy.qmx"));
  m_ui.answerFile(other);
  w().btnSaveAsSite->click();
  const FileDialogRequest& r = m_ui.fileRequests().last();
  EXPECT_EQ(r.title, "Save database project");
  EXPECT_EQ(r.fileName, "site.qmx");
  // Canonical paths are compared because the temporary folder may be reached through a symbolic
  // link.
  EXPECT_EQ(QFileInfo(r.folder).canonicalFilePath(), QFileInfo(m_projects.path()).canonicalFilePath());
  EXPECT_TRUE(QFileInfo::exists(other));
  // The copy becomes the open project, so later saves belong to it.
  EXPECT_EQ(w().windowTitle(), "Quorvel v3.4.14 - copy.qmx");
  EXPECT_EQ(w().sgAreas->cell(3, 1), "Hall");
}

TEST_F(SiteProject, SiteNotesAreEditedInTheNotesDialog) {
  start();
  w().btnEditSite->click();
  EXPECT_EQ(m_ui.texts(), QStringList{"No project database open!"});
  ASSERT_TRUE(NewProject(projectPath()));
  // NewProject was called directly and not through the button, so the window has to be told to
  // show the project.
  w().ReloadProject(false);
  m_dialogs.then<TdlgEditSite>([](TdlgEditSite& d) {
    EXPECT_EQ(d.windowTitle(), "Edit site notes");
    EXPECT_EQ(d.lblDetails->text(), "Notes");
    d.memDetails->setPlainText(QStringLiteral("Gate code 1234\nAsk for the caretaker"));
    d.btnOk->click();
  });
  w().btnEditSite->click();
  EXPECT_EQ(w().memSiteDetails->toPlainText(), "Gate code 1234\nAsk for the caretaker");
  // The second visit edits and cancels; the notes from the first must survive.
  m_dialogs.then<TdlgEditSite>([](TdlgEditSite& d) {
    d.memDetails->setPlainText(QStringLiteral("lost"));
    d.btnCancel->click();
  });
  w().btnEditSite->click();
  EXPECT_EQ(w().memSiteDetails->toPlainText(), "Gate code 1234\nAsk for the caretaker");
}

}  // namespace

namespace {

// What saves cut off by a killed program left beside the project, as large
// as the project: a save with the Save button clears it away, and so does
// opening the project; the copy that another running program is writing and
// the user's own files stay.
TEST_F(SiteProject, SaveAndOpenClearAwayWhatCutOffSavesLeftBesideTheProject) {
  start();
  cfgADSIFA = false;
  m_ui.answerFile(projectPath());
  UserInput::click(w().btnNewSite);
  ASSERT_TRUE(IsProjectOpen());
  AddArea({}, {}, QStringLiteral("Hall"), {});
  const QDir folder(m_projects.path());
  // Runs twice, since the first save removes the files. ASSERT_TRUE leaves only the lambda and
  // requires it to return nothing.
  const auto leaveLeftovers = [&] {
    for (const char* name : {"site.qmx.qvsave-k3j9ab1x", "site.qmx.qvsave-k3j9ab1x-journal",
                             "site.qmx.qvsave-00000000"}) {
      QFile file(folder.filePath(QLatin1String(name)));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(QByteArray(100000, 'x'));
    }
  };
  const QStringList own = {QStringLiteral("site.qmx"), QStringLiteral("site.qmx.bak")};
  QFile::copy(projectPath(), projectPath(QStringLiteral("site.qmx.bak")));
  // Lives to the end of the test, so its file is present during both the save and the opening. Its
  // name is asked from the object because it is not known beforehand.
  FileReplacement running(projectPath());  // another program's save under way
  const QString runningName = QFileInfo(running.path()).fileName();
  const QStringList kept = own + QStringList{runningName};
  const auto files = [&] {
    QStringList names = folder.entryList(QDir::Files);
    // Both lists are sorted by the same rule, as the order of entryList may differ from that of a
    // sorted QStringList.
    names.sort();
    return names;
  };
  QStringList expected = kept;
  expected.sort();

  leaveLeftovers();
  UserInput::click(w().btnSaveSite);
  EXPECT_FALSE(w().btnSaveSite->isEnabled());
  EXPECT_EQ(files(), expected);
  // Clearing away must happen silently, without a message to the user.
  EXPECT_TRUE(m_ui.messages().isEmpty()) << m_ui.texts().join('|').toStdString();

  // The project is closed before new leftovers are written, so that only the opening can have
  // removed them.
  ASSERT_TRUE(CloseProject());
  leaveLeftovers();
  m_ui.answerFile(projectPath());
  UserInput::click(w().btnOpenSite);
  ASSERT_TRUE(IsProjectOpen());
  EXPECT_EQ(files(), expected);
  EXPECT_EQ(w().sgAreas->cell(3, 1), "Hall");
}

}  // namespace
