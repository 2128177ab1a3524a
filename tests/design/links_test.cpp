/*
 * Tests the rules for links between devices, their attenuations, their deletion and the walk over
 * descendants. The fixture creates named devices, and links are written as text such as "G>A:0",
 * meaning father, child and type, with 0 for primary and 1 for secondary. Tests lay down links,
 * reload the model, call the operation and compare the resulting text, so both the outcome and any
 * change to neighbouring links are visible. Rules apply in AddLink; InsertLink bypasses them.
 */
#include "support/DesignTestSupport.h"
#include "app/Settings.h"
#include "design/frmHelperDesign.h"
#include "design/frmHelperLinks.h"

namespace {

// --- hierarchy rules over one fixture design ---------------------------------------

// G gateway; A repeater; B..F and H photo detectors; R and Q R. Indicators;
// M an I/O module; S a sounder.
class LinkRules : public DesignTest {
 protected:
  void SetUp() override {
    DesignTest::SetUp();
    const std::pair<const char*, int> devices[] = {
        {"A", kTypeRepeater}, {"B", kTypePhoto},     {"C", kTypePhoto},
        {"D", kTypePhoto},    {"E", kTypePhoto},     {"F", kTypePhoto},
        {"H", kTypePhoto},    {"R", kTypeIndicator}, {"Q", kTypeIndicator},
        {"M", kTypeIoUnsupervised}, {"S", kTypeSounder}};
    // The gateway already has address 1, so A gets 2, B gets 3 and so on in the order of the
    // table.
    int address = 2;
    for (const auto& d : devices) named(QLatin1String(d.first), d.second, address++);
  }
};

struct RuleCase {
  const char* name;
  const char* before;
  const char* father;
  const char* child;
  int type;
  bool autoSwitch;      // setting AUTOCWL
  const char* message;  // "" = stored
  const char* after;    // the links afterwards
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class DrawnLinks : public LinkRules, public ::testing::WithParamInterface<RuleCase> {};

// Lays down the links of the case directly, without any rule, then makes the one call under test.
// The mark is cleared after this setup so that it reflects that call alone.
TEST_P(DrawnLinks, FollowTheHierarchyRules) {
  const RuleCase& c = GetParam();
  addLinks(QLatin1String(c.before));
  cfgAUTOCWL = c.autoSwitch;
  reload();
  clearModified();
  AddLink(cfg(), id(QLatin1String(c.father)), id(QLatin1String(c.child)), c.type, 3.5);
  const QString message = QLatin1String(c.message);
  EXPECT_EQ(ui().texts(), message.isEmpty() ? QStringList() : QStringList{message});
  EXPECT_EQ(linksByName(), QLatin1String(c.after));
  // Wrapping one side in QLatin1String compares the texts instead of the pointers. Linking a
  // device to itself gives no message and no change, so the project must stay unmodified there.
  EXPECT_EQ(gProjectModified, message.isEmpty() && QLatin1String(c.before) != c.after);
}

const char* const kWrongHierarchy = "Cannot create link (wrong hierarchy)";
const char* const kTwoLinks = "Cannot have two links between the same two nodes!";
// Three primary links in a row, which makes A an ancestor of C without being its parent.
const char* const kChain = "G>A:0,A>B:0,B>C:0";

// A child has at most two parents, the primary first, and a repeater has at most four children,
// secondary links included. An indicator always ends up as the child and its link type is worked
// out: R drawn to B as primary gives B>R:0, and the next one gives C>R:1 although 0 was passed.
// When the new parent is an ancestor of the present one, the roles switch: in the chain, A to C as
// secondary stores A>C:0 and turns B>C into 1. Without the setting that link is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, DrawnLinks,
    ::testing::Values(
        RuleCase{"PrimaryToDetectorWithoutParent", "", "B", "C", 0, true, "", "B>C:0"},
        RuleCase{"SecondaryBesidePrimary", "G>C:0", "B", "C", 1, true, "", "G>C:0,B>C:1"},
        RuleCase{"ThirdPrimary", "G>C:0,B>C:1", "D", "C", 0, true, kWrongHierarchy, "G>C:0,B>C:1"},
        RuleCase{"ThirdSecondary", "G>C:0,B>C:1", "D", "C", 1, true, kWrongHierarchy,
                 "G>C:0,B>C:1"},
        RuleCase{"SecondaryBeforePrimary", "", "B", "C", 1, true, "Missing primary parent!", ""},
        RuleCase{"FifthChildOfARepeater", "A>B:0,A>C:0,A>D:0,A>E:1", "A", "F", 0, true,
                 "Not possible to have another child for the node!", "A>B:0,A>C:0,A>D:0,A>E:1"},
        RuleCase{"IndicatorDrawnFromDetector", "", "R", "B", 0, true, "", "B>R:0"},
        RuleCase{"SecondIndicatorLinkIsSecondary", "B>R:0", "R", "C", 0, true, "", "B>R:0,C>R:1"},
        RuleCase{"ThirdIndicatorLink", "B>R:0,C>R:1", "D", "R", 1, true,
                 "Not possible to have another link for the node!", "B>R:0,C>R:1"},
        RuleCase{"IndicatorTwiceFromOneFather", "B>R:0", "B", "R", 1, true, kTwoLinks, "B>R:0"},
        RuleCase{"ModuleToIndicator", "", "M", "R", 0, true, "Invalid link!", ""},
        RuleCase{"IndicatorToModule", "", "R", "M", 1, true, "", "M>R:0"},
        RuleCase{"SounderToIndicator", "", "S", "R", 0, true, "Invalid link!", ""},
        RuleCase{"IndicatorToIndicator", "", "R", "Q", 0, true, "Invalid link!", ""},
        RuleCase{"GatewayAsChild", "", "B", "G", 0, true, "Gateway cannot be a child in a link!", ""},
        RuleCase{"GatewayToIndicator", "", "G", "R", 0, true,
                 "Gateway cannot be parent of this type of device!", ""},
        RuleCase{"IndicatorToGateway", "", "R", "G", 0, true, "Invalid link!", ""},
        RuleCase{"SecondaryWherePrimaryExists", "B>C:0", "B", "C", 1, true, kTwoLinks, "B>C:0"},
        RuleCase{"SameDevice", "", "B", "B", 0, true, "", ""},
        RuleCase{"AncestorSwitchesRoles", kChain, "A", "C", 1, true, "",
                 "G>A:0,A>B:0,B>C:1,A>C:0"},
        RuleCase{"AncestorRefusedWithoutSwitch", kChain, "A", "C", 1, false,
                 "Invalid link: the selected child already has a parent that is descendant of the "
                 "selected parent.",
                 kChain},
        RuleCase{"GatewayAncestorSwitchesRoles", "G>A:0,A>B:0", "G", "B", 1, true, "",
                 "G>A:0,A>B:1,G>B:0"},
        RuleCase{"PrimaryUnderTheGatewayStays", "G>B:0", "C", "B", 1, false, "", "G>B:0,C>B:1"},
        RuleCase{"ParentBelowItsChild", kChain, "C", "A", 1, true,
                 "Not possible to have a parent as the descendant of a child!", kChain}));

TEST_F(LinkRules, TheGatewayTakesThirtyTwoChildren) {
  // The child ids name no devices, so the limit is reached by counting links, not by finding the
  // children. The gateway's limit is 32 against four for a repeater.
  for (int i = 0; i < 32; ++i) link(gateway(), 5000 + i, kPrimaryLink);
  reload();
  AddLink(cfg(), gateway(), id("B"), kPrimaryLink, 0);
  EXPECT_EQ(ui().texts(), QStringList{"Not possible to have another child for the node!"});
}

TEST_F(LinkRules, AFullLinkTableRefusesSilently) {
  // Neither end of these links is in the design, so no hierarchy rule can cause the refusal; the
  // table is simply full.
  for (int i = 0; i < kMaxLinks; ++i) link(7000 + i, 8000 + i, kPrimaryLink);
  reload();
  AddLink(cfg(), id("B"), id("C"), kPrimaryLink, 0);
  EXPECT_TRUE(ui().messages().isEmpty());
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM links"), kMaxLinks);
}

TEST_F(LinkRules, AttenuationsAreStoredInHundredthsOfADecibel) {
  reload();
  AddLink(cfg(), gateway(), id("B"), kPrimaryLink, -1.0);
  EXPECT_EQ(gLinkAtten[0], -100);
  // A value that cannot be converted is stored as -1 instead of overflowing.
  AddLink(cfg(), gateway(), id("C"), kPrimaryLink, 1e300);  // no integer holds it
  EXPECT_EQ(gLinkAtten[1], -1);
  clearConfigurationDate();
  SetLinkAttenuation(cfg(), gateway(), id("B"), 12.345);
  EXPECT_EQ(gLinkAtten[0], -100);  // not reloaded
  // 12.345 dB is 1234.5 hundredths and the half is not rounded up. The database has the new value
  // while the model keeps -100 until the next reload.
  EXPECT_EQ(scalar("SELECT attenuation FROM links WHERE id_child = ?", {id("B")}), 1234);
  EXPECT_TRUE(configurationTouched());
}

TEST_F(LinkRules, InsertedLinksFollowNoRuleAndWaitForTheReload) {
  reload();
  view().loads = 0;
  // AddLink would refuse this one, since the gateway is the child. The attenuation of 7.0 is not
  // used either: both links end up with -1.
  InsertLink(cfg(), id("B"), gateway(), kSecondaryLink, 7.0);  // no rule applies
  InsertLink(cfg(), id("C"), id("B"), kPrimaryLink, 7.0);
  EXPECT_EQ(gLinkCount, 0);
  EXPECT_EQ(view().loads, 0);
  EXPECT_TRUE(gProjectModified);
  // The type -1 inserts nothing and ends the batch with a single reload, so many links can be
  // written without refreshing the view for each.
  InsertLink(cfg(), 0, 0, -1, 0);
  EXPECT_EQ(view().loads, 1);
  EXPECT_EQ(linksByName(), "B>G:1,C>B:0");
  EXPECT_EQ(gLinkAtten[0], -1);
  EXPECT_EQ(gLinkAtten[1], -1);
}

// --- deleting links --------------------------------------------------------------------

TEST_F(LinkRules, DeleteOneLinkOrAllOfThem) {
  DeleteLinks(cfg(), -1, 0, true, false);  // no links: not even a reload
  EXPECT_EQ(view().loads, 0);

  addLinks(QStringLiteral("G>A:0,A>B:0,B>R:0,C>R:1"));
  // The same word is set on an indicator and on a detector, to show below that deleting all links
  // clears it for the indicator alone.
  gProjectDb->execSql("UPDATE devices SET orientation = 4 WHERE id = ?1 OR id = ?2",
                      {id("R"), id("C")});
  reload();
  DeleteLinks(cfg(), id("A"), id("B"), true, false);
  EXPECT_EQ(linksByName(), "G>A:0,B>R:0,C>R:1");
  EXPECT_EQ(gLinkCount, 3);

  // A father of -1 deletes nothing. With links present the call still refreshes the model, unlike
  // the first call of this test.
  DeleteLinks(cfg(), -1, 0, true, false);  // reload only
  EXPECT_EQ(gLinkCount, 3);

  // The links that end at an indicator survive; the one between gateway and repeater goes.
  DeleteLinksExceptType(cfg());
  EXPECT_EQ(linksByName(), "B>R:0,C>R:1");

  // The last argument deletes every link of the configuration whatever ids are passed. Masters
  // lose their meaning with the links, so the word of R goes back to 0.
  DeleteLinks(cfg(), 0, 0, true, true);
  EXPECT_EQ(linksByName(), "");
  EXPECT_EQ(gLinkCount, 0);
  EXPECT_EQ(scalar("SELECT orientation FROM devices WHERE id = ?", {id("R")}), 0);
  EXPECT_EQ(scalar("SELECT orientation FROM devices WHERE id = ?", {id("C")}), 4);
}

// --- descendant walk -------------------------------------------------------------------

TEST_F(LinkRules, DescendantWalkEndsOnCycles) {
  // A and B are each other's child, so a walk without a record of visited devices would not end.
  // D>E is out of reach from A and must stay unmarked.
  addLinks(QStringLiteral("G>A:0,A>B:0,B>A:0,B>C:1,D>E:0"));
  reload();
  bool flags[kMaxDevices] = {};
  const int a = DeviceIndexById(id("A"));
  MarkDesignDescendants(a, flags);
  QStringList reached;
  for (int i = 0; i < gDeviceCount; ++i)
    if (flags[i]) reached << name(gDevId[i]);
  EXPECT_EQ(reached, (QStringList{"A", "B", "C"}));  // A itself through the cycle

  bool none[kMaxDevices] = {};
  // Positions just outside the design, on either side, mark nothing.
  MarkDesignDescendants(-1, none);
  MarkDesignDescendants(gDeviceCount, none);
  for (bool f : none) EXPECT_FALSE(f);
}

}  // namespace
