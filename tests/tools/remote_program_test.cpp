// The real program in file listening mode, run from a temporary copy of its
// folder, with the simulated dongle and loader program behind "ports.ini":
// this test is the host that writes "input.txt" and collects "output.txt".
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "firmware/FirmwareTestSupport.h"

namespace {

bool copyTree(const QString& from, const QString& to) {
  QDir().mkpath(to);
  QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString target = to + "/" + QDir(from).relativeFilePath(path);
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (!QFile::copy(path, target)) return false;
  }
  return true;
}

class RemoteProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString bin = QStringLiteral(QV_BIN_DIR);
    if (!QFileInfo::exists(bin + "/quorvel") || !QFileInfo::exists(bin + "/qv_simdongle"))
      GTEST_SKIP() << "programs not built";
    folder = root.filePath("program");
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(QFile::copy(bin + "/quorvel", folder + "/quorvel"));
    ASSERT_TRUE(copyTree(bin + "/res", folder + "/res"));
    // The loader images of the firmware upgrade.
    write(folder + "/res/RAM.udu", tiTxt(0x2500, randomBytes(64, 1)));
    write(folder + "/res/PWD.udu", tiTxt(0xFFE0, testPassword()));
    write(folder + "/res/BOR.udu", tiTxt(0x0120, "\x04\xA5"));

    environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", root.filePath("home"));
    environment.insert("XDG_CONFIG_HOME", root.filePath("home/.config"));
    environment.insert("XDG_RUNTIME_DIR", root.filePath("runtime"));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    QDir().mkpath(root.filePath("runtime"));
    QFile::setPermissions(root.filePath("runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    write(root.filePath("home/.config/Quorvel/quorvel.INI"),
          "[GENERAL]\nV2FILEPF=1\nV2FIXCOMF=7\n");

    simulator.setProcessEnvironment(environment);
    simulator.start(bin + "/qv_simdongle", {"--com", "7", "--bsl"});
    QByteArray output;
    QElapsedTimer waited;
    waited.start();
    while (!output.contains("ports.ini)") && waited.elapsed() < 10000 &&
           simulator.waitForReadyRead(10000))
      output += simulator.readAllStandardOutput();
    ASSERT_TRUE(output.contains("USB loader")) << output.constData();
  }

  void TearDown() override {
    if (program.state() != QProcess::NotRunning) {
      program.kill();
      program.waitForFinished(5000);
    }
    if (simulator.state() != QProcess::NotRunning) {
      simulator.terminate();
      simulator.waitForFinished(5000);
    }
  }

  static void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  // The host's side: one command in, its answer file out ("<none>" when
  // none came within `ms`).
  QByteArray ask(const QByteArray& command, int ms = 20000) {
    const QString output = folder + "/output.txt";
    QFile::remove(output);
    write(folder + "/input.txt.new", command);
    QFile::rename(folder + "/input.txt.new", folder + "/input.txt");
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo::exists(output) && waited.elapsed() < ms &&
           program.state() == QProcess::Running)
      QThread::msleep(20);
    QFile file(output);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
  }

  QTemporaryDir root;
  QString folder;
  QProcessEnvironment environment;
  QProcess simulator;
  QProcess program;
};

}  // namespace

TEST_F(RemoteProgram, AHostDrivesTheProgramThroughItsFiles) {
  program.setProcessEnvironment(environment);
  program.setWorkingDirectory(folder);
  program.start(folder + "/quorvel", {});
  ASSERT_TRUE(program.waitForStarted(10000));
  EXPECT_EQ(ask("connect"), "$Dongle already connected\r\n");
  EXPECT_EQ(ask("DISCONNECT"), "OK\r\n");
  EXPECT_EQ(ask("INIT $11:$22:$33 0A"), "$Dongle disconnected\r\n");
  EXPECT_EQ(ask("CONNECT"), "OK\r\n");
  EXPECT_EQ(ask("INIT $11:$22:$33 0A"), "\r\n");
  EXPECT_EQ(ask("RINF A"), QByteArray(" 00").repeated(128) + "\r\n");
  EXPECT_EQ(ask("RAWUPGRADE"), "$Operation failed: ERROR #0\r\n");
  TiTxtImage image;
  image.runs = {{0x4400, randomBytes(2048, 2)}, {0xFF80, randomBytes(128, 5)}};
  write(folder + "/fw.txt", WriteTiTxt(image));
  EXPECT_EQ(ask("RAWUPGRADE", 60000), "OK\r\n");
  const QByteArray ports = ask("ENUMCOMS");
  EXPECT_TRUE(ports.startsWith("OK")) << ports.constData();
  EXPECT_TRUE(ports.contains("\r\nCOM7|")) << ports.constData();
  EXPECT_FALSE(QFileInfo::exists(folder + "/output.txt.tmp"));
  EXPECT_EQ(ask("TERMINATE", 1000), "<none>");
  ASSERT_TRUE(program.waitForFinished(10000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
}
