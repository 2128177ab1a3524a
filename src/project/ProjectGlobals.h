#pragma once
#include <QString>

class ProgressView;
class TSQLiteDatabase;
class TSQLiteTable;

// Program-wide state of the project database. Everything runs on the GUI
// thread; resetProjectGlobals() gives the values of a fresh process (closing
// an open database without touching any file).

// The open project, always the working copy "tmp._qmx"; null = no project.
// Opened and closed only by the project life cycle (frmHelperProjectFile.cpp).
extern TSQLiteDatabase* gProjectDb;
// Full path of the project file opened last; closing leaves it.
extern QString gProjectPath;
// The open project has changes not yet copied back to its file.
extern bool gProjectModified;
// The result the running reader reads through the TfrmHelper::Field*
// readers; set and freed by ProjectQuery, null while no reader runs.
extern TSQLiteTable* gQueryTable;

// What the main window shows of the project: the Save button follows the
// modified flag, the project field the path, and saving reports its progress
// on the window's label and bar. The main window installs its adapter in
// gProjectView; without one nothing is shown.
class ProjectView {
 public:
  virtual ~ProjectView() = default;
  virtual void setSaveEnabled(bool enabled) = 0;
  virtual void showProjectPath(const QString& path) = 0;
  virtual ProgressView* progressView() = 0;
};
extern ProjectView* gProjectView;

// The grids of areas and configurations are being filled (a count, for fills
// inside fills): the selection changes they cause show nothing.
extern int gFillingGrids;

void resetProjectGlobals();
