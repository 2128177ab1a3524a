/*
 * Runs a project through creating, opening, saving, closing and crash recovery, then through the
 * check a file must pass before it is opened. The tests rest on three files: the project file
 * named by gProjectPath, the working copy that gProjectDb has open, and a marker holding the
 * project's path. Changes go to the working copy and reach the project file through a save, so
 * many tests count the same table in both. User answers are set before the call that asks for
 * them, and the logged message boxes are compared afterwards. A crash is played by dropping the
 * database object, which leaves the working copy and marker for RecoverLastSession.
 */
#include <QDir>
#include <QFileInfo>

#include "support/ProjectTestSupport.h"
#include "app/Settings.h"
#include "app/UiServices.h"
#include "project/ProjectDb.h"
#include "project/ProjectFiles.h"
#include "project/ProjectValues.h"
#include "project/frmHelperProject.h"
#include "project/frmHelperProjectFile.h"

namespace {

// Gives the tests the two fixed working file names, a way to change the project, a way to count
// rows in a chosen file, and a simulated crash.
class ProjectLifeCycle : public ProjectTest {
 protected:
  // This name is the same for whichever project is open, so a leftover from one session stands in
  // the way of the next project opened.
  QString work() const { return userFile(QStringLiteral("tmp._qmx")); }
  // Holds the full path of the open project as UTF-8 text. Recovery reads it to learn where the
  // working copy belongs.
  QString marker() const { return userFile(QStringLiteral("tmp.info")); }

  // A change through the write pattern: the project becomes modified.
  static void addArea(const QString& name) {
    // Nothing counts before commit(). Going through this object is what sets gProjectModified; a
    // direct execSql on gProjectDb leaves the flag alone.
    ProjectWrite w;
    w.exec("INSERT INTO areas (name) VALUES (?)", {dbText(name)});
    w.commit();
  }
  // Reads the named file rather than gProjectDb, so the project file and the working copy can be
  // compared while the project is open.
  static qint64 areasIn(const QString& file) { return valueIn(file, "SELECT COUNT(*) FROM areas"); }

