#pragma once
// A main window after its start-up (and its first show), over temporary
// folders that hold the shipped resources and the project template.
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/forms/frmAboutU.h"
#include "app/forms/frmMainU.h"
#include "platform/Clock.h"
#include "support/MainWindowStart.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"

class ProjectWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_env.prepareWindowStart();
    ASSERT_TRUE(m_env.copyProjectTemplate());
  }
  void TearDown() override {
    deleteSplash(m_window);
    frmMain = nullptr;
  }

  // Starts the window; its first show (the recovery question) waits for
  // pending events to be processed.
  TfrmMain& start() {
    startMainWindow(m_window);
    m_ui.clear();
    return *m_window;
  }

  TestEnv m_env{true};
  ScriptedUi m_ui;
  QTemporaryDir m_projects;
  std::unique_ptr<TfrmMain> m_window;
};
