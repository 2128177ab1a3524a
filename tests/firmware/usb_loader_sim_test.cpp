// The engine's whole sequence through the program's own loader backend,
// against the simulated loader on the [BSL] seam of "ports.ini": what ends
// up in the simulated chip, the "dongle.log" lines and the failures.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "support/FirmwareTestSupport.h"
#include "app/AppGlobals.h"
#include "firmware/BslDevice.h"
#include "firmware/Crc16.h"
#include "firmware/FirmwareGlobals.h"
#include "firmware/UsbBslBackend.h"
#include "sim/SimLoader.h"

using sim::SimLoader;
using sim::SimLoaderChip;

namespace {

const QByteArray kInfo(512, '\x3C');

class SimUpgrade : public FirmwareTest {
 protected:
  void SetUp() override {
    FirmwareTest::SetUp();
    // The program's own backend, not the scripted one.
    gBslBackendFactory = CreateBuiltInBslBackend;
    ASSERT_TRUE(loader.isListening());
    loader.attachAsBsl();
    // A dongle with its password and an old firmware, and its own info segments.
    loader.preload(0x4400, QByteArray(0x7000 - 0x4400, '\0'));
    loader.preload(0xFF80, QByteArray(96, '\0') + testPassword());
    loader.preload(SimLoaderChip::kInfoStart, kInfo);
    firmware = writeFirmware();
  }

  void expectProgrammed() const {
    for (const BslDataBlock& run : firmwareImage().runs)
      EXPECT_EQ(loader.memory(run.startAddress, int(run.data.size())), run.data)
          << "at " << qPrintable(TiTxtAddressText(run.startAddress));
  }

  SimLoader loader;
  QString firmware;
};

// A backend on the seam, connected to the simulated loader's RAM loader and unlocked.
class SimBackend : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock::useTestClock(true);
    loader.attachAsBsl();
    ASSERT_TRUE(backend.start());
    ASSERT_EQ(backend.BSL_initialize_BSL(FUDO::kUsbDevice), 0);
    ASSERT_EQ(backend.BSL_RX_Password({0, QByteArray(32, '\xFF')}), 0);
    ASSERT_EQ(backend.BSL_RX_TXT(tiTxt(0x2500, QByteArray(16, '\x5A')), 1), 0);
    backend.BSL_LoadPC(SimLoaderChip::kRamLoaderEntry);
    backend.BSL_close_BSL();
    ASSERT_EQ(backend.BSL_initialize_BSL(FUDO::kUsbDevice), 0);
    ASSERT_EQ(backend.BSL_RX_Password({0, QByteArray(32, '\xFF')}), 0);
    ASSERT_TRUE(loader.ramLoaderRunning());
  }

  TestEnv env;
  SimLoader loader;
  UsbBslBackend backend;
};

}  // namespace

TEST_F(SimUpgrade, ProgramsAndVerifiesWithoutMassErase) {
  FUDO fudo;
  ASSERT_TRUE(fudo.IsReady());
  ASSERT_TRUE(run(fudo, firmware, false)) << qPrintable(logLines().join('\n'));
  EXPECT_EQ(fudo.GetError(), FUDO::kNoError);
  EXPECT_EQ(lines(steps()), lines(startSteps(false) << programSteps(firmware, true)));
  EXPECT_EQ(fudo.VersionText(), "Vendor: 00, CI: 06, API: 05, PI: 34");
  expectProgrammed();
  // The old firmware's bytes in the segments of the new runs are erased,
  // those of other segments and the info segments kept.
  EXPECT_EQ(loader.memory(0x57F0, 16), QByteArray(16, '\xFF'));
  EXPECT_EQ(loader.memory(0x5800, 16), QByteArray(16, '\0'));
  EXPECT_EQ(loader.memory(SimLoaderChip::kInfoStart, 512), kInfo);
  EXPECT_TRUE(loader.waitForResets(1));
  const SimLoader::Stats stats = loader.stats();
  EXPECT_EQ(stats.massErases, 0);
  EXPECT_EQ(stats.ramLoaderStarts, 1);
  EXPECT_EQ(stats.resets, 1);
  EXPECT_EQ(stats.connections, 2);
  // The new firmware has a reset vector: the chip runs it, the loader is gone.
  EXPECT_FALSE(loader.present());
}

TEST_F(SimUpgrade, ProgramsAndVerifiesWithMassErase) {
  FUDO fudo;
  ASSERT_TRUE(run(fudo, firmware, true)) << qPrintable(logLines().join('\n'));
  EXPECT_EQ(lines(steps()), lines(startSteps(true) << programSteps(firmware, false)));
  expectProgrammed();
  // A mass erase clears the whole flash, the info segments too.
  EXPECT_EQ(loader.memory(0x5800, 16), QByteArray(16, '\xFF'));
  EXPECT_EQ(loader.memory(SimLoaderChip::kInfoStart, 512), QByteArray(512, '\xFF'));
  EXPECT_EQ(loader.stats().massErases, 1);
}

