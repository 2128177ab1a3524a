// The mesh search of a generation, through scripted builds: the order of the
// builds and their arguments, the captions, the cycles, the fall-backs, the
// question about existing primary links, stop and errors.
#include <stdexcept>

#include "MeshToolTestSupport.h"
#include "app/AppGlobals.h"
#include "editor/map/MapGlobals.h"
#include "app/frmHelperFormat.h"

namespace {

class MeshSearchRun : public MeshToolTest {
 protected:
  void SetUp() override {
    MeshToolTest::SetUp();
    m_row = rowOf(3);
  }
  std::vector<int> m_row;
  // The builds of a kind, in order.
  std::vector<BuildCall> builds(bool chain) const {
    std::vector<BuildCall> out;
    for (const BuildCall& c : m_builds.calls)
      if (c.chainMode == chain) out.push_back(c);
    return out;
  }
  // The attempt captions the search showed.
  QStringList attemptCaptions() const {
    return m_view.captions.filter(QStringLiteral("(#"));
  }
  // "Auto" walls correction down to `correction`, one iteration per child
  // limit, coefficient cycles up to `sattfm`, one 5 dB wall.
  void autoWallsDownTo(int correction, int sattfm) {
    cfgMAX2SLP = 1;
    cfgSATTFM = sattfm;
    gWallsCorrection = correction;
    gWallsCorrectionAuto = true;
    wall(150, 0, 150, 200, 5);
  }
  // A first build that leaves an exclusion behind, then a mesh: the phase's
  // second build finds it.
  void meshAfterAnExclusion() {
    m_builds.then([](const MeshBuildInput&, MeshBuildOutput&) {
      gExclFather[0] = 1;
      gExclChild[0] = 2;
      gExclCount = 1;
      return kMeshNoRepeater;
    });
    m_builds.then(chainSolution);
  }
};

TEST_F(MeshSearchRun, AFirstBuildThatSucceedsIsTheWholeSearch) {
  link(gateway(), m_row[0], kPrimaryLink);
  m_view.choose = [](MeshOptions& o) {
    o.maintainPrimary = true;
    return 6;
  };
  m_builds.then(chainSolution);
  EXPECT_EQ(run(MeshToolMode::Generation), -1);
  ASSERT_EQ(m_builds.calls.size(), 1u);
  const BuildCall& c = m_builds.calls[0];
  EXPECT_EQ(c.coefficient, 20);
  EXPECT_EQ(c.iteration, 0);
  EXPECT_EQ(c.maxChildren, 2);
  EXPECT_TRUE(c.capped);
  EXPECT_FALSE(c.chainMode);
  EXPECT_EQ(c.max2Slp, 96);
  EXPECT_EQ(attemptCaptions(), QStringList{" Computing...  (#1)"});
  EXPECT_EQ(messages(), QStringList{"Mesh generated!"});  // no question: gGenRun is 0
  EXPECT_FALSE(gCapToMaxAttenuation);
  EXPECT_EQ(m_view.events.first(), "reset");
  EXPECT_TRUE(m_view.events.contains("stop shown"));
  EXPECT_EQ(m_view.events.mid(m_view.events.size() - 5),
            (QStringList{"stop hidden", "picture restored", "busy hidden", "controls on", "repaint"}));
}

TEST_F(MeshSearchRun, CaptionNumberGrowsEveryTenAttemptsAndPhasesAlternate) {
  cfgMAX2SLP = 4;
  cfgSATTFM = 21;
  m_builds.otherwise([](const MeshBuildInput&, MeshBuildOutput&) { return kMeshNoTree; });
  run(MeshToolMode::Generation);
  // Coefficient 20: child limits 2 to 4; coefficient 21: limit 4 only.
  const QStringList captions = attemptCaptions();
  ASSERT_EQ(captions.size(), 16);
  EXPECT_EQ(captions[8], " Computing...  (#1)");
  EXPECT_EQ(captions[9], " Computing...  (#2)");
  EXPECT_EQ(captions[15], " Computing...  (#2)");
  const std::vector<BuildCall> generation = builds(false);
  ASSERT_EQ(generation.size(), 32u);
  std::vector<int> limits, iterations;
  for (size_t k = 0; k < generation.size(); k += 2) {
    EXPECT_TRUE(generation[k].capped) << k;        // phase 1
    EXPECT_FALSE(generation[k + 1].capped) << k;   // phase 2
    limits.push_back(generation[k].maxChildren);
    iterations.push_back(generation[k].iteration);
  }
  EXPECT_EQ(limits, (std::vector<int>{2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4}));
  EXPECT_EQ(iterations, (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3}));
  EXPECT_EQ(generation.back().coefficient, 21);
  // Each cycle ends with the chain variants 0 and 1.
  const std::vector<BuildCall> chains = builds(true);
  ASSERT_EQ(chains.size(), 4u);
  EXPECT_EQ(chains[0].chainVariant, 0);
  EXPECT_EQ(chains[1].chainVariant, 1);
  EXPECT_EQ(chains[2].coefficient, 21);
  // No solution: the best partial one (empty) names every device.
  ASSERT_EQ(messages().size(), 1);
  EXPECT_TRUE(messages()[0].startsWith(
      "Not possible to create a primary path. A device is not reachable.\r\n\r\nDevices:   #"));
}

