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
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"

class ProjectWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_env.writeProgramIni({});
    m_env.copyPhaseTables();
    ASSERT_TRUE(QFile::copy(QStringLiteral(QV_BIN_DIR "/res/blank._qmx"),
                            m_env.resDir() + QStringLiteral("blank._qmx")));
    m_env.helper();
    Clock::setSpeed(1000);
  }
  void TearDown() override {
    if (m_window && m_window->gSplash) delete m_window->gSplash;
    frmMain = nullptr;
  }

  // Starts the window; its first show (the recovery question) waits for
  // pending events to be processed.
  TfrmMain& start() {
    m_window = std::make_unique<TfrmMain>();
    frmMain = m_window.get();
    m_window->initFolders = [] {};
    m_window->ctrlKeyDown = [] { return false; };
    m_window->FormCreate();
    m_ui.clear();
    return *m_window;
  }

  TestEnv m_env{true};
  ScriptedUi m_ui;
  QTemporaryDir m_projects;
  std::unique_ptr<TfrmMain> m_window;
};
