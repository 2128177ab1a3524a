// The evaluation of designed links, the parents of one new device, and a
// whole generation with the real generator.
#include <cmath>
#include <memory>
#include <stdexcept>

#include "MeshToolTestSupport.h"
#include "design/frmHelperMeshValidation.h"

namespace {

// Three nodes and a wall at x = 250, which crosses the lines from the gateway to B and from A to
// B, but not the one from the gateway to A.
class MeshEvaluation : public MeshToolTest {
 protected:
  void SetUp() override {
    MeshToolTest::SetUp();
    namedAt(QStringLiteral("A"), kTypePhoto, 200, 100);
    namedAt(QStringLiteral("B"), kTypeMcp, 300, 130);
    wall(250, 0, 250, 300, 7);
  }
  std::vector<qint64> attenuations() {
    std::vector<qint64> out;
    auto t = gProjectDb->getTable("SELECT attenuation FROM links ORDER BY rowid");
    for (; !t->eof(); t->next()) out.push_back(t->fieldAsInteger("attenuation"));
    return out;
  }
};

TEST_F(MeshEvaluation, EveryDesignedLinkGetsItsPredictedAttenuation) {
  addLinks(QStringLiteral("G>A:0,A>B:0,G>B:1"));
  cfgMOPTIM = 1;
  m_builds.then([](const MeshBuildInput& in, MeshBuildOutput& out) {
    // For an evaluation the arrays list links, not a tree: primChild holds the father's node and
    // primParent the node under it. G>A and A>B thus read {0, 1} and {1, 2}, closed by -1; the
    // secondary link G>B goes into its own pair of arrays.
    EXPECT_EQ(std::vector<int>(out.primChild, out.primChild + 3), (std::vector<int>{0, 1, -1}));
    EXPECT_EQ(std::vector<int>(out.primParent, out.primParent + 3), (std::vector<int>{1, 2, -1}));
    EXPECT_EQ(out.secChild[0], 0);
    EXPECT_EQ(out.secParent[0], 2);
    EXPECT_EQ(in.nodeCount, 3);
    // Values are stored in hundredths, cut and not rounded: 12.349 becomes 1234 and 99.999 becomes
    // 9999.
    out.primAtt[0] = 12.349;
    out.primAtt[1] = 0.5;
    out.secAtt[0] = 99.999;
    return kMeshDone;
  });
  EXPECT_EQ(run(MeshToolMode::Evaluation), 0);
  ASSERT_EQ(m_builds.calls.size(), 1u);
  EXPECT_TRUE(m_builds.calls[0].evaluateLinks);
  EXPECT_EQ(m_builds.calls[0].coefficient, 20);  // whatever the optimisation
  EXPECT_EQ(cfgENVATT, cfgSATTFM);
  EXPECT_EQ(attenuations(), (std::vector<qint64>{1234, 50, 9999}));
  EXPECT_EQ(gLinkAtten[0], 1234);  // the design was reloaded
  EXPECT_EQ(gMeshToolMarker, 0);
  EXPECT_EQ(m_view.events.last(), "stop hidden");
  EXPECT_TRUE(messages().isEmpty());
}

TEST_F(MeshEvaluation, TheRealGeneratorsPredictionTruncatedToHundredths) {
  addLinks(QStringLiteral("G>A:0,A>B:1"));
  reload();
  EXPECT_EQ(EvaluateDesignedLinks(cfg(), m_view), 0);
  MeshToolInput input;
  ASSERT_EQ(assemble(MeshToolMode::Evaluation, input), QString());
  // The evaluation builds with 20 whatever is configured, so the direct calculation has to use it
  // too, or the two predictions could not be compared.
  input.build.coefficient = 20;
  auto mesh = std::make_unique<MeshHelper>();
  ASSERT_EQ(mesh->Prepare(input.build), kMeshDone);
  double ga = 0, ab = 0;
  mesh->LinkAttenuation(0, 1, ga);
  mesh->LinkAttenuation(1, 2, ab);
  EXPECT_GT(ab, ga);  // through the wall
  EXPECT_EQ(attenuations(), (std::vector<qint64>{qint64(std::trunc(ga * 100)),
                                                 qint64(std::trunc(ab * 100))}));
}

TEST_F(MeshEvaluation, ADesignWithoutLinksOnlyReloads) {
  EXPECT_EQ(run(MeshToolMode::Evaluation, RunMeshBuild), 0);
  EXPECT_EQ(view().loads, 1 + 1);  // the tool's own reload after the test's
  EXPECT_EQ(gLinkCount, 0);
}

// The stored 777 marks a value that must survive. Two failures follow, each with its own text: a
// build that throws, which run turns into a message, and the real generator refusing a distance
// limit of 0. Both give -1, where a completed evaluation gives 0, so a caller can tell them apart.
TEST_F(MeshEvaluation, AFailedBuildStoresNothingAndTheExportDoesNotGoOn) {
  addLinks(QStringLiteral("G>A:0"));
  gProjectDb->execSql("UPDATE links SET attenuation = 777");
  m_builds.then([](const MeshBuildInput&, MeshBuildOutput&) -> int { throw std::runtime_error("x"); });
  EXPECT_EQ(run(MeshToolMode::Evaluation), -1);
  EXPECT_EQ(messages(), QStringList{"Unknown error: operation failed!"});
  EXPECT_EQ(attenuations(), std::vector<qint64>{777});

  ui().clear();
  cfgMAXDISTN = 0;  // the generator refuses its limits
  EXPECT_EQ(run(MeshToolMode::Evaluation, RunMeshBuild), -1);
  EXPECT_EQ(messages(), QStringList{"Operation failed: not possible to calculate a mesh."});
  EXPECT_EQ(attenuations(), std::vector<qint64>{777});
}

// A repeater A under the gateway, a detector B with A as its backup, and the
// new device N between them.
class MeshOneDevice : public MeshToolTest {
 protected:
  void SetUp() override {
    MeshToolTest::SetUp();
    namedAt(QStringLiteral("A"), kTypeRepeater, 200, 100);
    namedAt(QStringLiteral("B"), kTypePhoto, 300, 100);
  }
  // N has to be placed last, because the mode takes the newest device as the one to connect.
  void newDevice(int type = kTypePhoto) {
    addLinks(QStringLiteral("G>A:0,G>B:0,A>B:1"));
    namedAt(QStringLiteral("N"), type, 250, 150);
  }
  // Runs the one-device mode with remembered slots that must come back.
  int runKeepingSlots(MeshBuildFunction build) {
    reload();
    // A different number per device shows a slot that was lost as well as one that came back to
    // the wrong device.
    for (int i = 0; i < kMaxDevices; ++i) gDevSlot[i] = 40 + i;
    const int marker = MeshTool(cfg(), m_view, std::move(build)).run(MeshToolMode::OneDevice);
    for (int i = 0; i < kMaxDevices; ++i) EXPECT_EQ(gDevSlot[i], 40 + i) << i;
    return marker;
  }
  // Builds that give these attenuations to the new device.
  static MeshBuildFunction attenuationsToNew(std::vector<double> db) {
    // The list is copied into the function, which outlives this call. Entry i is the attenuation
    // between node i and the new device.
    return [db](const MeshBuildInput&, MeshBuildOutput& out) {
      for (size_t i = 0; i < db.size(); ++i) out.primAtt[i] = db[i];
      return kMeshDone;
    };
  }
};

// In this mode primChild is a list of candidate flags: 1 for a node that may become a parent, 0
// for one that may not, and -1 from the new device's own place on. N at (250, 150) is about 71
// pixels from both A and B but 158 from the gateway, so A and B win.
TEST_F(MeshOneDevice, TheTwoNearestDevicesBecomeItsParentsTheLowerSlotPrimary) {
  newDevice();
  std::vector<int> flags;
  EXPECT_EQ(runKeepingSlots([&flags](const MeshBuildInput& in, MeshBuildOutput& out) {
              flags.assign(out.primChild, out.primChild + 5);
              EXPECT_TRUE(in.costsToLast);
              EXPECT_EQ(in.coefficient, 20);
              return RunMeshBuild(in, out);
            }),
            -1);
  EXPECT_EQ(flags, (std::vector<int>{1, 1, 1, -1, -1}));
  // A and B lie at the same distance: A, the lower node, is the best one; its
  // slot (1) is below B's (2).
  EXPECT_EQ(linksByName(), "G>A:0,G>B:0,A>B:1,A>N:0,B>N:1");
  EXPECT_EQ(messages(), QStringList{"Links added!"});
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM links_undo"), 0);  // no undo snapshot
  EXPECT_FALSE(gUndoOffered);
  EXPECT_EQ(gLinkCount, 5);
}

TEST_F(MeshOneDevice, ParentChoiceByAttenuationAndSlot) {
  struct Case {
    const char* what;
    std::vector<double> db;
    const char* links;
  };
  // The two lowest attenuations choose the parents; their slots then decide which one is primary.
  // In the second case B is better with 10, but A has slot 1 and B slot 2, so A gets the primary
  // link. A node with -1 is passed over, and 200 is already too much while 199.9 is accepted.
  const Case cases[] = {
      {"the gateway counts as slot 0", {10.0, 20.0, 30.0}, "G>N:0,A>N:1"},
      {"the best parent has the higher slot", {-1.0, 20.0, 10.0}, "B>N:1,A>N:0"},
      {"200 dB is no parent's", {200.0, 150.0, 199.9}, "A>N:0,B>N:1"},
  };
  newDevice();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the next case would find N linked already and be refused.
    gProjectDb->execSql("DELETE FROM links WHERE id_child = ?", {id(QStringLiteral("N"))});
    ui().clear();
    runKeepingSlots(attenuationsToNew(c.db));
    EXPECT_EQ(linksByName(), "G>A:0,G>B:0,A>B:1," + QString::fromLatin1(c.links));
  }
}

