// The whole programming sequence against the scripted loader, checked by the
// loader's call log, the "dongle.log" lines and what ends up in the chip.
#include <gtest/gtest.h>

#include "support/FirmwareTestSupport.h"
#include "app/Settings.h"

namespace {

// The device text that the scripted loader logs with each connection attempt.
const QString kDevice = QStringLiteral("PID=0x200,VID=0x2047,DEVICEINDEX=0");

// Each test starts from a chip that already holds older firmware and a valid firmware file on
// disk. Tests script the loader's answers through `bsl.script`, call run() and then compare the
// log of calls, the logged steps and the chip's memory.
class Upgrade : public FirmwareTest {
 protected:
  void SetUp() override {
    FirmwareTest::SetUp();
    preloadOldFirmware();
    firmware = writeFirmware();
  }

  // The chip holds every byte of the firmware file.
  void expectProgrammed(const TiTxtImage& image = firmwareImage()) {
    // Works on the chip's memory and not on the calls, so it also catches a sequence that looks
    // right but leaves wrong bytes. The information memory is part of it because the sequence
    // unlocks that memory before it programs.
    for (const BslDataBlock& run : image.runs)
      EXPECT_EQ(bsl.memoryAt(run.startAddress, int(run.data.size())), run.data)
          << "at " << qPrintable(TiTxtAddressText(run.startAddress));
    // The dongle's information memory is never touched.
    EXPECT_EQ(bsl.memoryAt(ScriptedBsl::kInfoStart, 512), QByteArray(512, '\x3C'));
  }

  // Keeps the order of the log, so a test can check one kind of call, such as the passwords,
  // without listing all the others.
  QStringList callsStarting(const QByteArray& prefix) const {
    QStringList texts;
    for (const QString& text : bsl.callTexts())
      if (text.startsWith(QLatin1String(prefix))) texts.append(text);
    return texts;
  }

  // Path of the firmware file; tests pass it to run() and expect it in the calls and steps.
  QString firmware;
};

// Expected calls from the start to the password of the second connection. `passwords` are those
// sent to the chip's own loader, in order; `ramLoaderPassword` is the one sent after the RAM
// loader was loaded at 0x2500 and started at 0x2504. An empty second list stands for a run that
// ends at the reconnection. Callers append what follows, or cut the list where a run stops sooner.
QStringList startCalls(const QStringList& passwords, const QStringList& ramLoaderPassword) {
  QStringList calls = {"start",
                       "BSL_setFamily 3",
                       "BSL_setCom 2",
                       "BSL_initialize_BSL " + kDevice,
                       "BSL_readTI_Text 32",
                       "BSL_getDefaultPass"};
  for (const QString& password : passwords) calls << "BSL_RX_Password " + password;
  // The connection is closed and set up from the family on again, because the loader started from
  // RAM has to be found as a new device.
  calls << "BSL_RX_TXT @2500 1"
        << "BSL_LoadPC 0x2504"
        << "BSL_close_BSL"
        << "BSL_setFamily 3"
        << "BSL_setCom 2"
        << "BSL_initialize_BSL " + kDevice;
  for (const QString& password : ramLoaderPassword) calls << "BSL_RX_Password " + password;
  return calls;
}

// The blocks of the test firmware: erase blocks of 512 bytes, verification
// blocks of 5000 bytes.
QStringList eraseCalls(const QString& file) {
  QStringList calls = {"BSL_openTI_TextForRead " + file};
  // One pass of the erase loop: ask for more data, read a block, then erase at each address
  // listed. A block gets two addresses when it reaches into a second segment.
  auto block = [&](const char* start, int size, QStringList erased) {
    calls << "BSL_moreDataToRead_TextFile"
          << QStringLiteral("BSL_readTI_TextFile 512 -> %1 %2").arg(QLatin1String(start)).arg(size);
    for (const QString& address : erased) calls << "BSL_eraseSegment " + address;
  };
  // The first run of the firmware is 5100 bytes long: nine blocks of 512 from 0x4400 to 0x5400,
  // then 492 bytes at 0x5600.
  for (int k = 0; k < 9; ++k) {
    const QString start =
        QStringLiteral("0x%1").arg(0x4400 + 512 * k, 0, 16).toUpper().replace("0X", "0x");
    block(qPrintable(start), 512, {start});
  }
  // The run at 0x61F0 does not start on a segment border. Its first 512 bytes end at 0x63EF and
  // cross 0x6200; the other 88 start at 0x63F0, end at 0x6447 and cross 0x6400. The segment at
  // 0x6200 is therefore erased twice, which does no harm because the sending starts after the
  // whole erase pass.
  block("0x5600", 492, {"0x5600"});
  // A block that ends in the next segment erases that one too.
  block("0x61F0", 512, {"0x61F0", "0x6200"});
  block("0x63F0", 88, {"0x63F0", "0x6400"});
  block("0x10000", 16, {"0x10000"});
  block("0xFF80", 128, {"0xFF80"});
  // The last question gets the answer that no data is left, which ends the loop.
  calls << "BSL_moreDataToRead_TextFile";
  return calls;
}

// Expected calls of the verification when it stops after `blocks` blocks, at most 5. With blocks
// of 5000 bytes the 5100 bytes at 0x4400 split into 5000 and 100, the latter at 0x4400 + 0x1388 =
// 0x5788. The other runs fit into one block each.
QStringList verifyCalls(const QString& file, int blocks = 5) {
  QStringList calls = {"BSL_openTI_TextForRead " + file};
  const QStringList all = {"0x4400 5000", "0x5788 100", "0x61F0 600", "0x10000 16", "0xFF80 128"};
  for (int i = 0; i < blocks; ++i) {
    const QStringList parts = all[i].split(' ');
    calls << "BSL_moreDataToRead_TextFile"
          << QStringLiteral("BSL_readTI_TextFile 5000 -> %1 %2").arg(parts[0], parts[1])
          << "BSL_CRC_Check " + all[i] << "BSL_get_RX_Buffer";
  }
  // A verification that stops at a differing block does not ask for more data; one that reaches
  // the end does so once more.
  if (blocks == all.size()) calls << "BSL_moreDataToRead_TextFile";
  return calls;
}

// Two equal sends make up one restart: the full run expects both calls and a reset count of 1.
// They also come after a verification that found a difference.
const QStringList kResetCalls = {"BSL_RX_TXT @0120 1", "BSL_RX_TXT @0120 1"};


}  // namespace

