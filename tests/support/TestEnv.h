#pragma once
#include <QString>
#include <QTemporaryDir>

#include <memory>

#include "app/frmHelperU.h"

// Folders of a test run: temporary program, data, res and user folders, the
// program-wide state of every subsystem reset, and a service module. The res
// folder starts as a copy of the shipped res/ when asked.
class TestEnv {
 public:
  explicit TestEnv(bool copyShippedRes = false);
  ~TestEnv();

  QString exeDir() const;
  QString dataDir() const;
  QString resDir() const;
  QString userDir() const;

  // Writes a file (UTF-8) below one of the folders; returns its path.
  QString writeFile(const QString& folder, const QString& name, const QByteArray& content) const;
  // The program INI with the given lines (V2-prefixed keys) under [GENERAL].
  QString writeProgramIni(const QByteArray& generalLines, const QByteArray& extra = {}) const;
  // The six phase tables of the shipped res/ (start-up fails without them).
  void copyPhaseTables() const;
  // The project template "blank._qmx" of the built res/, from which New
  // makes projects; false when it could not be copied.
  bool copyProjectTemplate() const;
  // What a main window's start-up reads: the program INI with the given
  // [GENERAL] lines, the phase tables, and a fresh service module; program
  // time is stepped from here on (the test clock).
  void prepareWindowStart(const QByteArray& generalLines = {});

  // A fresh service module (re-reads "local._qmx" from the res folder).
  TfrmHelper& helper();

 private:
  QTemporaryDir m_root;
  std::unique_ptr<TfrmHelper> m_helper;
};

// Every subsystem's program-wide state back to what a fresh process has.
void ResetAllGlobals();

// A path in the shipped res/ folder of the source tree.
QString shippedRes(const QString& name);
// A path in tests/data.
QString testData(const QString& name);