TEST_F(MeshOneDevice, FullParentsAndIndicatorsAreNoCandidates) {
  addLinks(QStringLiteral("G>A:0,G>B:0,A>B:1"));
  // Each of the three becomes a child of A and of B. Together with A>B that makes four links for
  // A, which is then full, and three for B, which is still open.
  for (const char* n : {"C", "D", "E"}) {
    namedAt(QString::fromLatin1(n), kTypePhoto, 400, 200);
    addLinks(QStringLiteral("A>%1:0,B>%1:1").arg(QLatin1String(n)));
  }
  namedAt(QStringLiteral("R"), kTypeIndicator, 400, 300);
  addLinks(QStringLiteral("C>R:0"));
  namedAt(QStringLiteral("N"), kTypePhoto, 250, 150);
  std::vector<int> flags;
  runKeepingSlots([&flags](const MeshBuildInput&, MeshBuildOutput& out) {
    flags.assign(out.primChild, out.primChild + 8);
    return kMeshDone;
  });
  // A is the father of 4 links; R is an indicator.
  EXPECT_EQ(flags, (std::vector<int>{1, 0, 1, 1, 1, 1, 0, -1}));
  EXPECT_EQ(messages(), QStringList{"Not possible to find parents for this node!"});
}

TEST_F(MeshOneDevice, RefusalsWriteNothing) {
  struct Case {
    const char* what;
    std::function<void()> design;
    MeshBuildFunction build;
    QString message;
  };
  // The new device gets two parents or none: a single usable attenuation is refused like an empty
  // result. A thrown error has its own text, while a refusal code ends as parents not found.
  const Case cases[] = {
      {"an indicator is the newest device", [this] { newDevice(kTypeIndicator); },
       attenuationsToNew({10, 20, 30}), "This option is not available for this type of device."},
      {"the newest device is linked already",
       [this] {
         newDevice();
         addLinks(QStringLiteral("A>N:0"));
       },
       attenuationsToNew({10, 20, 30}), "This option cannot be used with this mesh!"},
      {"the build fails", [this] { newDevice(); },
       [](const MeshBuildInput&, MeshBuildOutput&) -> int { throw std::runtime_error("x"); },
       "Unknown error: operation failed!"},
      {"the build refuses", [this] { newDevice(); },
       [](const MeshBuildInput&, MeshBuildOutput&) { return kMeshBadParameters; },
       "Not possible to find parents for this node!"},
      {"one candidate only", [this] { newDevice(); }, attenuationsToNew({-1.0, 20.0, -1.0}),
       "Not possible to find parents for this node!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearDesign();
    namedAt(QStringLiteral("A"), kTypeRepeater, 200, 100);
    namedAt(QStringLiteral("B"), kTypePhoto, 300, 100);
    c.design();
    const QStringList before = storedLinks();
    runKeepingSlots(c.build);
    EXPECT_EQ(messages(), QStringList{c.message});
    EXPECT_EQ(storedLinks(), before);
  }
}

// Six devices in two rows, with a wall between the first and second columns. Each must have one
// primary link, and all but the one in slot 1 a secondary link too: 6 + 5 = 11. The exact tree is
// left open; the counts and the design check are what has to hold.
TEST_F(MeshToolTest, ASimpleDesignIsGeneratedAndPassesTheLocksMeshCheck) {
  const int xs[] = {150, 200, 250};
  for (int row = 0; row < 2; ++row)
    for (int x : xs) placed(kTypePhoto, x, 150 + 50 * row);
  wall(175, 0, 175, 400, 4);
  EXPECT_EQ(run(MeshToolMode::Generation, RunMeshBuild), -1);
  EXPECT_EQ(messages(), QStringList{"Mesh generated!"});
  ASSERT_EQ(gDeviceCount, 7);
  int oneMarker = 0;
  for (int d = 1; d < gDeviceCount; ++d) {
    int primary = 0, secondary = 0;
    for (int l = 0; l < gLinkCount; ++l) {
      // Links name their child by device id, not by design index.
      if (gLinkChild[l] != gDevId[d]) continue;
      ++(gLinkType[l] == kPrimaryLink ? primary : secondary);
    }
    EXPECT_EQ(primary, 1) << d;
    EXPECT_LE(secondary, 1) << d;
    if (secondary == 0) ++oneMarker;
  }
  EXPECT_EQ(oneMarker, 1);  // the device in slot 1
  EXPECT_EQ(gLinkCount, 11);
  ui().clear();
  EXPECT_TRUE(CheckMasters(false));
  EXPECT_TRUE(messages().isEmpty());
}

}  // namespace