  // What a crash leaves: the working files stay and nothing is closed.
  static void crash() {
    // Deleting the object directly bypasses CloseProject, so there is no save question and no
    // clean-up. The pointer must be cleared as well, or later calls would use a dead object.
    // gProjectPath and gProjectModified keep their old values, unlike in a freshly started
    // process.
    delete gProjectDb;
    gProjectDb = nullptr;
  }
};

TEST_F(ProjectLifeCycle, NewProjectHoldsItsRowsAndOpensIntoTheWorkingCopy) {
  const QString path = projectPath(QStringLiteral("new.qmx"));
  ASSERT_TRUE(NewProject(path));

  EXPECT_EQ(valueIn(path, "SELECT version FROM qmx_version"), kProjectVersion);
  EXPECT_EQ(valueIn(path, "SELECT COUNT(*) FROM site_information"), 1);
  EXPECT_EQ(valueIn(path, "SELECT _date - modified FROM site_information"), 0);
  EXPECT_EQ(valueIn(path, "SELECT LENGTH(details) FROM site_information"), 0);
  // The row is stamped before dbNow() is read here, so a difference of up to 2 is accepted instead
  // of demanding equality.
  EXPECT_LE(std::abs(valueIn(path, "SELECT _date FROM site_information") - dbNow()), 2);

  EXPECT_TRUE(IsProjectOpen());
  EXPECT_EQ(gProjectPath, path);
  EXPECT_FALSE(gProjectModified);  // the New command marks it itself
  // The open database is the working copy even though gProjectPath names the project file.
  EXPECT_EQ(gProjectDb->fileName(), work());
  EXPECT_EQ(contentOf(marker()), path.toUtf8());
  EXPECT_TRUE(ui().messages().isEmpty());
}

TEST_F(ProjectLifeCycle, NewProjectRefusalsWriteNothing) {
  // The open project is given an unsaved change first, so each refusal below also shows whether
  // that change survives.
  const QString open = newProject(QStringLiteral("open.qmx"));
  addArea(QStringLiteral("kept"));

  // Onto an existing file, answered No.
  const QString existing = projectPath(QStringLiteral("existing.qmx"));
  QFile f(existing);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("mine");
  f.close();
  // A No to overwriting ends the call before the save question comes up, which is why the
  // overwrite text is still the last one logged.
  ui().answer(mrNo);
  EXPECT_FALSE(NewProject(existing));
  EXPECT_EQ(ui().texts().constLast(), "Overwrite existing file " + existing + " ?");
  EXPECT_EQ(contentOf(existing), "mine");

  // The open project has changes and its save question is cancelled.
  const QString fresh = projectPath(QStringLiteral("fresh.qmx"));
  ui().clear();
  ui().answer(mrCancel);
  EXPECT_FALSE(NewProject(fresh));
  EXPECT_EQ(ui().texts(), QStringList{"Save changes to current database project file ?"});
  EXPECT_FALSE(QFileInfo::exists(fresh));
  EXPECT_EQ(gProjectPath, open);
  // The cancelled call must leave the flag set, or a later close would drop the area without
  // asking.
  EXPECT_TRUE(gProjectModified);

  // No template in the res folder.
  QFile::remove(env().resDir() + "blank._qmx");
  ui().clear();
  EXPECT_FALSE(NewProject(fresh));
  // The project is still modified, yet the one message is the error: the template is looked for
  // before the save question is asked.
  ASSERT_EQ(ui().messages().size(), 1);
  EXPECT_EQ(ui().messages().constFirst().kind, 2);
  EXPECT_EQ(ui().texts().constFirst(), "File BLANK._QMX not found!");
}

TEST_F(ProjectLifeCycle, NewProjectOverTheOpenProjectsOwnFileGivesAnEmptyProject) {
  // The answers are used in the order they are queued. Saving puts the area into the very file
  // that is about to be replaced, so the new project has to be written after that save; in the
  // other order the count below would be 1.
  const QString path = newProject();
  addArea(QStringLiteral("old"));
  ui().answer(mrYes);  // overwrite
  ui().answer(mrYes);  // save the changes first
  ASSERT_TRUE(NewProject(path));
  EXPECT_EQ(areasIn(path), 0);
  EXPECT_EQ(valueIn(path, "SELECT COUNT(*) FROM site_information"), 1);
}

TEST_F(ProjectLifeCycle, ChangesReachTheProjectFileOnlyWhenSaved) {
  const QString path = newProject();
  addArea(QStringLiteral("A"));
  EXPECT_TRUE(gProjectModified);
  // The committed row is in the working copy (1) and not yet in the project file (0). SaveProject
  // then brings the project file to 1.
  EXPECT_EQ(areasIn(path), 0);
  EXPECT_EQ(areasIn(work()), 1);

  SaveProject();
  EXPECT_FALSE(gProjectModified);
  EXPECT_EQ(areasIn(path), 1);

  // A change that was never marked is not saved by closing.
  gProjectDb->execSql("INSERT INTO areas (name) VALUES ('')");
  // The row above went in without ProjectWrite, so the project counts as unmodified. Closing asks
  // nothing and drops the row with the working copy, leaving 1 area in the project file.
  EXPECT_TRUE(CloseProject());
  EXPECT_TRUE(ui().messages().isEmpty());
  EXPECT_EQ(areasIn(path), 1);
  EXPECT_FALSE(QFileInfo::exists(work()));
  EXPECT_FALSE(QFileInfo::exists(marker()));
  EXPECT_EQ(gProjectPath, path);  // kept after closing
}

TEST_F(ProjectLifeCycle, CloseAsksAboutUnsavedChanges) {
  const QString path = newProject();
  addArea(QStringLiteral("A"));

  // Each of the three answers is tried in turn: Cancel keeps the project open with its working
  // copy, No closes and discards, Yes saves and closes.
  ui().answer(mrCancel);
  EXPECT_FALSE(CloseProject());
  EXPECT_TRUE(IsProjectOpen());
  EXPECT_TRUE(QFileInfo::exists(work()));
  EXPECT_EQ(ui().messages().constFirst().kind, 4);  // Yes, No and Cancel

  ui().answer(mrNo);
  EXPECT_TRUE(CloseProject());
  EXPECT_FALSE(IsProjectOpen());
  EXPECT_EQ(areasIn(path), 0);
  EXPECT_FALSE(QFileInfo::exists(work()));

  // The project is opened again from a file without area A, so the final count of 1 is area B
  // alone.
  ASSERT_TRUE(OpenProject(path));
  EXPECT_FALSE(gProjectModified);
  addArea(QStringLiteral("B"));
  ui().answer(mrYes);
  EXPECT_TRUE(CloseProject());
  EXPECT_EQ(areasIn(path), 1);
}

TEST_F(ProjectLifeCycle, SaveAsWritesTheNewFileAndAsksAboutTheOldOne) {
  const QString first = newProject(QStringLiteral("first.qmx"));
  addArea(QStringLiteral("A"));
  const QString second = projectPath(QStringLiteral("second.qmx"));
  // The target already exists and holds bytes that are no database. SaveProjectAs replaces it
  // without asking; the one question logged concerns the old project file.
  QFile f(second);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("overwritten without a question");
  f.close();

  ui().answer(mrNo);  // the old file stays as it was on disk
  SaveProjectAs(second);
  EXPECT_EQ(ui().texts(), QStringList{"Save changes to current database project file ?"});
  // The unsaved area goes to the new file (1), while the old file keeps its last saved state (0)
  // because of the No.
  EXPECT_EQ(areasIn(second), 1);
  EXPECT_EQ(areasIn(first), 0);
  EXPECT_EQ(gProjectPath, second);
  EXPECT_FALSE(gProjectModified);
  // The marker has to follow the new path, or recovery after a crash would write the work into the
  // first file.
  EXPECT_EQ(contentOf(marker()), second.toUtf8());

  // The working files are never a project's file.
  EXPECT_THROW(SaveProjectAs(work()), EProjectFileError);
  EXPECT_THROW(OpenProject(marker()), EProjectFileError);
  // Both refusals come before anything is closed, so the current project stays usable.
  EXPECT_TRUE(IsProjectOpen());
}

TEST_F(ProjectLifeCycle, SaveCompactsTheWorkingCopyWhenTheSettingsAsk) {
  for (const bool vacuum : {true, false}) {
    // The setting is read while saving, so it is set before the project is made and holds for both
    // saves of the round.
    cfgVACUUM = vacuum;
    const QString path = newProject(vacuum ? QStringLiteral("v.qmx") : QStringLiteral("nv.qmx"));
    {
      ProjectWrite w;
      // 2 << 20 is 2,097,152 bytes, so this one picture makes up nearly the whole file.
      w.exec("INSERT INTO areas (picture) VALUES (?)", {SqlValue::blob(QByteArray(2 << 20, 'p'))});
      w.commit();
    }
    SaveProject();
    const qint64 full = QFileInfo(path).size();
    {
      ProjectWrite w;
      // SQLite keeps the pages of deleted rows in the file as free pages, so the size does not
      // fall by itself.
      w.exec("DELETE FROM areas");
      w.commit();
    }
    SaveProject();
    // With compacting, the freed 2 MiB disappear and the file falls below a quarter of its former
    // size. Without it, the free pages are copied along and the size stays exactly the same.
    if (vacuum)
      EXPECT_LT(QFileInfo(path).size(), full / 4);
    else
      EXPECT_EQ(QFileInfo(path).size(), full);
  }
}

// The save writes a new file beside the project file and renames it over:
// nothing else is left in the folder, and a save that fails half-way leaves
// the project file as it was.
TEST_F(ProjectLifeCycle, SaveReplacesTheFileInOneStepOrNotAtAll) {
  // Both settings are run because the save takes a different route for each, compacting or plain
  // copying, and each route has its own way to fail.
  for (const bool vacuum : {true, false}) {
    SCOPED_TRACE(vacuum);
    cfgVACUUM = vacuum;
    const QString path = newProject(vacuum ? QStringLiteral("v.qmx") : QStringLiteral("nv.qmx"));
    {
      // Four pictures of 300,000 bytes go in and one is deleted. Three rows stay, and the freed
      // pages make the compacted and the plain result differ in size.
      ProjectWrite w;
      for (int i = 0; i < 4; ++i)
        w.exec("INSERT INTO areas (picture) VALUES (?)", {SqlValue::blob(QByteArray(300000, char('a' + i)))});
      w.exec("DELETE FROM areas WHERE id=2");
      w.commit();
    }
    SaveProject();
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()});
    EXPECT_EQ(areasIn(path), 3);
    const QByteArray saved = contentOf(path);
    {
      // What VACUUM makes of the working copy has the same pages.
      const QString scratch = userFile(QStringLiteral("scratch.db"));
      // VACUUM runs on a copy, so the open working copy keeps its free pages and its size can
      // still serve as the yardstick for the plain route.
      ProjectFiles::copyReplacing(work(), scratch);
      TSQLiteDatabase db(scratch);
      db.execSql("VACUUM;");
      EXPECT_EQ(vacuum ? QFileInfo(scratch).size() : QFileInfo(work()).size(), saved.size());
    }

