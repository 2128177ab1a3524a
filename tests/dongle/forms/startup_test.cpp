// Program start with and without the dongle: the splash, the search through
// the real serial path to the simulated dongle, the status the user sees, the
// frequency list, and the question when no dongle answers.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QToolButton>

#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "app/forms/frmAboutU.h"
#include "app/forms/frmMainU.h"
#include "dongle/DongleGlobals.h"
#include "dongle/Qmx2COM.h"
#include "platform/Clock.h"
#include "sim/SimDongle.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"
#include "dongle/frmHelperDongle.h"

namespace {

const char kNotFound[] =
    "Dongle is not found! Please attach the dongle to any USB port and click OK.";

// Call start() before FormCreate: it writes the ini and builds the window with hooks that skip
// folder setup and report no Ctrl key. The window is declared last, so it is destroyed first,
// while the environment and the simulated dongle still exist.
class Startup : public ::testing::Test {
 protected:
  void start(const QByteArray& ini) {
    env.writeProgramIni(ini);
    env.copyPhaseTables();
    env.helper();
    Clock::useTestClock(true);
    window = std::make_unique<TfrmMain>();
    window->initFolders = [] {};
    window->ctrlKeyDown = [] { return false; };
  }
  // The splash is deleted by hand before the window member goes. A test that has already reset its
  // window skips that step, and the link is closed while the simulated dongle is still there.
  void TearDown() override {
    if (window) delete window->gSplash;
    if (gDongle) {
      gDongle->SetReceivePump(false);
      gDongle->Disconnect();
    }
  }

  TestEnv env{true};
  ScriptedUi ui;
  sim::SimDongle dongle;
  std::unique_ptr<TfrmMain> window;
};

}  // namespace

TEST_F(Startup, FindsTheDongleAndShowsItsStatus) {
  start("V2FIXCOMF=3\n");
  dongle.attachAsCom(3);
  window->FormCreate();
  ASSERT_FALSE(gAbortStart);
  EXPECT_TRUE(ui.messages().isEmpty());
  EXPECT_EQ(gComPort, 3);
  EXPECT_EQ(window->lblDongleStatus->text(), "Dongle connected at COM3\r\n\r\nSN:0A1B2C3D-00");
  EXPECT_EQ(gDongleBanner, "K-ORB DONGLE  [Version 1.0.0.6]\r\nOEM: 0A\r\n\r\nOEM dongle code: 0A");
  // QIcon has no equality operator, but copies of one icon share a cache key, so equal keys mean
  // the same picture.
  EXPECT_EQ(window->btnDongleInfo->icon().cacheKey(), window->btntmpconn->icon().cacheKey());
  const QStringList frequencies = window->memFreq->toPlainText().split('\n');
  ASSERT_EQ(frequencies.size(), 18);
  // toPlainText turns soft line breaks into newlines too, so only the block count proves 18
  // separate paragraphs.
  EXPECT_EQ(window->memFreq->document()->blockCount(), 18);  // a paragraph a channel
  EXPECT_EQ(frequencies.first(), "- 865.125");
  EXPECT_EQ(frequencies.last(), "- 869.85");
  EXPECT_EQ(window->gSplash->lblAction->text(), "Starting application...");
  EXPECT_TRUE(dongle.commandTexts().contains("READINFO C"));
}

TEST_F(Startup, SplashTellsWhileTheSearchRuns) {
  start("V2FIXCOMF=3\n");
  dongle.attachAsCom(3);
  QStringList splash;
  // The hook notes the splash text just before the real search; the single entry expected below
  // also proves that the search ran once.
  window->connectDongle = [&] {
    splash.append(window->gSplash->lblAction->text());
    return ConnectDongle();
  };
  window->FormCreate();
  EXPECT_EQ(splash, QStringList{"Looking for dongle..."});
  EXPECT_EQ(gComPort, 3);
}

TEST_F(Startup, ConsoleMemoShowsTheDialogueWithDmlog) {
  start("V2FIXCOMF=3\nV2DMLOGD=1\n");
  dongle.attachAsCom(3);
  window->FormCreate();
  const QString console = window->memOtherDcLog->toPlainText();
  EXPECT_TRUE(console.contains("--------------------- CONNECTION    : "));
  EXPECT_TRUE(console.contains("KEY-INFO"));
  EXPECT_TRUE(console.contains("00 00 00 00 00 00 0A 1B 2C 3D"));  // READINFO C
}

TEST_F(Startup, WithoutDongleAsksAndFollowsStwd) {
  for (const bool stwd : {true, false}) {
    SCOPED_TRACE(stwd);
    ui.clear();
    start(stwd ? "V2FIXCOMF=200\nV2STWDS=1\n" : "V2FIXCOMF=200\nV2STWDS=0\n");
    // No dongle is attached, so OK leads to a second failed search and a second question, and
    // Cancel ends it. V2STWDS then decides: 1 starts without a dongle, 0 aborts.
    ui.answer(mrOk);      // search again
    ui.answer(mrCancel);  // give up
    window->FormCreate();
    ASSERT_EQ(ui.texts(), (QStringList{kNotFound, kNotFound}));
    EXPECT_EQ(gAbortStart, !stwd);
    if (stwd) {
      EXPECT_EQ(gComPort, -1);
      EXPECT_EQ(window->lblDongleStatus->text(), "Dongle is not connected");
      EXPECT_EQ(window->btnDongleInfo->icon().cacheKey(), window->btntmpdisc->icon().cacheKey());
    }
    // Each round builds a new window, so this one and its splash go first. The flag is global and
    // the last round leaves it true, so it is put back.
    delete window->gSplash;
    window.reset();
    gAbortStart = false;
  }
}
