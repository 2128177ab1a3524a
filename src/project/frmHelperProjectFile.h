#pragma once
#include <QString>

// --- project file life cycle (project/frmHelperProjectFile.cpp) ---
// Errors of files and statements are raised (EProjectFileError,
// ESQLiteException) for the caller's error box; refusals and questions are
// shown here.
bool NewProject(const QString& path);
bool CheckProjectFile(const QString& path);
bool OpenProject(const QString& path);  // false: the user kept the open project
void SaveProject();
void SaveProjectAs(const QString& path);
bool CloseProject();  // false: the user cancelled the save question
QString RecoverLastSession();  // the project to reopen, or ""