    // The working copy cannot be compacted (damaged) or copied (gone): the
    // save fails and writes nothing.
    addArea(QStringLiteral("unsaved"));
    if (vacuum) {
      // The second half of the file is overwritten with 0xFF bytes. Its length and its header
      // stay, so the damage shows when the pages are read.
      QFile cut(work());
      ASSERT_TRUE(cut.open(QIODevice::ReadWrite));
      cut.seek(cut.size() / 2);
      cut.write(QByteArray(cut.size() / 2, '\xff'));
    } else {
      QFile::remove(work());
    }
    // The two routes fail in different ways, so the exception type is left open. What counts is
    // that the bytes and the folder listing are as they were, with no half-written file left
    // beside the project.
    EXPECT_ANY_THROW(SaveProject());
    EXPECT_EQ(contentOf(path), saved);
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()});
    // CloseProject would ask about the unsaved area and work on the broken copy, so the session is
    // dropped and its files are removed by hand before the next round.
    crash();
    ProjectFiles::removeDatabase(work());
    ProjectFiles::remove(marker());
    QFile::remove(path);
  }
}

// The working copy is not synced when a project is opened: after the
// machine's end it may be cut short, and such a copy never replaces the
// project file.
TEST_F(ProjectLifeCycle, RecoveryKeepsADamagedWorkingCopyAside) {
  const QString path = newProject();
  addArea(QStringLiteral("saved"));
  SaveProject();
  crash();
  const QByteArray project = contentOf(path);
  // The file is cut after crash() has let go of it. Half a database still has a valid start, so a
  // look at the header alone would not reveal the damage.
  ASSERT_TRUE(QFile::resize(work(), QFileInfo(work()).size() / 2));

  ui().answer(mrYes);
  // An empty result means that no project was recovered, even though the user answered Yes.
  EXPECT_EQ(RecoverLastSession(), QString());
  EXPECT_EQ(contentOf(path), project);
  ASSERT_EQ(ui().messages().size(), 2);  // the question, then the error
  EXPECT_EQ(ui().messages().at(1).kind, 2);
  // The last line of the error text is the path under which the damaged copy was kept.
  const QString kept = ui().texts().at(1).section(u'\n', -1);
  EXPECT_TRUE(QFileInfo(kept).fileName().startsWith("recovered_")) << kept.toStdString();
  // Marker and working copy both have to go from their usual places, or the next start would ask
  // about the same session again.
  EXPECT_FALSE(QFileInfo::exists(marker()));
  EXPECT_FALSE(QFileInfo::exists(work()));
  EXPECT_FALSE(IsProjectOpen());
}

