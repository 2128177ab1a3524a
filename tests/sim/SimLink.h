#pragma once
// A test fixture that puts a simulated dongle behind a COM number and
// connects the program's own dongle link (gDongle) to it, through the real
// serial code. Header-only: it needs the test support library (TestEnv,
// ScriptedUi), which every test program links.
#include <gtest/gtest.h>

#include <QStringList>

#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "dongle/DongleGlobals.h"
#include "dongle/Qmx2COM.h"
#include "platform/Clock.h"
#include "sim/SimDongle.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"

class SimLinkTest : public ::testing::Test {
 protected:
  static constexpr int kCom = 7;

  void SetUp() override {
    env.helper();
    // Program time is stepped: the queue's waits and the pump's ticks pass
    // as soon as nothing is in flight, the simulator answers in program time.
    Clock::useTestClock(true);
    gDongle = &link;
    gDongleConsoleSink = [this](const QString& line) { console.append(line); };
    cfgDMLOG = true;
    ASSERT_TRUE(dongle.isOpen()) << "no pseudo-terminal";
    dongle.attachAsCom(kCom);
    if (connectAtStart) {
      ASSERT_TRUE(link.Connect(kCom)) << qPrintable(link.GetErrorMessage());
    }
  }

  void TearDown() override {
    link.SetReceivePump(false);
    gDongleConsoleSink = nullptr;
    gDongle = nullptr;
  }

  // Queues the commands (full lines unless they are ".") and runs them.
  bool run(const QList<QByteArray>& texts, QString* error) {
    link.ClearCommands();
    for (const QByteArray& text : texts) link.AddCommand(text, text != ".");
    gUserAbort = false;
    const bool ok = link.RunCommands(QString(), nullptr, error);
    link.SetReceivePump(false);
    return ok;
  }

  // Processes events (the pump runs) for `ms` of program time.
  static void pump(int ms) { Clock::waitMs(ms); }

  // Processes events until `done` holds or `ms` of program time pass.
  template <typename Pred>
  static bool pumpUntil(Pred done, int ms = 5000) {
    return Clock::waitFor(ms, done);
  }

  bool connectAtStart = true;
  TestEnv env;
  ScriptedUi ui;
  sim::SimDongle dongle;
  Qmx2COM link;
  QStringList console;  // console lines shown (DMLOG)
};
