/*
 * Pins down the decisions made when the program starts, changes page or closes, and the lock that
 * keeps a second copy from running. The rule tests pass plain values and lambdas in place of the
 * dongle, the message box and the Ctrl key, so each outcome follows from its inputs alone. The
 * lock tests widen step by step: two locks in one process, a lock left by a forked child, and the
 * real program started against a folder that is already locked.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include "app/SingleInstance.h"
#include "app/StartupRules.h"
#include "app/UiServices.h"
#include "platform/Clock.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"

// The word at index 3 is ignored, so the search covers indexes 0 to 2. The last row shows that a
// whole argument must match, not just its beginning.
TEST(StartupRules, NoMutexAmongFirstThreeParametersInAnyCase) {
  struct Case {
    QStringList args;
    bool skip;
  } cases[] = {
      {{}, false},
      {{"nomutex"}, true},
      {{"fwup", "NoMuTeX"}, true},
      {{"a", "b", "NOMUTEX"}, true},
      {{"a", "b", "c", "nomutex"}, false},
      {{"nomutex2"}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(NoMutexRequested(c.args), c.skip) << qPrintable(c.args.join(','));
}

TEST(StartupRules, CaptionCarriesVersionAndAdminMark) {
  EXPECT_EQ(MainCaption(false), QStringLiteral("Quorvel v3.4.14"));
  EXPECT_EQ(MainCaption(true), QStringLiteral("Quorvel v3.4.14 - ADMIN"));
  EXPECT_EQ(FileListeningSuffix(), QStringLiteral(" (file listening mode)"));
}

// At level 0 neither flag changes anything: rows one, two and five give the same plan. Row three,
// with fasts at level 1, is the one that drops the dongle search and cuts the timer from 2500 to
// 100.
TEST(StartupRules, SplashPlanFollowsFastStartFileModeAndUserLevel) {
  struct Case {
    bool fasts, filep;
    int level;
    bool search;
    int timer;
    bool wait;
  } cases[] = {
      {false, false, 0, true, 2500, true},
      {true, false, 0, true, 2500, true},   // FASTS counts only above level 0
      {true, false, 1, false, 100, false},
      {false, true, 1, true, 2500, false},  // file listening skips the final wait at level 1
      {true, true, 0, true, 2500, true},
  };
  for (const Case& c : cases) {
    const SplashPlan plan = PlanSplash(c.fasts, c.filep, c.level);
    EXPECT_EQ(plan.searchDongle, c.search);
    EXPECT_EQ(plan.splashTimerMs, c.timer);
    EXPECT_EQ(plan.finalWait, c.wait);
  }
}

TEST(StartupRules, DongleSearchRepeatsOnOkAndStopsOnCancel) {
  TestEnv env;
  int tries = 0;
  QStringList asked;
  // Builds a fake message box that records its text and returns a fixed button. The answer is
  // captured by value because the inner lambda outlives this call; the list is captured by
  // reference so that all the boxes write to the same one.
  auto ask = [&](int answer) {
    return [&asked, answer](const QString& text) {
      asked.append(text);
      return answer;
    };
  };
  // Two failures answered OK, then the dongle answers.
  EXPECT_EQ(RunDongleSearch([&] { return ++tries == 3; }, ask(mrOk), true),
            DongleSearchOutcome::Connected);
  // The search connects on its third try, so two questions were asked, after failures one and two,
  // and none after the success.
  EXPECT_EQ(tries, 3);
  ASSERT_EQ(asked.size(), 2);
  EXPECT_EQ(asked.first(),
            QStringLiteral("Dongle is not found! Please attach the dongle to any USB port and click OK."));
  // The last argument decides what Cancel means: true goes on without a dongle, false ends the
  // program. The search fails every time here, so only the answer can end the loop.
  EXPECT_EQ(RunDongleSearch([] { return false; }, ask(mrCancel), true),
            DongleSearchOutcome::ContinueWithout);
  EXPECT_EQ(RunDongleSearch([] { return false; }, ask(mrCancel), false),
            DongleSearchOutcome::EndProgram);
}

TEST(StartupRules, GuardsRefuseWhileRadioWorkOrReportsRun) {
  BusyState idle;
  EXPECT_FALSE(PageChangeRefused(idle));
  EXPECT_FALSE(CloseRefused(idle));
  // This state is changed step by step and keeps its earlier values, so the order of the
  // assignments matters to each check.
  BusyState s;
  s.configurationPage = true;
  s.cfgPage = 1;
  s.commCapture = true;
  EXPECT_TRUE(PageChangeRefused(s));
  EXPECT_TRUE(CloseRefused(s));
  s.cfgPage = 2;  // the capture timer counts only on the COMMISSIONING page
  EXPECT_FALSE(PageChangeRefused(s));
  // The page is still 2, where the capture does not count, so this refusal comes from the
  // diagnosis alone.
  s.diagRunning = true;
  EXPECT_TRUE(PageChangeRefused(s));
  // The two guards differ: a running report blocks closing but not a page change, and a running
  // direct command does the reverse.
  BusyState report;
  report.reportRunning = true;
  EXPECT_FALSE(PageChangeRefused(report));
  EXPECT_TRUE(CloseRefused(report));
  BusyState direct;
  direct.directCommandPage = true;
  direct.directCommandRunning = true;
  EXPECT_TRUE(PageChangeRefused(direct));
  EXPECT_FALSE(CloseRefused(direct));
  BusyState busy;
  busy.busy = true;
  EXPECT_TRUE(PageChangeRefused(busy));
  EXPECT_TRUE(CloseRefused(busy));
}

TEST(StartupRules, MainTabIndexMapsToPage) {
  EXPECT_EQ(MainTabPage(0, false, true, true), 0);
  EXPECT_EQ(MainTabPage(1, false, true, true), 3);  // no project: DEVICE DIRECT COMMAND
  // Index 1 gives page 2 or 3 depending on the flags, so a tab index must not be used as a page
  // number directly. An index with no page gives -1.
  EXPECT_EQ(MainTabPage(1, true, true, false), 2);
  EXPECT_EQ(MainTabPage(1, true, true, true), 3);
  EXPECT_EQ(MainTabPage(2, true, false, true), 3);
  EXPECT_EQ(MainTabPage(3, true, false, false), 3);
  EXPECT_EQ(MainTabPage(4, true, false, false), -1);
  EXPECT_EQ(CfgTabPage(0, true), 1);
  EXPECT_EQ(CfgTabPage(1, false), 1);
  EXPECT_EQ(CfgTabPage(2, true), -1);
}

TEST(StartupRules, AdminPromptOnlyWhileCtrlIsHeld) {
  TestEnv env;
  Clock::useTestClock(true);
  ScriptedUi ui;
  ui.answerText(QStringLiteral("secret"));
  int calls = 0;
  // The probe is true once and then false. Two calls show that Ctrl is checked again after the
  // first hit, and the release gives an empty entry although an answer is scripted.
  EXPECT_TRUE(AskAdminEntryAtStart([&] { return ++calls == 1; }).isEmpty());  // released
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(AskAdminEntryAtStart([] { return true; }), QStringLiteral("secret"));
  ui.answerText(QStringLiteral("typed"), false);  // Cancel
  EXPECT_TRUE(AskAdminEntryAtStart([] { return true; }).isEmpty());
  EXPECT_TRUE(AskAdminEntryAtStart([] { return false; }).isEmpty());
}

TEST(SingleInstance, SecondLockInSameFolderIsRefused) {
  QTemporaryDir dir;
  SingleInstanceLock first;
  ASSERT_TRUE(first.acquire(dir.path()));
  EXPECT_TRUE(first.held());
  SingleInstanceLock second;
  EXPECT_FALSE(second.acquire(dir.path()));
  EXPECT_FALSE(second.held());
}

TEST(SingleInstance, LockOfAnEndedProcessDoesNotBlock) {
  QTemporaryDir dir;
  const QByteArray path = QFile::encodeName(dir.path());
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SingleInstanceLock lock;
    const bool got = lock.acquire(QString::fromLocal8Bit(path));
    // Skips destructors and exit handlers, so the lock object never cleans up and the child does
    // not carry on as a second test runner. Code 0 reports that the lock was obtained, 3 that it
    // was not.
    _exit(got ? 0 : 3);  // ends without releasing anything by hand
  }
  int status = 0;
  // The child must have ended before the parent tries the lock, or the two would race.
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  SingleInstanceLock lock;
  EXPECT_TRUE(lock.acquire(dir.path()));
  EXPECT_TRUE(lock.held());
}

TEST(SingleInstance, SecondProgramStartEndsWithCodeOne) {
  const QString program = QStringLiteral(QV_BIN_DIR "/quorvel");
  if (!QFileInfo::exists(program)) GTEST_SKIP() << "program not built";
  QTemporaryDir runtime;
  SingleInstanceLock running;
  ASSERT_TRUE(running.acquire(runtime.path()));
  QProcess second;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Points the started program at the folder this test has locked.
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  second.setProcessEnvironment(env);
  second.start(program, {});
  // A program that ignored the lock would keep running; the limit of 20 seconds turns that into a
  // failure.
  ASSERT_TRUE(second.waitForFinished(20000));
  // The exit code means something only after a normal exit, so this is checked first.
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 1);
}