TEST_F(ProjectLifeCycle, RecoveryYesRestoresTheWorkIntoTheProjectFile) {
  const QString path = newProject();
  addArea(QStringLiteral("unsaved"));
  crash();

  ui().answer(mrYes);
  // The return value is the project's path. The work is written into the project file, which is
  // then open again with a new marker, so another crash could be recovered as well.
  EXPECT_EQ(RecoverLastSession(), path);
  EXPECT_EQ(ui().texts(),
            QStringList{"Last session was terminated abnormally.\nIt is possible that changes made in "
                        "database project:\n\n" +
                        path + "\n\nwere not saved. Do you want to restore the last session ?"});
  EXPECT_EQ(areasIn(path), 1);
  EXPECT_TRUE(IsProjectOpen());
  EXPECT_EQ(contentOf(marker()), path.toUtf8());
}

TEST_F(ProjectLifeCycle, RecoveryNoDiscardsAndCancelKeepsForTheNextStart) {
  const QString path = newProject();
  addArea(QStringLiteral("unsaved"));
  crash();

  // Cancel is a postponement: both files stay, so the next call can ask the same question.
  ui().answer(mrCancel);
  EXPECT_EQ(RecoverLastSession(), QString());
  EXPECT_TRUE(QFileInfo::exists(work()));
  EXPECT_TRUE(QFileInfo::exists(marker()));
  EXPECT_FALSE(IsProjectOpen());

  ui().answer(mrNo);
  EXPECT_EQ(RecoverLastSession(), QString());
  // The log was not cleared in between, so 2 means one question from each call.
  EXPECT_EQ(ui().messages().size(), 2);  // asked again
  EXPECT_FALSE(QFileInfo::exists(work()));
  EXPECT_FALSE(QFileInfo::exists(marker()));
  EXPECT_EQ(areasIn(path), 0);

  ui().clear();
  EXPECT_EQ(RecoverLastSession(), QString());  // nothing to ask
  EXPECT_TRUE(ui().messages().isEmpty());
}