TEST_F(MeshSearchRun, QuickSearchSkipsTheCappedPhase) {
  cfgBFASLPER = true;
  cfgFASSLP = 3;
  cfgSATTFM = 20;
  m_builds.otherwise([](const MeshBuildInput&, MeshBuildOutput&) { return kMeshNoTree; });
  run(MeshToolMode::Generation);
  const std::vector<BuildCall> generation = builds(false);
  ASSERT_EQ(generation.size(), 3u);
  for (const BuildCall& c : generation) {
    EXPECT_FALSE(c.capped);
    EXPECT_EQ(c.maxChildren, 4);
    EXPECT_EQ(c.max2Slp, 3);
  }
  EXPECT_TRUE(cfgBFASLPER);
  EXPECT_EQ(cfgMAX2SLP, 96);
}

TEST_F(MeshSearchRun, CoefficientCyclesOfBothOptimisations) {
  cfgMAX2SLP = 1;
  m_builds.otherwise([](const MeshBuildInput&, MeshBuildOutput&) { return kMeshNoTree; });
  auto cycleCoefficients = [this] {
    std::vector<int> out;
    for (const BuildCall& c : builds(true))
      if (c.chainVariant == 0) out.push_back(c.coefficient);
    return out;
  };
  std::vector<int> upward, downward;
  for (int c = 20; c <= 42; ++c) upward.push_back(c);
  downward.assign(upward.rbegin(), upward.rend());

  run(MeshToolMode::Generation);
  EXPECT_EQ(cycleCoefficients(), upward);
  EXPECT_EQ(builds(false).front().maxChildren, 2);
  EXPECT_EQ(cfgENVATT, 42);

  m_builds.calls.clear();
  cfgMOPTIM = 1;
  run(MeshToolMode::Generation);
  EXPECT_EQ(cycleCoefficients(), downward);
  for (const BuildCall& c : builds(false)) EXPECT_EQ(c.maxChildren, 4);  // lower coefficients
  EXPECT_EQ(cfgENVATT, 20);
}

TEST_F(MeshSearchRun, AutoWallsStepsAfterTheCoefficientCycles) {
  autoWallsDownTo(-3, 21);
  m_builds.otherwise([](const MeshBuildInput&, MeshBuildOutput&) { return kMeshNoTree; });
  run(MeshToolMode::Generation);
  std::vector<int> coefficients;
  std::vector<double> walls;
  for (const BuildCall& c : builds(true))
    if (c.chainVariant == 0) {
      coefficients.push_back(c.coefficient);
      walls.push_back(c.firstWall);
    }
  EXPECT_EQ(coefficients, (std::vector<int>{20, 21, 20, 20, 20}));
  EXPECT_EQ(walls, (std::vector<double>{5.0, 5.0, 4.0, 3.0, 2.0}));
  const QStringList captions = attemptCaptions();
  ASSERT_EQ(captions.size(), 5);
  EXPECT_EQ(captions[1], " Computing...  (#1)");
  EXPECT_EQ(captions[2], " Computing... [ Walls attenuation correction: -1 ]  (#1)");
  EXPECT_EQ(captions[4], " Computing... [ Walls attenuation correction: -3 ]  (#1)");
  EXPECT_EQ(gWallsCorrection, -3);  // no step succeeded
  EXPECT_TRUE(gWallsCorrectionAuto);
}

