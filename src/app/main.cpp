/*
 * Prepares the folders and the service module, runs the settings step and turns its result into
 * the exit code: 0 for success, 1 for failure.
 */
#include <QApplication>
#include <QFileInfo>

#include "app/AppGlobals.h"
#include "app/Folderhelper.h"
#include "app/SettingsReader.h"
#include "app/forms/WidgetUi.h"
#include "app/frmHelperU.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quorvel"));
  WidgetUi widgetUi;
  setUi(&widgetUi);
  gProgramName = QFileInfo(QApplication::applicationFilePath()).completeBaseName();
  gAppArgs = QApplication::arguments().mid(1);
  InitFolders(QApplication::applicationDirPath());
  TfrmHelper helper;
  // Must come before ReadSettings, whose error boxes are shown only while this pointer is set.
  frmHelper = &helper;
  const bool ok = ReadSettings();
  frmHelper = nullptr;
  return ok ? 0 : 1;
}
