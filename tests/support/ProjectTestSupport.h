#pragma once
// Shared by the project tests: temporary program folders whose res folder
// holds the generated project template, scripted answers, and a folder for
// project files.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/frmHelperU.h"
#include "platform/SQLiteTable3.h"
#include "project/ProjectGlobals.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"
#include "project/frmHelperProjectFile.h"

class ProjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QFile::copy(QStringLiteral(QV_BIN_DIR "/res/blank._qmx"),
                            m_env.resDir() + QStringLiteral("blank._qmx")))
        << "the build generates res/blank._qmx";
    m_helper = &m_env.helper();
  }

  TfrmHelper& helper() { return *m_helper; }
  ScriptedUi& ui() { return m_ui; }
  const TestEnv& env() const { return m_env; }

  // A path for a project file (not created).
  QString projectPath(const QString& name) const { return m_projects.filePath(name); }
  QString userFile(const QString& name) const { return m_env.userDir() + name; }

  // A new project, open, with the scripted answers cleared.
  QString newProject(const QString& name = QStringLiteral("site.qmx")) {
    const QString path = projectPath(name);
    EXPECT_TRUE(NewProject(path));
    m_ui.clear();
    return path;
  }

  // One value of a project file, read with a connection of its own.
  static qint64 valueIn(const QString& file, const char* sql) {
    TSQLiteDatabase db(file, TSQLiteDatabase::OpenMode::ReadOnly);
    auto t = db.getTable(sql);
    return t->count() ? t->fieldAsInteger(t->columnName(0)) : -1;
  }

  static QByteArray contentOf(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

 private:
  TestEnv m_env;
  ScriptedUi m_ui;
  TfrmHelper* m_helper = nullptr;
  QTemporaryDir m_projects;
};
