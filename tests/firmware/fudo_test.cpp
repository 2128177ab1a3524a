// The firmware upgrade engine itself: what construction finds, the progress
// step with its "dongle.log" line, and the CRC-16 of the verification.
#include <gtest/gtest.h>

#include <QDir>

#include "support/FirmwareTestSupport.h"
#include "app/Settings.h"
#include "dongle/DongleLog.h"
#include "firmware/Crc16.h"
#include "firmware/FirmwareGlobals.h"

namespace {

// Empty on purpose: the shared fixture supplies the folders (env), the scripted loader backend
// (bsl), the recorded display (view, memo) and the log path. The tests shape these first and then
// construct a FUDO, because its readiness and error code can be read as soon as construction ends.
class Fudo : public FirmwareTest {};

// A bit-by-bit CRC with polynomial 0x1021, independent of the byte-wise formula.
quint16 referenceCrc(const QByteArray& bytes) {
  // This start value is also the result for no bytes at all.
  quint16 crc = 0xFFFF;
  for (const char byte : bytes) {
    // The byte enters at the high end because bits leave from the top. For the single byte 0xFF,
    // 0xFFFF becomes 0x00FF; its top bit stays clear for eight shifts, so the polynomial is not
    // applied and the result is 0xFF00.
    crc ^= quint16(quint8(byte)) << 8;
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
  }
  return crc;
}

}  // namespace

