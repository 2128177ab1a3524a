/*
 * Checks where the program looks for its resources and keeps its data and the user's projects. The
 * first tests give ComputeFolders() plain paths and need no disk; the last two run InitFolders()
 * on temporary folders and read the global results.
 */
#include <QDir>
#include <gtest/gtest.h>

#include "app/AppGlobals.h"
#include "app/Folderhelper.h"
#include "support/TestEnv.h"

TEST(Folders, NormalLayout) {
  const FolderSet f = ComputeFolders("/opt/tools/quorvel", "/home/u/.config", "/home/u/Documents",
                                     "/home/u", false);
  // The program path came without a closing slash and gets one; the next test passes one with a
  // slash, which is not doubled.
  EXPECT_EQ(f.exeDir, "/opt/tools/quorvel/");
  EXPECT_EQ(f.dataDir, "/home/u/.config/Quorvel/");
  EXPECT_EQ(f.resDir, "/opt/tools/quorvel/res/");
  EXPECT_EQ(f.userDir, "/home/u/Documents/Quorvel/");
}

TEST(Folders, DebugLayoutKeepsEverythingBelowTheProgram) {
  const FolderSet f = ComputeFolders("/opt/q/", "/c", "/d", "/h", true);
  EXPECT_EQ(f.dataDir, "/opt/q/data/");
  EXPECT_EQ(f.resDir, "/opt/q/res/");
  EXPECT_EQ(f.userDir, "/opt/q/");
}

TEST(Folders, MissingPlatformFoldersFallBackToHome) {
  // Empty strings stand for platform folders that could not be found.
  const FolderSet f = ComputeFolders("/opt/q", "", "", "/home/u", false);
  EXPECT_EQ(f.dataDir, "/home/u/Quorvel/");
  EXPECT_EQ(f.userDir, "/home/u/Quorvel/");
}

TEST(Folders, InitCreatesTheUserFolderAndUsesTheDebugMarker) {
  TestEnv env;
  QDir(env.exeDir()).mkpath(".");
  // The marker is empty: its presence alone selects the debug layout.
  env.writeFile(env.exeDir(), "debug._debug", "");
  InitFolders(env.exeDir());
  EXPECT_EQ(gUserDir, env.exeDir());
  EXPECT_EQ(gDataDir, env.exeDir() + "data/");
  // cleanPath drops the closing slash that gUserDir carries.
  EXPECT_EQ(DefaultProjectFolder(), QDir::cleanPath(env.exeDir()));
}

// A home without Documents or Desktop (a fresh service account, a container)
// must still give a user folder that exists, or no project can be opened.
TEST(Folders, HomeWithoutDocumentsOrDesktopHoldsTheUserFolder) {
  TestEnv env;
  const QString home = env.exeDir() + "home";
  QDir().mkpath(home);
  // The environment belongs to the whole test process, so the old values are kept and put back
  // before the checks.
  const QByteArray oldHome = qgetenv("HOME");
  const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
  qputenv("HOME", home.toUtf8());
  qputenv("XDG_CONFIG_HOME", (home + "/.config").toUtf8());
  InitFolders(env.exeDir());
  // The results are copied while the temporary home is still in force.
  const QString user = gUserDir;
  const QString project = DefaultProjectFolder();
  qputenv("HOME", oldHome);
  // An empty value is taken as not set before, and the variable is removed rather than left empty.
  if (oldConfig.isEmpty()) qunsetenv("XDG_CONFIG_HOME"); else qputenv("XDG_CONFIG_HOME", oldConfig);
  EXPECT_EQ(user, home + "/Quorvel/");
  EXPECT_TRUE(QDir(user).exists());
  EXPECT_EQ(project, home + "/Quorvel");
}