TEST_F(ProjectLifeCycle, PutOffRecoveryIsKeptWhenAnotherProjectIsOpened) {
  newProject(QStringLiteral("crashed.qmx"));
  addArea(QStringLiteral("unsaved"));
  crash();
  const QString other = projectPath(QStringLiteral("crashed.qmx"));

  // Putting recovery off leaves the working copy in place, and OpenProject needs that file name.
  // It moves the leftover aside and names the new place on the last line of its message.
  ui().answer(mrCancel);
  RecoverLastSession();
  ui().clear();
  ASSERT_TRUE(OpenProject(other));
  ASSERT_EQ(ui().messages().size(), 1);
  const QString kept = ui().texts().constFirst().section(u'\n', -1);
  EXPECT_TRUE(QFileInfo(kept).fileName().startsWith("recovered_")) << kept.toStdString();
  // The unsaved area is in the kept copy (1). The new working copy comes from the project file,
  // which never received it (0).
  EXPECT_EQ(areasIn(kept), 1);
  EXPECT_EQ(areasIn(work()), 0);
}

TEST_F(ProjectLifeCycle, RecoveryWithoutWorkingCopyEndsTheQuestion) {
  newProject();
  crash();
  // The marker alone still triggers the question. With nothing to restore, a warning follows and
  // the marker is removed, so the question does not return.
  QFile::remove(work());

  ui().answer(mrYes);
  EXPECT_EQ(RecoverLastSession(), QString());
  ASSERT_EQ(ui().messages().size(), 2);
  EXPECT_EQ(ui().messages().at(1).kind, 1);  // a warning
  EXPECT_FALSE(QFileInfo::exists(marker()));
  EXPECT_FALSE(IsProjectOpen());
}

TEST_F(ProjectLifeCycle, RecoveryNeverWritesOverAFileThatIsNoProject) {
  newProject();
  addArea(QStringLiteral("unsaved"));
  crash();
  const QString victim = projectPath(QStringLiteral("notes.txt"));
  QFile v(victim);
  ASSERT_TRUE(v.open(QIODevice::WriteOnly));
  v.write("keep me");
  v.close();
  // The marker is rewritten to name a text file. The target is tested before any question, so this
  // test queues no answer.
  QFile m(marker());
  ASSERT_TRUE(m.open(QIODevice::WriteOnly | QIODevice::Truncate));
  m.write(victim.toUtf8());
  m.close();

  EXPECT_EQ(RecoverLastSession(), QString());
  EXPECT_EQ(contentOf(victim), "keep me");
  ASSERT_EQ(ui().messages().size(), 1);  // no question, a warning naming the kept work
  const QString kept = ui().texts().constFirst().section(u'\n', -1);
  EXPECT_EQ(areasIn(kept), 1);
  EXPECT_FALSE(QFileInfo::exists(marker()));
}

// A crash in the middle of a write leaves the working copy with its journal
// beside it; the file alone holds half a transaction.
TEST_F(ProjectLifeCycle, RecoveryRollsBackAHalfDoneWriteBeforeCopying) {
  // The project file and the working copy agree on one committed area, so any further row after
  // recovery must come from the unfinished write.
  const QString path = newProject();
  addArea(QStringLiteral("committed"));
  SaveProject();
  crash();

  // Make the half-done write on a scratch copy and freeze its files mid-way.
  const QString scratch = userFile(QStringLiteral("scratch.db"));
  ProjectFiles::copyReplacing(work(), scratch);
  {
    TSQLiteDatabase db(scratch);
    // With a cache of one page, SQLite has to write changed pages to the database file before the
    // commit. The 50 pictures of 8,192 bytes therefore reach the file while the transaction is
    // still open.
    db.execSql("PRAGMA cache_size=1");
    db.beginTransaction();
    for (int i = 0; i < 50; ++i)
      db.execSql("INSERT INTO areas (picture) VALUES (?)", {SqlValue::blob(QByteArray(8192, char(i)))});
    // Without the journal on disk at this point, the two copies below would not show a half-done
    // write.
    ASSERT_TRUE(QFileInfo::exists(scratch + "-journal"));
    ProjectFiles::copyReplacing(scratch, work());
    // SQLite looks for the journal under the database's name plus "-journal", so it is renamed to
    // match the working copy. The copies are made before db goes out of scope, as closing would
    // roll the scratch file back.
    ProjectFiles::copyReplacing(scratch + "-journal", work() + "-journal");
  }

  ui().answer(mrYes);
  EXPECT_EQ(RecoverLastSession(), path);
  // The journal is played back first, which removes the unfinished rows and leaves the 1 committed
  // area.
  EXPECT_EQ(areasIn(path), 1);
  {
    TSQLiteDatabase check(path, TSQLiteDatabase::OpenMode::ReadOnly);
    EXPECT_EQ(check.getTable("PRAGMA integrity_check")->fieldAsText("integrity_check"), "ok");
  }
}