// The reference run that the other tests vary. The old firmware's password is accepted by both
// loaders, so no mass erase happens and the file is opened twice before the restart: for the erase
// pass and for the verification. The send takes the file by name.
TEST_F(Upgrade, FullRunInOrder) {
  FUDO fudo;
  ASSERT_TRUE(run(fudo, firmware, false));
  EXPECT_EQ(fudo.GetError(), FUDO::kNoError);
  EXPECT_EQ(lines(bsl.callTexts()),
            lines(startCalls({"other"}, {"other"})
                  << "BSL_TX_BSL_Version_String"
                  << "BSL_eraseSegment 0xFFFF"
                  << "BSL_toggleInfo" << eraseCalls(firmware)
                  << "BSL_RX_TXT_File " + firmware + " 1" << verifyCalls(firmware) << kResetCalls));
  const QStringList expected = startSteps(false) << programSteps(firmware, true);
  EXPECT_EQ(lines(steps()), lines(expected));
  // The memo gets every step text, the bar every percentage.
  QStringList texts;
  QList<int> percents;
  // A log line is `percent|text`. Lines such as `5|` carry no text: they move the bar and must add
  // nothing to the memo, so they are left out of `texts` but stay in `percents`.
  for (const QString& line : logLines()) {
    percents << line.section(u'|', 0, 0).toInt();
    if (!line.section(u'|', 1).isEmpty()) texts << line.section(u'|', 1);
  }
  EXPECT_EQ(lines(memo), lines(texts));
  EXPECT_EQ(view.positions, percents);
  expectProgrammed();
  EXPECT_EQ(bsl.resets, 1);
  EXPECT_EQ(fudo.VersionText(), ScriptedBsl::versionText("06", "05", "34"));
}

