#pragma once
#include <QString>

// The program INI file: the data folder plus the program's file name with the
// extension ".INI" (the program "quorvel" reads "quorvel.INI").
QString ProgramIniPath();

// The start-up settings step: the program INI file, the language choice, the
// user file, the user level and administrator mode, command-line parameters 2
// to 4 (from gAppArgs) and the resource files. False when start-up must end;
// the error box has then been shown.
bool ReadSettings();

// Parts of the step, for the start-up and for tests.
bool ReadProgramIni(const QString& path, QString* error);  // steps 3..7
void SettleUserLevel();                                     // user level, administrator mode
void ApplyCommandLineParameters();                          // parameters 2 to 4
// The console access code of a date (see README: it comes from the settings).
QString AccessCodeFor(int year2, int month, int day);
