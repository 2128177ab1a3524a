/*
 * Runs the helpers for walls, floors and the metric reference against a project database and
 * checks the global arrays, the stored rows and the messages shown. The helpers bring the globals
 * up to date themselves, but rows written directly with SQL appear there only after reload().
 * Questions are answered in advance through ui(), whose messages gather until they are cleared.
 * Many checks use index 0, which holds because the test has just one wall or floor at that point.
 */
#include "support/DesignTestSupport.h"
#include "app/Settings.h"
#include "design/frmHelperBuilding.h"

namespace {

class Building : public DesignTest {
 protected:
  // Writes the row past AddFloor, so neither the limit nor the overlap test applies. This is how
  // the tests get floors drawn backwards, or with a number of their choice.
  void floorRow(int x1, int y1, int x2, int y2, int number) {
    gProjectDb->execSql("INSERT INTO cfg_floors (x1, y1, x2, y2, xref, yref, id_cfg, attenuation, "
                        "number, height, info) VALUES (?, ?, ?, ?, 0, 0, ?, 9, ?, 300, '')",
                        {x1, y1, x2, y2, cfg(), number});
  }
};

TEST_F(Building, WallsAreAddedEditedAndDeletedWithTheirTexts) {
  // Cleared before the first change, so that the check after AddWall can tell whether the
  // configuration was touched.
  clearConfigurationDate();
  AddWall(cfg(), 1, 2, 3, 4, 1006, 12, QStringLiteral("Beton ü"));
  ASSERT_EQ(gWallCount, 1);
  EXPECT_EQ(gWallX2[0], 3);
  EXPECT_EQ(gWallType[0], 1006);
  EXPECT_EQ(gWallAtten[0], 12);
  EXPECT_EQ(gWallText[0], "Beton ü");
  EXPECT_TRUE(configurationTouched());

  EditWall(cfg(), gWallId[0], 3, -2, QStringLiteral("Fire door"));
  EXPECT_EQ(gWallType[0], 3);
  EXPECT_EQ(gWallAtten[0], -2);
  EXPECT_EQ(gWallText[0], "Fire door");
  // An edit changes type, attenuation and text but leaves the coordinates alone.
  EXPECT_EQ(gWallY1[0], 2);

  DeleteWall(cfg(), gWallId[0]);
  EXPECT_EQ(gWallCount, 0);
  EXPECT_TRUE(ui().messages().isEmpty());
  // Adding, editing and deleting load the view once each, which makes three.
  EXPECT_EQ(view().loads, 3);
}

TEST_F(Building, TheWallAndFloorLimitsRefuseWithTheirWarnings) {
  for (int i = 0; i < kMaxWalls; ++i)
    gProjectDb->execSql("INSERT INTO walls (x1, id_cfg) VALUES (?, ?)", {i, cfg()});
  // The floors are 50 wide and start 100 apart, so they share no area, and the one added later at
  // 5000 lies clear of them. Its refusal can then come only from the limit.
  for (int i = 0; i < kMaxFloors; ++i) floorRow(100 * i, 0, 100 * i + 50, 50, i);
  reload();
  // The flag has to be cleared after the setup, or the last check could not show that refused
  // calls leave the project unmodified.
  clearModified();
  AddWall(cfg(), 0, 0, 1, 1, 0, 1, QString());
  AddFloor(cfg(), 5000, 5000, 5100, 5100);
  EXPECT_EQ(ui().texts(), (QStringList{"The maximum number of walls is 256!",
                                       "The maximum number of floors is 10!"}));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM walls"), kMaxWalls);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM cfg_floors"), kMaxFloors);
  EXPECT_FALSE(gProjectModified);
}

TEST_F(Building, TheLimitWarningIsBuiltFromItsTranslatedPiece) {
  TranslationTable table;
  // The 00 line holds the original text and the 02 line its translation for language 2, which
  // cfgLANG selects below. Only this piece is translated; the helper adds the number and the "!"
  // itself.
  table.loadLines({"00*The maximum number of walls is|", "02*Maximale Wandzahl:|"});
  helper().setTranslationTable(table);
  cfgLANG = 2;
  for (int i = 0; i < kMaxWalls; ++i)
    gProjectDb->execSql("INSERT INTO walls (x1, id_cfg) VALUES (?, ?)", {i, cfg()});
  reload();
  AddWall(cfg(), 0, 0, 1, 1, 0, 1, QString());
  EXPECT_EQ(ui().texts(), QStringList{"Maximale Wandzahl: 256!"});
}

TEST_F(Building, ANewFloorTakesTheNextNumberAndItsDefaults) {
  AddFloor(cfg(), 10, 20, 110, 220);
  ASSERT_EQ(gFloorCount, 1);
  EXPECT_EQ(gFloorNumber[0], 0);
  // The reference point of a new floor is the first corner given.
  EXPECT_EQ(gFloorXRef[0], 10);
  EXPECT_EQ(gFloorYRef[0], 20);
  EXPECT_EQ(gFloorHeight[0], 300);
  EXPECT_EQ(gFloorAtten[0], 9);
  EXPECT_EQ(gFloorInfo[0], "");

  // The new number is the highest one in use plus 1: with 9 and 2 stored it is 10, neither the
  // floor count nor the first gap.
  gProjectDb->execSql("UPDATE cfg_floors SET number = 9");
  floorRow(500, 500, 600, 600, 2);
  reload();
  AddFloor(cfg(), 1000, 1000, 1100, 1100);
  EXPECT_EQ(gFloorNumber[2], 10);
}

