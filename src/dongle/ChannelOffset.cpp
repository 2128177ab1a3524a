/*
 * Works on three-byte frequency words, high byte first, in a register image. Apply derives the Hz
 * per word unit from channel 0, compares channel 1 with its nominal frequency, and then moves the
 * other channels; for an offset of 0 it lays the nominal spacing over channel 0 instead.
 * MeasureStep has to run before IsShifted and ShiftWord, which both use its result.
 */
#include "dongle/ChannelOffset.h"

#include <cmath>

#include "dongle/frmHelperDongle.h"

TChannelOffset::TChannelOffset(double offsetKHz) : offsetKHz_(offsetKHz) {
  for (int n = 0; n < kRadioChannels; ++n) nominalWords_[n] = kNominalChannelWords[n];
}

TChannelOffset::~TChannelOffset() = default;

int TChannelOffset::ReadWord(const unsigned char* image, int position) {
  return image[position] * 65536 + image[position + 1] * 256 + image[position + 2];
}

void TChannelOffset::WriteWord(int word, unsigned char* image, int position) {
  image[position] = static_cast<unsigned char>((word >> 16) & 0xFF);
  image[position + 1] = static_cast<unsigned char>((word >> 8) & 0xFF);
  image[position + 2] = static_cast<unsigned char>(word & 0xFF);
}

bool TChannelOffset::MeasureStep(int channel0Word) {
  if (channel0Word == 0) return false;
  hzPerStep_ = channel0Hz_ / channel0Word;
  return true;
}

double TChannelOffset::Distance(double a, double b) { return std::fabs(a - b); }

// A deviation of exactly 500 Hz still counts as unshifted.
bool TChannelOffset::IsShifted(int channel1Word) const {
  return Distance(channel1Word * hzPerStep_, channel1Hz_) > toleranceHz_;
}

int TChannelOffset::ShiftWord(int word) const {
  // Returning early also avoids a division by a step that was not measured, since Apply skips
  // MeasureStep for offset 0.
  if (offsetKHz_ == 0.0) return word;
  // Truncation is towards zero, so opposite offsets move a word equally far: with a step of 400
  // Hz, 1 kHz gives +2 and -1 kHz gives -2.
  return word + static_cast<int>(std::trunc(offsetKHz_ * 1000.0 / hzPerStep_));
}

void TChannelOffset::ShiftChannel(unsigned char* image, int position) const {
  WriteWord(ShiftWord(ReadWord(image, position)), image, position);
}

void TChannelOffset::RebuildFromChannel0(unsigned char* image) const {
  // Carries channel 0's own deviation to the others. Their old words are overwritten, which undoes
  // an earlier shift.
  const int delta = ReadWord(image, WordPosition(0)) - nominalWords_[0];
  for (int n = 1; n < kRadioChannels; ++n)
    WriteWord(nominalWords_[n] + delta, image, WordPosition(n));
}

bool TChannelOffset::Apply(unsigned char* image) {
  if (!image) return offsetKHz_ == 0.0;
  // Without a channel-0 word there is nothing to measure or rebuild from.
  if (ReadWord(image, WordPosition(0)) == 0) return false;
  if (offsetKHz_ == 0.0) {
    RebuildFromChannel0(image);
    return true;
  }
  MeasureStep(ReadWord(image, WordPosition(0)));
  // Must come before the loop, which changes channel 1. The result does not hold the shift back,
  // so repeated calls add up.
  const bool shifted = IsShifted(ReadWord(image, WordPosition(1)));
  for (int n = 1; n < kRadioChannels; ++n) ShiftChannel(image, WordPosition(n));
  return shifted;
}

// Both arrays need 128 entries; those beyond the channel image are copied unchanged.
void ComputeChannelOffset(const int* in, int* out, bool& alreadyShifted, int shiftHz) {
  unsigned char image[kChannelImageBytes];
  for (int i = 0; i < 128; ++i) out[i] = in[i];
  for (int i = 0; i < kChannelImageBytes; ++i) image[i] = static_cast<unsigned char>(in[i] & 0xFF);
  TChannelOffset offset(0.0);
  offset.SetOffset(shiftHz / 1000.0);
  alreadyShifted = offset.Apply(image);
  for (int i = 0; i < kChannelImageBytes; ++i) out[i] = image[i];
}
