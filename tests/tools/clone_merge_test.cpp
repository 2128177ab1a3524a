// What the clone-device wizard writes into the new device: the match of the
// two devices and the merge of their info segments, as pure functions.
#include <gtest/gtest.h>

#include <QList>

#include <set>

#include "design/DeviceTypes.h"
#include "tools/CloneMerge.h"

namespace cm = CloneMerge;

namespace {

// Two devices whose segments differ in every byte: A's bytes are 1.., B's 129...
struct Devices {
  // A is the device copied from and B the new one; the suffixes B and C name the info segment.
  int aB[128], aC[128], bB[128], bC[128];
  Devices(int aKind, int aBrand, int bKind, int bBrand) {
    for (int i = 0; i < 128; ++i) {
      aB[i] = i;
      // The offsets 64 and 32 make segment C differ from segment B at every index: aB[0] is 0 and
      // aC[0] is 64, bB[0] is 128 and bC[0] is 160. A byte taken from the wrong segment or device
      // therefore shows.
      aC[i] = (i + 64) % 128;
      bB[i] = 128 + i;
      bC[i] = 128 + (i + 32) % 128;
    }
    // Kind and brand go in after the fill, which would otherwise overwrite them.
    aC[cm::kKindByte] = aKind;
    aC[cm::kBrandByte] = aBrand;
    bC[cm::kKindByte] = bKind;
    bC[cm::kBrandByte] = bBrand;
  }
};

// The device memory address of byte i of a segment.
int addressB(int i) { return cm::kSegmentBAddress + i; }
// Turning indexes into device addresses lets one set of addresses describe what is copied in both
// segments.
int addressC(int i) { return cm::kSegmentCAddress + i; }

struct MatchCase {
  const char* name;
  int aKind, aBrand, bKind, bBrand;
  bool match;
};

class Match : public ::testing::TestWithParam<MatchCase> {};

// Only the C segments are compared. Kind and brand must both be equal, except that kinds 227 and
// 228 match each other in either direction when the brand is the same.
TEST_P(Match, KindAndBrandDecide) {
  const MatchCase& c = GetParam();
  const Devices d(c.aKind, c.aBrand, c.bKind, c.bBrand);
  EXPECT_EQ(cm::DevicesMatch(d.aC, d.bC), c.match);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Match,
    ::testing::Values(MatchCase{"SameKindSameBrand", 84, 7, 84, 7, true},
                      MatchCase{"SameKindOtherBrand", 84, 7, 84, 8, false},
                      MatchCase{"OtherKindSameBrand", 84, 7, 96, 7, false},
                      MatchCase{"SupervisedFromUnsupervised", 228, 7, 227, 7, true},
                      MatchCase{"UnsupervisedFromSupervised", 227, 7, 228, 7, true},
                      MatchCase{"ModulesOfOtherBrands", 228, 7, 227, 9, false},
                      MatchCase{"ModuleForASounder", 228, 7, 214, 7, false},
                      MatchCase{"SounderForAModule", 214, 7, 228, 7, false},
                      MatchCase{"SounderStrobeForASounder", 214, 7, 215, 7, false}),
    [](const ::testing::TestParamInfo<MatchCase>& p) { return std::string(p.param.name); });

TEST(CloneMerge, CopiesClearsAndKeepsTheRanges) {
  // Kind 84 on both sides keeps the special treatment of modules and sounders, tested in
  // MergeKinds, out of this byte comparison.
  const Devices d(84, 7, 84, 7);
  int newB[128], newC[128];
  cm::MergeSegments(d.aB, d.aC, d.bB, d.bC, newB, newC);
  // Counted in device memory: 0x1900..0x192B from A, 0x192C..0x1941 FFh,
  // 0x188C..0x188E and 0x1890..0x189B from A, everything else B's own.
  const std::set<int> fromA = [] {
    std::set<int> s;
    for (int a = 0x1900; a <= 0x192B; ++a) s.insert(a);
    for (int a = 0x188C; a <= 0x188E; ++a) s.insert(a);
    // The set leaves out 0x188F, between the two C ranges, so that byte has to stay B's.
    for (int a = 0x1890; a <= 0x189B; ++a) s.insert(a);
    return s;
  }();
  for (int i = 0; i < 128; ++i) {
    // The cleared range is tested first because it belongs to neither device: its bytes must be
    // FFh whatever A and B held.
    if (addressB(i) >= 0x192C && addressB(i) <= 0x1941)
      EXPECT_EQ(newB[i], 0xFF) << "B " << i;
    else
      EXPECT_EQ(newB[i], fromA.count(addressB(i)) ? d.aB[i] : d.bB[i]) << "B " << i;
    EXPECT_EQ(newC[i], fromA.count(addressC(i)) ? d.aC[i] : d.bC[i]) << "C " << i;
  }
  // The sync word (segment B bytes 2 to 4) is A's; byte 15 of C stays B's.
  EXPECT_EQ(QList<int>(newB + 2, newB + 5), QList<int>(d.aB + 2, d.aB + 5));
  // These checks use plain indexes. A wrong segment address would shift the expectations of the
  // loop above along with it, but not these.
  EXPECT_EQ(newC[15], d.bC[15]);
  EXPECT_EQ(newB[66], d.bB[66]);
}

// newKind is the kind expected after the merge. takesToneAndVolume tells whether those two bytes
// come from A; it is set for kind 214 but not for sounder strobe 215.
struct KindCase {
  const char* name;
  int aKind, bKind;
  int newKind;
  bool takesToneAndVolume;
};

class MergeKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(MergeKinds, ModulesTakeAsKindAndSoundersItsToneAndVolume) {
  const KindCase& c = GetParam();
  const Devices d(c.aKind, 7, c.bKind, 7);
  int newB[128], newC[128];
  cm::MergeSegments(d.aB, d.aC, d.bB, d.bC, newB, newC);
  // A module takes over A's kind: 228 merged into 227 gives 228, and the reverse gives 227.
  EXPECT_EQ(newC[cm::kKindByte], c.newKind);
  EXPECT_EQ(newC[cm::kBrandByte], d.bC[cm::kBrandByte]);
  const int* toneFrom = c.takesToneAndVolume ? d.aC : d.bC;
  EXPECT_EQ(newC[cm::kToneByte], toneFrom[cm::kToneByte]);
  EXPECT_EQ(newC[cm::kVolumeByte], toneFrom[cm::kVolumeByte]);
  // Byte 92 stays B's for every kind in the table, including those with special rules.
  EXPECT_EQ(newC[92], d.bC[92]);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MergeKinds,
    ::testing::Values(KindCase{"SupervisedIntoUnsupervised", 228, 227, 228, false},
                      KindCase{"UnsupervisedIntoSupervised", 227, 228, 227, false},
                      KindCase{"SameModule", 228, 228, 228, false},
                      KindCase{"Sounder", 214, 214, 214, true},
                      KindCase{"SounderStrobe", 215, 215, 215, false},
                      KindCase{"Photo", 84, 84, 84, false}),
    [](const ::testing::TestParamInfo<KindCase>& p) { return std::string(p.param.name); });

TEST(CloneMerge, TheChosenTypesKindCode) {
  int c[128] = {};
  c[cm::kKindByte] = kTypeKindCode[kTypePhoto];
  EXPECT_TRUE(cm::KindFitsType(kTypePhoto, c));
  EXPECT_FALSE(cm::KindFitsType(kTypePtir, c));
  // -1 and kDeviceTypeCount lie just outside the type table, so the function has to refuse them
  // before using the type as an index.
  EXPECT_FALSE(cm::KindFitsType(-1, c));
  EXPECT_FALSE(cm::KindFitsType(kDeviceTypeCount, c));
  c[cm::kKindByte] = 214;
  EXPECT_TRUE(cm::KindFitsType(kTypeSounder, c));
  EXPECT_FALSE(cm::KindFitsType(kTypeSounderStrobe, c));
}

}  // namespace
