#pragma once
#include <QString>

// The program's folders. On this platform the shell's known folders are the
// desktop's standard locations: shared data = the generic configuration
// location, documents and desktop as the desktop reports them; an empty text
// when the platform has none.
QString commonAppDataFolder();
QString documentsFolder();
QString desktopFolder();

// The fixed folder name under the shared-data and documents folders.
inline const char* kProgramFolderName = "Quorvel";

struct FolderSet {
  QString exeDir, dataDir, resDir, userDir;  // each ending with "/"
};

// The folder rules, given the places the platform reports (pure; no folder is
// created). A missing documents folder falls back to the home folder.
FolderSet ComputeFolders(const QString& exeDir, const QString& commonAppData,
                         const QString& documents, const QString& home, bool debugLayout);

// Start-up step: fills gExeDir, gDataDir, gResDir and gUserDir for the program
// in `exeDir`, creating the user folder (one level) when it is missing; when
// that fails the desktop (else the home folder) becomes the user folder.
void InitFolders(const QString& exeDir);

// gUserDir when that folder exists, else the desktop (else home); no trailing "/".
QString DefaultProjectFolder();
