// The values the writing step of the upload puts into the gateway and the
// devices, as case tables.
#include <gtest/gtest.h>

#include "commissioning/UploadTables.h"
#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "dongle/RadioFrames.h"
#include "support/PackedChannels.h"
#include "support/TestEnv.h"

namespace {

// The environment is a member, so it is built before each test body and lives until that test has
// ended.
class UploadTables : public ::testing::Test {
 protected:
  TestEnv env;
};

}  // namespace

TEST_F(UploadTables, SuperframeRule) {
  struct Case {
    bool vds;
    int type;
    int backupList;
    bool accepted;
  };
  // A backup list is a single int with the channels packed into it, and the bare 6 in the table is
  // a list of one channel. The main channel comes on top, so two packed channels make three in
  // all.
  const int two = packedChannels({6, 7});
  const int three = packedChannels({6, 7, 8});
  const Case cases[] = {
      {false, 2, 6, true},       // one backup channel: two channels
      {false, 2, three, false},  // four channels
      {false, 1, 6, false},      {false, 0, 6, false},
      {true, 1, two, true},      // three channels
      {true, 1, 6, false},       // two channels only
      {true, 2, two, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SuperframeAccepted(c.vds, c.type, c.backupList), c.accepted)
        << c.vds << ' ' << c.type << ' ' << c.backupList;
}

TEST_F(UploadTables, IndicatorRule) {
  using E = IndicatorEntry;
  struct Case {
    QList<E> entries;
    bool rule;
  };
  // An entry holds the primary parent, the secondary parent and two masters, with -1 for a missing
  // one. Entries are compared with each other, not within themselves, which is why parent 1
  // together with master 1 passes. A fault before the closing entry still breaks the rule.
  const Case cases[] = {
      {{}, true},
      {{E{1, -1, -1, -1}}, true},
      {{E{1, -1, -1, -1}, E{2, -1, -1, -1}}, true},
      {{E{1, -1, -1, -1}, E{1, -1, -1, -1}}, false},  // the same parent
      {{E{1, 3, -1, -1}}, false},                     // a secondary parent
      {{E{1, -1, 4, -1}, E{2, -1, 4, -1}}, false},    // a shared master
      {{E{1, -1, 1, -1}}, true},                      // its own values never clash
      // The table ends at the first entry without a primary parent: what
      // follows it is not looked at.
      {{E{-1, 0, -1, -1}}, true},
      {{E{1, -1, -1, -1}, E{-1, 0, -1, -1}, E{2, 3, -1, -1}}, true},
      {{E{1, 3, -1, -1}, E{-1, -1, -1, -1}}, false},
      // More than the old fixed table of 26 entries: every one counts.
      {[] {
         QList<E> many;
         // Thirty different parents, 1 to 30, hold the rule by themselves; only the 31st entry,
         // which repeats parent 5, breaks it. A check that stopped at a fixed size would miss it.
         for (int i = 0; i < 30; ++i) many.append(E{i + 1, -1, -1, -1});
         many.append(E{5, -1, -1, -1});
         return many;
       }(),
       false},
  };
  for (const Case& c : cases) EXPECT_EQ(IndicatorRule(c.entries), c.rule) << c.entries.size();
}

// Gateway 200, an R. Indicator 201 whose only link is a secondary one from
// the gateway, a sensor 202 with its primary link from the gateway: the
// indicator ends the table at once, so the rule holds and bit 3 is set.
TEST_F(UploadTables, AnIndicatorWithoutPrimaryParentEndsTheTable) {
  gDeviceCount = 3;
  const int ids[] = {200, 201, 202};
  const int types[] = {0, kTypeIndicator, kTypePhoto};
  // The device arrays run in parallel, one index for each device. The slot equals the index, so
  // the gateway sits in slot 0, the number expected below as the secondary parent.
  for (int i = 0; i < 3; ++i) {
    gDevId[i] = ids[i];
    gDevType[i] = types[i];
    gDevSlot[i] = i;
    gDevOrientation[i] = 0;
  }
  // Links name their ends by device id, not by array index or slot, so CollectSlots has to
  // translate 200 into slot 0.
  gLinkCount = 2;
  gLinkFather[0] = 200;
  gLinkChild[0] = 201;
  gLinkType[0] = kSecondaryLink;
  gLinkFather[1] = 200;
  gLinkChild[1] = 202;
  gLinkType[1] = kPrimaryLink;
  QList<IndicatorEntry> entries;
  // Both checks are assertions that stop the test, because first() must not be called on an empty
  // list.
  ASSERT_TRUE(CollectSlots(entries));
  ASSERT_EQ(entries.size(), 1);
  // Only the indicator gets an entry; the sensor leaves none. Its primary field stays -1, since
  // the secondary link fills only the second field.
  EXPECT_EQ(entries.first(), (IndicatorEntry{-1, 0, -1, -1}));
  EXPECT_TRUE(IndicatorRule(entries));
  // The byte read is 0, the delay of -1 keeps bits 1-2 as read and the mask is 0, so bit 3 can
  // come only from the rule.
  EXPECT_EQ(GatewayFlagsByte(0x00, false, -1, 0, IndicatorRule(entries), 0, 0) & 0x08, 0x08);
}

TEST_F(UploadTables, FlagsByte) {
  struct Case {
    int read;
    bool syncf;
    int delay;
    int loap;
    bool rule;
    int mask, value;
    int flags;
  };
  // The byte is built in steps: the mode goes to bit 0, the delay to bits 1-2, the rule to bit 3
  // and SYNCF to bit 5, then a mask other than 0 is ANDed and the value ORed in. For 0xFF with
  // delay 1 the steps give 0xFB, and the mask 0xF7 leaves 0xF3. In the third row 0x20, 0x08 and
  // 0x01 add up to 0x29. A delay of -1 leaves bits 1-2 as they were read.
  const Case cases[] = {
      {0x00, false, -1, 0, false, 0, 0, 0x00},
      {0xD6, false, -1, 0, false, 0, 0, 0xD6 & ~0x08},  // bits 1-2, 4, 6, 7 as read
      {0x00, true, -1, 1, true, 0, 0, 0x29},
      {0x20, false, -1, 0, false, 0, 0, 0x00},           // SYNCF off clears bit 5
      {0x06, false, 0, 0, false, 0, 0, 0x00},            // a delay of 0 clears bits 1-2
      {0x00, false, 3, 0, false, 0, 0, 0x06},
      {0x00, false, 2, 0, false, 0, 0, 0x04},
      {0x01, false, -1, 0, false, 0, 0, 0x00},           // the mode replaces bit 0
      {0xFF, true, 1, 1, true, 0xF7, 0, 0xF3},           // FC1BM clears the rule's bit
      {0x00, false, -1, 0, false, 0xF0, 0x05, 0x05},
      {0x08, false, -1, 0, false, 0, 0x40, 0x00},        // FC1BV only with a mask
  };
  for (const Case& c : cases)
    EXPECT_EQ(GatewayFlagsByte(c.read, c.syncf, c.delay, c.loap, c.rule, c.mask, c.value), c.flags)
        << std::hex << c.read << ' ' << c.flags;
}

TEST_F(UploadTables, Fc0bValueAndNodeCount) {
  EXPECT_EQ(Fc0bValue(0, false), 0);  // neither written nor compared
  EXPECT_EQ(Fc0bValue(0x12, false), 0x12);
  // The flag adds the top bit to the value, 0x12 | 0x80 = 0x92, and it does so for a value of 0
  // too.
  EXPECT_EQ(Fc0bValue(0x12, true), 0x92);
  EXPECT_EQ(Fc0bValue(0, true), 0x80);

  struct Case {
    int n;
    bool cvzis, indicator, star;
    int value;
  };
  // The value is n - 1, as the gateway itself is not counted. It drops to 0 only when cvzis is
  // set, the net is a star and there is no indicator; the third and fourth rows each change one of
  // these conditions and get 4 back.
  const Case cases[] = {{5, false, false, true, 4}, {5, true, false, true, 0},
                        {5, true, true, true, 4},   {5, true, false, false, 4},
                        {1, false, false, true, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(NodeCountValue(c.n, c.cvzis, c.indicator, c.star), c.value) << c.n << c.cvzis;
}

TEST_F(UploadTables, NodeList) {
  const QList<int> three = GatewayNodeList(3);
  // The list has a fixed length of 56 groups of four numbers, whatever the node count, so the
  // checks below can cut it at known places.
  ASSERT_EQ(three.size(), 224);
  // Three nodes fill two groups, because the gateway gets none: 8 numbers, then 216 zeros. In the
  // same way 50 nodes fill 49 groups, the last at index 192, and 28 zeros remain.
  EXPECT_EQ(three.mid(0, 8), (QList<int>{1, 1, 0x14, 0xFF, 2, 2, 0x14, 0xFF}));
  EXPECT_EQ(three.mid(8), QList<int>(216, 0));
  EXPECT_EQ(GatewayNodeList(1), QList<int>(224, 0));
  const QList<int> full = GatewayNodeList(50);
  EXPECT_EQ(full.mid(192, 4), (QList<int>{49, 49, 0x14, 0xFF}));
  EXPECT_EQ(full.mid(196), QList<int>(28, 0));
}

TEST_F(UploadTables, FillBytesAndPowerIndex) {
  EXPECT_EQ(ImageFillBytes(32, 255, false), QList<int>(32, 255));
  QList<int> reuse(32, 255);
  // With the last argument true only the first byte changes, to 0; the others keep the fill value.
  reuse[0] = 0;
  EXPECT_EQ(ImageFillBytes(32, 255, true), reuse);
  // The fill value is cut to its low byte, so 0x1FF fills with 0xFF.
  EXPECT_EQ(ImageFillBytes(22, 0x1FF, false), QList<int>(22, 0xFF));

  // The second number replaces the first only when it is positive; 0 and -3 both leave 17 in
  // place.
  EXPECT_EQ(ImagePowerIndex(17, 0), 17);
  EXPECT_EQ(ImagePowerIndex(17, 20), 20);
  EXPECT_EQ(ImagePowerIndex(17, -3), 17);
}

TEST_F(UploadTables, SlotRecord) {
  SavedMeshRow row;
  row.slot = 4;
  row.parentSlots[1] = 2;
  row.parentDegrees[1] = 1;
  row.parentSlots[2] = 255;  // no secondary parent: the stored values go as they are
  row.parentDegrees[2] = 255;
  // The arrays of a saved row are counted from 1, and 255 marks a place without a node.
  for (int c = 1; c <= 4; ++c) row.childSlots[c] = c == 1 ? 7 : 255;
  row.childDegree = 3;
  for (int d = 1; d <= 8; ++d) row.descendants[d] = d == 1 ? 7 : 255;
  const QList<int> photo = GatewaySlotRecord(kTypePhoto, 12, 20, row);
  QList<int> expected(32, 0);
  expected[0] = 12;
  expected[1] = 84;
  expected[11] = 20;
  // The saved values are laid out as two pairs of parent slot and degree, four child slots, the
  // child degree and eight descendants: 4 + 4 + 1 + 8 = 17 numbers, which fill bytes 12 to 28. The
  // row's own slot, 4, is not among them.
  const int saved[] = {2, 1, 255, 255, 7, 255, 255, 255, 3, 7, 255, 255, 255, 255, 255, 255, 255};
  for (int i = 0; i < 17; ++i) expected[12 + i] = saved[i];
  expected[29] = kTypePhoto;
  EXPECT_EQ(photo, expected);

  struct Case {
    int type, address, radio, kind;
  };
  // An indicator's radio address is its address plus 160, so 5 gives 165 and 89 gives 249; the
  // other types here keep their address. The kind byte follows the type, not the address.
  const Case cases[] = {{kTypeIndicator, 5, 165, 221},  {kTypeIndicator, 95, 255, 221},
                        {kTypeIndicator, 89, 249, 221}, {kTypeIoSupervised, 30, 30, 228},
                        {kTypeMcp, 7, 7, 195}};
  for (const Case& c : cases) {
    const QList<int> r = GatewaySlotRecord(c.type, c.address, 32, row);
    EXPECT_EQ(r.at(0), c.radio) << c.type << ' ' << c.address;
    EXPECT_EQ(r.at(1), c.kind) << c.type;
    EXPECT_EQ(r.at(29), c.type);
  }
}

TEST_F(UploadTables, KindFlagAndRadioAddress) {
  struct Case {
    int type, address, kind, radio;
  };
  // The four detector types have kind 0, the rest of the table kind 1. For indicators 255 is the
  // ceiling and is reached early: 89 still gives 249 in the test above, but 90 already gives 255.
  const Case cases[] = {{kTypePhoto, 12, 0, 12},     {kTypePtir, 12, 0, 12},
                        {kTypeThermalS, 3, 0, 3},    {kTypeThermalRor, 3, 0, 3},
                        {kTypeIndicator, 12, 1, 172}, {kTypeIndicator, 90, 1, 255},
                        {kTypeMcp, 12, 1, 12},       {kTypeSounderStrobe, 40, 1, 40}};
  for (const Case& c : cases) {
    EXPECT_EQ(KindOf(c.type), c.kind) << c.type;
    EXPECT_EQ(RadioAddress(c.type, c.address), c.radio) << c.type << ' ' << c.address;
  }
}

TEST_F(UploadTables, BuilderInputsFromTheSavedMesh) {
  UploadContext c;
  c.cfgSync[0] = 0x0A;
  c.cfgSync[1] = 0x0B;
  c.cfgSync[2] = 0x0C;
  c.cfgChannel = 5;
  c.cfgBackupChannels = 6;
  c.superframeType = 2;
  c.savedMesh.nrChild = 2;
  c.savedMesh.nodesOnNet = 3;
  c.savedMesh.slotChildren[1] = 1;
  c.savedMesh.slotChildren[2] = 2;
  // Each degree equals its own index, so a copy shifted by one place would show at once.
  for (int w = 1; w <= 8; ++w) c.savedMesh.degrees[w] = w;
  const GatewayConfigRecord g = GatewayRecord(c, 17);
  EXPECT_EQ(g.powerIndex, 17);
  EXPECT_EQ(g.childCount, 2);
  // The saved mesh counts from 1 and the record from 0, so slotChildren[2] lands in childSlots[1]
  // and degrees[4] in degrees[3]. The sync word counts from 0 on both sides and keeps its index.
  EXPECT_EQ(g.childSlots[1], 2);
  EXPECT_EQ(g.degrees[3], 4);
  EXPECT_EQ(g.nodesOnNet, 3);
  EXPECT_EQ(g.sync[2], 0x0C);

  SavedMeshRow row;
  row.slot = 5;
  row.nrParent = 1;
  row.parentSlots[1] = 3;
  row.parentDegrees[1] = 2;
  row.nrChild = 2;
  row.childSlots[1] = 6;
  row.childSlots[2] = 7;
  row.descendants[8] = 9;
  // The channel is taken from the upload context and the power index from the argument, while
  // slot, parents, children and descendants come from the row. Here too each index drops by one,
  // down to the last descendant, 8 to 7.
  const NodeConfigRecord n = NodeRecord(c, row, 20);
  EXPECT_EQ(n.slot, 5);
  EXPECT_EQ(n.parentCount, 1);
  EXPECT_EQ(n.parentSlots[0], 3);
  EXPECT_EQ(n.childCount, 2);
  EXPECT_EQ(n.childSlots[1], 7);
  EXPECT_EQ(n.descendants[7], 9);
  EXPECT_EQ(n.powerIndex, 20);
  EXPECT_EQ(n.mainChannel, 5);
}