TEST_F(ProjectLifeCycle, AStaleJournalNeverReachesTheNextWorkingCopy) {
  newProject(QStringLiteral("a.qmx"));
  crash();
  // The working copy's name is reused, so a journal left beside it would be taken by SQLite as
  // belonging to the next project. Discarding the session must delete it together with the
  // database.
  QFile journal(work() + "-journal");
  ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
  journal.write(QByteArray(4096, '\x01'));
  journal.close();
  ui().answer(mrNo);
  RecoverLastSession();
  EXPECT_FALSE(QFileInfo::exists(work() + "-journal"));
}

// --- the test before a file is opened ------------------------------------------

struct FileCheckCase {
  const char* name;
  // The text is split at every semicolon, so a statement must not hold one inside a string.
  const char* setup;  // statements on a new project
  bool vds;
  // Goes into cfgUSRLVL. Level 1 lifts the check of the backup channels, but not those of the
  // version and the tables.
  int userLevel;
  bool passes;
  const char* message;  // the error box when refused ("" = the first line of the refusal)
};

// GoogleTest finds this function through the type's namespace and prints the case name in failures
// instead of the raw bytes of the struct.
void PrintTo(const FileCheckCase& c, std::ostream* os) { *os << c.name; }

class ProjectFileCheck : public ProjectLifeCycle, public ::testing::WithParamInterface<FileCheckCase> {};

TEST_P(ProjectFileCheck, DecidesWhetherAFileMayBeOpened) {
  const FileCheckCase& c = GetParam();
  const QString path = newProject(QStringLiteral("checked.qmx"));
  // The project is closed so that the statements below change the project file itself, not a
  // working copy.
  ASSERT_TRUE(CloseProject());
  {
    TSQLiteDatabase db(path);
    for (const QByteArray& sql : QByteArray(c.setup).split(';'))
      if (!sql.trimmed().isEmpty()) db.execSql(sql);
  }
  cfgVDSVER = c.vds;
  cfgUSRLVL = c.userLevel;
  ui().clear();
  // The settings are global and are read during this call, so they are set just before it.
  EXPECT_EQ(CheckProjectFile(path), c.passes);
  if (c.passes) {
    EXPECT_TRUE(ui().messages().isEmpty());
  } else {
    ASSERT_EQ(ui().messages().size(), 1);
    EXPECT_EQ(ui().messages().constFirst().kind, 2);
    EXPECT_EQ(ui().texts().constFirst().section(u'\n', 0, 0), c.message);
  }
  // The check works on a temporary copy, which has to be gone whether the file passed or not.
  EXPECT_FALSE(QFileInfo::exists(userFile("tmpcheck._qmx")));
  EXPECT_FALSE(IsProjectOpen());
}

// Real messages may add details after this sentence, so the tests compare the first line or the
// start of the text.
constexpr char kNotAProject[] = "The file is not a project file or it is damaged.";