// Asking for a mass erase makes the first password a wrong one, which the loader answers by
// erasing the chip. The default password then opens it, and later the RAM loader as well. With the
// flash already empty, the segment by segment pass over the file is left out.
TEST_F(Upgrade, MassEraseAskedSendsARefusedPasswordAndSkipsTheErasePass) {
  FUDO fudo;
  ASSERT_TRUE(run(fudo, firmware, true));
  EXPECT_EQ(lines(bsl.callTexts()),
            lines(startCalls({"default-FE", "default"}, {"default"})
                  << "BSL_TX_BSL_Version_String"
                  << "BSL_eraseSegment 0xFFFF"
                  << "BSL_toggleInfo"
                  << "BSL_RX_TXT_File " + firmware + " 1" << verifyCalls(firmware) << kResetCalls));
  EXPECT_EQ(lines(steps()), lines(startSteps(true) << programSteps(firmware, false)));
  // The 2000 ms pause after the mass erase.
  EXPECT_GE(bsl.timeOf("BSL_RX_Password", 1) - bsl.timeOf("BSL_RX_Password", 0), 2000);
  expectProgrammed();
}

// The mass erase was not asked for here, but the refused password causes one all the same. From
// then on the run has the steps of a requested mass erase, without the erase pass.
TEST_F(Upgrade, RefusedPasswordImageMassErasesAndTheDefaultOneGoesOn) {
  bsl.preload({{{0xFFE0, QByteArray(32, '\x11')}}});  // a chip with another password
  FUDO fudo;
  ASSERT_TRUE(run(fudo, firmware, false));
  EXPECT_EQ(lines(callsStarting("BSL_RX_Password")),
            lines(QStringList(
                {"BSL_RX_Password other", "BSL_RX_Password default", "BSL_RX_Password default"})));
  EXPECT_EQ(lines(steps()), lines(startSteps(true) << programSteps(firmware, false)));
  expectProgrammed();
}

// The log shows `other` for this password as for the usual one. The proof that the user's image
// was used is that no default password follows and no mass erase is reported; the two entries are
// the two connections.
TEST_F(Upgrade, PasswordImageOfTheUserFolderComesFirst) {
  bsl.preload({{{0xFFE0, QByteArray(32, '\x22')}}});
  env.writeFile(env.userDir(), QStringLiteral("PWD.udu"), tiTxt(0xFFE0, QByteArray(32, '\x22')));
  FUDO fudo;
  ASSERT_TRUE(run(fudo, firmware, false));
  EXPECT_EQ(lines(callsStarting("BSL_RX_Password")),
            lines(QStringList({"BSL_RX_Password other", "BSL_RX_Password other"})));
  EXPECT_FALSE(steps().contains(QStringLiteral("5|Mass erase occured!")));
}

// Both answers go to the chip's own loader. Once the default password is refused, the run closes
// the connection without loading the RAM loader.
TEST_F(Upgrade, DefaultPasswordRefusedToo) {
  bsl.script.passwordAccepted = {false, false};
  FUDO fudo;
  EXPECT_FALSE(run(fudo, firmware, false));
  EXPECT_EQ(fudo.GetError(), FUDO::kPasswordRefused);
  QStringList calls = startCalls({"other", "default"}, {});
  // Keeps the calls up to the second password; startCalls() goes on to the RAM loader, which this
  // run does not reach.
  calls = calls.mid(0, calls.indexOf("BSL_RX_TXT @2500 1"));
  EXPECT_EQ(lines(bsl.callTexts()), lines(calls << "BSL_close_BSL"));
  EXPECT_EQ(lines(steps()),
            lines(QStringList({"1|Connecting device...", "5|", "5|Mass erase occured!"})
                  << kUnsuccessful));
}

// The second attempt repeats the connection call alone; family and port are set once. No password
// is sent, so the requested mass erase does not happen either.
TEST_F(Upgrade, NoDeviceAtBothConnections) {
  bsl.script.deviceFound = {false, false};
  FUDO fudo;
  EXPECT_FALSE(run(fudo, firmware, true));
  EXPECT_EQ(fudo.GetError(), FUDO::kNoDevice);
  EXPECT_EQ(lines(bsl.callTexts()),
            lines(QStringList({"start", "BSL_setFamily 3", "BSL_setCom 2",
                               "BSL_initialize_BSL " + kDevice, "BSL_initialize_BSL " + kDevice,
                               "BSL_close_BSL"})));
  EXPECT_EQ(lines(steps()), lines(QStringList({"1|Connecting device...", "1|Connecting device..."})
                                  << kUnsuccessful));
  // 4000 ms of program time before each attempt.
  EXPECT_GE(bsl.timeOf("BSL_initialize_BSL", 0) - bsl.timeOf("BSL_setCom"), 4000);
  EXPECT_GE(bsl.timeOf("BSL_initialize_BSL", 1) - bsl.timeOf("BSL_initialize_BSL", 0), 4000);
}

