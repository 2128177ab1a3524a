/*
 * Tests how the program INI becomes global settings: key names, defaults, number rules, failures
 * and the language choice. Most tests write an INI through readIni() and then look at the globals.
 * ReadSettings() wraps the same read, goes on to the resource files and reports problems through
 * the user interface, which ScriptedUi records.
 */
#include <gtest/gtest.h>

#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "app/startup/SettingsReader.h"
#include "dongle/DongleGlobals.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"

namespace {

// Reads the program INI of the environment; the error text (or "") comes back.
QString readIni(TestEnv& env, const QByteArray& lines, const QByteArray& extra = {}) {
  const QString path = env.writeProgramIni(lines, extra);
  QString error;
  if (ReadProgramIni(path, &error)) return QString();
  // A failure without a text comes back as "?", because an empty result means success.
  return error.isEmpty() ? QStringLiteral("?") : error;
}

const QString kIniError = QStringLiteral("INI file error: file not found or bad parameters");

}  // namespace

TEST(SettingsReader, EmptyFileGivesEveryDefault) {
  TestEnv env;
  // Values other than the defaults are set first, so the checks prove that the read overwrites
  // them and does not merely leave them alone.
  cfgBAUDR = 1;
  cfgPREBMP = "xx";
  cfgRFCH[3] = false;
  cfgEXTREG0[7] = 9;
  ASSERT_EQ(readIni(env, ""), "");
  EXPECT_EQ(cfgBAUDR, 300);
  EXPECT_EQ(cfgCOMSTX, 1);
  EXPECT_TRUE(cfgCOMCHK);
  EXPECT_EQ(cfgDCPREF, "X");
  EXPECT_EQ(gDcPrefixSaved, "X");
  EXPECT_EQ(cfgCALIB, 0x40);
  EXPECT_DOUBLE_EQ(cfgRSSI2ATTP, 25.0);
  EXPECT_EQ(cfgMAXDISTP, 130);
  EXPECT_EQ(cfgMAXDISTP_2, 130);
  EXPECT_EQ(cfgBATT0, 230);
  // The second battery limit has its own default, 255, but follows V2BATT0B when that key is
  // given, as the next test shows with 200.
  EXPECT_EQ(cfgBATT0_2, 255);
  EXPECT_EQ(cfgWHITED, 16777096);
  EXPECT_EQ(cfgPREBMP, "QVL");
  EXPECT_EQ(cfgTIMPKS, 120000);
  EXPECT_TRUE(cfgSTWD);
  EXPECT_EQ(cfgLANG, 1);  // 0 in the file and no marker: language 1
  for (bool ch : cfgRFCH) EXPECT_TRUE(ch);
  for (int reg : cfgEXTREG0) EXPECT_EQ(reg, 0);
}

TEST(SettingsReader, KeysAreStoredWithPrefixAndFirstLetter) {
  TestEnv env;
  // A stored key is V2, the plain name and its first letter again: BAUDR becomes V2BAUDRB, and
  // register R12 becomes V2R12R. CALIB is read as hexadecimal, so FF is 255, and RSSI2ATTP is
  // stored in tenths, so 255 is 25.5.
  ASSERT_EQ(readIni(env,
                    "V2BAUDRB=9600\nV2COMSTXC=3\nV2PREBMPP=ABC\nV2RFCH7R=0\nV2MAXDISTPM=150\n"
                    "V2BATT0B=200\nV2CALIBC=FF\nV2RSSI2ATTPR=255\nV2EXCOME=3,4\n"
                    "COMSTX=99\n",  // a plain key is not the stored form
                    "[EXTREG0]\nV2R12R=4\nV2R255R=127\n"),
            "");
  EXPECT_EQ(cfgBAUDR, 9600);
  EXPECT_EQ(cfgCOMSTX, 3);
  EXPECT_EQ(cfgPREBMP, "ABC");
  EXPECT_FALSE(cfgRFCH[7]);
  EXPECT_TRUE(cfgRFCH[6]);
  EXPECT_EQ(cfgMAXDISTP, 150);
  EXPECT_EQ(cfgMAXDISTP_2, 150);
  EXPECT_EQ(cfgBATT0, 200);
  EXPECT_EQ(cfgBATT0_2, 200);
  EXPECT_EQ(cfgCALIB, 255);
  EXPECT_DOUBLE_EQ(cfgRSSI2ATTP, 25.5);
  EXPECT_EQ(cfgEXCOM, "3.4");  // "," is read as "."
  EXPECT_EQ(cfgEXTREG0[12], 4);
  EXPECT_EQ(cfgEXTREG0[255], 127);
}

TEST(SettingsReader, ValueRules) {
  TestEnv env;
  ASSERT_EQ(readIni(env, "V2HPOWH=2\nV2MAPBRM=-1\nV2VACUUMV=0\nV2DCPREFD=no\nV2CALIBC=zz\n"), "");
  // A switch is a number, and anything but 0 turns it on, including 2 and -1.
  EXPECT_TRUE(cfgHPOW);
  EXPECT_TRUE(cfgMAPBR);
  EXPECT_FALSE(cfgVACUUM);
  EXPECT_EQ(cfgDCPREF, "no");  // only "NO" in capitals means no prefix
  EXPECT_EQ(cfgCALIB, 0x40);   // not hexadecimal: the default
  ASSERT_EQ(readIni(env, "V2DCPREFD=NO\n"), "");
  EXPECT_EQ(cfgDCPREF, "");
  EXPECT_EQ(gDcPrefixSaved, "");
}

