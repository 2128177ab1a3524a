#pragma once
#include <QByteArray>
#include <QList>

// Radio request frames: the byte sequences the dongle transmits to one device
// of the mesh ("SEND" and the bytes in hex), and the records the
// configuration upload writes into a device's bank B with them. The builders
// themselves are members of TfrmHelper (dongle/frmHelperFrames.cpp).
//
// Frame layout: 0 flags, 1-2 channels, 3-5 sync word, 6 wait byte, 7 length
// (bytes from 7 to the end), 8 target kind (10h + k), 9-10 target address
// twice, 11 reserved, 12 operation, 13... operation data.

constexpr int kMaxFrameBytes = 255;
constexpr int kMaxMemoryWriteBytes = 239;
constexpr int kMaxBankWriteBytes = 53;
constexpr int kBankRegisters = 128;

// Operations (frame byte 12).
constexpr int kOpRead = 0x00;
constexpr int kOpClockSet = 0x01;
constexpr int kOpBankRead = 0x02;
constexpr int kOpBankWrite = 0x03;
constexpr int kOpMemoryRead = 0x09;
constexpr int kOpMemoryWrite = 0x0A;
constexpr int kOpStart = 0x0F;
// Selectors of the read operation (frame byte 13).
constexpr int kReadClock = 0x02;
constexpr int kReadVersion = 0x03;

// Bank bits of byte 13 of a bank request: A 00h, B 40h, C 80h, D C0h (any
// other letter counts as B).
int BankBits(char bank);

// The kind byte k of a device type: 0 for the sensors (types 1, 2, 3, 7), 1
// for every other type.
int KindOf(int type);
// The loop address as the radio carries it: an R. Indicator (type 8) below
// 160 is moved up by 160, and to 255 when that passes 249.
int RadioAddress(int type, int address);

// A node's configuration record (registers 0-43 of bank B), from the
// configuration and the node's row of the saved mesh.
struct NodeConfigRecord {
  int sync[3] = {0, 0, 0};  // the configuration's sync word
  int mainChannel = 1;
  int backupList = 0;  // packed channel list
  int powerIndex = 32;
  int superframeType = 0;
  int slot = 0;
  int childCount = 0;
  int childSlots[4] = {0, 0, 0, 0};
  int childDegree = 0;
  int parentCount = 0;
  int parentSlots[2] = {0, 0};
  int parentDegrees[2] = {0, 0};
  int descendants[8] = {0, 0, 0, 0, 0, 0, 0, 0};
};
constexpr int kNodeRecordRegisters = 44;

// The gateway's tables (registers 0-65 of bank B), written in two frames.
struct GatewayConfigRecord {
  int sync[3] = {0, 0, 0};
  int mainChannel = 1;
  int backupList = 0;
  int powerIndex = 32;
  int superframeType = 0;
  int childCount = 0;
  int childSlots[32] = {};
  int degrees[4] = {0, 0, 0, 0};
  int nodesOnNet = 0;
};
constexpr int kGatewayRecordRegisters = 66;