TEST_F(Upgrade, DeviceAnsweringAtTheSecondAttemptCostsEightSeconds) {
  bsl.script.deviceFound = {false, true};
  FUDO fudo;
  ASSERT_TRUE(run(fudo, firmware, false));
  // Two attempts with 4000 ms before each; the calls themselves add no less than zero, hence a
  // lower bound.
  EXPECT_GE(bsl.timeOf("BSL_RX_Password") - bsl.timeOf("BSL_setCom"), 8000);
  EXPECT_EQ(lines(steps().mid(0, 3)),
            lines(QStringList({"1|Connecting device...", "1|Connecting device...", "5|"})));
}

// The first answer is for the chip's own loader, the second for the RAM loader. Unlike the first
// connection, the reconnection gets a single attempt. The error code stays kNoError although run()
// returns false, so a caller has to go by the return value.
TEST_F(Upgrade, NoDeviceAtTheReconnection) {
  bsl.script.deviceFound = {true, false};
  FUDO fudo;
  EXPECT_FALSE(run(fudo, firmware, false));
  EXPECT_EQ(fudo.GetError(), FUDO::kNoError);
  EXPECT_EQ(lines(bsl.callTexts()), lines(startCalls({"other"}, {}) << "BSL_close_BSL"));
  EXPECT_EQ(lines(steps()),
            lines(startSteps(false) << "50|USB device was unplugged!" << kUnsuccessful));
}

