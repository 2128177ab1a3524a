// The mesh tool's checks and the generator input it assembles from the design.
#include "MeshToolTestSupport.h"
#include "editor/map/MapGlobals.h"
#include "app/frmHelperFormat.h"

namespace {

// Design indices start at 0 with the gateway, while AddressLabel is given a number one higher: the
// first placed device, index 1, is labelled by AddressLabel(2).
QString label(int designIndex) { return AddressLabel(designIndex + 1); }

class MeshToolChecks : public MeshToolTest {};

struct CheckCase {
  const char* what;
  MeshToolMode mode;
  std::function<void()> design;
  QString message;  // empty: the input is ready
};

TEST_F(MeshToolChecks, RefusalsComeInTheirOrderWithTheirTexts) {
  const QString metric = QStringLiteral("Please set the metric reference!");
  // The cases follow the order of the checks: metric reference, number of nodes, floor numbers,
  // devices, walls. Where a design has two faults, the expected text shows which check speaks
  // first. The first case has neither a metric reference nor a second node, and the metric text
  // wins.
  const CheckCase cases[] = {
      {"no metric reference, only the gateway", MeshToolMode::Generation,
       [this] { gProjectDb->execSql("DELETE FROM cfg_metrics WHERE id_cfg = ?", {cfg()}); }, metric},
      {"reference ends coincide", MeshToolMode::Evaluation,
       [this] {
         metricReference(5, 5, 5, 5, 1000);
         placed(kTypePhoto, 200, 100);
       },
       metric},
      {"stored length 0", MeshToolMode::OneDevice,
       [this] {
         metricReference(0, 0, 100, 0, 0);
         placed(kTypePhoto, 200, 100);
       },
       metric},
      {"only the gateway", MeshToolMode::Evaluation, [] {}, QStringLiteral("Missing nodes!")},
      {"floors 0 and 2", MeshToolMode::Generation,
       [this] {
         placed(kTypePhoto, 200, 100);
         // Two rows must be numbered 0 and 1. Here 0 and 2 leave number 1 unfilled, so the text
         // names floor #1; the next case gets the same text from 0 and 0.
         floorRow(0, 0, 1000, 1000, 0, 0, 0, 300);
         floorRow(0, 0, 1000, 1000, 0, 0, 2, 300);
       },
       QStringLiteral("Missing floor information: floor #1")},
      {"two floors numbered 0", MeshToolMode::Evaluation,
       [this] {
         placed(kTypePhoto, 200, 100);
         floorRow(0, 0, 1000, 1000, 0, 0, 0, 300);
         floorRow(0, 0, 1000, 1000, 0, 0, 0, 300);
       },
       QStringLiteral("Missing floor information: floor #1")},
      {"an R. Indicator without links, generation", MeshToolMode::Generation,
       [this] {
         placed(kTypePhoto, 200, 100);
         placed(kTypeIndicator, 300, 100);
       },
       QStringLiteral("This device requires at least one specified link:  #") + label(2)},
      {"an R. Indicator without links, evaluation", MeshToolMode::Evaluation,
       [this] {
         placed(kTypePhoto, 200, 100);
         placed(kTypeIndicator, 300, 100);
       },
       QString()},
      {"a device outside every floor, before an R. Indicator", MeshToolMode::Generation,
       [this] {
         // Two faults again: the photo at x = 900 is beyond the floor's edge at 500, and the
         // indicator has no link. Devices are examined in design order, so device 1 is reported
         // and the indicator is not reached.
         floorRow(0, 0, 500, 500, 0, 0, 0, 300);
         placed(kTypePhoto, 900, 100);
         placed(kTypeIndicator, 300, 100);
       },
       QStringLiteral("A device is outside all floors: device #") + label(1)},
      {"a wall outside every floor", MeshToolMode::OneDevice,
       [this] {
         // The first wall fits. The second starts inside at x = 400 but ends at 600, past the edge
         // at 500, and one end outside is enough. The text numbers walls from 1, hence #2.
         floorRow(0, 0, 500, 500, 0, 0, 0, 300);
         placed(kTypePhoto, 200, 100);
         wall(10, 10, 20, 20, 5);
         wall(400, 10, 600, 10, 5);
       },
       QStringLiteral("A wall is outside all floors: wall #2")},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.what);
    // clearDesign must leave a gateway and a usable metric reference behind: the case with an
    // empty design expects the node text, which comes only after the metric check has passed.
    clearDesign();
    c.design();
    MeshToolInput input;
    EXPECT_EQ(assemble(c.mode, input), c.message);
  }
}