// Version 30499 is the last one accepted and 30500 the first refused. 4294997710 is 2^32 + 30414:
// cut to 32 bits it would read as 30414 and pass, so the comparison needs the full value. 1e300
// and 9e999, which SQLite stores as infinity, fit no 64-bit integer and count as damage. A backup
// channel of -100 passes with cfgVDSVER set and is refused without it, unless the user level is 1;
// a value of 3 is refused when it is set. A missing version row passes, while a missing table does
// not.
INSTANTIATE_TEST_SUITE_P(
    Table, ProjectFileCheck,
    ::testing::Values(
        FileCheckCase{"NewProject", "", false, 0, true, ""},
        FileCheckCase{"HighestVersion", "UPDATE qmx_version SET version=30499", false, 0, true, ""},
        FileCheckCase{"NewerVersion", "UPDATE qmx_version SET version=30500", false, 0, false,
                      "Project has a version higher than Quorvel version."},
        FileCheckCase{"NewerVersionAdmin", "UPDATE qmx_version SET version=40000", false, 1, false,
                      "Project has a version higher than Quorvel version."},
        FileCheckCase{"NoVersionRow", "DELETE FROM qmx_version", false, 0, true, ""},
        // A version no 64-bit integer holds is refused, not read as the smallest one.
        FileCheckCase{"HugeRealVersion", "UPDATE qmx_version SET version=1e300", false, 0, false,
                      kNotAProject},
        FileCheckCase{"InfiniteVersion", "UPDATE qmx_version SET version=9e999", false, 0, false,
                      kNotAProject},
        FileCheckCase{"VersionBeyond32Bits", "UPDATE qmx_version SET version=4294997710", false, 0, false,
                      "Project has a version higher than Quorvel version."},
        FileCheckCase{"HugeRealChannel", "INSERT INTO configurations (bk_channel) VALUES (-1e300)", false,
                      0, false, kNotAProject},
        FileCheckCase{"VdsProjectInStandard",
                      "INSERT INTO configurations (bk_channel) VALUES (-100); "
                      "INSERT INTO configurations (bk_channel) VALUES (3)",
                      false, 0, false, "Invalid project!"},
        FileCheckCase{"StandardProjectInVds", "INSERT INTO configurations (bk_channel) VALUES (3)", true,
                      0, false, "Invalid project!"},
        FileCheckCase{"VdsProjectInVds", "INSERT INTO configurations (bk_channel) VALUES (-100)", true, 0,
                      true, ""},
        FileCheckCase{"NoConfigurationsInVds", "", true, 0, true, ""},
        FileCheckCase{"VdsProjectAdmin", "INSERT INTO configurations (bk_channel) VALUES (-100)", false,
                      1, true, ""},
        FileCheckCase{"NoVersionTable", "DROP TABLE qmx_version", false, 0, false, kNotAProject},
        FileCheckCase{"NoConfigurationsTable", "DROP TABLE configurations", false, 1, false,
                      kNotAProject}));

TEST_F(ProjectLifeCycle, FilesThatAreNoProjectsAreRefusedWithAClearMessage) {
  const QString text = projectPath(QStringLiteral("notes.qmx"));
  QFile f(text);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // 8,192 equal bytes have no SQLite header, so the refusal also carries SQLite's own text.
  f.write(QByteArray(8192, 'n'));
  f.close();
  EXPECT_FALSE(CheckProjectFile(text));
  ASSERT_EQ(ui().messages().size(), 1);
  EXPECT_TRUE(ui().texts().constFirst().startsWith(kNotAProject));
  EXPECT_TRUE(ui().texts().constFirst().contains("file is not a database"));

  // A project cut short (a copy that broke off).
  const QString whole = newProject(QStringLiteral("whole.qmx"));
  {
    // Twenty pictures of 20,000 bytes make about 400,000 bytes, so cutting the file in half surely
    // loses pages while the header stays valid.
    ProjectWrite w;
    for (int i = 0; i < 20; ++i)
      w.exec("INSERT INTO areas (picture) VALUES (?)", {SqlValue::blob(QByteArray(20000, char(i)))});
    w.commit();
  }
  SaveProject();
  ASSERT_TRUE(CloseProject());
  QFile cut(whole);
  ASSERT_TRUE(cut.resize(cut.size() / 2));
  ui().clear();
  EXPECT_FALSE(CheckProjectFile(whole));
  ASSERT_EQ(ui().messages().size(), 1);
  EXPECT_TRUE(ui().texts().constFirst().startsWith(kNotAProject));

  ui().clear();
  EXPECT_FALSE(CheckProjectFile(projectPath(QStringLiteral("missing.qmx"))));
  ASSERT_EQ(ui().messages().size(), 1);
  // A missing file fails while the temporary copy is being made, before any database is opened, so
  // the message differs from the two cases above.
  EXPECT_TRUE(ui().texts().constFirst().startsWith("Cannot copy"));
  EXPECT_FALSE(QFileInfo::exists(userFile("tmpcheck._qmx")));
}

}  // namespace
