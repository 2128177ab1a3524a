#pragma once
// A started and shown main window with a new project of one area (with a
// floor plan) and one configuration, on its CONFIGURATION MANAGEMENT page,
// for the map editor's tests. Mouse events go to the map's paint box at
// paint-box coordinates.
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/MainWindowGlobals.h"
#include "app/forms/Controls.h"
#include "app/forms/frmAboutU.h"
#include "app/forms/frmMainU.h"
#include "design/DesignGlobals.h"
#include "platform/Clock.h"
#include "project/ProjectDb.h"
#include "support/MainWindowStart.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"
#include "project/forms/frmHelperSiteView.h"
#include "project/frmHelperConfigurations.h"
#include "project/frmHelperProjectFile.h"
#include "project/frmHelperSite.h"

class MapWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_env.prepareWindowStart(iniLines());
    ASSERT_TRUE(m_env.copyProjectTemplate());
    startMainWindow(m_window);
    m_window->show();
    QApplication::processEvents();
    ASSERT_TRUE(NewProject(m_projects.filePath(QStringLiteral("site.qmx"))));
    QImage plan(1200, 800, QImage::Format_RGB32);
    plan.fill(QColor(250, 250, 245));
    const QString planPath = m_projects.filePath(QStringLiteral("plan.jpg"));
    ASSERT_TRUE(plan.save(planPath, "JPG"));
    AddArea(QString(), QString(), QStringLiteral("Hall"), planPath);
    AddConfiguration(1, 5, 6, 32, 0x11, 0x22, 0x33, QString(), QStringLiteral("Main"));
    LoadAreas();
    openDesign();
    m_ui.clear();
  }
  void TearDown() override {
    deleteSplash(m_window);
    m_ui.answer(7);  // a save question at the end is answered No
    m_window.reset();
    frmMain = nullptr;
  }
  virtual QByteArray iniLines() const { return {}; }

  TfrmMain& w() const { return *m_window; }
  ScriptedUi& ui() { return m_ui; }
  int cfgId() const { return w().sgCfgs->cell(8, w().sgCfgs->row()).toInt(); }
  QString projectPath() const { return m_projects.filePath(QStringLiteral("site.qmx")); }

  // Enters the CONFIGURATION MANAGEMENT page as the user does.
  void openDesign() {
    w().pcMain->setActivePage(w().tsConfiguration);
    w().pcMainChange(w().pcMain);
    QApplication::processEvents();
  }

  // Mouse events on the map's paint box, at paint-box coordinates.
  void press(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    send(QEvent::MouseButtonPress, x, y, button, button);
  }
  void release(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    send(QEvent::MouseButtonRelease, x, y, button, Qt::NoButton);
  }
  void move(int x, int y, bool leftHeld = true) {
    send(QEvent::MouseMove, x, y, Qt::NoButton, leftHeld ? Qt::LeftButton : Qt::NoButton);
  }
  void click(int x, int y) {
    press(x, y);
    release(x, y);
    QApplication::processEvents();
  }
  void doubleClick(int x, int y) {
    press(x, y);
    release(x, y);
    send(QEvent::MouseButtonDblClick, x, y, Qt::LeftButton, Qt::LeftButton);
    release(x, y);
    QApplication::processEvents();
  }
  void send(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QWidget* pb = w().pb;
    const QPointF local(x, y);
    QMouseEvent event(type, local, pb->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(pb, &event);
  }

  TestEnv m_env{true};
  ScriptedUi m_ui;
  QTemporaryDir m_projects;
  std::unique_ptr<TfrmMain> m_window;
};