TEST_F(SimUpgrade, APasswordImageTheChipRefusesMassErasesAndGoesOn) {
  loader.setPassword(QByteArray(32, '\x11'));
  FUDO fudo;
  ASSERT_TRUE(run(fudo, firmware, false));
  EXPECT_EQ(lines(steps()), lines(startSteps(true) << programSteps(firmware, false)));
  expectProgrammed();
}

TEST_F(SimUpgrade, ACorruptedBlockIsFound) {
  loader.corruptByte(0x4400 + 5000 + 7);  // in the second verification block
  FUDO fudo;
  EXPECT_FALSE(run(fudo, firmware, false));
  EXPECT_EQ(fudo.GetError(), FUDO::kVerifyFailed);
  EXPECT_EQ(lines(steps()), lines(startSteps(false) << programSteps(firmware, true, false)));
}

TEST_F(SimUpgrade, ARefusedWriteIsFoundByTheVerification) {
  loader.refuseWrites(1);
  FUDO fudo;
  EXPECT_FALSE(run(fudo, firmware, false));
  EXPECT_EQ(fudo.GetError(), FUDO::kVerifyFailed);
}

TEST_F(SimUpgrade, NoDeviceAtEitherConnection) {
  loader.setPresent(false);
  FUDO fudo;
  EXPECT_FALSE(run(fudo, firmware, false));
  EXPECT_EQ(fudo.GetError(), FUDO::kNoDevice);
  EXPECT_EQ(lines(steps()), lines(QStringList({"1|Connecting device...", "1|Connecting device..."})
                                  << kUnsuccessful));
  EXPECT_EQ(loader.stats().refused, 2);
}

TEST_F(SimUpgrade, ADeviceAbsentAtTheFirstConnectionIsFoundAtTheSecond) {
  loader.refuseConnections(1);
  FUDO fudo;
  ASSERT_TRUE(run(fudo, firmware, false));
  EXPECT_EQ(lines(steps().mid(0, 2)),
            lines(QStringList({"1|Connecting device...", "1|Connecting device..."})));
  expectProgrammed();
}

TEST_F(SimUpgrade, ADeviceGoneAtTheReconnection) {
  loader.goneAfterRamLoaderStart();
  FUDO fudo;
  EXPECT_FALSE(run(fudo, firmware, false));
  EXPECT_EQ(fudo.GetError(), FUDO::kNoError);
  EXPECT_EQ(lines(steps()),
            lines(startSteps(false) << "50|USB device was unplugged!" << kUnsuccessful));
}

TEST_F(SimUpgrade, ARamLoaderOfAnotherVersion) {
  loader.setRamLoaderVersion(QByteArray::fromHex("00060535"));
  FUDO fudo;
  EXPECT_FALSE(run(fudo, firmware, false));
  EXPECT_EQ(fudo.VersionText(), "Vendor: 00, CI: 06, API: 05, PI: 35");
  EXPECT_EQ(lines(steps()),
            lines(startSteps(false) << "50|Failed to read data from RAM BSL" << kUnsuccessful));
  // The old firmware is untouched.
  EXPECT_EQ(loader.memory(0x4400, 16), QByteArray(16, '\0'));
}

TEST_F(SimBackend, ReadsBackWhatItWroteAcrossManyReports) {
  const QByteArray data = randomBytes(1000, 9);
  ASSERT_EQ(backend.BSL_eraseSegment(0x4400), 0);
  ASSERT_EQ(backend.BSL_eraseSegment(0x4600), 0);
  ASSERT_EQ(backend.WriteMemory(0x4401, data), 0);
  EXPECT_EQ(loader.memory(0x4401, 1000), data);
  QByteArray read;
  ASSERT_EQ(backend.BSL_TX_DataBlock(0x4401, 1000, &read), 0);
  EXPECT_EQ(read, data);
  // ceil(1000 / 58) writes, ceil(1000 / 61) reads, each at its own address.
  int writes = 0;
  int reads = 0;
  for (const QByteArray& report : loader.reports()) {
    writes += quint8(report[2]) == Bsl::kRxDataBlock ? 1 : 0;
    reads += quint8(report[2]) == Bsl::kTxDataBlock ? 1 : 0;
  }
  EXPECT_EQ(writes, 18);
  EXPECT_EQ(reads, 17);
  ASSERT_EQ(backend.BSL_CRC_Check(0x4401, 1000), 0);
  const BslRxBuffer rx = backend.BSL_get_RX_Buffer();
  EXPECT_EQ(rx.bytes[BslRxBuffer::kCrcLow] | rx.bytes[BslRxBuffer::kCrcHigh] << 8, Crc16(data));
}

