// The pre-commissioning wizard's pages as data: where Next and Skip lead,
// what each page shows, the old network's fields, the link rows and the
// requests to a running gateway.
#include <gtest/gtest.h>

#include "app/Settings.h"
#include "commissioning/PrecRequests.h"
#include "commissioning/PrecWizardFlow.h"
#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "support/PackedChannels.h"
#include "support/TestEnv.h"
#include "app/frmHelperFormat.h"

namespace {

// Walks the wizard from a method's start with Next (or Skip on the listed
// steps) until step 15; returns the steps shown.
QList<int> walk(int option, bool sks13gpw, const QList<int>& skipOn = {}) {
  // The method supplies the step that Next starts from, whether the installation is fresh and
  // whether the run is the un-commissioning of all nodes.
  const PrecMethodChoice m = PrecMethod(option, true);
  int step = PrecNextStep(m.step, PrecButton::Next, m.freshInstallation, sks13gpw);
  // Page 1, where the method is chosen, is put in by hand; the steps after it come from
  // PrecNextStep().
  QList<int> shown{1, step};
  // Method C has to end the loop by its own flag: its path stops at page 3, where all nodes are
  // un-commissioned, and never reaches the last step.
  while (step < kPrecStepCount && !m.uncommissionAll) {
    const PrecButton b = skipOn.contains(step) ? PrecButton::Skip : PrecButton::Next;
    step = PrecNextStep(step, b, m.freshInstallation, sks13gpw);
    shown << step;
  }
  return shown;
}

struct WalkCase {
  const char* name;
  int option;
  bool sks13gpw;
  QList<int> skipOn;
  QList<int> steps;
};

// Every case gets its own TestEnv, so no setting is carried over from one walk to the next.
class PrecWizardWalk : public ::testing::TestWithParam<WalkCase> {
  TestEnv env;
};

TEST_P(PrecWizardWalk, StepsOfAMethod) {
  const WalkCase& c = GetParam();
  EXPECT_EQ(walk(c.option, c.sks13gpw, c.skipOn), c.steps);
}

// Next on page 3 means the automatic way and jumps to 10; Skip goes on to the manual pages from 4.
// On pages 6 and 9 both buttons lead to the same page, so the walk with {3} equals the one with
// {3, 6, 9}. With SKS13GPW set, page 14 with its links is left out of methods A and B.
INSTANTIATE_TEST_SUITE_P(
    Methods, PrecWizardWalk,
    ::testing::Values(
        WalkCase{"A", 1, false, {}, {1, 12, 13, 14, 15}},
        WalkCase{"A_SKS13GPW", 1, true, {}, {1, 12, 13, 15}},
        WalkCase{"B_automatic", 2, false, {}, {1, 2, 3, 10, 11, 14, 15}},
        WalkCase{"B_automatic_SKS13GPW", 2, true, {}, {1, 2, 3, 10, 11, 15}},
        WalkCase{"B_by_hand", 2, false, {3}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15}},
        WalkCase{
            "B_skipping_all", 2, false, {3, 6, 9}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15}},
        WalkCase{"C", 3, false, {}, {1, 3}}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(PrecWizardPages, OperationsSkipAndLastStep) {
  TestEnv env;
  EXPECT_EQ(PrecStepOperation(3), PrecOperation::AutoUncommission);
  EXPECT_EQ(PrecStepOperation(6), PrecOperation::UncommissionGateway);
  EXPECT_EQ(PrecStepOperation(9), PrecOperation::UncommissionEither);
  EXPECT_EQ(PrecStepOperation(15), PrecOperation::StartPreCommissioning);
  // Pages without an operation must say so, or Next would start something on a page that only
  // explains.
  for (int step : {1, 2, 4, 5, 7, 8, 10, 11, 12, 13, 14})
    EXPECT_EQ(PrecStepOperation(step), PrecOperation::None);
  // The last page has no successor, so Next there returns the same step instead of running past
  // 15.
  EXPECT_EQ(PrecNextStep(15, PrecButton::Next, true, false), 15);
}

// The controls of each page: {step, method C, next, skip, fields, links, cover, tool, large tool,
// all nodes}.
struct ControlsCase {
  // The field order has to match the rows of the table below, because they are filled by position
  // and a swapped pair of flags would still compile.
  int step;
  bool c;
  bool next, skip, fields, links, cover, tool, large, all;
};

TEST(PrecWizardPages, ControlsOfEachPage) {
  TestEnv env;
  // Page 3 appears twice because the method changes it: in method C both Next and Skip give way to
  // the button for all nodes. The link rows appear on page 14 alone of the pages listed.
  const ControlsCase cases[] = {
      {2, false, true, false, false, false, true, false, false, false},
      {3, false, true, true, true, false, true, false, false, false},
      {3, true, false, false, true, false, true, false, false, true},
      {4, false, true, false, false, false, false, true, false, false},
      {6, false, true, true, false, false, false, true, false, false},
      {9, false, true, true, false, false, false, true, false, false},
      {11, false, true, false, false, false, false, false, true, false},
      {13, false, true, false, false, false, false, false, true, false},
      {14, false, true, false, false, true, false, true, false, false},
      {15, false, true, false, false, false, false, true, false, false},
  };
  for (const ControlsCase& k : cases) {
    SCOPED_TRACE(k.step);
    const PrecPageControls c = PrecControlsFor(k.step, k.c);
    EXPECT_EQ(c.next, k.next);
    EXPECT_EQ(c.skip, k.skip);
    EXPECT_EQ(c.oldNetwork, k.fields);
    EXPECT_EQ(c.links, k.links);
    EXPECT_EQ(c.cover, k.cover);
    EXPECT_EQ(c.uncTool, k.tool);
    EXPECT_EQ(c.uncToolLarge, k.large);
    EXPECT_EQ(c.uncAll, k.all);
  }
  // Page 1 is left by choosing a method, so it offers the choices and no Next.
  EXPECT_TRUE(PrecControlsFor(1, false).methods);
  EXPECT_FALSE(PrecControlsFor(1, false).next);
}

TEST(PrecWizardPages, LabelsPicturesAndTexts) {
  TestEnv env;
  EXPECT_EQ(PrecStepLabel(7, false), "Step 7 of 15");
  // In method C page 3 is the end of the path, so its label counts it as the last step.
  EXPECT_EQ(PrecStepLabel(3, true), "Step 15 of 15");
  EXPECT_EQ(PrecStepLabel(3, false), "Step 3 of 15");
  // Entry 0 belongs to step 1, hence the step - 1 in the loop.
  const QStringList pictures{"img5", "img5",  "img5", "img12", "img13", "img13", "img10", "img13",
                             "img4", "img13", "img5", "img13", "img5",  "img5",  "img5"};
  for (int step = 1; step <= 15; ++step) EXPECT_EQ(PrecStepPicture(step), pictures.at(step - 1));
  EXPECT_EQ(PrecPictureFile("img10"), "gpwiz_img10.svg");
  // Page 7 names the address passed in, while page 4 asks for 0 whatever that argument is.
  EXPECT_TRUE(PrecStepText(7, false, true, 42).endsWith("Set its address to 42."));
  EXPECT_TRUE(PrecStepText(4, false, true, 42).endsWith("Set its address to 0."));
  const QString defaults = "As default, they are set as the current configuration.";
  // The third argument decides whether the sentence about the default values appears: true leaves
  // it out, false puts it in.
  EXPECT_FALSE(PrecStepText(3, false, true, 1).contains(defaults));
  EXPECT_TRUE(PrecStepText(3, false, false, 1)
                  .contains("of the old network. " + defaults + "\r\nThe K-ORB dongle"));
  EXPECT_TRUE(PrecStepText(3, true, false, 1).startsWith("If the current selected network"));
  // Pages 11 and 13 are reached by different methods but share one text, so a change to one has to
  // hold for the other.
  EXPECT_EQ(PrecStepText(13, false, true, 1), PrecStepText(11, false, true, 1));
  EXPECT_TRUE(PrecStepText(11, false, true, 1)
                  .contains("un-commissioned.\r\n\r\n\r\n\r\n\r\n\r\nYou can close"));
  EXPECT_TRUE(PrecStepText(1, false, true, 1).endsWith("through the gateway\r\n\r\n"));
}

TEST(PrecWizardPages, MethodChoices) {
  TestEnv env;
  const PrecMethodChoice a = PrecMethod(1, true);
  EXPECT_TRUE(a.freshInstallation);
  EXPECT_TRUE(a.clearOldNetwork);
  // In method A the old network is cleared only if the second argument asks for it. Method C
  // ignores the same request.
  EXPECT_FALSE(PrecMethod(1, false).clearOldNetwork);
  const PrecMethodChoice b = PrecMethod(2, true);
  EXPECT_FALSE(b.freshInstallation);
  EXPECT_TRUE(b.clearOldNetwork);
  const PrecMethodChoice c = PrecMethod(3, true);
  EXPECT_FALSE(c.freshInstallation);
  EXPECT_TRUE(c.uncommissionAll);
  EXPECT_FALSE(c.clearOldNetwork);  // [C] keeps the configuration's values
}

TEST(PrecWizardOldNetwork, FieldsFromTheConfiguration) {
  TestEnv env;
  // The type field is a position in this list, so type 10 becomes 3. The other fields also count
  // from 0, one below the real value: address 7 is stored as 6 and channel 4 as 3.
  const QList<int> offered{1, 5, 8, 10};
  PrecConfiguration cfg;
  // An unset channel does not survive the round trip: 0 is raised to 1, stored as position 0 and
  // read back as channel 1. The fifth channel, which gets no value here, ends up the same way.
  cfg.channel = 0;  // held to 1
  cfg.backupChannels = packedChannels({4, 9, 17});
  cfg.sync[0] = 0xAA;
  cfg.sync[1] = 0xBB;
  cfg.sync[2] = 0xCC;
  cfg.gatewayAddress = 7;
  cfg.backupAddress = 12;
  cfg.backupType = 10;
  OldNetworkFields f = OldNetworkFromConfiguration(cfg, offered);
  EXPECT_EQ(f.sync[0], 0xAA - 1);
  EXPECT_EQ(f.sync[2], 0xCC - 1);
  EXPECT_EQ(QList<int>(f.channel, f.channel + 5), (QList<int>{0, 3, 8, 16, 0}));
  EXPECT_EQ(f.gateway, 6);
  EXPECT_EQ(f.backup, 11);
  EXPECT_EQ(f.type, 3);
  // The way back adds the 1 again and looks the type up in the same list. A different list here
  // would give a different type for the same position.
  const OldNetwork n = OldNetworkValues(f, offered);
  EXPECT_EQ(n.sync[1], 0xBB);
  EXPECT_EQ(QList<int>(n.channel, n.channel + 5), (QList<int>{1, 4, 9, 17, 1}));
  EXPECT_EQ(n.backupType, 10);

  // A single 0 discards the other two bytes as well: the result is the whole default word 11 22
  // 33, held as 10 21 32, and not a mix with AA and CC.
  cfg.sync[1] = 0;     // not all three set: the default sync word
  cfg.backupType = 2;  // not offered: entry 0
  f = OldNetworkFromConfiguration(cfg, offered);
  EXPECT_EQ(f.sync[0], 0x10);
  EXPECT_EQ(f.sync[1], 0x21);
  EXPECT_EQ(f.sync[2], 0x32);
  EXPECT_EQ(f.type, 0);

  // Without a backup device both the address and the type stay unselected at -1, and the fields do
  // not count as complete.
  cfg.backupAddress = -1;  // no device on slot 1
  f = OldNetworkFromConfiguration(cfg, offered);
  EXPECT_EQ(f.backup, -1);
  EXPECT_EQ(f.type, -1);
  EXPECT_FALSE(OldNetworkComplete(f, false));
}

TEST(PrecWizardOldNetwork, CompletenessCountsChannelsThreeToFiveOnlyWithVdsver) {
  OldNetworkFields f;
  for (int& s : f.sync) s = 1;
  // Position 0 is a real choice, the first entry; only an unselected field makes the set
  // incomplete.
  f.channel[0] = 0;
  f.channel[1] = 2;
  f.gateway = f.backup = f.type = 0;
  EXPECT_TRUE(OldNetworkComplete(f, false));
  // Channels 3 to 5 are still unselected, which matters only when the second argument is true.
  EXPECT_FALSE(OldNetworkComplete(f, true));
  f.channel[2] = f.channel[3] = f.channel[4] = 0;
  EXPECT_TRUE(OldNetworkComplete(f, true));
  f.type = -1;
  EXPECT_FALSE(OldNetworkComplete(f, true));
  // Fields nobody has filled give gateway address 0 and type -1 instead of a value taken from the
  // list.
  const OldNetwork n = OldNetworkValues(OldNetworkFields(), {1});
  EXPECT_EQ(n.gateway, 0);
  EXPECT_EQ(n.backupType, -1);
}

TEST(PrecWizardLinks, RowsInDisplayOrderWithFamilyLetters) {
  TestEnv env;
  // Gateway 0 (id 10), a PTIR (id 11), an MCP (id 12), an R. Indicator (id 13).
  const int types[] = {kTypeGateway, kTypePtir, kTypeMcp, kTypeIndicator};
  const int addresses[] = {1, 5, 6, 3};
  gDeviceCount = 4;
  // The ids start at 10 so that they differ from the indexes; a mix-up between the two would show
  // in the rows.
  for (int i = 0; i < 4; ++i) {
    gDevId[i] = 10 + i;
    gDevType[i] = types[i];
    gDevAddress[i] = addresses[i];
  }
  gLinkCount = 4;
  // Deliberately not in display order, with the secondary link first.
  const int links[4][3] = {{11, 12, kSecondaryLink},
                           {10, 12, kPrimaryLink},
                           {10, 11, kPrimaryLink},
                           {11, 13, kPrimaryLink}};
  for (int i = 0; i < 4; ++i) {
    gLinkFather[i] = links[i][0];
    gLinkChild[i] = links[i][1];
    gLinkType[i] = links[i][2];
  }
  const QList<PrecLink> rows = PrecLinkTable();
  ASSERT_EQ(rows.size(), 4);
  QList<int> order;
  for (const PrecLink& l : rows) order << l.link;
  // The indexes read 10 to 11, 10 to 12, 11 to 13 and last the secondary link 11 to 12. Each row
  // keeps the index of its link, so the design can still be addressed after sorting.
  EXPECT_EQ(order, (QList<int>{2, 1, 3, 0}));
  // Rows are numbered from 1, not from 0.
  EXPECT_EQ(rows.at(0).row, 1);
  EXPECT_EQ(rows.at(3).row, 4);
  EXPECT_EQ(rows.at(2).childAddress, 3);
  // The first argument is a device index, and the label shows the number after it: index 1 gives
  // label 2.
  EXPECT_EQ(PrecLinkEndText(1, 5, kTypePtir), "#" + AddressLabel(2) + "  Address: 5 S");
  EXPECT_EQ(PrecFamilyLetter(kTypeIndicator), "R");
  EXPECT_EQ(PrecFamilyLetter(kTypePhoto), "S");
  EXPECT_EQ(PrecFamilyLetter(kTypeGateway), "M");
  EXPECT_EQ(PrecFamilyLetter(kTypeSounder), "M");
}

TEST(PrecRequests, GatewayAndNodeRequests) {
  // The gateway's address is repeated inside the request, at positions 0, 7 and 9, so a different
  // gateway changes all three.
  EXPECT_EQ(GatewayLeaveRequest(9), (QList<int>{9, 0, 0x0A, 1, 0, 0, 0x80, 9, 0, 9, 1, 0, 0}));
  // In the replies the first entry is the length of the whole reply including itself: 0x0A for ten
  // entries, 6 for six.
  EXPECT_EQ(GatewayLeaveReply(9), (QList<int>{0x0A, 0x15, 9, 9, 0, -1, 9, 0, -1, 0x80}));
  EXPECT_EQ(GatewayResetRequest(9), (QList<int>{9, 0, 0x11}));
  EXPECT_EQ(GatewayResetReply(9), (QList<int>{6, 0x15, 9, 9, 0, 0x91}));
  // The fourth byte counts those that follow it: 0x0D for 13 in stage -1, 7 in stage 0 and 4 in
  // stage 1. A byte added to a stage has to be counted there too.
  EXPECT_EQ(UncommissionAllRequest(9, -1, 4),
            (QList<int>{9, 0, 0x44, 0x0D, 0xFF, 0, 0x90, 0, 0, 0x91, 0, 0, 0x92, 0, 4, 0x93, 0}));
  EXPECT_EQ(UncommissionAllRequest(9, 0, 4),
            (QList<int>{9, 0, 0x44, 0x07, 0xFD, 4, 0, 3, 0x41, 2, 0}));
  EXPECT_EQ(UncommissionAllRequest(9, 1, 4), (QList<int>{9, 0, 0x44, 0x04, 0xFD, 4, 0, 0x11}));
  EXPECT_EQ(UncommissionAllReply(9), (QList<int>{6, 0x15, 9, 9, 0, -1}));
  // Five devices give nodes 4 down to 1. Node 0 is the gateway and is left out, so a single device
  // gives an empty list.
  EXPECT_EQ(UncommissionAllNodes(5), (QList<int>{4, 3, 2, 1}));
  EXPECT_TRUE(UncommissionAllNodes(1).isEmpty());
  EXPECT_EQ(UncommissionAllStages(true), (QList<int>{-1, 0, 1}));
  EXPECT_EQ(UncommissionAllStages(false), (QList<int>{0, 1}));
  QList<int> progress;
  // With four nodes each one adds 20 to a base of 10. The last reaches 90, which leaves the rest
  // of the bar to the gateway step.
  for (int d = 1; d <= 4; ++d) progress << UncommissionAllProgress(d, 4);
  EXPECT_EQ(progress, (QList<int>{30, 50, 70, 90}));
}

}  // namespace
