// The mesh options: settings in and out, the lists of the options dialog,
// the search extension and the block written into a configuration's notes.
#include <gtest/gtest.h>

#include "app/MainWindowGlobals.h"
#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "meshgen/MeshOptions.h"
#include "support/TestEnv.h"

namespace {

class MeshOptionsTest : public ::testing::Test {
 protected:
  TestEnv m_env;
  TfrmHelper& m_helper = m_env.helper();
};

TEST_F(MeshOptionsTest, SettingsGoOutAndComeBackUnchanged) {
  cfgMOPTIM = 1;
  cfgMAXDISTP = 90;
  cfgMAXDISTP_2 = 70;
  cfgENVTYPE = 99;
  cfgENVATT = 31;
  cfgTRYWREP = false;
  cfgMBADATT = true;
  gWallsCorrection = -6;
  cfgBFASLPER = true;
  cfgMESHR = QStringLiteral("hall");
  cfgADVMH = true;
  gWallsCorrectionAuto = true;
  MeshOptions o = MeshOptionsFromSettings(true);
  EXPECT_TRUE(o.maintainPrimary);
  EXPECT_EQ(o.maxSecondaryLength, 70);
  resetSettings();
  gWallsCorrection = 0;
  gWallsCorrectionAuto = false;
  StoreMeshOptions(o);
  EXPECT_EQ(cfgMOPTIM, 1);
  EXPECT_EQ(cfgMAXDISTP, 90);
  EXPECT_EQ(cfgMAXDISTP_2, 70);
  EXPECT_EQ(cfgENVTYPE, 99);
  EXPECT_EQ(cfgENVATT, 31);
  EXPECT_FALSE(cfgTRYWREP);
  EXPECT_TRUE(cfgMBADATT);
  EXPECT_EQ(gWallsCorrection, -6);
  EXPECT_TRUE(cfgBFASLPER);
  EXPECT_EQ(cfgMESHR, "hall");
  EXPECT_TRUE(cfgADVMH);
  EXPECT_TRUE(gWallsCorrectionAuto);
}

TEST_F(MeshOptionsTest, WallsCorrectionListFromMinus40ToPlus40) {
  const QStringList items = WallsCorrectionItems();
  ASSERT_EQ(items.size(), 81);
  EXPECT_EQ(items.first(), "-40");
  EXPECT_EQ(items.at(40), "0");
  EXPECT_EQ(items.last(), "+40");
  EXPECT_EQ(WallsCorrectionItem(-40), 0);
  EXPECT_EQ(WallsCorrectionItem(5), 45);
  EXPECT_EQ(WallsCorrectionItem(99), 80);  // held to the list
  EXPECT_EQ(WallsCorrectionOfText("+5"), 5);
  EXPECT_EQ(WallsCorrectionOfText("-6"), -6);
  EXPECT_FALSE(AutoWallsAllowed(0));
  EXPECT_TRUE(AutoWallsAllowed(-1));
}

TEST_F(MeshOptionsTest, EnvironmentListEndsWithCustom) {
  const QStringList items = EnvironmentItems();
  ASSERT_EQ(items.size(), 11);
  EXPECT_EQ(items.first(), "Free space [20]");
  EXPECT_EQ(items.at(7), "Rooms in closed-plan office buildings [40]");
  EXPECT_EQ(items.last(), "Custom");
  EXPECT_EQ(EnvironmentItem(99, 11), 10);
  EXPECT_EQ(EnvironmentItem(3, 11), 3);
  EXPECT_EQ(EnvironmentCoefficient(7, 11), 40);
  EXPECT_EQ(EnvironmentCoefficient(10, 11), 20);  // "Custom"
}

TEST_F(MeshOptionsTest, LengthAndCoefficientRanges) {
  EXPECT_TRUE(MeshOptionNumber(" 10 ", kMinMeshLength, kMaxMeshLength));
  EXPECT_TRUE(MeshOptionNumber("400", kMinMeshLength, kMaxMeshLength));
  for (const char* bad : {"9", "401", "", "1,5", "12a", "5"})
    EXPECT_FALSE(MeshOptionNumber(QString::fromLatin1(bad), kMinMeshLength, kMaxMeshLength)) << bad;
  EXPECT_FALSE(MeshOptionNumber("17", kMinCoefficient, kMaxCoefficient));
  EXPECT_TRUE(MeshOptionNumber("99", kMinCoefficient, kMaxCoefficient));
}

TEST_F(MeshOptionsTest, SearchExtensionDoublesUpToItsCap) {
  cfgMAX2SLP = 96;
  QList<int> scales;
  for (int i = 0; i < 6; ++i) scales << ExtendMeshSearch();
  EXPECT_EQ(scales, (QList<int>{192, 384, 768, 1536, 2048, 2048}));
  EXPECT_EQ(cfgSATTFM, 45);
}

MeshOptionsSummary summary(const QString& time) {
  MeshOptionsSummary s;
  s.time = time;
  s.optimisationCaption = QStringLiteral(" Optimization: ");
  s.optimisationItem = QStringLiteral("Optimize for links reliability");
  s.repeaterCaption = QStringLiteral("Give priority to solution without repeaters");
  s.repeater = true;
  s.chainCaption = QStringLiteral("Allow chain with critical/longer links");
  s.chain = false;
  s.correctionLabel = QStringLiteral("Walls attenuation correction:");
  s.correctionText = QStringLiteral("+5");
  return s;
}

TEST_F(MeshOptionsTest, OptionsBlockAtTheStartOfTheNotes) {
  const QString block = MeshOptionsBlock(summary("2026/01/02 03:04:05"));
  EXPECT_EQ(block,
            "[MESH GENERATION OPTIONS: 2026/01/02 03:04:05\r\n"
            "Optimization: Optimize for links reliability\r\n"
            "Give priority to solution without repeaters: Yes\r\n"
            "Allow chain with critical/longer links: No\r\n"
            "Walls attenuation correction: +5 ]\r\n\r\n");
  EXPECT_EQ(ReplaceMeshOptionsBlock("Old notes ]", block), block + "Old notes ]");
}

TEST_F(MeshOptionsTest, ASecondBlockReplacesOnlyTheFirst) {
  const QString first = MeshOptionsBlock(summary("2026/01/02 03:04:05"));
  const QString second = MeshOptionsBlock(summary("2026/02/03 04:05:06"));
  struct Case {
    QString notes;
    QString expected;
  };
  const Case cases[] = {
      {first + "Site notes [a] b", second + "Site notes [a] b"},
      {"Intro\r\n" + first + "Site notes", second + "Intro\r\nSite notes"},
      {"Intro ] text\r\n" + first, second + "Intro ] text"},
      // An opened block without its end is not cut.
      {"x [MESH GENERATION OPTIONS: broken", second + "x [MESH GENERATION OPTIONS: broken"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReplaceMeshOptionsBlock(c.notes, second), c.expected);
}

}  // namespace
