/*
 * Supplies the byte lists, node order, stages and progress figures of un-commissioning as plain
 * values; sending them and matching the replies is the caller's work.
 */
#include "commissioning/PrecRequests.h"

QList<int> GatewayLeaveRequest(int gw) {
  return {gw, 0x00, 0x0A, 0x01, 0x00, 0x00, 0x80, gw, 0x00, 0x09, 0x01, 0x00, 0x00};
}

QList<int> GatewayLeaveReply(int gw) { return {0x0A, 0x15, gw, gw, 0x00, -1, gw, 0x00, -1, 0x80}; }

QList<int> GatewayResetRequest(int gw) { return {gw, 0x00, 0x11}; }

QList<int> GatewayResetReply(int gw) { return {0x06, 0x15, gw, gw, 0x00, 0x91}; }

QList<int> UncommissionAllStages(bool firstNode) {
  return firstNode ? QList<int>{-1, 0, 1} : QList<int>{0, 1};
}

QList<int> UncommissionAllRequest(int gw, int stage, int node) {
  const int k = node & 0xFF;
  switch (stage) {
    case -1:
      return {gw,   0x00, 0x44, 0x0D, 0xFF, 0x00, 0x90, 0x00, 0x00,
              0x91, 0x00, 0x00, 0x92, 0x00, k,    0x93, 0x00};
    case 0:
      return {gw, 0x00, 0x44, 0x07, 0xFD, k, 0x00, 0x03, 0x41, 0x02, 0x00};
    default:
      return {gw, 0x00, 0x44, 0x04, 0xFD, k, 0x00, 0x11};
  }
}

QList<int> UncommissionAllReply(int gw) { return {0x06, 0x15, gw, gw, 0x00, -1}; }

QList<int> UncommissionAllNodes(int deviceCount) {
  QList<int> nodes;
  // Stops before 0, the gateway; a design of one device or none gives an empty list.
  for (int k = deviceCount - 1; k >= 1; --k) nodes.append(k);
  return nodes;
}

// Multiplies before dividing to keep the fraction: 1 of 4 gives 80 / 4 + 10 = 30, and the last
// node gives 90.
int UncommissionAllProgress(int done, int total) { return total > 0 ? done * 80 / total + 10 : 10; }
