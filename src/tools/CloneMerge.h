#pragma once

// What the clone-device wizard writes into the new device (B) that takes the
// place of a device (A) of a working mesh: the check that B can stand in for
// A, and the merge of A's network part into B's own info segments B and C.
// Pure functions over the 128-byte segment images as ReadNodeBanksBC fills
// them (values 0..255).
namespace CloneMerge {

constexpr int kSegmentBytes = 128;

// Device memory addresses of the segments (segment C lies below B).
constexpr int kSegmentCAddress = 0x1880;
constexpr int kSegmentBAddress = 0x1900;

// Segment C bytes the wizard interprets.
constexpr int kKindByte = 2;
constexpr int kBrandByte = 3;
constexpr int kToneByte = 91;
constexpr int kVolumeByte = 93;

// Kind codes with their own rules.
constexpr int kKindIoUnsupervised = 227;
constexpr int kKindIoSupervised = 228;
constexpr int kKindSounder = 214;

// Segment B bytes copied from A (the network identity) and cleared to FFh.
constexpr int kCopiedBFirst = 0;
constexpr int kCopiedBLast = 43;
constexpr int kClearedBFirst = 44;
constexpr int kClearedBLast = 65;
// Segment C ranges copied from A; byte 15 between them stays B's own.
constexpr int kCopiedCRanges[2][2] = {{12, 14}, {16, 27}};

constexpr bool IsIoModuleKind(int kind) {
  return kind == kKindIoUnsupervised || kind == kKindIoSupervised;
}

// True when device A's segment C reports the kind code of the chosen type.
bool KindFitsType(int type, const int aC[kSegmentBytes]);

// True when B may take A's place: both I/O modules (either kind) or the same
// kind, and the same brand code.
bool DevicesMatch(const int aC[kSegmentBytes], const int bC[kSegmentBytes]);

// The segments written into B: B's own, with A's network part copied in,
// the routing part cleared, an I/O module taking A's kind and a sounder
// A's tone and volume.
void MergeSegments(const int aB[kSegmentBytes], const int aC[kSegmentBytes],
                   const int bB[kSegmentBytes], const int bC[kSegmentBytes],
                   int newB[kSegmentBytes], int newC[kSegmentBytes]);

}  // namespace CloneMerge
