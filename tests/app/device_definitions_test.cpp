/*
 * Checks how the device definition file fills the global type names, label positions and offered
 * types. Each test writes a small file into the temporary resource folder, calls
 * ReadDeviceDefinitions() and looks at the globals. Tests that read twice write the file again in
 * between.
 */
#include <gtest/gtest.h>

#include "app/startup/DeviceDefinitions.h"
#include "app/Settings.h"
#include "design/DeviceTypes.h"
#include "support/TestEnv.h"

namespace {

// A definition file of the brand QVL with the given lines.
void writeDefinitions(const TestEnv& env, const QByteArray& lines,
                      const QString& name = QStringLiteral("dd_qmx.ini")) {
  // The section header is added here, so callers pass only the key lines.
  env.writeFile(env.resDir(), name, "[QVL]\n" + lines);
}

// Switches off the palette positions from the given one to 12, as an absent key would offer a type
// by default. From 3 it writes otype3 to otype12.
QByteArray noneOffered(int from) {
  QByteArray out;
  for (int k = from; k <= 12; ++k) out += "otype" + QByteArray::number(k) + "=-1\n";
  return out;
}

}  // namespace

TEST(DeviceDefinitions, LanguageFileFirstThenPlainFile) {
  TestEnv env;
  cfgLANG = 3;
  EXPECT_TRUE(DeviceDefinitionFile(3).isEmpty());
  writeDefinitions(env, "type1=Plain\n");
  EXPECT_TRUE(DeviceDefinitionFile(3).endsWith(QStringLiteral("dd_qmx.ini")));
  EXPECT_TRUE(ReadDeviceDefinitions());
  EXPECT_EQ(gTypeLongName[1], QStringLiteral("Plain"));
  // Both files now exist, and the one for language 3 must win over the plain one.
  writeDefinitions(env, "type1=Third\n", QStringLiteral("dd_qmx_lang3.ini"));
  EXPECT_TRUE(DeviceDefinitionFile(3).endsWith(QStringLiteral("dd_qmx_lang3.ini")));
}

// A missing file is reported by false, but the names stay usable; only the palette is empty.
TEST(DeviceDefinitions, NoFileKeepsBuiltInNamesAndOffersNothing) {
  TestEnv env;
  EXPECT_FALSE(ReadDeviceDefinitions());
  EXPECT_EQ(gOfferedTypeCount, 0);
  EXPECT_EQ(gTypeLongName[9], QStringLiteral("I/O Module Unsupervised"));
  EXPECT_EQ(gTypeShortName[12], QStringLiteral("Sounder-str"));
  EXPECT_EQ(kTypeKindCode[5], 195);
}

TEST(DeviceDefinitions, OfferedTypesInPaletteOrderWithFlags) {
  TestEnv env;
  // Type 5 stands before type 1 on purpose: the file's order has to survive, not the numeric one.
  writeDefinitions(env, "otype1=5\notype2=1\n" + noneOffered(3));
  ReadDeviceDefinitions();
  ASSERT_EQ(gOfferedTypeCount, 2);
  EXPECT_EQ(gOfferedTypes[0], 5);
  EXPECT_EQ(gOfferedTypes[1], 1);
  EXPECT_FALSE(gOtype7Set || gModulesOffered || gSounderOffered || gSounderStrobeOffered);

  writeDefinitions(env, "otype5=8\n");
  ReadDeviceDefinitions();
  // True although the file has no otype7: the default offer counts as well.
  EXPECT_TRUE(gOtype7Set);
  EXPECT_EQ(gOfferedTypeCount, 12);  // unset keys offer type k - 1
  EXPECT_TRUE(gModulesOffered && gSounderOffered);
  EXPECT_FALSE(gSounderStrobeOffered);  // by default position 11 offers type 11

  QByteArray lines = noneOffered(1);
  // One module type is enough for the flag. With otype7 at -1, gOtype7Set goes back to false.
  lines.replace("otype9=-1", "otype9=9");
  writeDefinitions(env, lines);
  ReadDeviceDefinitions();
  EXPECT_EQ(gOfferedTypeCount, 1);
  EXPECT_TRUE(gModulesOffered);
  EXPECT_FALSE(gOtype7Set);
}

TEST(DeviceDefinitions, BadNumbersStopWhereTheyStand) {
  TestEnv env;
  // The word "left" ends the reading of type 3's position, so the 7 is not taken. Type 3's name
  // and type 2's position are still read.
  writeDefinitions(env, "xstype3=left\nystype3=7\ntype3=Heat,ROR\nxstype2=4\nystype2=-3\n");
  ReadDeviceDefinitions();
  EXPECT_EQ(gTypeLabelX[3], 0);
  EXPECT_EQ(gTypeLabelY[3], 0);  // the read after the bad value is skipped too
  EXPECT_EQ(gTypeLabelX[2], 4);
  EXPECT_EQ(gTypeLabelY[2], -3);
  EXPECT_EQ(gTypeLongName[3], QStringLiteral("Heat.ROR"));  // "," reads as "."
  EXPECT_EQ(gOfferedTypes[2], 2);  // otype3 still read

  // Brings back the built-in names, so that the check of type 5 below does not see an earlier
  // reading.
  resetDeviceTypes();
  writeDefinitions(env, "otype4=four\nstype5=Changed\n");
  ReadDeviceDefinitions();
  // Positions 1 to 3 were taken before "four" stopped the reading.
  EXPECT_EQ(gOfferedTypeCount, 3);
  EXPECT_EQ(gTypeShortName[5], QStringLiteral("MCP"));  // not read after the stop
}

TEST(DeviceDefinitions, NamesPassThroughTranslation) {
  TestEnv env;
  // Text 00 is the source and 03 its translation for language 3, the one set below.
  env.writeFile(env.resDir(), QStringLiteral("local._qmx"), "00*Smoke|\n03*Fumo|\n");
  env.helper();
  cfgLANG = 3;
  writeDefinitions(env, "type7=Smoke\n");
  ReadDeviceDefinitions();
  EXPECT_EQ(gTypeLongName[7], QStringLiteral("Fumo"));
}