// When several things are missing, one code is reported in a fixed order: RAM image, password
// image, reset image, backend. The rows with more than one fault pin that order.
TEST_F(Fudo, ConstructionGivesTheFirstFailuresCode) {
  struct Case {
    const char* name;
    bool ram, resPassword, userPassword, reset;
    bool backend, starts;
    int error;
  };
  const Case cases[] = {
      {"everything_there", true, true, false, true, true, true, FUDO::kNoError},
      {"password_only_in_the_user_folder", true, false, true, true, true, true, FUDO::kNoError},
      {"no_ram_image_decides_over_the_rest", false, false, false, false, false, false,
       FUDO::kNoRamImage},
      {"no_password_image", true, false, false, true, true, true, FUDO::kNoPasswordImage},
      {"no_password_image_nor_reset_image", true, false, false, false, true, true,
       FUDO::kNoPasswordImage},
      {"no_reset_image", true, true, false, false, true, true, FUDO::kNoResetImage},
      {"images_before_the_backend", true, true, false, false, false, true, FUDO::kNoResetImage},
      {"no_backend_built_in", true, true, false, true, false, true, FUDO::kBackendFailed},
      {"backend_cannot_start", true, true, false, true, true, false, FUDO::kBackendFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both folders are emptied for each row, since a password image in the user folder also
    // counts. The one written by the second row would otherwise satisfy the later rows that expect
    // kNoPasswordImage.
    for (const QString& name :
         {QStringLiteral("RAM.udu"), QStringLiteral("PWD.udu"), QStringLiteral("BOR.udu")}) {
      QFile::remove(env.resDir() + name);
      QFile::remove(env.userDir() + name);
    }
    writeImages();
    if (!c.ram) QFile::remove(env.resDir() + QStringLiteral("RAM.udu"));
    if (!c.resPassword) QFile::remove(env.resDir() + QStringLiteral("PWD.udu"));
    if (c.userPassword)
      env.writeFile(env.userDir(), QStringLiteral("PWD.udu"), tiTxt(0xFFE0, testPassword()));
    if (!c.reset) QFile::remove(env.resDir() + QStringLiteral("BOR.udu"));
    if (c.backend)
      bsl.install();
    else
      gBslBackendFactory = nullptr;
    // Has to be set before the engine is constructed, as the row with a failing start expects
    // kBackendFailed straight from the constructor.
    bsl.script.startOk = c.starts;
    FUDO fudo;
    EXPECT_EQ(fudo.GetError(), c.error);
    EXPECT_EQ(fudo.IsReady(), c.error == FUDO::kNoError);
  }
}

// An empty image file passes as present, while one byte more than kMaxImageBytes gives the same
// code as a missing file.
TEST_F(Fudo, ImagesOfNoBytesAreReadyAndHugeOnesAreUnreadable) {
  env.writeFile(env.resDir(), QStringLiteral("PWD.udu"), QByteArray());
  env.writeFile(env.resDir(), QStringLiteral("BOR.udu"), QByteArray());
  {
    FUDO fudo;
    EXPECT_TRUE(fudo.IsReady());
  }
  QFile huge(env.resDir() + QStringLiteral("BOR.udu"));
  ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
  // Growing the file by resize reaches the size limit without building the content in memory.
  ASSERT_TRUE(huge.resize(FUDO::kMaxImageBytes + 1));
  huge.close();
  FUDO fudo;
  EXPECT_EQ(fudo.GetError(), FUDO::kNoResetImage);
}

TEST_F(Fudo, ImageNamesFallBackToAnyCase) {
  QDir(env.resDir()).rename(QStringLiteral("RAM.udu"), QStringLiteral("ram.UDU"));
  FUDO fudo;
  EXPECT_TRUE(fudo.IsReady());
}

// A refused run keeps the code found at construction and leaves no trace: no memo line, no bar
// movement, no log file and no backend call.
TEST_F(Fudo, NotReadyUpgradeTouchesNothing) {
  QFile::remove(env.resDir() + QStringLiteral("BOR.udu"));
  FUDO fudo;
  ASSERT_EQ(fudo.GetError(), FUDO::kNoResetImage);
  EXPECT_FALSE(run(fudo, writeFirmware(), true));
  EXPECT_EQ(fudo.GetError(), FUDO::kNoResetImage);
  EXPECT_TRUE(memo.isEmpty());
  EXPECT_TRUE(view.positions.isEmpty());
  EXPECT_FALSE(QFile::exists(logPath));
  EXPECT_EQ(lines(bsl.callTexts()), lines(QStringList()));  // the backend is never started
}

// Steps and console lines share one file but end differently: steps with CR LF, console lines with
// LF alone. The text is written as Latin-1, so the accented letter is the single byte E9, where
// UTF-8 would give two.
TEST_F(Fudo, StepsAppendToTheConsoleLogByteForByte) {
  env.writeFile(env.userDir(), QStringLiteral("dongle.log"), "[OK]\nconsole line\n");
  gBslBackendFactory = nullptr;
  FUDO fudo;
  run(fudo, QString(), false);  // not ready: only keeps the display and the log name
  fudo.ReportStep(1, QStringLiteral("Connecting device..."));
  fudo.ReportStep(35, QString());
  fudo.ReportStep(70, QStringLiteral("Sending /tmp/fw caf\u00e9.txt"));
  cfgDFLOG = true;
  LogDongleLine("[OK]");  // a console line after them keeps its own line end
  QFile file(logPath);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(
      file.readAll(),
      "[OK]\nconsole line\n1|Connecting device...\r\n35|\r\n70|Sending /tmp/fw caf\xE9.txt\r\n"
      "[OK]\n");
  // The empty step moves the bar but adds no memo line.
  EXPECT_EQ(lines(memo), lines(QStringList({QStringLiteral("Connecting device..."),
                                            QStringLiteral("Sending /tmp/fw caf\u00e9.txt")})));
  EXPECT_EQ(view.positions, QList<int>({1, 35, 70}));
  EXPECT_EQ(view.repaints, 3);
}

// Each Upgrade call on this engine, which is not ready, only replaces the memo, bar and log name
// used by the following ReportStep calls.
TEST_F(Fudo, StepsWithoutALogOrWithAnUnwritableOneStillShow) {
  gBslBackendFactory = nullptr;
  FUDO fudo;
  fudo.Upgrade(
      QString(), FUDO::kUsbDevice, QString(), [this](const QString& l) { memo.append(l); }, &view,
      false);
  fudo.ReportStep(10, QStringLiteral("Password sent successfully"));
  // An empty log name must not create a file in the user folder.
  EXPECT_EQ(QDir(env.userDir()).entryList(QDir::Files), QStringList());

  // A folder in place of the log file cannot be opened for writing, whatever rights the test runs
  // with.
  const QString folderAsLog = env.userDir() + QStringLiteral("a folder");
  ASSERT_TRUE(QDir().mkpath(folderAsLog));
  fudo.Upgrade(
      QString(), FUDO::kUsbDevice, folderAsLog, [this](const QString& l) { memo.append(l); }, &view,
      false);
  fudo.ReportStep(20, QStringLiteral("Sending RAM BSL v00.06.05.34"));
  EXPECT_FALSE(FUDO::AppendLog(folderAsLog, "x"));
  EXPECT_FALSE(FUDO::AppendLog(QString(), "x"));
  EXPECT_EQ(lines(memo), lines(QStringList({QStringLiteral("Password sent successfully"),
                                            QStringLiteral("Sending RAM BSL v00.06.05.34")})));
  EXPECT_EQ(view.positions, QList<int>({10, 20}));

  // Without memo and bar a step only logs.
  fudo.Upgrade(QString(), FUDO::kUsbDevice, logPath, {}, nullptr, false);
  fudo.ReportStep(30, QStringLiteral("Done RAM BSL v00.06.05.34"));
  EXPECT_EQ(lines(logLines()),
            lines(QStringList({QStringLiteral("30|Done RAM BSL v00.06.05.34")})));
  // Still the two earlier lines, so the previous memo callback was dropped and not kept as a
  // fallback.
  EXPECT_EQ(memo.size(), 2);
}

TEST(Crc16, TheLoadersCrc) {
  struct Case {
    QByteArray bytes;
    quint16 crc;
  };
  // The zero byte is built with an explicit length, because the literal "\0" would convert to an
  // empty array.
  const Case cases[] = {
      {"", 0xFFFF},           // no bytes
      {"123456789", 0x29B1},  // the standard check value of CRC-16/CCITT-FALSE
      {QByteArray(1, '\0'), 0xE1F0},
      {"\xFF", 0xFF00},
      {QByteArray(4, '\xFF'), 0x1D0F},  // erased flash
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.toHex().constData());
    EXPECT_EQ(Crc16(c.bytes), c.crc);
    EXPECT_EQ(referenceCrc(c.bytes), c.crc);
  }
  const QByteArray random = randomBytes(10000, 9);
  EXPECT_EQ(Crc16(random), referenceCrc(random));
  // Passing an earlier result as the start value continues the sum, so data split at byte 4000
  // gives the same CRC as one pass.
  EXPECT_EQ(Crc16(random.mid(4000), Crc16(random.left(4000))), Crc16(random));
}

