// The radio's tables: channel frequencies and words, sync-word texts, power
// levels, and the channel-frequency shift of a device's bank A.
#include <gtest/gtest.h>

#include <cmath>

#include "dongle/ChannelOffset.h"
#include "dongle/RadioTables.h"
#include "support/TestEnv.h"
#include "dongle/frmHelperDongle.h"

namespace {

// One unit of a channel word is 61.03515625 Hz. Channel 0 shows it: 0xD84800 is 14174208, and
// 14174208 * 61.03515625 Hz is 865.125 MHz.
constexpr double kHzPerWord = 32e6 / (1 << 19);

// Builds an image with all channels at their nominal words, as the unshifted starting point of the
// offset tests.
std::vector<unsigned char> nominalImage() {
  std::vector<unsigned char> image(kChannelImageBytes);
  for (int n = 0; n < kRadioChannels; ++n)
    TChannelOffset::WriteWord(kNominalChannelWords[n], image.data(),
                              TChannelOffset::WordPosition(n));
  return image;
}

int word(const std::vector<unsigned char>& image, int channel) {
  return TChannelOffset::ReadWord(image.data(), TChannelOffset::WordPosition(channel));
}

}  // namespace

TEST(RadioTables, ChannelWordsMatchTheirFrequencies) {
  for (int n = 0; n < kRadioChannels; ++n) {
    SCOPED_TRACE(n);
    // Half a unit, about 30.5 Hz, is the largest error a correctly rounded word can have, so a
    // word that is one off fails.
    EXPECT_NEAR(kNominalChannelWords[n] * kHzPerWord, kChannelMHz[n] * 1e6, kHzPerWord / 2);
    // The first twelve channels are evenly spaced: 0x1000 units are 4096 * 61.03515625 Hz = 250
    // kHz. Channel 12 leaves this grid, at 868.15 instead of 868.125 MHz.
    if (n < 12) {
      EXPECT_EQ(kNominalChannelWords[n], 0xD84800 + n * 0x1000);
      EXPECT_DOUBLE_EQ(kChannelMHz[n], 865.125 + 0.25 * n);
    }
  }
  EXPECT_EQ(ChannelFrequencyText(0), "865.125");
  EXPECT_EQ(ChannelFrequencyText(12), "868.15");
}

TEST(RadioTables, PowerLevels) {
  // Index -1 is accepted and gives the same level as 32. The valid range ends at 35.
  const struct {
    int index;
    const char* label;
    double dbm;
  } cases[] = {{-1, "14.60", 14.60}, {32, "14.60", 14.60},  {35, "17.02", 17.02},
               {15, "-5.20", -5.20}, {0, "-20.95", -20.95}, {16, "-0.74", -0.74}};
  for (const auto& c : cases) {
    // 99 is no level in the table, so it shows whether the function wrote a value.
    double dbm = 99;
    EXPECT_EQ(getPowerLevel(c.index, &dbm), c.label) << c.index;
    EXPECT_DOUBLE_EQ(dbm, c.dbm) << c.index;
  }
  double untouched = 99;
  EXPECT_TRUE(getPowerLevel(36, &untouched).isEmpty());
  EXPECT_TRUE(getPowerLevel(-2, &untouched).isEmpty());
  EXPECT_EQ(untouched, 99);
}

TEST(RadioTables, SyncWordText) {
  EXPECT_EQ(SyncWordText(0x11, 0x22, 0x33), "$11:$22:$33");
  EXPECT_EQ(SyncWordText(1, 0x62, 8), "$01:$62:$08");
  int a = 0, b = 0, c = 0;
  ASSERT_TRUE(ParseSyncWordText("$01:$62:$08", &a, &b, &c));
  EXPECT_EQ(QList<int>({a, b, c}), QList<int>({1, 0x62, 8}));
  // A text that cannot be read does not leave the outputs alone: they change from 1, 0x62, 8 to
  // 0x11, 0x22, 0x33.
  EXPECT_FALSE(ParseSyncWordText("$01:$XY:$08", &a, &b, &c));
  EXPECT_EQ(QList<int>({a, b, c}), QList<int>({0x11, 0x22, 0x33}));
}

