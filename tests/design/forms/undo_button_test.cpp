/*
 * Drives the undo button of a real main window through one edit. The struct starts the window on a
 * new project with one configuration; the test then loads the design, keeps a snapshot, adds a
 * device and clicks the button, comparing the label, the button state and the model at each stage.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QToolButton>

#include "app/forms/Controls.h"
#include "app/forms/frmAboutU.h"
#include "app/forms/frmMainU.h"
#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "platform/Clock.h"
#include "project/ProjectGlobals.h"
#include "project/ProjectValues.h"
#include "support/MainWindowStart.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"
#include "design/frmHelperDevices.h"
#include "design/frmHelperUndo.h"
#include "project/frmHelperConfigurations.h"
#include "project/frmHelperProjectFile.h"

namespace {

// A started main window with a new project holding one configuration, whose
// row is selected in sgCfgs.
struct WindowWithDesign {
  WindowWithDesign() : env(true) {
    env.prepareWindowStart();
    env.copyProjectTemplate();
    // The dongle check is replaced by one that reports success, so the start does not depend on
    // hardware.
    startMainWindow(window, [](TfrmMain& w) { w.connectDongle = [] { return true; }; });
    NewProject(env.userDir() + "site.qmx");
    gProjectDb->execSql("INSERT INTO areas (name) VALUES (?)", {dbText("Hall")});
    AddConfiguration(1, 5, 6, 32, 0, 0, 0, QString(), QStringLiteral("Main"));
    window->sgAreas->setCell(0, 1, QStringLiteral("1"));
    window->sgCfgs->setCell(8, 1, QStringLiteral("1"));
    window->sgCfgs->setCell(9, 1, QStringLiteral("0"));
    window->sgAreas->setRow(1);
    window->sgCfgs->setRow(1);
  }
  ~WindowWithDesign() {
    deleteSplash(window);
    frmMain = nullptr;
  }
  TestEnv env;
  ScriptedUi ui;
  // Declared last and so destroyed first, while the environment and the scripted dialogs still
  // exist.
  std::unique_ptr<TfrmMain> window;
};

TEST(DesignUndoButton, OffersTheSnapshotOfAnEditAndRestoresIt) {
  WindowWithDesign s;
  TfrmMain& w = *s.window;
  // Entering the page: the design is loaded and a snapshot kept, not offered.
  w.loadDesign(1);
  w.saveUndo();
  EXPECT_EQ(w.lblDesignTotDevices->text(), "1 / 50");
  EXPECT_FALSE(w.btnDesignUndo->isEnabled());

  // The snapshot must be taken before the edit: it holds the gateway alone, which is the state the
  // click brings back.
  SaveUndo(1);
  AddDevice(1, kTypePhoto, 50, 60);
  EXPECT_EQ(w.lblDesignTotDevices->text(), "2 / 50");
  EXPECT_TRUE(w.btnDesignUndo->isEnabled());
  EXPECT_EQ(w.gatewayMapPosition(), QPoint(100, 100));

  w.btnDesignUndo->click();
  EXPECT_FALSE(w.btnDesignUndo->isEnabled());
  EXPECT_EQ(gDeviceCount, 1);
  EXPECT_EQ(w.lblDesignTotDevices->text(), "1 / 50");
  EXPECT_TRUE(s.ui.messages().isEmpty());
}

}  // namespace