TEST_F(Fudo, CrcOperationsAndTheDevicesCrc) {
  FUDO fudo;
  ASSERT_TRUE(fudo.IsReady());
  fudo.CrcSet(kCrc16Start);
  // The engine holds the running sum between calls, so CrcSet has to come first.
  for (const char byte : QByteArray("123456789")) fudo.CrcAddByte(quint8(byte));
  EXPECT_EQ(fudo.CrcGet(), 0x29B1);
  const QByteArray data = randomBytes(5000, 11);
  // BlockCrc starts afresh: the 0x29B1 left by the calls above does not enter its result.
  EXPECT_EQ(fudo.BlockCrc({0x4400, data}), referenceCrc(data));
  EXPECT_EQ(fudo.BlockCrc({0x4400, QByteArray()}), 0xFFFF);

  // The receive buffer's bytes 5 and 6 carry the CRC, low byte first.
  bsl.script.crcResults = {0, 0x100, 0, 0, 1, 0x2A1};
  // Four values serve six calls, because the receive buffer is read only after a command that
  // succeeded.
  bsl.script.deviceCrcs = {0xBEEF, 0x1234, 0x1234, 0x1234};
  // With 0 as the last argument the device's CRC itself is returned. With another value the call
  // compares: 0 for a match, -1 for a difference.
  EXPECT_EQ(fudo.DeviceCrc(0x4400, 16, 0), 0xBEEF);
  EXPECT_EQ(fudo.DeviceCrc(0x4400, 16, 0), 0x1234);  // a result counts by its low byte
  EXPECT_EQ(fudo.DeviceCrc(0x4400, 16, 0x1234), 0);
  EXPECT_EQ(fudo.DeviceCrc(0x4400, 16, 0x1235), -1);
  EXPECT_EQ(fudo.DeviceCrc(0x4400, 16, 0), -1);  // the command failed
  // The result 0x2A1 has the low byte A1, which is not zero, so it is a failure, unlike 0x100
  // above.
  EXPECT_EQ(fudo.DeviceCrc(0x4400, 16, 0), -1);
  EXPECT_EQ(bsl.countOf("BSL_CRC_Check 0x4400 16"), 6);
  EXPECT_EQ(bsl.countOf("BSL_get_RX_Buffer"), 4);
}
