#pragma once

#include "dongle/RadioTables.h"

// Shifts all channel frequencies of a device by one offset. A device keeps
// the frequency word of each of its 18 channels in the first 54 registers of
// bank A; the shift is applied to channels 1..17 and measured against
// channel 0, which is never changed, so that a later call can tell that an
// image was shifted already. An offset of 0 rebuilds the nominal spacing
// from channel 0.
class TChannelOffset {
 public:
  explicit TChannelOffset(double offsetKHz);
  virtual ~TChannelOffset();

  void SetOffset(double offsetKHz) { offsetKHz_ = offsetKHz; }
  // Shifts (or rebuilds) the words of channels 1..17 of a 54-byte image in
  // place; true when channel 1 was off its nominal place before. An image
  // whose channel-0 word is 0 has no reference: false, image unchanged.
  bool Apply(unsigned char* image);

  static int WordPosition(int channel) { return 3 * channel; }
  static int ReadWord(const unsigned char* image, int position);
  static void WriteWord(int word, unsigned char* image, int position);
  // Hz per word unit, measured on the image; false for a channel-0 word of 0.
  bool MeasureStep(int channel0Word);
  static double Distance(double a, double b);
  bool IsShifted(int channel1Word) const;
  int ShiftWord(int word) const;
  void ShiftChannel(unsigned char* image, int position) const;
  void RebuildFromChannel0(unsigned char* image) const;

  double hzPerStep() const { return hzPerStep_; }

 private:
  double channel0Hz_ = 865125000.0;
  double hzPerStep_ = 0.0;
  int nominalWords_[kRadioChannels];
  double offsetKHz_;
  double channel1Hz_ = 865375000.0;
  double toleranceHz_ = 500.0;
};
