#pragma once
#include <QList>

// The requests that the pre-commissioning wizard sends to a running gateway
// and the decoded replies it expects (-1 = any value), as byte lists.

// The old gateway leaves its network: gw 00 0A 01 00 00 80 gw 00 09 01 00 00.
QList<int> GatewayLeaveRequest(int gw);
// 0A 15 gw gw 00 any gw 00 any 80.
QList<int> GatewayLeaveReply(int gw);
// The old gateway resets to the un-commissioned state: gw 00 11.
QList<int> GatewayResetRequest(int gw);
// 06 15 gw gw 00 91.
QList<int> GatewayResetReply(int gw);

// The stages of one node of "Un-commission all nodes": -1 (the first node
// only), 0 and 1, in this order.
QList<int> UncommissionAllStages(bool firstNode);
// The payload of a stage for node `node`.
QList<int> UncommissionAllRequest(int gw, int stage, int node);
// 06 15 gw gw 00 any, the answer to every stage.
QList<int> UncommissionAllReply(int gw);
// The node numbers handled, for a design of `deviceCount` devices: n-1 down to 1.
QList<int> UncommissionAllNodes(int deviceCount);
// The progress after `done` of `total` nodes: done * 80 / total + 10.
int UncommissionAllProgress(int done, int total);