struct OverlapCase {
  const char* name;
  int x1, y1, x2, y2;
  bool refused;
};

void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }

// Building already derives from the GoogleTest base class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in that base a second time.
class FloorOverlap : public Building, public ::testing::WithParamInterface<OverlapCase> {};

// The stored floors: (100,100)-(200,200), and one drawn backwards,
// (500,500)-(400,400), which the test can never find.
TEST_P(FloorOverlap, TestsOnlyTheTwoCornersGiven) {
  const OverlapCase& c = GetParam();
  floorRow(100, 100, 200, 200, 0);
  floorRow(500, 500, 400, 400, 1);
  reload();
  AddFloor(cfg(), c.x1, c.y1, c.x2, c.y2);
  EXPECT_EQ(ui().texts(), c.refused ? QStringList{"Floors cannot have common areas in the map!"}
                                    : QStringList());
  // Two floors are stored beforehand, so a refusal leaves 2 and an accepted floor makes 3.
  EXPECT_EQ(gFloorCount, c.refused ? 2 : 3);
}

// The edges count as inside: a corner at x = 200 on the floor from 100 to 200 is refused, and one
// at x = 201 is accepted.
INSTANTIATE_TEST_SUITE_P(
    Table, FloorOverlap,
    ::testing::Values(OverlapCase{"FirstCornerInside", 150, 150, 300, 300, true},
                      OverlapCase{"SecondCornerInside", 0, 0, 150, 150, true},
                      OverlapCase{"FirstCornerOnTheEdge", 200, 120, 300, 300, true},
                      OverlapCase{"SecondCornerOnTheCorner", 0, 0, 100, 100, true},
                      OverlapCase{"EnclosingWithoutACornerInside", 50, 50, 250, 250, false},
                      OverlapCase{"Beside", 201, 100, 300, 200, false},
                      OverlapCase{"InsideABackwardsFloor", 450, 450, 460, 460, false}));

TEST_F(Building, FloorEditsMovesAndDeletes) {
  AddFloor(cfg(), 10, 20, 110, 220);
  // The id is kept in a variable because the array entry is gone once the floor is deleted, and
  // the last call still needs it.
  const int f = gFloorId[0];
  clearConfigurationDate();
  EditFloor(cfg(), f, 4, 15, 280, QStringLiteral("Level 4"));
  EXPECT_EQ(gFloorNumber[0], 4);
  EXPECT_EQ(gFloorAtten[0], 15);
  EXPECT_EQ(gFloorHeight[0], 280);
  EXPECT_EQ(gFloorInfo[0], "Level 4");
  EXPECT_TRUE(configurationTouched());

  MoveFloorReference(cfg(), f, 900, 901);  // need not lie inside
  EXPECT_EQ(gFloorXRef[0], 900);
  EXPECT_EQ(gFloorYRef[0], 901);

  // The answer has to be set before the call that asks. With No the floor stays, and the same call
  // with Yes removes it.
  ui().answer(mrNo);
  DeleteFloor(cfg(), f);
  EXPECT_EQ(ui().texts(), QStringList{"Are you sure you want to delete the selected floor ?"});
  EXPECT_EQ(gFloorCount, 1);
  ui().answer(mrYes);
  DeleteFloor(cfg(), f);
  EXPECT_EQ(gFloorCount, 0);
  // Without this the earlier questions would still be listed, and the check for no message would
  // fail.
  ui().clear();
  DeleteFloor(cfg(), f);  // no floor: not even the question
  EXPECT_TRUE(ui().messages().isEmpty());
}

TEST_F(Building, TheMetricReferenceIsReplacedOrRemoved) {
  SetMetricRuler(cfg(), 1, 2, 3, 4, 500);
  // A second call replaces the stored reference of the configuration and adds no row, so the count
  // stays 1.
  SetMetricRuler(cfg(), 10, 20, 30, 40, 1250);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM cfg_metrics WHERE id_cfg = ?", {cfg()}), 1);
  EXPECT_EQ(gRulerX1, 10);
  EXPECT_EQ(gRulerY2, 40);
  EXPECT_EQ(gRulerLength, 1250);

  // All zeros remove the reference: the row is deleted, and the five globals go to -1, not 0.
  SetMetricRuler(cfg(), 0, 0, 0, 0, 0);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM cfg_metrics WHERE id_cfg = ?", {cfg()}), 0);
  for (int v : {gRulerX1, gRulerY1, gRulerX2, gRulerY2, gRulerLength}) EXPECT_EQ(v, -1);
}

}  // namespace
