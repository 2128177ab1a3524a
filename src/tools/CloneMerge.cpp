/*
 * Compares the segment images of two devices and builds the merged images in arrays that the
 * caller owns. The merge starts from B's complete segments and lays A's parts over them, so a byte
 * outside the listed ranges stays B's. It does not repeat the match check, which the caller must
 * make first.
 */
#include "tools/CloneMerge.h"

#include <algorithm>

#include "design/DeviceTypes.h"

namespace CloneMerge {

bool KindFitsType(int type, const int aC[kSegmentBytes]) {
  // The range test must come first, as it guards the table index.
  return type >= 0 && type < kDeviceTypeCount && aC[kKindByte] == kTypeKindCode[type];
}

bool DevicesMatch(const int aC[kSegmentBytes], const int bC[kSegmentBytes]) {
  if (aC[kBrandByte] != bC[kBrandByte]) return false;
  if (IsIoModuleKind(aC[kKindByte])) return IsIoModuleKind(bC[kKindByte]);
  return aC[kKindByte] == bC[kKindByte];
}

void MergeSegments(const int aB[kSegmentBytes], const int aC[kSegmentBytes],
                   const int bB[kSegmentBytes], const int bC[kSegmentBytes],
                   int newB[kSegmentBytes], int newC[kSegmentBytes]) {
  std::copy(bB, bB + kSegmentBytes, newB);
  std::copy(bC, bC + kSegmentBytes, newC);
  std::copy(aB + kCopiedBFirst, aB + kCopiedBLast + 1, newB + kCopiedBFirst);
  std::fill(newB + kClearedBFirst, newB + kClearedBLast + 1, 0xFF);
  for (const auto& range : kCopiedCRanges)
    std::copy(aC + range[0], aC + range[1] + 1, newC + range[0]);
  // With A of kind 228 and B of kind 227, the result carries 228.
  if (IsIoModuleKind(bC[kKindByte])) newC[kKindByte] = aC[kKindByte];
  if (bC[kKindByte] == kKindSounder) {
    newC[kToneByte] = aC[kToneByte];
    newC[kVolumeByte] = aC[kVolumeByte];
  }
}

}  // namespace CloneMerge
