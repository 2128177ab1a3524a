/*
 * Gives a test its own folder tree and a clean program state. The constructor resets the globals,
 * makes the folders and points the program's path variables at them; the destructor resets the
 * globals again. prepareWindowStart() then writes the files that start-up reads, creates the
 * service module and switches to the test clock, in that order.
 */
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "commissioning/CommissioningGlobals.h"
#include "design/DesignGlobals.h"
#include "diagnostics/DiagnosticsGlobals.h"
#include "dongle/DongleGlobals.h"
#include "editor/map/MapGlobals.h"
#include "firmware/FirmwareGlobals.h"
#include "meshgen/MeshGenGlobals.h"
#include "project/ProjectGlobals.h"
#include "platform/Clock.h"
#include "survey/SurveyGlobals.h"
#include "tools/ToolsGlobals.h"

void ResetAllGlobals() {
  resetSettings();
  resetAppGlobals();
  resetDongleGlobals();
  resetDesignGlobals();
  resetProjectGlobals();
  resetMapGlobals();
  resetDiagnosticsGlobals();
  resetFirmwareGlobals();
  resetMeshGenGlobals();
  resetSurveyGlobals();
  resetToolsGlobals();
  resetCommissioningGlobals();
  Clock::useTestClock(false);
}

QString shippedRes(const QString& name) { return QStringLiteral(QV_SOURCE_RES_DIR "/") + name; }
QString testData(const QString& name) { return QStringLiteral(QV_TEST_DATA_DIR "/") + name; }

TestEnv::TestEnv(bool copyShippedRes) {
  // Reset first, so that it cannot undo the folder paths set below.
  ResetAllGlobals();
  QDir root(m_root.path());
  root.mkpath(QStringLiteral("bin/res"));
  root.mkpath(QStringLiteral("data"));
  root.mkpath(QStringLiteral("user"));
  gExeDir = exeDir();
  gDataDir = dataDir();
  gResDir = resDir();
  gUserDir = userDir();
  if (copyShippedRes) {
    const QDir src(QStringLiteral(QV_SOURCE_RES_DIR));
    for (const QFileInfo& fi : src.entryInfoList(QDir::Files))
      QFile::copy(fi.absoluteFilePath(), resDir() + fi.fileName());
  }
}

TestEnv::~TestEnv() {
  // The module is destroyed only after this body, so the global pointer is cleared first, and only
  // if it is this object's. m_helper is declared after m_root and so goes before the folders do.
  if (frmHelper == m_helper.get()) frmHelper = nullptr;
  ResetAllGlobals();
}

// The paths end in a slash because callers append file names directly.
QString TestEnv::exeDir() const { return m_root.path() + QStringLiteral("/bin/"); }
QString TestEnv::dataDir() const { return m_root.path() + QStringLiteral("/data/"); }
QString TestEnv::resDir() const { return m_root.path() + QStringLiteral("/bin/res/"); }
QString TestEnv::userDir() const { return m_root.path() + QStringLiteral("/user/"); }

QString TestEnv::writeFile(const QString& folder, const QString& name,
                           const QByteArray& content) const {
  const QString path = QDir(folder).filePath(name);
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(content);
  return path;
}

QString TestEnv::writeProgramIni(const QByteArray& generalLines, const QByteArray& extra) const {
  // The extra text starts on a new line after the general ones, so it can open a section of its
  // own.
  return writeFile(dataDir(), gProgramName + QStringLiteral(".INI"),
                   "[GENERAL]\n" + generalLines + "\n" + extra);
}

void TestEnv::copyPhaseTables() const {
  for (int r = 1; r <= 6; ++r) {
    const QString name = QStringLiteral("phases%1.txt").arg(r);
    // QFile::copy() does not overwrite, and the constructor may already have copied these tables.
    QFile::remove(resDir() + name);
    QFile::copy(shippedRes(name), resDir() + name);
  }
}

bool TestEnv::copyProjectTemplate() const {
  // Returns false too when the template is already in the res folder, so a second call fails.
  return QFile::copy(QStringLiteral(QV_BIN_DIR "/res/blank._qmx"),
                     resDir() + QStringLiteral("blank._qmx"));
}

void TestEnv::prepareWindowStart(const QByteArray& generalLines) {
  writeProgramIni(generalLines);
  copyPhaseTables();
  helper();
  // The window's start-up and everything after it step program time.
  Clock::useTestClock(true);
}

TfrmHelper& TestEnv::helper() {
  // The new module is built before the old one is deleted, so the global is null during
  // construction if it held the old one. References from an earlier call are invalid afterwards.
  if (frmHelper == m_helper.get()) frmHelper = nullptr;
  m_helper = std::make_unique<TfrmHelper>();
  frmHelper = m_helper.get();
  return *m_helper;
}
