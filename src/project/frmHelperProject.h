#pragma once
#include <QString>

// --- project database: open test, mark-modified, field readers (project/frmHelperProject.cpp) ---
// The readers take the named column (any case) of the current row of
// gQueryTable; see project/ProjectDb.h for the read and write patterns.
bool IsProjectOpen();
bool CheckProjectOpen();  // warns "No project database open!" when none is
void MarkProjectModified();
int FieldInt(const QString& name);  // low 32 bits; NULL reads as 0
QString FieldBase64Text(const QString& name);
QString FieldDateText(const QString& name);
bool FieldIsNull(const QString& name);  // NULL or zero length
QString FieldFlagText(const QString& name);  // "0" empty, else "1"