TEST_F(SimBackend, TheChipRefusesWhatItMust) {
  // Flash that was not erased fails the loader's write check.
  ASSERT_EQ(backend.BSL_eraseSegment(0x4400), 0);
  ASSERT_EQ(backend.WriteMemory(0x4400, "\x0F"), 0);
  EXPECT_EQ(backend.WriteMemory(0x4400, "\xF0"), Bsl::kWriteCheckFailed);
  // Information segment A stays locked until unlocked.
  EXPECT_EQ(backend.WriteMemory(0x1980, "\x12"), Bsl::kWriteCheckFailed);
  ASSERT_EQ(backend.BSL_toggleInfo(), 0);
  ASSERT_EQ(backend.BSL_eraseSegment(0x1980), 0);
  EXPECT_EQ(backend.WriteMemory(0x1980, "\x12"), 0);
  // A wrong password locks the loader and mass-erases.
  EXPECT_EQ(backend.BSL_RX_Password({0, QByteArray(32, '\x01')}), Bsl::kPasswordError);
  EXPECT_EQ(backend.BSL_eraseSegment(0x4400), Bsl::kLocked);
  EXPECT_EQ(loader.memory(0x1980, 1), "\xFF");
  EXPECT_EQ(backend.BSL_massErase(), 0);
  EXPECT_EQ(loader.stats().massErases, 2);
}

TEST_F(SimBackend, ShortMalformedAndMissingAnswersFailTheCall) {
  const struct {
    const char* name;
    QByteArray answer;
    int result;
  } cases[] = {
      {"short", QByteArray::fromHex("3F02"), UsbBslBackend::kBadAnswer},
      {"wrong report number", QByteArray::fromHex("3E023B00"), UsbBslBackend::kBadAnswer},
      {"length past the bytes", QByteArray::fromHex("3F093B00"), UsbBslBackend::kBadAnswer},
      {"oversized", QByteArray(80, '\x3F'), UsbBslBackend::kBadAnswer},
      {"missing", QByteArray(), UsbBslBackend::kNoAnswer},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    loader.scriptAnswers({c.answer});
    EXPECT_EQ(backend.BSL_eraseSegment(0x4400), c.result);
  }
  // The loader was never lost: the next call works.
  EXPECT_EQ(backend.BSL_eraseSegment(0x4400), 0);
}

TEST(SimLoaderSeam, WithoutTheSeamTheUsbDeviceIsUsedAndWithItTheSocket) {
  TestEnv env;
  EXPECT_EQ(BslSocketSeam(), QString());
  {
    // The USB layer comes up; the 256th loader device is never there (and no
    // real device is touched).
    UsbBslBackend usb;
    ASSERT_TRUE(usb.start());
    EXPECT_EQ(usb.BSL_initialize_BSL("VID=0x2047,PID=0x200,DEVICEINDEX=255"), 1);
  }
  env.writeFile(env.userDir(), "ports.ini", "[PORTS]\nCOM3=/dev/pts/9\n[BSL]\nSOCKET = /tmp/x.sock \n");
  EXPECT_EQ(BslSocketSeam(), QStringLiteral("/tmp/x.sock"));
  // A seam naming no running loader finds no device.
  UsbBslBackend backend;
  ASSERT_TRUE(backend.start());
  EXPECT_EQ(backend.BSL_initialize_BSL(FUDO::kUsbDevice), 1);
}

// The simulated dongle program serves the loader and names it in "ports.ini";
// the program's backend, pointed at that user folder, programs it.
TEST_F(FirmwareTest, TheSimulatedDongleProgramServesTheLoader) {
  const QString program = QStringLiteral(QV_BIN_DIR "/qv_simdongle");
  if (!QFileInfo::exists(program)) GTEST_SKIP() << "qv_simdongle not built";
  // The loader answers from another process, which the test clock cannot
  // wait for: this run waits in real time (nothing has started a timer yet).
  Clock::useTestClock(false);
  gBslBackendFactory = CreateBuiltInBslBackend;
  QTemporaryDir home;
  QProcess simulator;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("HOME"), home.path());
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
  simulator.setProcessEnvironment(environment);
  simulator.start(program, {QStringLiteral("--bsl")});
  QString userDir;
  QByteArray output;
  QElapsedTimer waited;
  waited.start();
  while (userDir.isEmpty() && waited.elapsed() < 10000 && simulator.waitForReadyRead(10000)) {
    output += simulator.readAllStandardOutput();
    const int at = int(output.indexOf("USB loader -> "));
    const int in = int(output.indexOf("(in ", at));
    const int end = int(output.indexOf("ports.ini)", in));
    if (at >= 0 && in > at && end > in) userDir = QString::fromLocal8Bit(output.mid(in + 4, end - in - 4));
  }
  ASSERT_FALSE(userDir.isEmpty()) << output.constData();
  EXPECT_TRUE(userDir.startsWith(home.path()));
  gUserDir = userDir;
  logPath = userDir + QStringLiteral("dongle.log");
  FUDO fudo;
  // A blank chip refuses the password image: the loader mass-erases first.
  ASSERT_TRUE(run(fudo, writeFirmware(), false)) << qPrintable(logLines().join('\n'));
  EXPECT_EQ(lines(steps()), lines(startSteps(true) << programSteps(env.userDir() + "fw.txt", false)));
  simulator.terminate();
  EXPECT_TRUE(simulator.waitForFinished(5000));
}
