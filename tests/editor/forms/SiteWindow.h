#pragma once
// Shared by the SITE tab tests: a main window after its start-up over
// temporary folders (shipped resources, the project template), scripted
// answers to message boxes and file dialogs, and scripted users of the modal
// dialogs, each acting on the dialog it is shown.
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

#include "app/forms/frmAboutU.h"
#include "app/Settings.h"
#include "app/forms/Controls.h"
#include "app/forms/frmMainU.h"
#include "editor/forms/EditorDialog.h"
#include "platform/Clock.h"
#include "platform/Jpeg.h"
#include "platform/SQLiteTable3.h"
#include "project/ProjectDb.h"
#include "project/ProjectGlobals.h"
#include "project/ProjectValues.h"
#include "support/MainWindowStart.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"

// What the user does in the next modal dialog. A dialog with no scripted
// user is closed as the title-bar button would (Cancel) and counted.
class DialogScript {
 public:
  using Step = std::function<void(QDialog&)>;
  DialogScript() {
    setModalRunner([this](QDialog& dialog) {
      ++m_shown;
      m_titles.append(dialog.windowTitle());
      if (m_steps.empty()) {
        dialog.close();
        return;
      }
      const Step step = m_steps.front();
      m_steps.pop_front();
      step(dialog);
    });
  }
  ~DialogScript() { setModalRunner(nullptr); }
  DialogScript(const DialogScript&) = delete;
  DialogScript& operator=(const DialogScript&) = delete;

  template <typename Dialog>
  void then(std::function<void(Dialog&)> act) {
    m_steps.push_back([act](QDialog& d) {
      auto* typed = dynamic_cast<Dialog*>(&d);
      ASSERT_NE(typed, nullptr) << "another dialog was shown: " << d.objectName().toStdString();
      act(*typed);
    });
  }
  int shown() const { return m_shown; }
  const QStringList& titles() const { return m_titles; }
  bool done() const { return m_steps.empty(); }

 private:
  std::deque<Step> m_steps;
  int m_shown = 0;
  QStringList m_titles;
};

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
