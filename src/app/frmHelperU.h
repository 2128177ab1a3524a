#pragma once
#include <QString>

#include "app/TranslationTable.h"

class ProgressView;

// The service module: one object, created at start-up before the settings are
// read and living to the end, that holds the translation table. The
// operations every subsystem shares are free functions: the message boxes
// and the progress display below; each other family is declared in its own
// header beside its source (frmHelper<Family>.h in the folder of the
// subsystem that owns it), so a change to one family rebuilds only its users.
// Families that fill widgets live in a forms folder, never in core.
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

 private:
  TranslationTable m_translations;
};

// --- message boxes and file dialogs (app/frmHelperMessages.cpp) ---
int ShowMessageDialog(const QString& text, int kind);
void ShowInfo(const QString& text);
void ShowWarning(const QString& text);
void ShowError(const QString& text);
int AskYesNo(const QString& text);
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
// The progress display from construction to destruction: it ends however
// the block is left, an exception included.
class ProgressScope {
 public:
  ProgressScope(const QString& text, ProgressView* view) : m_view(view) { ProgressStart(text, view); }
  ~ProgressScope() { ProgressEnd(m_view); }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;
  void set(int position) const { ProgressSet(position, m_view); }

 private:
  ProgressView* m_view;
};

// The one service module; null before start-up step 3 and after the end.
extern TfrmHelper* frmHelper;

// Translation through the service module; the text unchanged when there is none.
QString Translate(const QString& text);
