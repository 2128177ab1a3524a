// The end of a generation: which solution is written as links, and the
// message that names the devices left without parents.
#include "MeshToolTestSupport.h"
#include "editor/map/MapGlobals.h"
#include "app/frmHelperFormat.h"

namespace {

const QString kPrimaryText =
    QStringLiteral("Not possible to create a primary path. A device is not reachable.");
const QString kSecondaryText = QStringLiteral(
    "Not possible to create a secondary path. Secondary parent not found for one or more devices.");

// "  #<label> [<address>]" of a design index.
QString entry(int designIndex) {
  // The entry brings its own leading spaces, so a list is made by simply joining entries.
  return QStringLiteral("  #") + AddressLabel(designIndex + 1) + QStringLiteral(" [") +
         QString::number(gDevAddress[designIndex]) + u']';
}

// Each of the two kinds of build fails with its own code, so the search runs to its end without a
// solution.
int neverAMesh(const MeshBuildInput& in, MeshBuildOutput&) {
  return in.chainMode ? kMeshChainFailed : kMeshNoTree;
}

class MeshResult : public MeshToolTest {
 protected:
  void SetUp() override {
    MeshToolTest::SetUp();
    // Both values set how long the search is: with cfgMAX2SLP at 0 nothing is attempted, and with
    // cfgSATTFM at 42 a test below counts 23 coefficients. Small values keep the builds few.
    cfgMAX2SLP = 1;
    cfgSATTFM = 20;
  }
  void threeInARow() {
    namedAt(QStringLiteral("A"), kTypePhoto, 200, 100);
    namedAt(QStringLiteral("B"), kTypePhoto, 300, 100);
    namedAt(QStringLiteral("C"), kTypePhoto, 400, 100);
  }
  // Builds that answer with a repeater suggestion made from the chain
  // solution, changed by `edit`.
  void repeaterBuilds(std::function<void(MeshBuildOutput&)> edit) {
    cfgTRYWREP = false;
    m_builds.otherwise([edit](const MeshBuildInput& in, MeshBuildOutput& out) {
      if (in.chainMode) return kMeshChainFailed;
      // The chain solution is filled in first, so that whatever edit changes afterwards stands.
      chainSolution(in, out);
      edit(out);
      return kMeshRepeater;
    });
  }
};

TEST_F(MeshResult, AMeshIsWrittenAsOnePrimaryAndOneSecondaryLinkPerDevice) {
  threeInARow();
  m_builds.then(chainSolution);
  run(MeshToolMode::Generation);
  // The node in slot 1 takes no secondary parent.
  EXPECT_EQ(linksByName(), "G>A:0,A>B:0,B>C:0,G>B:1,G>C:1");
  // A generation stores no predicted attenuation; its new links carry -1 instead.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM links WHERE attenuation <> -1"), 0);
  EXPECT_EQ(gLinkCount, 5);  // the design was reloaded
  EXPECT_EQ(messages(), QStringList{"Mesh generated!"});
}

// The stored secondary link B>C is not among the maintained ones and is gone afterwards. A and B
// have their kept primary links, which leaves C, index 3, as the only unreachable device.
TEST_F(MeshResult, MaintainedPrimaryLinksAloneComeBackWhenNoSolutionIsFound) {
  threeInARow();
  addLinks(QStringLiteral("G>A:0,A>B:0,B>C:1"));
  m_view.choose = [](MeshOptions& o) {
    o.maintainPrimary = true;
    return 6;
  };
  m_builds.otherwise(neverAMesh);
  run(MeshToolMode::Generation);
  EXPECT_EQ(linksByName(), "G>A:0,A>B:0");
  // Only the device without a kept primary link is named.
  EXPECT_EQ(messages(), QStringList{kPrimaryText + "\r\n\r\nDevices: " + entry(3)});
}

// The maintained links put C under A, but the only solution, found in chain mode, puts it under B.
// A no must leave the stored links alone and give the controls back; a yes replaces A>C with B>C.
TEST_F(MeshResult, AChainWithoutTheMaintainedLinksIsWrittenOnlyAfterAYes) {
  threeInARow();
  addLinks(QStringLiteral("G>A:0,A>C:0"));
  m_view.choose = [](MeshOptions& o) {
    o.maintainPrimary = true;
    return 6;
  };
  m_builds.otherwise([](const MeshBuildInput& in, MeshBuildOutput& out) {
    return in.chainMode ? chainSolution(in, out) : kMeshNoTree;
  });
  const QString question =
      QStringLiteral("The solution will not take into account existing primary links. Continue?");
  ui().answer(mrNo);
  run(MeshToolMode::Generation);
  EXPECT_EQ(messages(), QStringList{question});
  EXPECT_EQ(linksByName(), "G>A:0,A>C:0");
  EXPECT_TRUE(m_view.controlsEnabled);

  ui().clear();
  ui().answer(mrYes);
  run(MeshToolMode::Generation);
  EXPECT_EQ(messages(), (QStringList{question, "Mesh generated!"}));
  EXPECT_EQ(linksByName(), "G>A:0,A>B:0,B>C:0,G>B:1,G>C:1");
}

TEST_F(MeshResult, KeptIndicatorLinksOfAFailedSearch) {
  const int a = namedAt(QStringLiteral("A"), kTypePhoto, 200, 100);
  namedAt(QStringLiteral("B"), kTypePhoto, 300, 100);
  namedAt(QStringLiteral("RI"), kTypeIndicator, 400, 100);
  addLinks(QStringLiteral("A>RI:0,B>RI:1"));
  (void)a;
  m_builds.otherwise(neverAMesh);
  run(MeshToolMode::Generation);
  // The kept secondary link is written; the indicator is listed without a
  // primary parent like any device.
  EXPECT_EQ(linksByName(), "B>RI:1");
  EXPECT_EQ(messages(), QStringList{kPrimaryText + "\r\n\r\nDevices: " + entry(1) + entry(2) + entry(3)});
}

TEST_F(MeshResult, SecondaryListBreaksAfterItsTenthEntryAndLeavesIndicatorsOut) {
  const std::vector<int> row = rowOf(21);
  const int indicator = placed(kTypeIndicator, 100, 300);
  // Without a link the checks would refuse the indicator before any build runs.
  link(row[0], indicator, kPrimaryLink);
  repeaterBuilds([](MeshBuildOutput& out) {
    for (int i = 1; i < kMeshListSize; ++i) out.secParent[i] = -1;
  });
  run(MeshToolMode::Generation);
  QString list;
  for (int d = 1; d <= 21; ++d) {
    list += entry(d);
    // There is one break after entry 10 and none after 20. The indicator, index 22, has no
    // secondary parent either but is not listed.
    if (d == 10) list += "\r\n";
  }
  EXPECT_EQ(messages(), QStringList{kSecondaryText + "\r\n\r\nDevices: " + list + "\r\n\r\n" +
                                    "Adding a repeater in the suggested position can solve the mesh."});
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM links WHERE type = 1"), 0);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM links WHERE type = 0"), 22);
}

