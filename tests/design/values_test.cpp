/*
 * Checks the lookups that turn numeric codes into display text and values: device status, device
 * type names, wall materials and environments. Most results come back through reference
 * parameters, which the tests fill with a marker such as -1 or -7 beforehand to see whether they
 * were written. The lookups read global tables, the optional wall list and the language setting,
 * so each test first creates a TestEnv and then changes the globals it needs.
 */
#include <QColor>
#include <gtest/gtest.h>

#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "design/DeviceTypes.h"
#include "design/WallMaterials.h"
#include "support/TestEnv.h"
#include "design/frmHelperDeviceStatus.h"
#include "design/frmHelperWalls.h"

namespace {

// --- device status texts and colours -----------------------------------------------

struct StatusCase {
  int value;
  int type;
  // Selects the set of texts: the first suite below runs with modes -1, 0, 1 and 3, the second
  // with 2 and 5.
  int mode;
  const char* text;
  QRgb colour;
};

void PrintTo(const StatusCase& c, std::ostream* os) {
  *os << "value " << c.value << " type " << c.type << " mode " << c.mode;
}

// The top byte is the alpha value; QColor::rgb() returns it as FF, so the constants must carry it
// for the comparison to hold.
constexpr QRgb kOrange = 0xFFFF8000;
constexpr QRgb kYellow = 0xFFFFFF00;
constexpr QRgb kGreen = 0xFF00FF00;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kWhite = 0xFFFFFFFF;

class StatusTexts : public ::testing::TestWithParam<StatusCase> {
 protected:
  // GoogleTest builds a new fixture for each case, so every case gets its own environment.
  TestEnv m_env;
};

TEST_P(StatusTexts, DependOnTypeModeAndValue) {
  const StatusCase& c = GetParam();
  QColor colour;
  EXPECT_EQ(DeviceStatusText(c.value, c.type, c.mode, colour), QString::fromUtf8(c.text));
  EXPECT_EQ(colour.rgb(), c.colour);
}

// The colour follows the value alone, while the text also depends on the type: 13 is an internal
// fault for type 7 and unknown for type 1, yet orange for both. Drift is (50 - value) * 10
// percent, so 48 gives 20% and 40 gives 100%. Values outside 0 to 255 are unknown and white.
INSTANTIATE_TEST_SUITE_P(
    FirstTable, StatusTexts,
    ::testing::Values(StatusCase{0, 1, -1, "Unknown", kOrange}, StatusCase{0, 7, 3, "Unknown", kOrange},
                      StatusCase{255, 0, -1, "Device at power-up", kBlue},
                      StatusCase{255, 7, 1, "Device at power-up", kBlue},
                      StatusCase{255, 8, 1, "Unknown", kBlue},
                      StatusCase{50, 8, -1, "Unknown", kGreen},
                      StatusCase{3, 4, 0, "Internal fault", kOrange},
                      StatusCase{50, 4, 0, "Normal", kGreen},
                      StatusCase{2, 5, -1, "Contact is open", kOrange},
                      StatusCase{2, 1, -1, "Internal fault", kOrange},
                      StatusCase{150, 6, 1, "Alarm", kRed},
                      StatusCase{62, 5, 1, "Normal", kGreen},
                      StatusCase{48, 7, -1, "20% Drift", kYellow},
                      StatusCase{40, 1, 1, "100% Drift", kYellow},
                      StatusCase{49, 1, 1, "10% Drift", kYellow},
                      StatusCase{13, 7, 1, "Internal fault", kOrange},
                      StatusCase{13, 1, 1, "Unknown", kOrange},
                      StatusCase{160, 1, -1, "Alarm_4 : 3%/ft D1..D2", kRed},
                      StatusCase{39, 2, 0, "Normal", kYellow},
                      StatusCase{252, 3, 0, "Normal", kBlue},
                      StatusCase{253, 3, 0, "Remote test", kBlue},
                      StatusCase{254, 7, 0, "Magnet test", kBlue},
                      StatusCase{37, 2, 0, "Battery not available", kYellow},
                      StatusCase{19, 0, 0, "Generic RF trouble", kOrange},
                      StatusCase{300, 1, -1, "Unknown", kWhite},
                      StatusCase{-1, 1, -1, "Unknown", kWhite}));

// The colours match the first table but the texts differ: value 50 is normal for type 4 there and
// unknown here, where 62 is normal. An unknown text still gets its value's colour, as 150 with
// type 5 shows in red. For types 9 and 10 one value can describe input and output together.
INSTANTIATE_TEST_SUITE_P(
    SecondTable, StatusTexts,
    ::testing::Values(StatusCase{255, 1, 2, "Unknown", kBlue},
                      StatusCase{48, 2, 2, "Unknown", kYellow},
                      StatusCase{48, 7, 2, "20% Drift", kYellow},
                      StatusCase{48, 0, 2, "Generic RF trouble", kYellow},
                      StatusCase{22, 0, 2, "Generic RF trouble", kOrange},
                      StatusCase{21, 0, 2, "Unknown", kOrange},
                      StatusCase{16, 0, 2, "Unknown", kOrange},
                      StatusCase{16, 12, 2, "Battery not available", kOrange},
                      StatusCase{13, 3, 2, "Internal fault", kOrange},
                      StatusCase{6, 4, 2, "Unknown", kOrange},
                      StatusCase{8, 4, 2, "Internal fault", kOrange},
                      StatusCase{2, 6, 2, "Contact is open", kOrange},
                      StatusCase{62, 8, 5, "Normal", kGreen},
                      StatusCase{62, 4, 2, "Normal", kGreen},
                      StatusCase{50, 4, 2, "Unknown", kGreen},
                      StatusCase{99, 7, 2, "Normal", kGreen},
                      StatusCase{249, 2, 2, "Alarm", kRed},
                      StatusCase{150, 5, 2, "Unknown", kRed},
                      StatusCase{6, 9, 2, "Unknown", kOrange},
                      StatusCase{12, 10, 2, "External battery fault", kOrange},
                      StatusCase{50, 9, 2, "Input: Normal ; Output: Normal", kGreen},
                      StatusCase{110, 10, 2, "Input: Short (Alarm) ; Output: External supply low voltage",
                                 kRed},
                      StatusCase{10, 11, 2, "Internal fault", kOrange},
                      StatusCase{253, 12, 2, "Remote test", kBlue},
                      StatusCase{254, 12, 2, "Unknown", kBlue},
                      StatusCase{38, 8, 2, "Battery warning", kYellow},
                      StatusCase{50, 13, 2, "Unknown", kGreen},
                      StatusCase{50, -1, 0, "Unknown", kGreen}));

TEST(StatusText, IsTranslatedButNotItsPercentage) {
  TestEnv env;
  TfrmHelper& helper = env.helper();
  TranslationTable table;
  // A 00 line holds the source text and the 02 line after it the translation for language 2. The
  // table needs a single entry for the word Drift, because the percentage is put in front after
  // the lookup: (50 - 41) * 10 gives 90.
  table.loadLines({"00*Drift|", "02*Abdrift|", "00*Normal|", "02*Normal DE|"});
  helper.setTranslationTable(table);
  cfgLANG = 2;
  QColor colour;
  EXPECT_EQ(DeviceStatusText(41, 1, 0, colour), "90% Abdrift");
  EXPECT_EQ(DeviceStatusText(50, 1, 0, colour), "Normal DE");
}

// --- type names ------------------------------------------------------------------------

TEST(DeviceTypeNames, ComeFromTheStartUpTables) {
  TestEnv env;
  EXPECT_EQ(DeviceTypeName(9), "I/O Module Unsupervised");
  EXPECT_EQ(DeviceTypeShortName(9), "I/O Mod. Uns.");
  EXPECT_EQ(DeviceTypeShortName(12), "Sounder-str");
  EXPECT_EQ(DeviceTypeName(8), "R. Indicator");
  // The name is read from the global table at each call, so a changed entry shows at once.
  gTypeLongName[7] = QStringLiteral("Optical");
  EXPECT_EQ(DeviceTypeName(7), "Optical");
  // Type 12 is the last one; numbers on either side of the table give an empty name.
  EXPECT_EQ(DeviceTypeName(13), "");
  EXPECT_EQ(DeviceTypeShortName(-1), "");
}

// --- wall materials and environments ----------------------------------------------------

TEST(WallMaterials, BuiltInRowsByTypeNumber) {
  TestEnv env;
  env.helper();
  // Attenuation per built-in row. The size is tied to the constant: if rows are removed this no
  // longer compiles, and if rows are added the missing entries are 0 and the comparison shows it.
  const int expected[kBuiltInWallMaterials] = {1, 2, 3, 4, 5, 7, 12, 12, 14, 17, 23, 27, 28, 35};
  for (int k = 0; k < kBuiltInWallMaterials; ++k) {
    for (int type : {k, 1000 + k}) {  // no walls file: both name the built-in row
      int att = -1;
      QString name;
      FillWallMaterials(type, att, name);
      EXPECT_EQ(att, expected[k]) << type;
      EXPECT_EQ(name, QString::fromUtf8(kWallMaterials[k].name)) << type;
    }
  }
  int att = -1;
  QString name;
  // Without a wall list, a negative type falls back to the custom material with no attenuation.
  FillWallMaterials(-3, att, name);
  EXPECT_EQ(name, "Custom");
  EXPECT_EQ(att, 0);
}

TEST(WallMaterials, LinesOfTheMaterialsList) {
  TestEnv env;
  TfrmHelper& helper = env.helper();
  TranslationTable table;
  table.loadLines({"00*Plaster|", "02*Putz|"});
  helper.setTranslationTable(table);
  cfgLANG = 2;
  // With a list loaded, a small type number is an index into it: type 0 gives 1 and Glass, type 1
  // gives 7 and the translated Plaster. An unreadable number, as in the third line, makes the
  // entry unknown with 0, and so does an index outside the list. Types from 1000 still reach the
  // built-in rows: 1006 is row 6 with 12, and 1020 lies past the last row and becomes custom.
  lstWalls = QStringList{"01|Glass", "07|Plaster", "x7|Bad"};
  struct Case {
    int type;
    int att;
    const char* name;
  } cases[] = {{0, 1, "Glass"},     {1, 7, "Putz"},     {2, 0, "Unknown"},
               {3, 0, "Unknown"},   {-1, 0, "Unknown"}, {1006, 12, "Concrete 4'' / 102 mm"},
               {1020, 0, "Custom"}};
  // The type is printed on failure because all the cases share these two checks.
  for (const Case& c : cases) {
    int att = -1;
    QString name;
    FillWallMaterials(c.type, att, name);
    EXPECT_EQ(att, c.att) << c.type;
    EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.type;
  }
}

TEST(Environments, TableAndUnknownIndexes) {
  TestEnv env;
  env.helper();
  // Index 9 is the last named environment and 99 stands for a custom one with coefficient 20. For
  // other indexes the coefficient keeps the caller's -7, but the name is cleared, so a caller
  // cannot rely on both being left alone.
  const struct {
    int index;
    int coefficient;
    const char* name;
  } cases[] = {{0, 20, "Free space"},
               {1, 18, "Rooms with long, linear aisles (corridors)"},
               {7, 40, "Rooms in closed-plan office buildings"},
               {8, 30, "Rooms/Long unobstructed paths"},
               {9, 33, "Residential/Office"},
               {99, 20, "Custom"},
               {10, -7, ""},
               {-1, -7, ""}};
  for (const auto& c : cases) {
    int coefficient = -7;
    QString name = QStringLiteral("old");
    FillEnvironments(c.index, coefficient, name);
    EXPECT_EQ(coefficient, c.coefficient) << c.index;
    EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.index;
  }
}

}  // namespace