TEST(SettingsReader, RefusedNumbersFailTheRead) {
  TestEnv env;
  // An empty value, a fraction or a word fails the whole read instead of falling back to the
  // default. CALIB is different: text that is not hexadecimal gives its default.
  for (const QByteArray& line :
       {QByteArray("V2COMSTXC="), QByteArray("V2BAUDRB=1,5"), QByteArray("V2HPOWH=yes"),
        QByteArray("V2RSSI2ATTPR=25.5"), QByteArray("V2RFCH3R=x")}) {
    EXPECT_EQ(readIni(env, line + "\n"), kIniError) << line.constData();
  }
  // Settings read before the bad value stay.
  EXPECT_EQ(readIni(env, "V2BAUDRB=1200\nV2VACUUMV=x\n"), kIniError);
  // There is no rollback: a failed read leaves the settings partly changed.
  EXPECT_EQ(cfgBAUDR, 1200);
  // An extended register that is no number fails too.
  EXPECT_EQ(readIni(env, "", "[EXTREG0]\nV2R3R=abc\n"), kIniError);
}

TEST(SettingsReader, ReadSettingsReportsMissingAndBadFiles) {
  // The resources are needed because the last read below must succeed, and ReadSettings fails
  // without the phase tables.
  TestEnv env(true);
  env.helper();
  ScriptedUi ui;
  EXPECT_FALSE(ReadSettings());
  ASSERT_EQ(ui.messages().size(), 1);
  EXPECT_EQ(ui.messages()[0].kind, 2);
  EXPECT_EQ(ui.messages()[0].text, "INI file not found!");

  // Recorded messages pile up, so they are cleared before each new attempt.
  ui.clear();
  env.writeProgramIni("V2LANGL=x\n");
  EXPECT_FALSE(ReadSettings());
  ASSERT_EQ(ui.messages().size(), 1);
  EXPECT_EQ(ui.messages()[0].text, kIniError);

  ui.clear();
  env.writeProgramIni("V2FILEPF=1\n");
  EXPECT_TRUE(ReadSettings());
  EXPECT_TRUE(ui.messages().isEmpty());
  EXPECT_TRUE(cfgFASTS);  // file listening mode skips the dongle search
  EXPECT_EQ(gCmdTimeout, 0);
}

TEST(SettingsReader, ProgramIniIsNamedAfterTheProgram) {
  TestEnv env;
  gProgramName = "site";
  // The extension is in capitals, which matters on file systems that tell case apart.
  EXPECT_EQ(ProgramIniPath(), env.dataDir() + "site.INI");
}

TEST(SettingsReader, DongleSerialIsResetDuringTheRead) {
  TestEnv env;
  gDongleSerial[0] = 5;
  gDongleSerial[4] = 9;
  ASSERT_EQ(readIni(env, ""), "");
  // The first four entries become -1 and the fifth becomes 0, even when the INI is empty.
  EXPECT_EQ(gDongleSerial[0], -1);
  EXPECT_EQ(gDongleSerial[3], -1);
  EXPECT_EQ(gDongleSerial[4], 0);
}

// Language choice: INI LANG, then the lowest marker of the data folder, then
// "usercfg.ini" (only when the INI says 0).
struct LanguageCase {
  // Also used as the test name, so it must be unique and made of letters, digits or underscores.
  const char* name;
  const char* iniLang;
  // Numbers of the marker files to create; their order here must not matter.
  std::vector<int> markers;
  const char* userFile;  // nullptr = no usercfg.ini
  int expected;
};

class LanguageChoice : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageChoice, FollowsItsOrder) {
  const LanguageCase& c = GetParam();
  TestEnv env;
  // Marker files are empty: the number in the name is what counts.
  for (int n : c.markers) env.writeFile(env.dataDir(), QString("lang%1._lang").arg(n), "");
  if (c.userFile) env.writeFile(env.userDir(), "usercfg.ini", c.userFile);
  ASSERT_EQ(readIni(env, QByteArray("V2LANGL=") + c.iniLang + "\n"), "");
  EXPECT_EQ(cfgLANG, c.expected);
}

// With markers 7 and 3 the result is 3, while 33 is ignored and leaves language 1. A user file
// replaces the marker even when it has no LANG key, which then gives 0, not 3 or 1. A nonzero LANG
// in the INI, here 5, beats both.
INSTANTIATE_TEST_SUITE_P(
    Table, LanguageChoice,
    ::testing::Values(
        LanguageCase{"IniWins", "5", {3}, "[GENERAL]\nLANG=9\n", 5},
        LanguageCase{"LowestMarker", "0", {7, 3}, nullptr, 3},
        LanguageCase{"MarkerAbove32Ignored", "0", {33}, nullptr, 1},
        LanguageCase{"UserFileReplaces", "0", {3, 7}, "[GENERAL]\nLANG=9\n", 9},
        LanguageCase{"UserFileWithoutLang", "0", {3}, "[GENERAL]\nOTHER=1\n", 0},
        LanguageCase{"UserFileKeysIgnoreCase", "0", {}, "[general]\nlang=14\n", 14}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(SettingsReader, BadUserFileLanguageIsAnIniError) {
  TestEnv env;
  env.writeFile(env.userDir(), "usercfg.ini", "[GENERAL]\nLANG=abc\n");
  // The INI itself is valid; the bad number in the user file is enough to fail the read with the
  // same message.
  EXPECT_EQ(readIni(env, "V2LANGL=0\n"), kIniError);
}