TEST_F(MeshResult, RepeaterMarkIsShiftedByItsFloorsReferencePoint) {
  floorRow(0, 0, 1000, 1000, 10, 20, 0, 300);
  floorRow(2000, 0, 3000, 1000, 2000, 50, 1, 300);
  threeInARow();
  repeaterBuilds([](MeshBuildOutput& out) {
    // Floor 1 has its reference point at (2000, 50), so (40, 50) on that floor is (2040, 100) on
    // the map.
    out.outRepeaterX = 40;
    out.outRepeaterY = 50;
    out.outRepeaterFloor = 1;
  });
  run(MeshToolMode::Generation);
  EXPECT_EQ(gMapMarkX, 2040);
  EXPECT_EQ(gMapMarkY, 100);
  EXPECT_EQ(m_view.events.last(), "repaint");
}

TEST_F(MeshResult, ALinkToTheProposedRepeaterIsNotWritten) {
  threeInARow();
  repeaterBuilds([](MeshBuildOutput& out) {
    // Nodes 0 to 3 are the gateway, A, B and C, so 4 is one past them and has no device id that a
    // link could store. C loses its primary link and B its secondary one; the rest of the chain is
    // written.
    out.primParent[3] = 4;  // node N: the repeater
    out.secParent[2] = 4;
  });
  run(MeshToolMode::Generation);
  EXPECT_EQ(linksByName(), "G>A:0,A>B:0,G>C:1");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM links WHERE id_father NOT IN (SELECT id FROM devices)"), 0);
}