// A refused run leaves the stored links as they were, but not the globals: the map mark, the
// coefficient and the link type in memory have already changed when the device check fails. The
// indicator, index 2, is handled before the photo at x = 400, index 3, which the floor ending at
// 350 does not hold.
TEST_F(MeshToolChecks, AFailingCheckWritesNothingAndLeavesWhatItChanged) {
  placed(kTypePhoto, 200, 100);
  const int indicator = placed(kTypeIndicator, 300, 100);
  const int photo = placed(kTypePhoto, 400, 100);
  link(gateway(), photo, kPrimaryLink);
  link(photo, indicator, kSecondaryLink);  // the indicator's only link: it runs as primary
  floorRow(0, 0, 350, 500, 0, 0, 0, 300);  // the last photo lies outside
  cfgMOPTIM = 1;
  cfgENVATT = 25;
  gMapMarkX = gMapMarkY = 7;
  const QStringList before = storedLinks();
  // A generation returns -1 after success as well, so the refusal has to be read from the message,
  // the empty build list and the unchanged links.
  EXPECT_EQ(run(MeshToolMode::Generation), -1);
  EXPECT_EQ(messages(), QStringList{QStringLiteral("A device is outside all floors: device #") + label(3)});
  EXPECT_EQ(storedLinks(), before);
  EXPECT_FALSE(gUndoOffered);
  EXPECT_TRUE(m_builds.calls.empty());
  EXPECT_EQ(gMapMarkX, -1);
  EXPECT_EQ(gMapMarkY, -1);
  EXPECT_EQ(cfgENVATT, cfgSATTFM);  // the optimisation's coefficient
  EXPECT_EQ(m_view.events, (QStringList{"reset", "options"}));
  // The indicator examined before the failing device runs on its link as primary.
  EXPECT_EQ(gLinkType[1], kPrimaryLink);
}

// The value that choose returns decides what happens to the edited options: 1 stores them without
// starting, 2 drops them, and other tests return 6 to go on with the generation.
TEST_F(MeshToolChecks, OptionsClosedWithOkAreKeptAndNothingRuns) {
  rowOf(2);
  m_view.choose = [](MeshOptions& o) {
    o.optimisation = 1;
    o.coefficient = 33;
    o.wallsCorrection = 4;
    o.autoWalls = true;
    return 1;
  };
  run(MeshToolMode::Generation);
  EXPECT_EQ(cfgMOPTIM, 1);
  EXPECT_EQ(cfgENVATT, 33);
  EXPECT_EQ(gWallsCorrection, 4);
  EXPECT_TRUE(m_builds.calls.empty());
  EXPECT_TRUE(messages().isEmpty());

  m_view.choose = [](MeshOptions& o) {
    o.coefficient = 50;
    return 2;
  };
  run(MeshToolMode::Generation);
  EXPECT_EQ(cfgENVATT, 33);  // a cancel changes nothing
}

class MeshToolInputs : public MeshToolTest {};

// pixelsPerMetre is the pixel distance between the two ends over the length in metres: (30, 40) is
// 50 pixels away and 250 cm is 2.5 m, so 20. The maximum cost is the distance limit, taken as
// centimetres, on that scale: 13000 / 100 * 20 = 2600. In the second case 10 * 3.003 = 30.03 ends
// as the whole number 30.
TEST_F(MeshToolInputs, ScaleAndMaximumCostFromTheMetricReference) {
  struct Case {
    int x2, y2, lengthCm, maxDistN;
    double pixelsPerMetre;
    int maxCostPx;
  };
  for (const Case& c : {Case{30, 40, 250, 13000, 20.0, 2600}, Case{10, 0, 333, 1000, 10.0 / 3.33, 30},
                        Case{100, 0, 1000, 0, 10.0, 0}}) {
    SCOPED_TRACE(c.lengthCm);
    metricReference(0, 0, c.x2, c.y2, c.lengthCm);
    cfgMAXDISTN = c.maxDistN;
    placed(kTypePhoto, 200, 100);
    MeshToolInput input;
    ASSERT_EQ(assemble(MeshToolMode::Evaluation, input), QString());
    EXPECT_DOUBLE_EQ(input.pixelsPerMetre, c.pixelsPerMetre);
    EXPECT_DOUBLE_EQ(input.build.metresPerPixel, 1.0 / c.pixelsPerMetre);
    EXPECT_EQ(input.build.maxCostPx, c.maxCostPx);
    EXPECT_EQ(input.build.maxPrimaryLength, cfgMAXDISTP);
    EXPECT_EQ(input.build.maxSecondaryLength, cfgMAXDISTP_2);
  }
}

