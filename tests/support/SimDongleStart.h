#pragma once
// The start-up of the main window fixtures that talk to the simulated
// dongle: the program's INI fixes the dongle's port at COM 7, where the
// simulated dongle waits before the window starts. Each step may end in a
// fatal failure; callers wrap it in ASSERT_NO_FATAL_FAILURE so that their
// set-up ends there too.
#include <QApplication>
#include <QString>
#include <gtest/gtest.h>

#include "app/Settings.h"
#include "app/forms/frmMainU.h"
#include "dongle/DongleGlobals.h"
#include "project/ProjectDb.h"
#include "project/ProjectGlobals.h"
#include "project/frmHelperConfigurations.h"
#include "project/frmHelperProjectFile.h"
#include "project/frmHelperSite.h"
#include "sim/SimDongle.h"
#include "support/TestEnv.h"

constexpr int kSimDongleCom = 7;

// Before the start-up: the folders with the port fixed, the project
// template, and the simulated dongle on the port.
inline void prepareSimDongleStart(TestEnv& env, sim::SimDongle& dongle) {
  ASSERT_TRUE(dongle.isOpen()) << "no pseudo-terminal";
  env.prepareWindowStart("V2FIXCOMF=" + QByteArray::number(kSimDongleCom) + '\n');
  ASSERT_TRUE(env.copyProjectTemplate());
  dongle.attachAsCom(kSimDongleCom);
}

// After the start-up: the window holds the dongle's port; it is shown, and
// the commands the program sends are no longer echoed into the console.
inline void showOnSimDongle(TfrmMain& window) {
  ASSERT_EQ(gComPort, kSimDongleCom);
  window.show();
  QApplication::processEvents();
  cfgCOMSTX = 0;
}

// A new project file at `path` with one area, "Hall", and one locked
// configuration, "Main", on `channel` with the `backup` channel list and the
// sync word given.
inline void newLockedSite(const QString& path, int channel, int backup, int s1, int s2, int s3) {
  ASSERT_TRUE(NewProject(path));
  gProjectDb->execSql("PRAGMA synchronous = OFF");
  AddArea(QString(), QString(), QStringLiteral("Hall"), QString());
  AddConfiguration(1, channel, backup, 32, s1, s2, s3, QString(), QStringLiteral("Main"));
  gProjectDb->execSql("UPDATE configurations SET signed = 1");
}