// Channel 0 is the reference and keeps its word, while the others are rebuilt from it. 2000 Hz /
// 61.035 is 32.77, cut to 32 towards zero, and likewise -32. With an offset, the result tells
// whether channel 1 was already shifted: 9 units off count as shifted, 8 do not. The new words do
// not build on the old ones, so 9 units off still end at 32, not 41.
TEST(ChannelOffset, ApplyOnImages) {
  struct Case {
    const char* name;
    double offsetKHz;
    int channel0Delta;  // added to channel 0 before
    int channel1Delta;  // added to channel 1 before
    bool result;
    int expectedDelta;  // of channels 1..17 against their nominal words
  };
  const Case cases[] = {
      {"zero_offset_nominal", 0, 0, 0, true, 0},
      {"zero_offset_rebuilds_from_channel_0", 0, 0x10, 7, true, 0x10},
      {"plus_2000_hz", 2.0, 0, 0, false, 32},
      {"minus_2000_hz", -2.0, 0, 0, false, -32},
      {"channel_1_nine_units_off", 2.0, 0, 9, true, 32},
      {"channel_1_eight_units_off", 2.0, 0, 8, false, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<unsigned char> image = nominalImage();
    // Words are three bytes long, so channel 0 starts at byte 0 and channel 1 at byte 3.
    TChannelOffset::WriteWord(kNominalChannelWords[0] + c.channel0Delta, image.data(), 0);
    TChannelOffset::WriteWord(kNominalChannelWords[1] + c.channel1Delta, image.data(), 3);
    TChannelOffset offset(c.offsetKHz);
    EXPECT_EQ(offset.Apply(image.data()), c.result);
    EXPECT_EQ(word(image, 0), kNominalChannelWords[0] + c.channel0Delta);
    for (int n = 2; n < kRadioChannels; ++n)
      EXPECT_EQ(word(image, n), kNominalChannelWords[n] + c.expectedDelta) << n;
  }
}

TEST(ChannelOffset, ShiftedImageIsRecognisedNextTime) {
  std::vector<unsigned char> image = nominalImage();
  TChannelOffset offset(2.0);
  EXPECT_FALSE(offset.Apply(image.data()));
  EXPECT_DOUBLE_EQ(offset.hzPerStep(), 61.03515625);
  // The first call moved channel 1 by 32 units, more than the 8 that are tolerated, so the second
  // call finds the image shifted.
  EXPECT_TRUE(offset.Apply(image.data()));
}

TEST(ChannelOffset, ImageWithoutChannel0WordIsLeftAlone) {
  for (const double kHz : {0.0, 2.0}) {
    std::vector<unsigned char> image = nominalImage();
    // The step size is measured from the word of channel 0, and 0 gives nothing to measure.
    // Apply() then fails before it writes, even for an offset of zero.
    TChannelOffset::WriteWord(0, image.data(), 0);
    const std::vector<unsigned char> before = image;
    TChannelOffset offset(kHz);
    EXPECT_FALSE(offset.Apply(image.data()));
    EXPECT_EQ(image, before);
    EXPECT_FALSE(offset.MeasureStep(0));
  }
  TChannelOffset none(0.0);
  // Without an image, an offset of zero still succeeds because there is nothing to shift; any real
  // offset fails.
  EXPECT_TRUE(none.Apply(nullptr));
  TChannelOffset some(1.0);
  EXPECT_FALSE(some.Apply(nullptr));
}

TEST(ChannelOffset, BankKeepsEverythingBeyondTheWords) {
  std::vector<unsigned char> image = nominalImage();
  int in[128];
  int out[128];
  // The bytes behind the words get a varying pattern, so a byte that is cleared or moved is
  // noticed.
  for (int i = 0; i < 128; ++i) in[i] = i < kChannelImageBytes ? image[i] : (i * 7) % 256;
  // Starts as true, so the false checked below must come from the call. The offset is given in Hz
  // here, not in kHz as for TChannelOffset.
  bool shifted = true;
  ComputeChannelOffset(in, out, shifted, -2000);
  EXPECT_FALSE(shifted);
  for (int i = kChannelImageBytes; i < 128; ++i) EXPECT_EQ(out[i], in[i]) << i;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(out[i], in[i]);
  // Channel 5 lies at bytes 15 to 17, three per channel, with the highest byte first.
  const int channel5 = out[15] * 65536 + out[16] * 256 + out[17];
  EXPECT_EQ(channel5, kNominalChannelWords[5] - 32);
}