TEST_F(MeshToolInputs, WithoutFloorsEveryNodeIsOnTheGroundAsDrawn) {
  placed(kTypePhoto, 250, 130);
  wall(1, 2, 3, 4, 7);
  MeshToolInput input;
  ASSERT_EQ(assemble(MeshToolMode::Evaluation, input), QString());
  const MeshBuildInput& b = input.build;
  EXPECT_EQ(b.nodeCount, 2);
  EXPECT_EQ(b.floorCount, 0);
  EXPECT_EQ(b.floorHeight[0], 0.0);
  // The gateway is node 0 at (100, 100), the photo node 1. The entry after the last node is -1,
  // the end mark, and wallFloor is closed the same way.
  EXPECT_EQ(std::vector<int>(b.nodeX, b.nodeX + 3), (std::vector<int>{100, 250, -1}));
  EXPECT_EQ(std::vector<int>(b.nodeY, b.nodeY + 2), (std::vector<int>{100, 130}));
  EXPECT_EQ(std::vector<int>(b.nodeZ, b.nodeZ + 2), (std::vector<int>{0, 0}));
  EXPECT_EQ(b.wallFloor[0], 0);
  EXPECT_EQ(b.wallX2[0], 3);
  EXPECT_EQ(b.wallFloor[1], -1);
  EXPECT_EQ(b.wallAttenuation[1], kWallNone);
}

// A position belongs to the lowest-numbered floor whose rectangle holds it, edges included, and is
// stored relative to that floor's reference point: the photo at (2000, 1000) becomes (0, 950) on
// floor 1. Heights are in pixels, so 300 cm at 10 pixels per metre is 30.
TEST_F(MeshToolInputs, FloorsGiveHeightsAndShiftPositionsByTheirReferencePoint) {
  // Written out of number order: the input takes them by number.
  floorRow(2000, 0, 3000, 1000, 2000, 50, 1, 250, 12);
  floorRow(1000, 1000, 0, 0, 10, 20, 0, 300, 9);  // corners in any order
  floorRow(0, 0, 3000, 1000, 0, 0, 2, 400, 5);    // overlaps both, has the highest number
  const int onGround = placed(kTypePhoto, 500, 500);
  const int mcpUpstairs = placed(kTypeMcp, 2500, 500);
  const int photoUpstairs = placed(kTypePhoto, 2000, 1000);  // on the corner: inside
  const int onTop = placed(kTypeSounder, 1500, 500);         // only floor 2 holds it
  (void)onGround, (void)mcpUpstairs, (void)photoUpstairs, (void)onTop;
  wall(2100, 100, 2200, 200, 6);
  MeshToolInput input;
  ASSERT_EQ(assemble(MeshToolMode::Evaluation, input), QString());
  const MeshBuildInput& b = input.build;
  EXPECT_EQ(b.floorCount, 3);
  EXPECT_EQ(std::vector<double>(b.floorHeight, b.floorHeight + 3), (std::vector<double>{30.0, 25.0, 40.0}));
  EXPECT_EQ(std::vector<double>(b.floorAttenuation, b.floorAttenuation + 3),
            (std::vector<double>{9.0, 12.0, 5.0}));
  EXPECT_EQ(std::vector<int>(b.nodeFloor, b.nodeFloor + 5), (std::vector<int>{0, 0, 1, 1, 2}));
  EXPECT_EQ(std::vector<int>(b.nodeX, b.nodeX + 5), (std::vector<int>{90, 490, 500, 0, 1500}));
  EXPECT_EQ(std::vector<int>(b.nodeY, b.nodeY + 5), (std::vector<int>{80, 480, 450, 950, 500}));
  // Floors below plus the own floor's height, 1 m for a low-mounted device.
  EXPECT_EQ(std::vector<int>(b.nodeZ, b.nodeZ + 5), (std::vector<int>{30, 30, 40, 55, 95}));
  EXPECT_EQ(b.wallFloor[0], 1);
  EXPECT_EQ(std::vector<int>({b.wallX1[0], b.wallY1[0], b.wallX2[0], b.wallY2[0]}),
            (std::vector<int>{100, 50, 200, 150}));
  EXPECT_EQ(input.floorXRef[1], 2000);
}

