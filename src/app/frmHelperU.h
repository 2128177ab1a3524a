#pragma once
#include <QString>

#include "app/TranslationTable.h"

class ProgressView;

// Date and time of now, as CurrentTimeParts gives them.
struct TimeParts {
  QString text;  // "yyyy/mm/dd hh:nn:ss" (translated format, locale separators)
  int year2 = 0;  // year modulo 100
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// The service module: one object, created at start-up before the settings are
// read and living to the end, that carries the operations every subsystem
// shares. It is one class, but its code is split by family into files named
// frmHelper<Family>.cpp in the folder of the subsystem that owns the family.
//
// The logic families below are defined in the core library. Members that fill
// widgets of the main window are defined in the forms library (a core file must
// never call one of those).
class TfrmHelper {
 public:
  TfrmHelper();
  ~TfrmHelper();
  TfrmHelper(const TfrmHelper&) = delete;
  TfrmHelper& operator=(const TfrmHelper&) = delete;

  // --- translation (app/frmHelperU.cpp) ---
  QString Translate(const QString& text) const;
  const TranslationTable& translationTable() const { return m_translations; }
  // Replaces the table (tests; the constructor loads "local._qmx" from gResDir).
  void setTranslationTable(const TranslationTable& table) { m_translations = table; }

  // --- message boxes and file dialogs (app/frmHelperMessages.cpp) ---
  int ShowMessageDialog(const QString& text, int kind);
  void ShowInfo(const QString& text);
  void ShowWarning(const QString& text);
  void ShowError(const QString& text);
  int AskYesNo(const QString& text);
  int AskConfirmYesNo(const QString& text);
  int AskYesNoCancel(const QString& text);
  int AskOkCancel(const QString& text);
  int AskOkCancelCompact(const QString& text);
  void ShowDbError(const QString& detail);
  void WarnNoProject();
  // "QMX files (*.QMX)|*.QMX" filters; "" when the user cancels.
  QString RunOpenDialog(const QString& filter, const QString& title, const QString& defaultExt,
                        const QString& fileName, const QString& initialPath);
  QString RunSaveDialog(const QString& filter, const QString& title, const QString& defaultExt,
                        const QString& fileName, const QString& initialPath);

  // --- progress display (app/frmHelperMessages.cpp) ---
  void ProgressStart(const QString& text, ProgressView* view);
  void ProgressSet(int position, ProgressView* view);
  void ProgressEnd(ProgressView* view);

  // --- wall materials and environments (design/frmHelperWalls.cpp) ---
  // Default attenuation (dB) and translated name of a wall type: 1000 + k is
  // built-in row k; below 1000 a line of lstWalls (built-in row when empty).
  void FillWallMaterials(int type, int& attenuation, QString& name) const;
  // Coefficient and translated name of an environment; an unknown index leaves
  // the coefficient and gives an empty name.
  void FillEnvironments(int index, int& coefficient, QString& name) const;

  // --- date and time (diagnostics/frmHelperTime.cpp) ---
  static TimeParts CurrentTimeParts();

  // --- project database: open test, mark-modified, field readers (project/frmHelperProject.cpp) ---
  // The readers take the named column (any case) of the current row of
  // gQueryTable; see project/ProjectDb.h for the read and write patterns.
  bool IsProjectOpen() const;
  bool CheckProjectOpen();  // warns "No project database open!" when none is
  void MarkProjectModified();
  int FieldInt(const QString& name) const;  // low 32 bits; NULL reads as 0
  QString FieldBase64Text(const QString& name) const;
  QString FieldDateText(const QString& name) const;
  bool FieldIsNull(const QString& name) const;  // NULL or zero length
  QString FieldFlagText(const QString& name) const;  // "0" empty, else "1"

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

 private:
  TranslationTable m_translations;
};

// The one service module; null before start-up step 3 and after the end.
extern TfrmHelper* frmHelper;

// Translation through the service module; the text unchanged when there is none.
QString Translate(const QString& text);
