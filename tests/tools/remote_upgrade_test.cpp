// RAWUPGRADE and QZRAWUPGRADE of the remote control against the simulated
// USB loader: the answer, the step lines in the console, the progress bar,
// the coded failures and the firmware files that are refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>

#include "app/MainWindowGlobals.h"
#include "firmware/FirmwareGlobals.h"
#include "support/FirmwareTestSupport.h"
#include "sim/SimLoader.h"
#include "tools/RemoteChannel.h"
#include "tools/RemoteCommands.h"

using sim::SimLoader;

namespace {

class RemoteUpgrade : public FirmwareTest {
 protected:
  void SetUp() override {
    FirmwareTest::SetUp();
    env.helper();  // the progress display goes through the service module
    gBslBackendFactory = CreateBuiltInBslBackend;
    ASSERT_TRUE(loader.isListening());
    loader.attachAsBsl();
    loader.preload(0x4400, QByteArray(0x7000 - 0x4400, '\0'));
    loader.preload(0xFF80, QByteArray(96, '\0') + testPassword());
    services.consoleLine = [this](const QString& line) { memo << line; };
    services.progress = &view;
  }

  QByteArray ask(const QByteArray& command) {
    RemoteChannel channel(
        env.exeDir(), [](const QString&) {}, ::getuid());
    RemoteCommands table(channel, services, env.userDir());
    const std::optional<QByteArray> answer = table.Dispatch(command);
    return answer ? *answer : QByteArray("<none>");
  }

  SimLoader loader;
  RemoteWindowServices services;
};

}  // namespace

TEST_F(RemoteUpgrade, ProgramsFwTxtWithMassErase) {
  writeFirmware();
  EXPECT_EQ(ask("RAWUPGRADE"), "OK") << qPrintable(logLines().join('\n'));
  for (const BslDataBlock& run : firmwareImage().runs)
    EXPECT_EQ(loader.memory(run.startAddress, int(run.data.size())), run.data);
  EXPECT_EQ(loader.stats().massErases, 1);
  EXPECT_TRUE(memo.contains("Done!")) << qPrintable(memo.join('\n'));
  EXPECT_TRUE(memo.contains("Mass erase occured!"));
  EXPECT_EQ(view.captions.value(0), "Upgrade...");
  EXPECT_EQ(view.positions.value(view.positions.size() - 2), 100);  // the last step
  EXPECT_EQ(view.positions.last(), 0);                              // the display ended
  EXPECT_TRUE(logLines().contains("100|Done!"));
}

TEST_F(RemoteUpgrade, QzTakesItsOwnFile) {
  EXPECT_EQ(ask("QZRAWUPGRADE"), "$Operation failed: ERROR #0");  // no fw_QZ.txt
  env.writeFile(env.userDir(), "fw_QZ.txt", WriteTiTxt(firmwareImage()));
  EXPECT_EQ(ask("QZRAWUPGRADE"), "OK");
  EXPECT_EQ(view.captions.value(0), "QZ Upgrade...");
}

TEST_F(RemoteUpgrade, CodedFailures) {
  // A missing fw.txt: nothing is asked of the loader.
  EXPECT_EQ(ask("RAWUPGRADE"), "$Operation failed: ERROR #0");
  EXPECT_EQ(loader.stats().connections, 0);
  EXPECT_EQ(view.positions.last(), 0);
  // A file the engine refuses: nothing erased.
  env.writeFile(env.userDir(), "fw.txt", "@4400\nZZ\nq\n");
  EXPECT_EQ(ask("RAWUPGRADE"), "$Operation failed: ERROR #8");
  EXPECT_EQ(loader.stats().massErases, 0);
  // No loader image.
  writeFirmware();
  QFile::remove(env.resDir() + "RAM.udu");
  EXPECT_EQ(ask("RAWUPGRADE"), "$Operation failed: ERROR #3");
  writeImages();
  // No loader device.
  loader.setPresent(false);
  EXPECT_EQ(ask("RAWUPGRADE"), "$Operation failed: ERROR #2");
}

TEST_F(RemoteUpgrade, AFirmwareFileOfDoubtfulOriginIsRefused) {
  const QString real = writeFirmware();
  // A link in place of fw.txt.
  QFile::rename(real, env.userDir() + "real.txt");
  ASSERT_TRUE(QFile::link(env.userDir() + "real.txt", env.userDir() + "fw.txt"));
  EXPECT_EQ(ask("RAWUPGRADE"), "$Operation failed: ERROR #8");
  EXPECT_EQ(memo.last(), "fw.txt: The file is a link.");
  QFile::remove(env.userDir() + "fw.txt");
  QFile::rename(env.userDir() + "real.txt", real);
  // A folder that other users can write.
  ::chmod(QFile::encodeName(env.userDir()).constData(), 0777);
  EXPECT_EQ(ask("RAWUPGRADE"), "$Operation failed: ERROR #8");
  EXPECT_EQ(memo.last(), "fw.txt: Other users can write to the folder.");
  ::chmod(QFile::encodeName(env.userDir()).constData(), 0755);
  EXPECT_EQ(loader.stats().connections, 0);
}
