// The project file's life cycle. The program never works on a project file in
// place: opening copies it to the working copy "tmp._qmx" in the user folder
// and records its path in the marker "tmp.info"; every statement goes to the
// working copy; saving writes the working copy back (compacted, when the
// settings ask). The marker exists
// exactly while a project is open, so finding it at start-up means the last
// run ended without closing its project, and its work can be restored.
#include <QFileInfo>

#include "app/ProgressView.h"
#include "app/Settings.h"
#include "app/UiServices.h"
#include "app/frmHelperU.h"
#include "platform/SQLiteTable3.h"
#include "project/ProjectFiles.h"
#include "project/ProjectGlobals.h"
#include "project/ProjectValues.h"
#include "project/frmHelperProject.h"
#include "project/frmHelperProjectFile.h"

namespace {

void setModified(bool modified) {
  gProjectModified = modified;
  if (gProjectView) gProjectView->setSaveEnabled(modified);
}

// The main window's label and bar, where "Saving..." shows.
ProgressView* saveProgressView() { return gProjectView ? gProjectView->progressView() : nullptr; }

// Writes the working copy over a project file: compacted when the settings
// ask, else as it is.
void writeProjectFile(const QString& path) {
  // Room first: a cut-off save's copies are as large as the project.
  ProjectFiles::removeSaveLeftovers(path);
  const QString work = ProjectFiles::workingCopyPath();
  if (cfgVACUUM)
    ProjectFiles::writeCompacted(work, path);
  else
    ProjectFiles::copyReplacing(work, path);
}

void refuseWorkingFile(const QString& path) {
  if (ProjectFiles::isWorkingFile(path))
    throw EProjectFileError(
        Translate(QStringLiteral("This file is a working file of the program; choose another name:")) +
        QStringLiteral("\n") + path);
}

enum class FileCheck { Passed, TooNew, OtherStandard };

// The tests a project file passes before it is opened. Raises
// ESQLiteException when the file is no database, is damaged, or lacks the
// version or configurations table.
FileCheck checkProjectDatabase(TSQLiteDatabase& db) {
  const auto integrity = db.getTable("PRAGMA quick_check");
  if (integrity->count() < 1 || integrity->fieldAsText(integrity->columnName(0)) != QLatin1String("ok"))
    throw ESQLiteException(QStringLiteral("The database is damaged."));

  const auto version = db.getTable("SELECT version FROM qmx_version");
  // The whole 64-bit value: a version beyond 32 bits is newer, not wrapped round.
  if (version->count() > 0 && version->fieldAsInteger(QStringLiteral("version")) / 100 > kHighestProjectVersion / 100)
    return FileCheck::TooNew;

  // A negative backup channel is a packed list of backup channels, which only
  // VdS configurations hold; a standard installation refuses them and a VdS
  // installation refuses projects made for the standard.
  const auto channels = db.getTable("SELECT MIN(bk_channel) AS ch FROM configurations");
  const int lowest = channels->count() > 0 ? dbFieldInt(*channels, QStringLiteral("ch")) : 0;
  if (cfgUSRLVL == 0 && ((lowest < 0 && !cfgVDSVER) || (lowest > 0 && cfgVDSVER)))
    return FileCheck::OtherStandard;
  return FileCheck::Passed;
}

}  // namespace

bool NewProject(const QString& path) {
  const QString blank = ProjectFiles::templatePath();
  if (blank.isEmpty()) {
    ShowError(QStringLiteral("File BLANK._QMX not found!"));
    return false;
  }
  if (QFileInfo::exists(path) &&
      AskYesNo(Translate(QStringLiteral("Overwrite existing file")) + QStringLiteral(" ") + path +
               QStringLiteral(" ?")) != mrYes)
    return false;
  refuseWorkingFile(path);
  // Close first: saving the open project afterwards must not land on the new
  // file when both have the same name.
  if (!CloseProject()) return false;

  // The new file gets its site row and its version row in one transaction
  // before it is opened: a project file is complete or not written at all.
  ProjectFiles::copyReplacing(blank, path);
  try {
    TSQLiteDatabase db(path);
    db.beginTransaction();
    const qint64 now = dbNow();
    db.execSql("INSERT INTO site_information (details,_date,modified) VALUES (?,?,?)",
               {dbText(QString()), now, now});
    db.execSql("INSERT INTO qmx_version (version) VALUES (?)", {kProjectVersion});
    db.commit();
  } catch (...) {
    try {
      ProjectFiles::removeDatabase(path);
    } catch (const EProjectFileError&) {
    }
    throw;
  }
  return OpenProject(path);
}

bool CheckProjectFile(const QString& path) {
  const QString copy = ProjectFiles::checkCopyPath();
  FileCheck result = FileCheck::Passed;
  QString refusal;
  try {
    // The file is read where it lies, as a snapshot that is never written
    // to; what the open would fail to copy is refused here already.
    ProjectFiles::removeDatabase(copy);
    ProjectFiles::checkReadable(path, ProjectFiles::workingCopyPath());
    TSQLiteDatabase db(path, TSQLiteDatabase::OpenMode::Snapshot);
    result = checkProjectDatabase(db);
  } catch (const ESQLiteException& e) {
    refusal = Translate(QStringLiteral("The file is not a project file or it is damaged.")) +
              QStringLiteral("\n\n") + path + QStringLiteral("\n\n") + e.message();
  } catch (const EProjectFileError& e) {
    refusal = e.message();
  }
  try {
    ProjectFiles::removeDatabase(copy);
  } catch (const EProjectFileError& e) {
    if (refusal.isEmpty()) refusal = e.message();
  }

  if (!refusal.isEmpty()) {
    ShowError(refusal);
    return false;
  }
  if (result == FileCheck::TooNew) {
    ShowError(QStringLiteral("Project has a version higher than Quorvel version."));
    return false;
  }
  if (result == FileCheck::OtherStandard) {
    ShowError(QStringLiteral("Invalid project!"));
    return false;
  }
  return true;
}