// The low mounting and indicator flags follow from the type. The prefer-gateway flag needs a
// location that begins with "*", whatever comes after it, so "x*" does not count; the gateway and
// the indicator stay false in spite of their "*".
TEST_F(MeshToolInputs, MountingIndicatorAndPreferGatewayFlags) {
  gProjectDb->execSql("UPDATE devices SET location = ? WHERE id = ?",
                      {dbText(QStringLiteral("*gw")), gateway()});
  const int types[] = {kTypeMcp, kTypeDkm, kTypeIoUnsupervised, kTypeIoSupervised, kTypePhoto,
                       kTypeIndicator, kTypeSounder};
  const char* locations[] = {"", "*", "x*", "*stairs", "*hall", "*hall", ""};
  for (int i = 0; i < 7; ++i) placed(types[i], 200 + 50 * i, 100, QString::fromLatin1(locations[i]));
  MeshToolInput input;
  ASSERT_EQ(assemble(MeshToolMode::Evaluation, input), QString());
  const MeshBuildInput& b = input.build;
  EXPECT_EQ(std::vector<bool>(b.nodeLowMounted, b.nodeLowMounted + 8),
            (std::vector<bool>{false, true, true, true, true, false, false, false}));
  EXPECT_EQ(std::vector<bool>(b.remoteIndicator, b.remoteIndicator + 8),
            (std::vector<bool>{false, false, false, false, false, false, true, false}));
  EXPECT_EQ(std::vector<bool>(b.nodePreferGateway, b.nodePreferGateway + 8),
            (std::vector<bool>{false, false, true, false, true, true, false, false}));
}

// With maintain the primary links are kept, the one to the indicator included; with
// indicatorOffered the links to the indicator are kept, whichever their type. A secondary link to
// the indicator has 10000 added to its father's node, so b, node 2, is written as 10002. The
// secondary link from the gateway to b is kept in none of the cases.
TEST_F(MeshToolInputs, KeptLinksAreMaintainedPrimariesAndIndicatorLinks) {
  const int a = placed(kTypePhoto, 200, 100);
  const int b = placed(kTypePhoto, 300, 100);
  const int ri = placed(kTypeIndicator, 400, 100);
  link(gateway(), a, kPrimaryLink);
  link(gateway(), b, kSecondaryLink);
  link(a, b, kPrimaryLink);
  link(a, ri, kPrimaryLink);
  link(b, ri, kSecondaryLink);
  struct Case {
    bool maintain, indicatorOffered;
    std::vector<int> fathers, children;
  };
  const Case cases[] = {
      {false, true, {1, 10002}, {3, 3}},
      {true, true, {0, 1, 1, 10002}, {1, 2, 3, 3}},
      {true, false, {0, 1, 1}, {1, 2, 3}},
      {false, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.maintain << c.indicatorOffered);
    gOtype7Set = c.indicatorOffered;
    MeshToolInput input;
    ASSERT_EQ(assemble(MeshToolMode::Generation, input, c.maintain), QString());
    const int n = input.keptLinkCount;
    EXPECT_EQ(std::vector<int>(input.build.linkFather, input.build.linkFather + n), c.fathers);
    EXPECT_EQ(std::vector<int>(input.build.linkChild, input.build.linkChild + n), c.children);
    EXPECT_EQ(input.build.linkFather[n], -1);
  }
}

// In gLocationMark -1 is unselected, 1 selected and 2 the root. The selected devices have design
// indices 1, 2 and 4; the root changes places with the first, giving {2, 1, 4}, and the node
// arrays and link ends must follow that order.
TEST_F(MeshToolInputs, LocationFilterSelectsNodesAndPutsTheRootFirst) {
  cfgMESHR = QStringLiteral("hall");
  const int a = placed(kTypePhoto, 200, 100, QStringLiteral("hall A"));
  const int root = placed(kTypeMcp, 300, 110, QStringLiteral("*hall"));
  const int other = placed(kTypePhoto, 400, 100, QStringLiteral("office"));
  const int d = placed(kTypePhoto, 500, 120, QStringLiteral("hall D"));
  link(gateway(), a, kPrimaryLink);  // the gateway is not selected
  link(a, d, kPrimaryLink);
  link(root, d, kSecondaryLink);
  link(other, a, kSecondaryLink);
  MeshToolInput input;
  ASSERT_EQ(assemble(MeshToolMode::Generation, input, true), QString());
  EXPECT_EQ(std::vector<int>(gLocationMark, gLocationMark + 5), (std::vector<int>{-1, 1, 2, -1, 1}));
  EXPECT_TRUE(input.filterActive);
  EXPECT_TRUE(input.build.gatewayFour);  // the root is no gateway
  const MeshBuildInput& b = input.build;
  ASSERT_EQ(b.nodeCount, 3);
  EXPECT_EQ(std::vector<int>(input.nodeIndex, input.nodeIndex + 4), (std::vector<int>{2, 1, 4, -1}));
  EXPECT_EQ(std::vector<int>(b.nodeX, b.nodeX + 3), (std::vector<int>{300, 200, 500}));
  EXPECT_EQ(std::vector<int>(b.nodeY, b.nodeY + 3), (std::vector<int>{110, 100, 120}));
  EXPECT_EQ(std::vector<bool>(b.nodeLowMounted, b.nodeLowMounted + 3), (std::vector<bool>{true, false, false}));
  // Only links between selected devices, renumbered after the swap.
  ASSERT_EQ(input.keptLinkCount, 1);
  EXPECT_EQ(b.linkFather[0], 1);
  EXPECT_EQ(b.linkChild[0], 2);
}

