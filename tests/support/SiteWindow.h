#pragma once
// A main window after its start-up over temporary folders (shipped
// resources, the project template), scripted answers to message boxes and
// file dialogs, and scripted users of the modal dialogs (DialogScript), each
// acting on the dialog it is shown: the fixture of the main window's tests.
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/forms/frmAboutU.h"
#include "app/Settings.h"
#include "app/forms/Controls.h"
#include "app/forms/frmMainU.h"
#include "platform/Clock.h"
#include "platform/Jpeg.h"
#include "platform/SQLiteTable3.h"
#include "project/ProjectDb.h"
#include "project/ProjectGlobals.h"
#include "project/ProjectValues.h"
#include "support/DialogScript.h"
#include "support/MainWindowStart.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"

class SiteWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    m_env.prepareWindowStart();
    ASSERT_TRUE(m_env.copyProjectTemplate());
  }
  void TearDown() override {
    EXPECT_TRUE(m_dialogs.done()) << "a scripted dialog was never shown";
    deleteSplash(m_window);
    m_window.reset();
    frmMain = nullptr;
  }

  TfrmMain& start() {
    startMainWindow(m_window);
    QCoreApplication::processEvents();
    m_ui.clear();
    return *m_window;
  }
  TfrmMain& w() { return *m_window; }
  // The window with a new project made through its New button (no guided
  // set-up), the answers so far cleared.
  void startWithNewProject() {
    start();
    cfgADSIFA = false;
    m_ui.answerFile(projectPath());
    m_window->btnNewSite->click();
    m_ui.clear();
  }

  QString projectPath(const QString& name = QStringLiteral("site.qmx")) const {
    return m_projects.filePath(name);
  }
  QString userDir() const { return m_env.userDir(); }

  // A JPEG file of the given size in the projects folder.
  QString jpegFile(const QString& name, int width, int height) const {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(QColor(200, 220, 240));
    const QByteArray bytes = Jpeg::encode(image, 80);
    QFile f(m_projects.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
  }

  // One value of the open project.
  static qint64 value(const QByteArray& sql, const SqlParams& params = {}) {
    ProjectQuery q(sql, params);
    return q.count() ? q.table().fieldAsInteger(q.table().columnName(0)) : -1;
  }
  static void exec(const QByteArray& sql, const SqlParams& params = {}) {
    ProjectWrite write;
    write.exec(sql, params);
    write.commit();
  }

  TestEnv m_env{true};
  ScriptedUi m_ui;
  DialogScript m_dialogs;
  QTemporaryDir m_projects;
  std::unique_ptr<TfrmMain> m_window;
};
