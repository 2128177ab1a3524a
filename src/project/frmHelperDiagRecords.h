#pragma once
#include <QString>

struct PictureLoad;  // project/ProjectRecords.h

// --- diagnostic records (project/frmHelperDiagRecords.cpp) ---
int AddDiagnostic(int cfgId, const QString& notes, const QString& log);  // the id, or -1
void SetDiagnosticPicture(int diagId, const QString& picture);
PictureLoad ReadDiagnosticPicture(int diagId);