TEST_F(MeshSearchRun, ASuccessfulWallsStepBecomesTheCorrection) {
  autoWallsDownTo(-3, 20);
  m_builds.otherwise([](const MeshBuildInput& in, MeshBuildOutput& out) {
    return in.wallAttenuation[0] == 3.0 && !in.chainMode ? chainSolution(in, out) : kMeshNoTree;
  });
  run(MeshToolMode::Generation);
  EXPECT_EQ(messages(), QStringList{"Mesh generated!"});
  EXPECT_EQ(gWallsCorrection, -2);
  EXPECT_FALSE(gWallsCorrectionAuto);
}

TEST_F(MeshSearchRun, ChainFallBackVariantsAndTheirSolution) {
  cfgMAX2SLP = 1;
  cfgSATTFM = 20;
  m_builds.otherwise([](const MeshBuildInput& in, MeshBuildOutput& out) {
    if (!in.chainMode) return kMeshNoTree;
    return in.chainVariant == 2 ? chainSolution(in, out) : kMeshChainFailed;
  });
  run(MeshToolMode::Generation);
  std::vector<int> variants;
  for (const BuildCall& c : builds(true)) variants.push_back(c.chainVariant);
  EXPECT_EQ(variants, (std::vector<int>{0, 1}));

  m_builds.calls.clear();
  ui().clear();
  cfgMBADATT = true;
  run(MeshToolMode::Generation);
  variants.clear();
  for (const BuildCall& c : builds(true)) variants.push_back(c.chainVariant);
  EXPECT_EQ(variants, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(messages(), QStringList{"Mesh generated!"});
  EXPECT_EQ(gLinkCount, 5);  // the chain: 3 primary, 2 secondary links
}

TEST_F(MeshSearchRun, PrimaryLinksQuestionOnlyAfterASecondRun) {
  link(gateway(), m_row[0], kPrimaryLink);
  m_view.choose = [](MeshOptions& o) {
    o.maintainPrimary = true;
    return 6;
  };
  meshAfterAnExclusion();
  ui().answer(mrYes);
  run(MeshToolMode::Generation);
  EXPECT_EQ(m_builds.calls.size(), 2u);
  EXPECT_EQ(messages(), (QStringList{
                            "The solution will not take into account existing primary links. Continue?",
                            "Mesh generated!"}));
  EXPECT_EQ(gLinkCount, 5);
}

TEST_F(MeshSearchRun, NoToThePrimaryLinksQuestionBringsTheOldLinksBack) {
  link(gateway(), m_row[0], kPrimaryLink);
  const QStringList old = storedLinks();
  m_view.choose = [](MeshOptions& o) {
    o.maintainPrimary = true;
    o.coefficient = 33;
    return 6;
  };
  meshAfterAnExclusion();
  ui().answer(mrNo);
  run(MeshToolMode::Generation);
  EXPECT_EQ(storedLinks(), old);
  EXPECT_TRUE(m_view.events.contains("undo"));
  EXPECT_EQ(messages().size(), 1);
  EXPECT_EQ(cfgENVATT, 20);  // the coefficient of the cycle stays
  EXPECT_TRUE(m_view.controlsEnabled);
  EXPECT_FALSE(m_view.stopShown);
}

TEST_F(MeshSearchRun, StopBringsTheOldLinksAndTheEnteredCoefficientBack) {
  link(gateway(), m_row[0], kPrimaryLink);
  link(m_row[0], m_row[1], kSecondaryLink);
  const QStringList old = storedLinks();
  m_view.choose = [](MeshOptions& o) {
    o.optimisation = 1;
    o.coefficient = 30;
    return 6;
  };
  m_builds.otherwise([](const MeshBuildInput&, MeshBuildOutput&) { return kMeshNoTree; });
  m_view.onEvents = [this] {
    if (m_view.processed == 3) gUserAbort = true;
  };
  run(MeshToolMode::Generation);
  EXPECT_EQ(attemptCaptions().size(), 3);
  EXPECT_EQ(m_builds.calls.size(), 4u);  // two attempts, no chain after the stop
  EXPECT_EQ(messages(), QStringList{"Calculation stopped by user!"});
  EXPECT_EQ(storedLinks(), old);
  EXPECT_EQ(cfgENVATT, 30);
  EXPECT_TRUE(m_view.controlsEnabled);
  EXPECT_FALSE(m_view.stopShown);
  EXPECT_EQ(gMeshToolMarker, -1);
}

TEST_F(MeshSearchRun, AnErrorInABuildBringsTheOldLinksBack) {
  link(gateway(), m_row[0], kPrimaryLink);
  const QStringList old = storedLinks();
  m_builds.thenResult(kMeshNoTree, 2);
  m_builds.then([](const MeshBuildInput&, MeshBuildOutput&) -> int {
    throw std::runtime_error("broken");
  });
  run(MeshToolMode::Generation);
  ASSERT_EQ(ui().messages().size(), 1);
  EXPECT_EQ(ui().messages()[0].text, "Unknown error: operation failed!");
  EXPECT_EQ(storedLinks(), old);
  EXPECT_TRUE(m_view.controlsEnabled);
  EXPECT_FALSE(gCapToMaxAttenuation);
}

TEST_F(MeshSearchRun, RepeaterSuggestionEndsTheSearchUnlessSolutionsWithoutRepeaterComeFirst) {
  cfgMAX2SLP = 1;
  cfgSATTFM = 22;
  auto repeater = [](const MeshBuildInput& in, MeshBuildOutput& out) {
    if (in.chainMode) return kMeshChainFailed;
    chainSolution(in, out);
    out.secParent[3] = -1;
    out.outRepeaterX = 40;
    out.outRepeaterY = 50;
    out.outRepeaterFloor = 0;
    return kMeshRepeater;
  };
  cfgTRYWREP = false;
  m_builds.otherwise(repeater);
  run(MeshToolMode::Generation);
  EXPECT_EQ(builds(true).size(), 2u);  // one cycle
  ASSERT_EQ(messages().size(), 1);
  EXPECT_TRUE(messages()[0].endsWith("Adding a repeater in the suggested position can solve the mesh."));
  EXPECT_EQ(gMapMarkX, 40);
  EXPECT_EQ(gMapMarkY, 50);

  m_builds.calls.clear();
  ui().clear();
  cfgTRYWREP = true;
  run(MeshToolMode::Generation);
  EXPECT_EQ(builds(true).size(), 6u);  // every coefficient 20 to 22
  EXPECT_EQ(gMapMarkX, 40);
}

TEST_F(MeshSearchRun, BestPartialSolutionIsTheLatestWithTheMostParents) {
  cfgMAX2SLP = 1;
  cfgSATTFM = 20;
  auto partial = [](int parents, int failNode) {
    return [parents, failNode](const MeshBuildInput& in, MeshBuildOutput& out) {
      chainSolution(in, out);
      for (int i = 1; i < in.nodeCount; ++i)
        if (i > parents) out.secParent[i] = -1;
      gGenFailNode = failNode;
      return kMeshNoTree;
    };
  };
  m_builds.then(partial(3, 0));  // phase 1: never a partial solution
  m_builds.then(partial(2, 2));  // attempt 1 phase 2
  m_builds.otherwise([](const MeshBuildInput&, MeshBuildOutput&) { return kMeshChainFailed; });
  run(MeshToolMode::Generation);
  ASSERT_EQ(messages().size(), 1);
  EXPECT_EQ(messages()[0], "Not possible to create a secondary path. Secondary parent not found "
                           "for one or more devices.\r\n\r\nFirst device affected:  #" +
                               AddressLabel(3) + " [3]");
  // Its links: three primary, the secondary of node 2 (node 1 takes none).
  EXPECT_EQ(gLinkCount, 4);
}

}  // namespace
