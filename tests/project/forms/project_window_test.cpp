/*
 * Runs the main window against real project files to check what happens to unsaved work. Changes
 * go into a working file in the user folder and reach the project file when they are saved. The
 * tests queue an answer in the scripted UI, trigger the question by a first show or a close
 * request, and then compare the messages, the project globals and both files.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ProjectWindowSupport.h"

#include "app/UiServices.h"
#include "app/forms/frmAboutU.h"
#include "app/forms/frmMainU.h"
#include "platform/Clock.h"
#include "platform/SQLiteTable3.h"
#include "project/ProjectDb.h"
#include "project/ProjectGlobals.h"
#include "project/ProjectValues.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"
#include "project/frmHelperProject.h"
#include "project/frmHelperProjectFile.h"

namespace {

class ProjectWindow : public ProjectWindowTest {
 protected:
  QString projectPath() const { return m_projects.filePath(QStringLiteral("site.qmx")); }
  QString work() const { return m_env.userDir() + QStringLiteral("tmp._qmx"); }

  // The insert goes through ProjectWrite because its commit marks the project as modified, which
  // the save button and the close question depend on.
  static void addArea() {
    ProjectWrite w;
    w.exec("INSERT INTO areas (name) VALUES (?)", {dbText(QStringLiteral("Hall"))});
    w.commit();
  }
  static qint64 areasIn(const QString& file) {
    // A separate read-only connection shows what is in the given file, whichever project is open.
    TSQLiteDatabase db(file, TSQLiteDatabase::OpenMode::ReadOnly);
    return db.getTable("SELECT COUNT(*) n FROM areas")->fieldAsInteger("n");
  }
};

TEST_F(ProjectWindow, FirstShowOffersTheCrashedSessionAndReopensItAsChanged) {
  ASSERT_TRUE(NewProject(projectPath()));
  addArea();
  delete gProjectDb;  // the program ended without closing its project
  gProjectDb = nullptr;

  TfrmMain& w = start();
  // The answer has to be queued before events are processed, as the question is asked and answered
  // inside that call. It comes after start(), which clears the scripted UI.
  m_ui.answer(mrYes);
  QCoreApplication::processEvents();  // the window's first show asks
  ASSERT_EQ(m_ui.messages().size(), 1);
  EXPECT_TRUE(m_ui.texts().constFirst().startsWith("Last session was terminated abnormally."));
  EXPECT_TRUE(IsProjectOpen());
  EXPECT_EQ(areasIn(projectPath()), 1);
  EXPECT_TRUE(gProjectModified);
  EXPECT_TRUE(w.btnSaveSite->isEnabled());
  EXPECT_EQ(w.edtSiteProject->text(), projectPath());
}

TEST_F(ProjectWindow, CloseAsksAboutUnsavedChangesAndKeepsTheWindowOnCancel) {
  TfrmMain& w = start();
  QCoreApplication::processEvents();  // no crashed session: nothing is asked
  EXPECT_TRUE(m_ui.messages().isEmpty());
  ASSERT_TRUE(NewProject(projectPath()));
  EXPECT_EQ(w.edtSiteProject->text(), projectPath());
  EXPECT_FALSE(w.btnSaveSite->isEnabled());
  addArea();
  EXPECT_TRUE(w.btnSaveSite->isEnabled());

  // Cancel refuses the close and leaves the project open, so the same question can be answered
  // again with yes below. That second close saves the area and removes the working file.
  m_ui.answer(mrCancel);
  EXPECT_FALSE(w.FormCloseQuery());
  EXPECT_EQ(m_ui.texts(), QStringList{"Save changes to current database project file ?"});
  EXPECT_TRUE(IsProjectOpen());

  m_ui.answer(mrYes);
  EXPECT_TRUE(w.FormCloseQuery());
  EXPECT_FALSE(IsProjectOpen());
  EXPECT_EQ(areasIn(projectPath()), 1);
  EXPECT_FALSE(QFileInfo::exists(work()));
}

TEST_F(ProjectWindow, AFailedSaveOnCloseKeepsTheProjectAndTheWindow) {
  TfrmMain& w = start();
  QCoreApplication::processEvents();
  const QString folder = m_projects.filePath(QStringLiteral("stick"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString path = folder + QStringLiteral("/site.qmx");
  ASSERT_TRUE(NewProject(path));
  addArea();
  // Without its folder the project file cannot be written, so the save fails after the user has
  // already agreed to it.
  ASSERT_TRUE(QDir(folder).removeRecursively());  // the drive was pulled

  m_ui.answer(mrYes);
  EXPECT_FALSE(w.FormCloseQuery());
  // The first message is the save question, the second the copy error. The area is still in the
  // working file, so nothing is lost.
  ASSERT_EQ(m_ui.messages().size(), 2);
  EXPECT_EQ(m_ui.messages().at(1).kind, 2);
  EXPECT_TRUE(m_ui.texts().at(1).startsWith("Cannot copy"));
  EXPECT_TRUE(IsProjectOpen());
  EXPECT_TRUE(gProjectModified);
  EXPECT_EQ(areasIn(work()), 1);
}

}  // namespace