TEST_F(MeshResult, AdministratorSeesTheGeneratorsSlotsOnTheFilteredDevices) {
  cfgUSRLVL = 1;
  cfgMESHR = QStringLiteral("hall");
  namedAt(QStringLiteral("A"), kTypePhoto, 200, 100);
  gProjectDb->execSql("UPDATE devices SET location = ? WHERE id = ?",
                      {dbText(QStringLiteral("hall")), id(QStringLiteral("A"))});
  namedAt(QStringLiteral("B"), kTypePhoto, 300, 100);
  namedAt(QStringLiteral("C"), kTypePhoto, 400, 100);
  gProjectDb->execSql("UPDATE devices SET location = ? WHERE id = ?",
                      {dbText(QStringLiteral("*hall")), id(QStringLiteral("C"))});
  addLinks(QStringLiteral("G>B:0,B>A:1"));
  // The root C is node 0 and A node 1; the gateway and B are not selected. The chain is therefore
  // the single link C>A, and the generator's slot 7 for node 1 ends on A, design index 1.
  m_builds.then([](const MeshBuildInput& in, MeshBuildOutput& out) {
    EXPECT_EQ(in.nodeCount, 2);
    gGenSlot[0] = 0;
    gGenSlot[1] = 7;
    return chainSolution(in, out);
  });
  run(MeshToolMode::Generation);
  // Links between unselected devices stay; one to a selected device is replaced.
  EXPECT_EQ(linksByName(), "G>B:0,C>A:0");
  EXPECT_EQ(gDevSlot[1], 7);  // A is node 1
  EXPECT_EQ(messages(), QStringList{"Mesh generated!"});
}

// A distance limit of 0 makes the real generator refuse each build. The 23 captions match the
// coefficients from 20 to 42, both included.
TEST_F(MeshResult, EveryBuildRefusingItsLimitsEndsWithEveryDeviceUnreachable) {
  cfgSATTFM = 42;
  cfgMAXDISTN = 0;
  threeInARow();
  run(MeshToolMode::Generation, RunMeshBuild);
  EXPECT_EQ(gLinkCount, 0);
  EXPECT_EQ(messages(), QStringList{kPrimaryText + "\r\n\r\nDevices: " + entry(1) + entry(2) + entry(3)});
  // Every cycle stops after its first attempt: 23 coefficients.
  EXPECT_EQ(m_view.captions.filter("(#").size(), 23);
}

// With no attempt made there is no partial solution to write or to name devices from, hence the
// general text without a list. The stored link G>A was not maintained and is removed.
TEST_F(MeshResult, NoPartialSolutionAtAll) {
  cfgMAX2SLP = 0;  // no attempt
  threeInARow();
  addLinks(QStringLiteral("G>A:0"));
  m_builds.otherwise(neverAMesh);
  run(MeshToolMode::Generation);
  EXPECT_EQ(gLinkCount, 0);
  EXPECT_EQ(messages(), QStringList{"Not possible to create a mesh. Some devices are not reachable."});
}

// The form of the message depends on gGenFailNode. With 0 the devices without a secondary parent
// are listed, here C alone, as A in slot 1 needs none. With 1 it points to node 1, which the
// second run has turned into an indicator, so no device is named.
TEST_F(MeshResult, SecondaryFailuresNameTheDevicesOrTheFirstOneAffected) {
  threeInARow();
  auto missingSecondary = [](int failNode) {
    return [failNode](const MeshBuildInput& in, MeshBuildOutput& out) {
      if (in.chainMode) return kMeshChainFailed;
      chainSolution(in, out);
      out.secParent[3] = -1;
      gGenFailNode = failNode;
      return kMeshNoTree;
    };
  };
  m_builds.otherwise(missingSecondary(0));
  run(MeshToolMode::Generation);
  EXPECT_EQ(messages(), QStringList{kSecondaryText + "\r\n\r\nDevices: " + entry(3)});

  ui().clear();
  gProjectDb->execSql("UPDATE devices SET type = ? WHERE id = ?", {kTypeIndicator, id("A")});
  m_builds.otherwise(missingSecondary(1));
  addLinks(QStringLiteral("G>B:0,B>A:0"));
  run(MeshToolMode::Generation);
  // The first device affected is an indicator: the text alone.
  EXPECT_EQ(messages(), QStringList{kSecondaryText});
}

}  // namespace
