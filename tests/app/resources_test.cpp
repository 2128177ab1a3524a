/*
 * Tests reading of the resource files: wall materials, address labels, report texts and phase
 * tables. Each test lays files into the folders of a TestEnv, runs a reader and checks the globals
 * it fills. Walls, labels and report texts have fallbacks when a file is missing, whereas a
 * missing or malformed phase table stops the settings step with a message.
 */
#include <gtest/gtest.h>

#include "app/AppGlobals.h"
#include "app/startup/ResourceFiles.h"
#include "app/Settings.h"
#include "app/startup/SettingsReader.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"
#include "design/frmHelperWalls.h"

namespace {

// Builds the content of a phase table: one number per CRLF-ended line, where a good table has
// exactly 18 lines.
QByteArray numberLines(int count, int value = 1) {
  QByteArray out;
  for (int i = 0; i < count; ++i) out += QByteArray::number(value) + "\r\n";
  return out;
}

}  // namespace

TEST(ResourceFiles, OnlyPhaseTablesGivesBuiltIns) {
  TestEnv env;
  env.copyPhaseTables();
  env.helper();
  QString error;
  ASSERT_TRUE(ReadResourceFiles(&error)) << qPrintable(error);
  // Without a wall file the list stays empty, yet the count is 15: fourteen built-in materials and
  // Custom.
  EXPECT_TRUE(lstWalls.isEmpty());
  EXPECT_EQ(cfgITYPWN, 15);
  EXPECT_EQ(cfgITYPDWN, 4);
  for (int k = 0; k <= 50; ++k) EXPECT_EQ(gAddressLabel[k], QString::number(k));
  EXPECT_TRUE(memgw.isEmpty());
  EXPECT_TRUE(gReportLogoText.isEmpty());
  EXPECT_TRUE(gReportFooter.isEmpty());
  EXPECT_EQ(PhaseChannelTable[0][0], 1);
}

TEST(ResourceFiles, WallFileChoiceOrder) {
  TestEnv env;
  env.helper();
  cfgPREBMP = "ABC";
  cfgLANG = 2;
  // Files are added from the lowest rank to the highest and none is removed, so each read has to
  // prefer the newest: brand, then brand with language, then the user's own file.
  env.writeFile(env.resDir(), "walls_ABC.txt", "01|brand\n");
  ReadWallMaterials();
  EXPECT_EQ(lstWalls.last(), "01|brand");
  env.writeFile(env.resDir(), "walls_ABC_lang2.txt", "02|language\n");
  resetSettings();
  // Brand and language are set again after each reset, since they make up the file names.
  cfgPREBMP = "ABC";
  cfgLANG = 2;
  ReadWallMaterials();
  EXPECT_EQ(lstWalls.last(), "02|language");
  env.writeFile(env.userDir(), "walls.ini", "03|user\n");
  resetSettings();
  cfgPREBMP = "ABC";
  cfgLANG = 2;
  ReadWallMaterials();
  EXPECT_EQ(lstWalls.last(), "03|user");
}

TEST(ResourceFiles, WallFileAddsItsLinesAfterTheBuiltInRows) {
  TestEnv env;
  env.helper();
  env.writeFile(env.userDir(), "walls.ini", "07|Plaster\r\n7|Short\r\n12|Door\r\n");
  ReadWallMaterials();
  // Fourteen materials, Custom and three file lines make 18, so the file lines start at index 15.
  ASSERT_EQ(lstWalls.size(), 18);
  EXPECT_EQ(lstWalls.at(0), "01|Glass 0.25'' / 6 mm");
  EXPECT_EQ(lstWalls.at(13), "35|Concrete 12'' / 305 mm");
  EXPECT_EQ(lstWalls.at(14), "00|Custom");
  EXPECT_EQ(lstWalls.at(15), "07|Plaster");
  EXPECT_EQ(cfgITYPWN, 18);
  EXPECT_EQ(cfgITYPDWN, 0);

  int att = -1;
  QString name;
  FillWallMaterials(15, att, name);
  EXPECT_EQ(att, 7);
  EXPECT_EQ(name, "Plaster");
  // The attenuation needs two digits before the bar; "7|Short" keeps its place in the list but
  // looks up as Unknown.
  FillWallMaterials(16, att, name);  // one-digit attenuation
  EXPECT_EQ(att, 0);
  EXPECT_EQ(name, "Unknown");
  FillWallMaterials(18, att, name);  // beyond the list
  EXPECT_EQ(name, "Unknown");
  // An index with 1000 added finds the same row: 1013 gives row 13, attenuation 35.
  FillWallMaterials(1013, att, name);
  EXPECT_EQ(att, 35);
}

