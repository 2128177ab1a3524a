#pragma once
#include <algorithm>

#include "design/DesignGlobals.h"

// What the gateway answers to a diagnostic request, decoded by
// DecodeNetworkTable. Every value is -1 (not received) and every
// flag false until the answer fills it; the caller clears the table before
// each request.

// The registers one node reports (index 0 = the first register of the group).
struct DeviceRegisterSet {
  int registers1to19[19];
  int registers30to35[6];
  int register36[4];
  int register64[17];  // parents, children, degrees and descendants

  void clear() {
    std::fill(std::begin(registers1to19), std::end(registers1to19), -1);
    std::fill(std::begin(registers30to35), std::end(registers30to35), -1);
    std::fill(std::begin(register36), std::end(register36), -1);
    std::fill(std::begin(register64), std::end(register64), -1);
  }
};

// The gateway's own values. 0-31: the quality bytes of its child links, in the
// order of its saved children; 32, 33: 0 and C5h when the event-log summary
// came along; 34 the summary's version; 35-38 the event counts of kinds 0..3;
// 39 the network status and 40 the firmware version (summary version 3 on);
// 41-45 the event counts of kinds 6..10 (version 4 on).
constexpr int kGatewayBlockSize = 46;
constexpr int kGatewayLogSummaryMark = 0xC5;

struct NetworkTable {
  bool received[kMaxDevices];  // by slot; slot 0 is the gateway
  int gatewayBlock[kGatewayBlockSize];
  DeviceRegisterSet slots[kMaxDevices];

  NetworkTable() { clear(); }
  void clear() {
    std::fill(std::begin(received), std::end(received), false);
    std::fill(std::begin(gatewayBlock), std::end(gatewayBlock), -1);
    for (DeviceRegisterSet& s : slots) s.clear();
  }
};
