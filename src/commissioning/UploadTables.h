#pragma once
#include <QList>

#include <array>

#include "commissioning/UploadContext.h"
#include "dongle/RadioFrames.h"

// The values the writing step of the upload puts into the gateway and the
// devices, worked out from the configuration, the saved mesh, the design and
// the settings. Pure functions (the design readers read the design arrays
// only), so that every rule has its case table.

// Only two combinations reach the gateway: the VdS variant with superframe
// type 1 and more than two channels, the standard one with type 2 and at
// most two channels.
bool SuperframeAccepted(bool vdsVersion, int superframeType, int backupList);

// The parents' and masters' slots of one R. Indicator (-1 = none).
using IndicatorEntry = std::array<int, 4>;
// True unless an R. Indicator has a secondary parent, or two of them share a
// slot among their values; true without any R. Indicator. The entries count
// in slot order up to the first one without a primary parent, where the
// gateway's table of R. Indicators ends.
bool IndicatorRule(const QList<IndicatorEntry>& entries);

// The gateway's flags byte as written: SYNCF into bit 5, the commissioning
// delay (when 0..3) into bits 1-2, the loop/power mode into bit 0, the
// R. Indicator rule into bit 3, then the AND mask and OR value when the mask
// is above 0. Bits 4, 6 and 7 stay as read.
int GatewayFlagsByte(int readFlags, bool syncf, int commissioningDelay, int loopPowerMode,
                     bool indicatorRule, int andMask, int orValue);

// The value of the gateway's register C0 for this upload: the setting with
// bit 7 for an old gateway whose sync word was reused. Written only when
// above 0; the setting itself is left as it is.
int Fc0bValue(int setting, bool oldGatewayReuse);

// Register C20: the number of devices after the gateway; 0 for a star
// network without R. Indicator when CVZIS is on.
int NodeCountValue(int deviceCount, bool cvzis, bool hasIndicator, bool allPrimaryFromGateway);

// The node list at 0x0700: 7 blocks of 32 bytes, four bytes i, i, 20, 255
// for each device i = 1 .. n-1, zeros after.
constexpr int kNodeListBlocks = 7;
constexpr int kNodeListBytes = kNodeListBlocks * 32;
constexpr int kNodeListCompared = 200;
QList<int> GatewayNodeList(int deviceCount);

// The bytes after the builder's part of an image: the fill value, the first
// one 0 on a gateway whose sync word was reused.
QList<int> ImageFillBytes(int count, int fillByte, bool reuse);

// The power index of an image or slot record: the setting when above 0,
// else the device's own.
int ImagePowerIndex(int devicePower, int setting);

// The builders' inputs from the context and its saved-mesh row.
GatewayConfigRecord GatewayRecord(const UploadContext& c, int powerIndex);
NodeConfigRecord NodeRecord(const UploadContext& c, const SavedMeshRow& row, int powerIndex);

// The 32 bytes the gateway keeps for one device at 0x0060 + 32 x slot.
constexpr int kSlotRecordBytes = 32;
QList<int> GatewaySlotRecord(int type, int loopAddress, int powerIndex, const SavedMeshRow& row);

// --- readers of the loaded design ---

// A saved-mesh row of the configuration; false when the device has none (the
// configuration was never locked). Index 0 reads the gateway's row.
bool LoadSavedMeshRow(int deviceIndex, int deviceId, int cfgId, SavedMeshRow& row);
// Every slot 1 .. n-1 is held by a device; the R. Indicators in slot order
// into `entries`. False at the first slot without a device.
bool CollectSlots(QList<IndicatorEntry>& entries);
bool DesignHasIndicator();
// Every primary link starts at the gateway.
bool AllPrimaryLinksFromGateway();
