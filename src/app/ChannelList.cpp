// Packed channel lists: a configuration's backup channels, up to five radio
// channels of 5 bits each in one negative integer (the negation holds them in
// bits 0-4, 5-9, 10-14, 15-19 and 20-24, lowest first). A value of 0 or more
// is a single backup channel itself.
#include "app/AppGlobals.h"
#include "app/frmHelperChannelList.h"

namespace {

constexpr int kMaxPackedChannels = 5;

int packedField(qint64 negated, int rank) {
  return static_cast<int>((negated >> (5 * rank)) & 0x1F);
}

}  // namespace

int ChannelListCount(int list) {
  if (list >= 0) return 2;
  const qint64 negated = -static_cast<qint64>(list);
  int count = 1;
  for (int rank = 0; rank < kMaxPackedChannels; ++rank)
    if (packedField(negated, rank) != 0) ++count;
  return count;
}

int PhaseField(int phase, int mainChannel, int list) {
  if (phase < 0 || phase >= kPhaseCount) return mainChannel;
  const int entry = PhaseChannelTable[ChannelListCount(list) - 1][phase];
  if (entry == 0) return 0;
  if (entry < 2 || entry > 6) return mainChannel;
  if (list >= 0) return list;
  return packedField(-static_cast<qint64>(list), entry - 2);
}

void UnpackChannelList(int list, int& count, int channels[5]) {
  for (int i = 0; i < kMaxPackedChannels; ++i) channels[i] = 0;
  if (list >= 0) {
    count = 1;
    channels[0] = list;
    return;
  }
  const qint64 negated = -static_cast<qint64>(list);
  count = 0;
  for (int rank = 0; rank < kMaxPackedChannels; ++rank)
    if (packedField(negated, rank) != 0) ++count;
  for (int i = 0; i < count; ++i) channels[i] = packedField(negated, i);
}
