/*
 * Checks how the program INI, the command-line parameters and the typed administrator entry
 * together settle the global settings. Each case goes through start(), which reads the INI first
 * and then applies the user level and the parameters on top. The results are globals, so a test
 * that calls start() several times relies on each call settling them anew.
 */
#include <gtest/gtest.h>

#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "app/startup/SettingsReader.h"
#include "support/TestEnv.h"
#include "app/frmHelperTime.h"

namespace {

// The program INI read with the given command line, then the user level and
// parameters 2 to 4 settled, as the settings step does.
void start(TestEnv& env, const QStringList& args, const QByteArray& ini = "") {
  // Must be set before the steps below, which take the parameters from this global.
  gAppArgs = args;
  QString error;
  // A failed ASSERT leaves only this helper, not the calling test, whose own checks still run.
  ASSERT_TRUE(ReadProgramIni(env.writeProgramIni(ini), &error)) << qPrintable(error);
  SettleUserLevel();
  ApplyCommandLineParameters();
}

// Computed from the current date, since a fixed text would match on one day only.
QString todaysAccessCode() {
  const TimeParts now = CurrentTimeParts();
  return AccessCodeFor(now.year2, now.month, now.day);
}

}  // namespace

TEST(CommandLine, NoParametersChangeNothing) {
  TestEnv env;
  start(env, {}, "V2EXTCOMME=0\nV2FIXCOMF=4\n");
  EXPECT_EQ(cfgUSRLVL, 0);
  EXPECT_FALSE(cfgEXTCOMM);
  EXPECT_FALSE(cfgDUPGRADE);
  EXPECT_EQ(cfgFIXCOM, 4);
  EXPECT_FALSE(gSensInput);
  EXPECT_FALSE(gSensOutput);
}

TEST(CommandLine, FirstParameterSwitches) {
  TestEnv env;
  start(env, {"FWUP"});
  EXPECT_TRUE(cfgDUPGRADE);
  start(env, {"x", "fwup"});
  EXPECT_FALSE(cfgDUPGRADE);  // only parameter 1 counts
  start(env, {"ExCmd"});
  EXPECT_TRUE(cfgEXTCOMM);
  start(env, {"excmd"}, "V2EXTCOMME=1\n");
  EXPECT_TRUE(cfgEXTCOMM);
}

// One row of the table: the parameters and the port and sensing flags they must give over an INI
// port of 4.
struct ParamCase {
  const char* name;
  QStringList args;
  int fixcom;
  bool sensIn, sensOut;
};

class ComPortAndSensing : public ::testing::TestWithParam<ParamCase> {};

TEST_P(ComPortAndSensing, Parameters2To4) {
  const ParamCase& c = GetParam();
  TestEnv env;
  start(env, c.args, "V2FIXCOMF=4\n");
  EXPECT_EQ(cfgFIXCOM, c.fixcom);
  EXPECT_EQ(gSensInput, c.sensIn);
  EXPECT_EQ(gSensOutput, c.sensOut);
}

// Port 0 keeps the INI's 4, while 7 replaces it. With "com7" reading stops at parameter 2, so the
// sensinput behind it has no effect either. The names become part of the test names, where
// googletest allows no spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, ComPortAndSensing,
    ::testing::Values(ParamCase{"ZeroKeepsIni", {"x", "0", "sensinput"}, 4, true, false},
                      ParamCase{"PortAndBoth", {"x", "7", "sensoutput", "SensInput"}, 7, true, true},
                      ParamCase{"NotANumberStops", {"x", "com7", "sensinput"}, 4, false, false},
                      ParamCase{"OnlyPort", {"x", "12"}, 12, false, false},
                      ParamCase{"FifthIgnored", {"x", "1", "a", "b", "sensinput"}, 1, false, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(UserLevel, AccessCodesDecide) {
  TestEnv env;
  start(env, {}, "V2USRLVLU=5\n");
  EXPECT_EQ(cfgUSRLVL, 0);
  start(env, {}, "V2USRLVLU=24680\n");  // the fixed access code (a setting)
  EXPECT_EQ(cfgUSRLVL, 1);
  EXPECT_TRUE(cfgEXTCOMM);
  // V2ACCFIXA replaces the fixed code, so 11111 is now accepted.
  start(env, {}, "V2USRLVLU=11111\nV2ACCFIXA=11111\n");
  EXPECT_EQ(cfgUSRLVL, 1);
  const QString code = todaysAccessCode();
  start(env, {}, "V2USRLVLU=" + code.toLatin1() + "\n");
  EXPECT_EQ(cfgUSRLVL, 1);
  EXPECT_EQ(gAccessCode, code);
}

TEST(UserLevel, AccessCodeComesFromTheDateAndTheSettings) {
  TestEnv env;
  // The date is read as day, month, year: 16, 12, 26 gives 161226, then times 7 plus 1357 is
  // 1129939.
  EXPECT_EQ(AccessCodeFor(26, 12, 16), QString::number(161226LL * 7 + 1357));
  cfgACCMUL = 3;
  cfgACCADD = 0;
  // Day 3, month 2, year 1 gives 30201, and times 3 plus 0 is 90603.
  EXPECT_EQ(AccessCodeFor(1, 2, 3), "90603");
  EXPECT_NE(AccessCodeFor(26, 12, 16), AccessCodeFor(26, 12, 17));
}

TEST(AdministratorMode, ParameterOrTypedEntry) {
  TestEnv env;
  const QString adminText = "qrvel" + todaysAccessCode();
  env.writeFile(env.userDir(), "usercfg.ini", "[GENERAL]\nLANG=6\n");
  // As a parameter the text is accepted in capitals too. Administrator mode also overrides the
  // user's language 6 and the minimum firmware 1006.
  start(env, {adminText.toUpper()}, "V2LANGL=0\nV2HPOWH=0\nV2MINFWVM=1006\n");
  EXPECT_EQ(cfgUSRLVL, 1);
  EXPECT_EQ(cfgLANG, 1);
  EXPECT_EQ(cfgMINFWV, 0);
  for (bool flag : {cfgDFLOG, cfgDMLOG, cfgFASTS, cfgREPDI, cfgFREESYNC, cfgCHKGTWS, cfgEPOWER,
                    cfgHPOW, cfgDILOV, cfgVDSTOO, cfgEXTCOMM})
    EXPECT_TRUE(flag);

  gAdminEntry = adminText.toUpper();  // typed text must match exactly
  start(env, {}, "V2LANGL=0\n");
  EXPECT_EQ(cfgUSRLVL, 0);
  EXPECT_EQ(cfgLANG, 6);
  gAdminEntry = adminText;
  start(env, {});
  EXPECT_EQ(cfgUSRLVL, 1);

  // With the typed entry emptied, only the parameter can still grant the level.
  gAdminEntry.clear();
  start(env, {adminText}, "V2ADMWORDA=other\n");  // the word is a setting
  EXPECT_EQ(cfgUSRLVL, 0);
}