TEST(ResourceFiles, WallLookupWithoutFile) {
  TestEnv env;
  env.helper();
  int att = -1;
  QString name;
  // The lookup also works when no wall file has been read, using the built-in rows.
  FillWallMaterials(14, att, name);
  EXPECT_EQ(att, 0);
  EXPECT_EQ(name, "Custom");
  FillWallMaterials(1013, att, name);
  EXPECT_EQ(att, 35);
  EXPECT_EQ(name, "Concrete 12'' / 305 mm");
  int coefficient = 5;
  FillEnvironments(99, coefficient, name);
  EXPECT_EQ(coefficient, 20);
  EXPECT_EQ(name, "Custom");
  // For number 10 the coefficient keeps the caller's 5 while the name is emptied, so a caller must
  // not take the coefficient as freshly set.
  coefficient = 5;
  FillEnvironments(10, coefficient, name);
  EXPECT_EQ(coefficient, 5);
  EXPECT_EQ(name, "");
}

TEST(ResourceFiles, AddressLabels) {
  TestEnv env;
  env.helper();
  QByteArray lines;
  for (int n = 1; n <= 49; ++n) lines += "L" + QByteArray::number(n) + "\n";
  env.writeFile(env.resDir(), "dindex_QVL.txt", lines);
  ReadAddressLabels();
  EXPECT_EQ(gAddressLabel[1], "1");  // 49 lines: ignored entirely
  for (int n = 50; n <= 60; ++n) lines += "L" + QByteArray::number(n) + "\n";
  env.writeFile(env.resDir(), "dindex_QVL.txt", lines);
  ReadAddressLabels();
  EXPECT_EQ(gAddressLabel[0], "0");
  EXPECT_EQ(gAddressLabel[1], "L1");
  EXPECT_EQ(gAddressLabel[50], "L50");
}

TEST(ResourceFiles, ReportTexts) {
  TestEnv env;
  env.helper();
  cfgPREBMP = "ABC";
  cfgLANG = 3;
  // Both logo files exist, so the one with the language must win; the footers exist only without a
  // language and are still found.
  env.writeFile(env.resDir(), "replogo_ABC.txt", "plain logo");
  env.writeFile(env.resDir(), "replogo_ABC_lang3.txt", "Line one\nLine two\n");
  env.writeFile(env.resDir(), "repdiaglogo_ABC_lang3.txt", "diag logo");
  env.writeFile(env.resDir(), "repfoot_ABC.txt", "  \r\n\r\n");
  env.writeFile(env.resDir(), "repdiagfoot_ABC.txt", "\n  Diag footer  \n");
  ReadReportTexts();
  // Line ends become CRLF and the last one is dropped. Footers are trimmed on both sides, so one
  // with only blanks counts as empty.
  EXPECT_EQ(gReportLogoText, "Line one\r\nLine two");
  EXPECT_EQ(gDiagReportLogoText, "diag logo");
  EXPECT_EQ(gReportFooter, "");
  EXPECT_EQ(gDiagReportFooter, "Diag footer");
}

TEST(ResourceFiles, PhaseTables) {
  TestEnv env;
  env.copyPhaseTables();
  env.helper();
  env.writeFile(env.resDir(), "phases2.txt", numberLines(18, 9));
  QString error;
  ASSERT_TRUE(ReadPhaseTables(&error));
  EXPECT_EQ(PhaseChannelTable[1][17], 9);

  struct Bad {
    const char* name;
    QByteArray content;
  };
  for (const Bad& bad : {Bad{"phases4.txt", numberLines(18) + "\r\n"},  // a 19th, empty line
                         Bad{"phases3.txt", numberLines(17)},
                         Bad{"phases6.txt", numberLines(17) + "x\n"}}) {
    // Good tables are put back first, so that the only bad file is the one named in the expected
    // error.
    env.copyPhaseTables();
    env.writeFile(env.resDir(), bad.name, bad.content);
    // Cleared so that the text of the previous case cannot satisfy the check.
    error.clear();
    EXPECT_FALSE(ReadPhaseTables(&error));
    EXPECT_EQ(error, QString("Not possible to find %1 file.").arg(bad.name));
  }
  env.copyPhaseTables();
  QFile::remove(env.resDir() + "phases5.txt");
  EXPECT_FALSE(ReadPhaseTables(&error));
  EXPECT_EQ(error, "Not possible to find phases5.txt file.");
}

TEST(ResourceFiles, MissingPhaseTableEndsTheSettingsStep) {
  TestEnv env;
  env.helper();
  ScriptedUi ui;
  env.writeProgramIni("");
  EXPECT_FALSE(ReadSettings());
  ASSERT_EQ(ui.messages().size(), 1);
  EXPECT_EQ(ui.messages()[0].kind, 2);
  // The INI file is present here, so the first phase table is what fails, and it is reported
  // exactly once.
  EXPECT_EQ(ui.messages()[0].text, "Not possible to find phases1.txt file.");
}

TEST(ResourceFiles, ShippedResourcesStartCleanly) {
  TestEnv env(true);
  env.helper();
  ScriptedUi ui;
  env.writeProgramIni("");
  ASSERT_TRUE(ReadSettings());
  EXPECT_TRUE(ui.messages().isEmpty());
  // The built-in 15 rows plus four from the shipped wall file.
  EXPECT_EQ(lstWalls.size(), 15 + 4);
  EXPECT_FALSE(gReportFooter.isEmpty());
}