// The root is the gateway if its own location matches, else the device with "*" before the text,
// else the last match. The list of marks starts with the gateway's entry. Fewer than two matches
// count as missing nodes, and then the marks are not compared.
TEST_F(MeshToolInputs, LocationFilterRootRules) {
  struct Case {
    const char* gatewayLocation;
    std::vector<const char*> locations;
    std::vector<int> marks;
    bool missing;
    bool subMeshRoot;
  };
  const Case cases[] = {
      // The gateway's match makes it the root, even beside "*" + text.
      {"hall", {"*hall", "hall"}, {2, 1, 1}, false, false},
      // Without a "*" root the last match is the root.
      {"", {"hall", "x", "hall"}, {-1, 1, -1, 2}, false, true},
      // One match only, or none.
      {"", {"hall", "x"}, {-1, 1, -1}, true, false},
      {"", {"x"}, {-1, -1}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locations.size());
    clearDesign();
    gProjectDb->execSql("UPDATE devices SET location = ? WHERE id = ?",
                        {dbText(QString::fromLatin1(c.gatewayLocation)), gateway()});
    for (const char* l : c.locations) placed(kTypePhoto, 300, 100, QString::fromLatin1(l));
    reload();
    const LocationFilter f = ApplyLocationFilter(QStringLiteral("hall"));
    EXPECT_EQ(f.missingNodes, c.missing);
    if (c.missing) continue;
    EXPECT_EQ(std::vector<int>(gLocationMark, gLocationMark + c.marks.size()), c.marks);
    EXPECT_EQ(f.subMeshRoot, c.subMeshRoot);
  }
}

// The gateway and two devices would pass the plain node count; it is the filter, with its one
// match, that leaves too few nodes.
TEST_F(MeshToolChecks, FilterWithOneMatchStopsTheGeneration) {
  cfgMESHR = QStringLiteral("hall");
  placed(kTypePhoto, 200, 100, QStringLiteral("hall"));
  placed(kTypePhoto, 300, 100);
  run(MeshToolMode::Generation);
  EXPECT_EQ(messages(), QStringList{"Missing nodes!"});
  EXPECT_TRUE(m_builds.calls.empty());
}

// The correction is added to a positive loss and the sum stops at 0: 3 - 5 gives 0, 10 - 4 gives
// 6. With the automatic correction on, the stored 10 goes through unchanged. A stored 0 stays 0
// despite a correction of 5, and a negative loss becomes -1.0 instead of being corrected.
TEST_F(MeshToolInputs, WallLossesWithTheManualCorrection) {
  struct Case {
    int stored, correction;
    bool autoWalls;
    double expected;
  };
  const Case cases[] = {
      {3, -5, false, 0.0},   {3, 0, false, 3.0},    {10, 3, false, 13.0}, {10, -4, false, 6.0},
      {10, -4, true, 10.0},  {-2, -5, false, -1.0}, {-2, 8, false, -1.0}, {0, 5, false, 0.0},
  };
  // All walls are laid first, so wall i belongs to case i; each round then assembles every wall
  // under its own correction and reads just that one.
  for (const Case& c : cases) wall(0, 0, 10, 10, c.stored);
  placed(kTypePhoto, 200, 100);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(i);
    gWallsCorrection = c.correction;
    gWallsCorrectionAuto = c.autoWalls;
    MeshToolInput input;
    ASSERT_EQ(assemble(MeshToolMode::Evaluation, input), QString());
    EXPECT_EQ(input.build.wallAttenuation[i], c.expected);
  }
}

}  // namespace
