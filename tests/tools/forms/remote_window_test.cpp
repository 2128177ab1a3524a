// The main window in file listening mode: the owner rule at start-up, the
// polling timer, the console memo, showing and hiding, and the embedding's
// result codes with failing steps.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QPlainTextEdit>
#include <stdexcept>

#include "app/AppGlobals.h"
#include "app/MainWindowGlobals.h"
#include "platform/Clock.h"
#include "platform/ProgramTimer.h"
#include "support/MainWindowStart.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"
#include "tools/HostEmbedding.h"
#include "tools/ToolsGlobals.h"

namespace {

// Starts the main window in a program folder whose permissions the test picks, then talks to it
// through files as another program would. start() comes first; ask() then writes input.txt, waits
// for the polling timer to take it and returns what is in output.txt. The last test also swaps the
// embedding's steps for recorded ones that fail on demand, and compares the result codes and the
// steps reached.
class RemoteWindow : public ::testing::Test {
 protected:
  // The permissions are set before the window is made, because the start-up decides from them
  // whether to listen or to refuse.
  void start(mode_t folderMode) {
    ::chmod(QFile::encodeName(env.exeDir()).constData(), folderMode);
    env.prepareWindowStart("V2FILEPF=1\n");
    // A dongle search that finds one without asking (gComPort stays -1).
    startMainWindow(window, [](TfrmMain& w) { w.connectDongle = [] { return true; }; });
  }
  void TearDown() override { deleteSplash(window); }

  // Writes the command and lets the polling timer take it.
  QByteArray ask(const QByteArray& command) {
    QFile::remove(env.exeDir() + "output.txt");
    env.writeFile(env.exeDir(), "input.txt", command);
    // The read below relies on the answer being in place once input.txt is gone.
    Clock::waitFor(3000, [this] { return !QFile::exists(env.exeDir() + "input.txt"); });
    EXPECT_FALSE(QFile::exists(env.exeDir() + "input.txt"));
    QFile answer(env.exeDir() + "output.txt");
    return answer.open(QIODevice::ReadOnly) ? answer.readAll() : QByteArray("<none>");
  }

  TestEnv env{true};
  ScriptedUi ui;
  // Declared last, so it is destroyed first, while ui and env still exist.
  std::unique_ptr<TfrmMain> window;
};

}  // namespace

TEST_F(RemoteWindow, ListensHiddenInAFolderOfItsOwn) {
  start(0700);
  EXPECT_TRUE(ui.messages().isEmpty()) << qPrintable(ui.texts().join('\n'));
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(window->tmrFilePolling->isActive());
  EXPECT_TRUE(window->windowTitle().endsWith(" (file listening mode)"));
  window->memOtherDcLog->appendPlainText("old line");
  EXPECT_EQ(ask("clst\r\n"), "OK\r\n");
  const QStringList memo = window->memOtherDcLog->toPlainText().split('\n');
  ASSERT_EQ(memo.size(), 1);  // cleared, then the answer's line
  EXPECT_TRUE(memo.first().startsWith("#<#")) << qPrintable(memo.first());
  EXPECT_EQ(ask("SHOW"), "<none>");
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(ask("HIDE"), "<none>");
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(ask("SEND 00"), "$Dongle disconnected\r\n");
  EXPECT_TRUE(window->memOtherDcLog->toPlainText().contains("# SEND 00\n"));
  EXPECT_FALSE(QFile::exists(gUserDir + "dongle.log"));
}

TEST_F(RemoteWindow, AFolderOthersCanWriteIsRefused) {
  start(0777);
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(window->tmrFilePolling->isActive());
  EXPECT_FALSE(window->windowTitle().endsWith(" (file listening mode)"));
  ASSERT_EQ(ui.messages().size(), 1);
  const QString text = ui.texts().first();
  EXPECT_TRUE(text.startsWith("File listening mode is not started.")) << qPrintable(text);
  EXPECT_TRUE(text.contains(env.exeDir())) << qPrintable(text);
  EXPECT_TRUE(text.endsWith("Other users can write to the folder.")) << qPrintable(text);
  env.writeFile(env.exeDir(), "input.txt", "CLST");
  // Leaves time in which an active polling timer would have taken the file.
  Clock::waitMs(300);
  EXPECT_TRUE(QFile::exists(env.exeDir() + "input.txt"));  // never read
}

TEST_F(RemoteWindow, EmbeddingResultCodesOfFailingSteps) {
  start(0700);
  int failing = 0;
  QStringList steps;
  window->embeddingSteps = [&] {
    EmbeddingSteps s;
    // The name is recorded before the throw, so a failing step still shows in the list.
    const auto step = [&](int n, const char* name) {
      steps << name;
      if (failing == n) throw std::runtime_error(name);
    };
    // step is a local of the factory and is gone when the returned steps run, so each of them
    // copies it. failing and steps belong to the test and are reached by reference, so one factory
    // serves all the cases.
    s.setAppWindow = [&, step](quint64 app) {
      step(1, "app");
      gAppWindow = app;
    };
    s.moveToOrigin = [&, step] { step(2, "move"); };
    // This step fails by its return value, which comes back unchanged as the result, while a throw
    // in the other steps is turned into a code of its own.
    s.reparent = [&](quint64 host) {
      steps << "reparent " + QString::number(host);
      return failing == 3 ? 3 : 0;  // BadWindow
    };
    s.maximiseAndShow = [&, step] { step(4, "show"); };
    return s;
  };
  const struct {
    int failing;
    int result;
    QStringList steps;
  } cases[] = {
      {0, 0, {"app", "move", "reparent 7", "show"}},
      {1, 65533, {"app"}},
      {2, 65534, {"app", "move"}},
      {3, 3, {"app", "move", "reparent 7"}},
      {4, 65532, {"app", "move", "reparent 7", "show"}},
  };
  for (const auto& c : cases) {
    failing = c.failing;
    steps.clear();
    EXPECT_EQ(window->EmbedInHostWindow(7, 9), c.result);
    EXPECT_EQ(steps, c.steps);
  }
  EXPECT_EQ(gAppWindow, 9u);
  // With the move failing, the undo still runs its first step, which sets gAppWindow back to 0,
  // before the error is reported.
  failing = 2;
  EXPECT_EQ(ask("DHAN"), "$Operation failed: ERROR #65534\r\n");
  EXPECT_EQ(gAppWindow, 0u);  // the undo's first step ran
  // Offscreen there is no window to find.
  EXPECT_EQ(ask("AHAN HOST,PANEL"), "$Operation failed: ERROR #-1\r\n");
}