// The version text must have at least 35 characters: 34 are refused and 35 accepted. The version
// in it must match too, since a change of the first or of the last part alone is refused.
// VersionText() gives the text received even when it was refused.
TEST_F(Upgrade, RamLoaderVersionMustBeReadAndRight) {
  struct Case {
    const char* name;
    QByteArray text;
    bool accepted;
  };
  const Case cases[] = {
      {"error", "ERROR", false},
      {"too_short", ScriptedBsl::versionText("06", "05", "34").left(34), false},
      {"another_version", ScriptedBsl::versionText("06", "05", "33"), false},
      {"another_minor", ScriptedBsl::versionText("07", "05", "34"), false},
      {"exactly_long_enough", ScriptedBsl::versionText("06", "05", "34").left(35), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The log file and the call list grow from run to run, so each case starts with both empty.
    QFile::remove(logPath);
    bsl.calls.clear();
    bsl.script.versionTexts = {c.text};
    FUDO fudo;
    EXPECT_EQ(run(fudo, firmware, false), c.accepted);
    EXPECT_EQ(fudo.GetError(), FUDO::kNoError);
    EXPECT_EQ(fudo.VersionText(), c.text);
    if (!c.accepted) {
      EXPECT_EQ(lines(steps()),
                lines(startSteps(false) << "50|Failed to read data from RAM BSL" << kUnsuccessful));
      // After a refused version the connection is closed at once: no erase and no write follow, so
      // the old firmware stays in flash.
      EXPECT_EQ(lines(bsl.callTexts().mid(bsl.callTexts().indexOf("BSL_TX_BSL_Version_String"))),
                lines(QStringList({"BSL_TX_BSL_Version_String", "BSL_close_BSL"})));
    }
  }
}

// The second password here goes to the RAM loader, so its refusal is not kPasswordRefused but a
// plain failure with kNoError. No segment has been erased by then, not even the one of the reset
// vector.
TEST_F(Upgrade, RamLoaderRefusingThePassword) {
  bsl.script.passwordAccepted = {true, false};
  FUDO fudo;
  EXPECT_FALSE(run(fudo, firmware, false));
  EXPECT_EQ(fudo.GetError(), FUDO::kNoError);
  EXPECT_EQ(lines(steps()), lines(startSteps(false)
                                  << "50|Password FAILED after sending RAM BSL!" << kUnsuccessful));
  EXPECT_EQ(lines(callsStarting("BSL_eraseSegment")), lines(QStringList()));
}

TEST_F(Upgrade, FailedResetVectorEraseAndInfoUnlockGoOn) {
  // One scripted result covers the first erase, which is the one at 0xFFFF. The erases of the
  // file's segments come after it and succeed.
  bsl.script.eraseResults = {1};
  bsl.script.toggleInfoResults = {1};
  FUDO fudo;
  ASSERT_TRUE(run(fudo, firmware, false));
  QStringList expected = startSteps(false)
                         << "50|Failed to erase reset vector" << programSteps(firmware, true);
  // The failed unlock changes the text of its step and not the number of steps, whereas the failed
  // erase adds a line of its own.
  expected.replace(expected.indexOf("55|Info memory unlocked!"),
                   "55|Failed to unlock info memory!");
  EXPECT_EQ(lines(steps()), lines(expected));
  expectProgrammed();
}

TEST_F(Upgrade, VerificationMismatchFailsTheUpgrade) {
  // The empty value lets the first block pass with its real checksum; the second block gets a
  // wrong one.
  bsl.script.deviceCrcs = {std::nullopt, 0x1234};
  FUDO fudo;
  EXPECT_FALSE(run(fudo, firmware, false));
  EXPECT_EQ(fudo.GetError(), FUDO::kVerifyFailed);
  EXPECT_EQ(lines(steps()), lines(startSteps(false) << programSteps(firmware, true, false)));
  // The verification stops at the first block that differs; the chip is restarted.
  const QStringList calls = bsl.callTexts();
  // The file is opened for the erase pass and again for the verification, so the last opening
  // marks where the verification starts.
  EXPECT_EQ(lines(calls.mid(calls.lastIndexOf("BSL_openTI_TextForRead " + firmware))),
            lines(verifyCalls(firmware, 2) << kResetCalls));
}

// The file is deleted while it is being sent, after the check at the start accepted it. A file
// that cannot be opened again counts as a failed verification, with the same steps as a mismatch,
// and no checksum is asked for.
TEST_F(Upgrade, FirmwareFileThatVanishesBeforeTheVerificationFails) {
  bsl.script.duringSend = [this] { QFile::remove(firmware); };
  FUDO fudo;
  EXPECT_FALSE(run(fudo, firmware, false));
  EXPECT_EQ(fudo.GetError(), FUDO::kVerifyFailed);
  EXPECT_EQ(lines(steps()), lines(startSteps(false) << programSteps(firmware, true, false)));
  EXPECT_EQ(bsl.countOf("BSL_CRC_Check"), 0);
}

// The file is checked before the loader is set up, so the log holds nothing but `start`, even with
// a mass erase asked for.
TEST_F(Upgrade, RefusedFirmwareFileTouchesNoLoader) {
  struct Case {
    const char* name;
    QByteArray text;
    const char* reason;
  };
  const Case cases[] = {
      {"malformed", "@4400\n01 0\nq\n", "line 2: \"0\" is not a byte (two hexadecimal digits)"},
      {"empty", "q\n", "the file holds no data"},
      {"information_memory", "@1800\n01\nq\n",
       "the bytes at 0x1800-0x1800 lie outside the flash range 0x4400-0x243FF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(logPath);
    bsl.calls.clear();
    const QString path = env.writeFile(env.userDir(), QLatin1String(c.name), c.text);
    FUDO fudo;
    EXPECT_FALSE(run(fudo, path, true));
    EXPECT_EQ(fudo.GetError(), FUDO::kFileRefused);
    EXPECT_EQ(lines(bsl.callTexts()), lines(QStringList({"start"})));
    EXPECT_EQ(lines(logLines()),
              lines(QStringList({"0|Firmware file refused: " + path + ": " + c.reason})));
  }
  // Nothing of the chip changed.
  EXPECT_EQ(bsl.chipPassword(), testPassword());
  EXPECT_EQ(bsl.memoryAt(ScriptedBsl::kInfoStart, 512), QByteArray(512, '\x3C'));
}

// A missing file is told apart from a refused one: run() fails with kNoError and a log line of its
// own, where a malformed file gives kFileRefused.
TEST_F(Upgrade, MissingFirmwareFileKeepsCodeZero) {
  const QString missing = env.userDir() + QStringLiteral("fw_QZ.txt");
  FUDO fudo;
  EXPECT_FALSE(run(fudo, missing, true));
  EXPECT_EQ(fudo.GetError(), FUDO::kNoError);
  EXPECT_EQ(lines(bsl.callTexts()), lines(QStringList({"start"})));
  EXPECT_EQ(lines(logLines()), lines(QStringList({"0|File not found! " + missing})));
}

// The same file passes with the usual range. Here its 16 bytes at 0x10000 to 0x1000F lie past the
// end, and the whole file is refused, not just that run.
TEST_F(Upgrade, FlashRangeSettingDecides) {
  cfgFWFLASH = QStringLiteral("4400-FFFF");  // a chip without flash above 64 KB
  FUDO fudo;
  EXPECT_FALSE(run(fudo, firmware, false));
  EXPECT_EQ(fudo.GetError(), FUDO::kFileRefused);
  EXPECT_EQ(lines(logLines()),
            lines(QStringList({"0|Firmware file refused: " + firmware +
                               ": the bytes at 0x10000-0x1000F lie outside the flash range "
                               "0x4400-0xFFFF"})));
}

TEST_F(Upgrade, ProgrammingTimeCountsFromTheRamLoaderToTheVerification) {
  bsl.script.deviceFound = {false, true};  // 8000 ms before the password, not counted
  bsl.script.sendMs = 12500;
  FUDO fudo;
  ASSERT_TRUE(run(fudo, firmware, false));
  const QStringList logged = logLines();
  const int at =
      logged.indexOf(QRegularExpression(QStringLiteral("^90\\|Total programming time is \\d+s$")));
  ASSERT_GE(at, 0);
  EXPECT_EQ(logged[at + 1], QStringLiteral("90|Resetting Device..."));
  // Takes the last word, such as `13s`, and drops the unit.
  const qint64 seconds = logged[at].section(u' ', -1).chopped(1).toLongLong();
  // From after the three 1000 ms pauses (so none of the pauses before) to after the last CRC.
  const qint64 earliest = bsl.timeOf("BSL_close_BSL") + 3000;
  EXPECT_LE(earliest, fudo.StartTick());
  EXPECT_LE(fudo.StartTick(), bsl.timeOf("BSL_setFamily", 1));
  // The logged time is in whole seconds, so it is held between two measured spans cut to seconds
  // in the same way: up to the answer of the fifth and last checksum, and up to the first restart
  // call. With the send at 12500 ms it cannot be below 12.
  EXPECT_GE(seconds, (bsl.timeOf("BSL_get_RX_Buffer", 4) - fudo.StartTick()) / 1000);
  EXPECT_LE(seconds, (bsl.timeOf("BSL_RX_TXT @0120") - fudo.StartTick()) / 1000);
  EXPECT_GE(seconds, 12);  // the send
}

// The first run uses up both scripted failures, so the second one finds the device. The same
// object must clear the old error code and reuse its loader backend, which is why one backend is
// expected for two runs.
TEST_F(Upgrade, SecondUpgradeOnTheSameObjectAfterAFailure) {
  bsl.script.deviceFound = {false, false};
  FUDO fudo;
  EXPECT_FALSE(run(fudo, firmware, false));
  EXPECT_EQ(fudo.GetError(), FUDO::kNoDevice);
  // Drops the steps of the failed run, so that steps() below covers the second run alone.
  QFile::remove(logPath);
  EXPECT_TRUE(run(fudo, firmware, false));
  EXPECT_EQ(fudo.GetError(), FUDO::kNoError);
  EXPECT_EQ(lines(steps()), lines(startSteps(false) << programSteps(firmware, true)));
  EXPECT_EQ(bsl.backendsMade, 1);
  expectProgrammed();
}

// In the table a `00*` line holds the original text and the `03*` line after it the one for
// language 3. The word `Sending` has to be translated before the path is appended: the table has
// an entry for the path as well, and `other.txt` would show up in the log if the path were looked
// up.
TEST_F(Upgrade, StepTextsAreTranslatedButNotTheFileName) {
  // The table would translate the file name too, if it were asked to.
  env.writeFile(env.resDir(), QStringLiteral("local._qmx"),
                "00*Sending|\n03*Invio|\n00*Done!|\n03*Fatto!|\n00*" + firmware.toUtf8() +
                    "|\n03*other.txt|\n");
  env.helper();
  cfgLANG = 3;
  FUDO fudo;
  ASSERT_TRUE(run(fudo, firmware, false));
  const QStringList logged = logLines();
  EXPECT_TRUE(logged.contains("70|Invio " + firmware));
  EXPECT_EQ(logged.last(), QStringLiteral("100|Fatto!"));
  EXPECT_EQ(memo.last(), QStringLiteral("Fatto!"));
}