bool OpenProject(const QString& path) {
  refuseWorkingFile(path);
  if (IsProjectOpen() && !CloseProject()) return false;
  // A marker without an open project is the work of an ended session whose
  // restore was put off: keep it before its working copy is overwritten.
  if (QFileInfo::exists(ProjectFiles::markerPath())) {
    const QString kept = ProjectFiles::keepWorkingCopy();
    if (!kept.isEmpty())
      ShowInfo(Translate(QStringLiteral("The working copy of the last session was kept as:")) +
               QStringLiteral("\n\n") + kept);
  }
  const QString work = ProjectFiles::workingCopyPath();
  ProjectFiles::removeSaveLeftovers(path);
  ProjectFiles::removeSaveLeftovers(work);
  ProjectFiles::removeDatabase(work);
  ProjectFiles::copyWorkingFile(path, work);
  setModified(false);
  gProjectPath = path;
  gProjectDb = new TSQLiteDatabase(work);
  ProjectFiles::writeMarker(path);
  if (gProjectView) gProjectView->showProjectPath(path);
  return true;
}

void SaveProject() {
  if (!IsProjectOpen()) return;
  const ProgressScope progress(QStringLiteral("Saving..."), saveProgressView());
  progress.set(50);
  writeProjectFile(gProjectPath);
  progress.set(80);
  setModified(false);
}

void SaveProjectAs(const QString& path) {
  if (!IsProjectOpen()) return;
  refuseWorkingFile(path);
  const ProgressScope progress(QStringLiteral("Saving..."), saveProgressView());
  progress.set(50);
  writeProjectFile(path);
  progress.set(90);
  // Closing asks about the file being left: Yes saves the changes into it
  // too, No leaves it as it is on disk, Cancel keeps it open.
  OpenProject(path);
}

bool CloseProject() {
  if (!IsProjectOpen()) return true;
  if (gProjectModified) {
    const int answer = AskYesNoCancel(QStringLiteral("Save changes to current database project file ?"));
    if (answer == mrYes)
      SaveProject();
    else if (answer != mrNo)
      return false;
  }
  delete gProjectDb;
  gProjectDb = nullptr;
  ProjectFiles::removeDatabase(ProjectFiles::workingCopyPath());
  ProjectFiles::remove(ProjectFiles::markerPath());
  return true;
}

QString RecoverLastSession() {
  // While a project is open the marker is its own, not a crashed session's.
  const QString marker = ProjectFiles::markerPath();
  if (IsProjectOpen() || !QFileInfo::exists(marker)) return QString();
  const QString work = ProjectFiles::workingCopyPath();
  QString project = ProjectFiles::readMarker();
  while (project.endsWith(u'\n') || project.endsWith(u'\r')) project.chop(1);

  // Only a project file may be written over; a marker naming anything else
  // is not ours, and the work it points to is kept aside instead.
  if (!ProjectFiles::isProjectFilePath(project)) {
    const QString kept = ProjectFiles::keepWorkingCopy();
    if (!kept.isEmpty())
      ShowWarning(Translate(QStringLiteral("Last session was terminated abnormally.")) +
                  QStringLiteral("\n") +
                  Translate(QStringLiteral("The working copy of the last session was kept as:")) +
                  QStringLiteral("\n\n") + kept);
    return QString();
  }

  const QString question =
      Translate(QStringLiteral("Last session was terminated abnormally.")) + QStringLiteral("\n") +
      Translate(QStringLiteral("It is possible that changes made in database project:")) +
      QStringLiteral("\n\n") + project + QStringLiteral("\n\n") +
      Translate(QStringLiteral("were not saved. Do you want to restore the last session ?"));
  const int answer = AskYesNoCancel(question);
  if (answer == mrNo) {
    ProjectFiles::removeDatabase(work);
    ProjectFiles::remove(marker);
    return QString();
  }
  if (answer != mrYes) return QString();  // asked again at the next start

  if (!QFileInfo(work).isFile()) {
    ShowWarning(Translate(QStringLiteral("The working copy of the last session is missing; nothing can be restored.")));
    ProjectFiles::remove(marker);
    return QString();
  }
  QString restored = project;
  ProjectFiles::settleDatabase(work);
  // A working copy that the machine's end cut short (it is not synced when
  // a project is opened) never replaces the project file.
  if (!ProjectFiles::isSoundDatabase(work)) {
    const QString kept = ProjectFiles::keepWorkingCopy();
    ShowError(Translate(QStringLiteral("The working copy of the last session is damaged; the project file was left as it was.")) +
              QStringLiteral("\n") +
              Translate(QStringLiteral("The working copy of the last session was kept as:")) +
              QStringLiteral("\n\n") + kept);
    return QString();
  }
  try {
    ProjectFiles::copyReplacing(work, project);
  } catch (const EProjectFileError& e) {
    // The project's folder may be gone (a removed drive): the work stays in
    // the user folder and is opened from there.
    restored = ProjectFiles::keepWorkingCopy();
    ShowError(e.message() + QStringLiteral("\n\n") +
              Translate(QStringLiteral("The working copy of the last session was kept as:")) +
              QStringLiteral("\n\n") + restored);
  }
  ProjectFiles::removeDatabase(work);
  ProjectFiles::remove(marker);
  OpenProject(restored);
  return restored;
}
