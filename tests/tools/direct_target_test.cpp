// The DEVICE DIRECT COMMAND tab's readers of its SETTINGS boxes, and what it
// hands the link survey tool and the sensing tool.
#include <gtest/gtest.h>

#include "support/PackedChannels.h"
#include "support/TestEnv.h"
#include "tools/DirectLaunch.h"
#include "tools/DirectTarget.h"

namespace {

// A refused text reads as -1. The sync reader takes hex from 1 to FF and refuses zero, while the
// decimal reader takes 0 up to the maximum it is given. "18" shows the difference: hex 18 for a
// sync box, too high for a channel (17), and fine as an address (up to 159).
TEST(DirectTarget, BoxReadersTakeOnlyWhatTheBoxesCanHold) {
  struct Case {
    const char* text;
    int sync;     // ReadDirectSyncText
    int channel;  // ReadDirectDecimalText(.., 17)
    int address;  // ReadDirectDecimalText(.., 159)
  };
  // " 0A " passes as sync, so blanks around the digits are dropped, but "1 2" fails, so a blank
  // between them is not.
  const Case cases[] = {
      {"11", 0x11, 11, 11},  {"ff", 0xFF, -1, -1}, {"FF", 0xFF, -1, -1}, {"1", 1, 1, 1},
      {" 0A ", 0x0A, -1, -1}, {"00", -1, 0, 0},    {"0", -1, 0, 0},      {"", -1, -1, -1},
      {"1FZ", -1, -1, -1},   {"Z1", -1, -1, -1},  {"100", -1, -1, 100}, {"159", -1, -1, 159},
      {"160", -1, -1, -1},   {"17", 0x17, 17, 17}, {"18", 0x18, -1, 18}, {"-1", -1, -1, -1},
      {"0x1", -1, -1, -1},   {"1 2", -1, -1, -1},
  };
  for (const Case& c : cases) {
    const QString text = QString::fromLatin1(c.text);
    EXPECT_EQ(ReadDirectSyncText(text), c.sync) << c.text;
    EXPECT_EQ(ReadDirectDecimalText(text, kDirectMaxChannel), c.channel) << c.text;
    EXPECT_EQ(ReadDirectDecimalText(text, kDirectMaxAddress), c.address) << c.text;
  }
}

TEST(DirectTarget, ReadsTheDeviceOrNamesTheFirstBoxItCannotRead) {
  // The order is the three sync bytes, channel, address, then the index of the type list. Sync
  // texts are hex and the other two decimal, so "12" as address gives 12, not 0x12.
  DirectBoxTexts texts{QStringLiteral("A1"), QStringLiteral("B2"), QStringLiteral("C3"),
                       QStringLiteral("5"),  QStringLiteral("12"), 2};
  DirectTarget target;
  ASSERT_EQ(ReadDirectTarget(texts, &target), DirectBox::None);
  EXPECT_EQ(target.s1, 0xA1);
  EXPECT_EQ(target.s2, 0xB2);
  EXPECT_EQ(target.s3, 0xC3);
  EXPECT_EQ(target.channel, 5);
  EXPECT_EQ(target.address, 12);
  // The list index is not the type itself: index 2 gives type 8, and index 1 further down gives
  // type 1.
  EXPECT_EQ(target.deviceType, 8);
  texts.typeIndex = 1;
  ReadDirectTarget(texts, &target);
  EXPECT_EQ(target.deviceType, 1);

  const DirectTarget before = target;
  // Every refusal starts from a fresh copy of the readable texts, so exactly one box is wrong and
  // the answer can name no other.
  DirectBoxTexts bad = texts;
  // Zero is refused as a sync byte. The answer is Sync, with no hint of which of the three boxes
  // it was.
  bad.sync3 = QStringLiteral("0");
  EXPECT_EQ(ReadDirectTarget(bad, &target), DirectBox::Sync);
  bad = texts;
  bad.channel = QStringLiteral("18");
  EXPECT_EQ(ReadDirectTarget(bad, &target), DirectBox::Channel);
  bad = texts;
  bad.address = QString();
  EXPECT_EQ(ReadDirectTarget(bad, &target), DirectBox::Address);
  bad = texts;
  // A Qt combo box reports index -1 when nothing is selected.
  bad.typeIndex = -1;
  EXPECT_EQ(ReadDirectTarget(bad, &target), DirectBox::Type);
  EXPECT_EQ(target.address, before.address);  // a refused read leaves the target alone
  EXPECT_EQ(DirectBoxLabel(DirectBox::Address), "Device address:");
}

// The channel is the sole input, so every other value checked here is fixed by
// DirectLinkSurveySetup itself.
TEST(DirectLaunch, LinkSurveyIsAlwaysTheFreeMeasurementOnTheDefaultSyncWord) {
  TestEnv env;
  const LinkSurveySetup setup = DirectLinkSurveySetup(9);
  EXPECT_EQ(setup.addressA, -1);
  EXPECT_EQ(setup.addressB, 2);
  EXPECT_FALSE(setup.fromConfiguration);
  EXPECT_EQ(setup.powerA, -1.0);
  EXPECT_EQ(setup.powerB, -1.0);
  EXPECT_EQ(setup.communicationChannel, 0);
  EXPECT_EQ(setup.title, "Link quality measurement");
  // Packing the three bytes into lists makes a mismatch in one of them print the whole sync word.
  EXPECT_EQ((QList<int>{setup.s1, setup.s2, setup.s3}), (QList<int>{0x11, 0x22, 0x33}));
  // The 9 must arrive here and not in communicationChannel, which stays 0.
  EXPECT_EQ(setup.surveyChannel, 9);
  EXPECT_EQ(setup.antenna, 0);
  EXPECT_EQ(setup.typeA, 1);
  EXPECT_EQ(setup.typeB, 1);
}

// Copies all six slots, used or not, so a comparison also catches a stale value behind the used
// ones.
QList<int> channelsOf(const SensingSetup& s) { return QList<int>(s.channels, s.channels + 6); }

TEST(DirectLaunch, SensingOnTheTabListensOnItsChannelAndSyncWord) {
  DirectTarget target;
  // Just s1 and channel are set. The 0x22 and 0x33 expected below are defaults.
  target.s1 = 0xA1;
  target.channel = 4;
  const SensingSetup s = TabSensingSetup(target);
  // 255 fills the unused slots, and count tells how many at the front are in use.
  EXPECT_EQ(channelsOf(s), (QList<int>{4, 255, 255, 255, 255, 255}));
  EXPECT_EQ(s.count, 1);
  EXPECT_EQ((QList<int>{s.s1, s.s2, s.s3}), (QList<int>{0xA1, 0x22, 0x33}));
}

TEST(DirectLaunch, SensingOnAConfigurationUnpacksItsBackupChannels) {
  TestEnv env;
  SiteRadioSelection selected;
  selected.channel = QStringLiteral("16");
  selected.backupChannels = QString::number(packedChannels({3, 5}));
  // A configuration's sync texts are decimal, unlike the hex boxes of the tab: "200" gives 200.
  selected.sync1 = QStringLiteral("1");
  selected.sync2 = QStringLiteral("200");
  selected.sync3 = QStringLiteral("255");
  SensingSetup s = CfgSensingSetup(selected);
  EXPECT_TRUE(s.valid);
  // The configuration's own channel comes first and its backups follow in packing order, so 16
  // with {3, 5} gives a count of 3.
  EXPECT_EQ(channelsOf(s), (QList<int>{16, 3, 5, 255, 255, 255}));
  EXPECT_EQ(s.count, 3);
  EXPECT_EQ((QList<int>{s.s1, s.s2, s.s3}), (QList<int>{1, 200, 255}));

  selected.backupChannels = QStringLiteral("9");  // one backup channel, unpacked
  s = CfgSensingSetup(selected);
  EXPECT_EQ(channelsOf(s), (QList<int>{16, 9, 255, 255, 255, 255}));
  EXPECT_EQ(s.count, 2);

  // Five backups and the main channel fill all six slots, leaving no 255 at the end.
  selected.backupChannels = QString::number(packedChannels({1, 2, 3, 4, 17}));
  s = CfgSensingSetup(selected);
  EXPECT_EQ(channelsOf(s), (QList<int>{16, 1, 2, 3, 4, 17}));
  EXPECT_EQ(s.count, 6);

  selected.sync2 = QStringLiteral("0");  // a configuration that is not locked
  EXPECT_FALSE(CfgSensingSetup(selected).valid);
  // One zero sync byte is enough to make the identity unassigned, yet the channel is still read.
  EXPECT_FALSE(ReadCfgRadioIdentity(selected).syncAssigned);
  EXPECT_EQ(ReadCfgRadioIdentity(selected).channel, 16);
}

}  // namespace
