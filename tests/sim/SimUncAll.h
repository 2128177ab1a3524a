#pragma once
#include <QList>
#include <memory>

namespace sim {

class SimNetwork;

// The gateway's side of "Un-commission all nodes": the requests of
// operation 44h (payload gw 00 44 ...) are recorded and answered 06 15 gw gw
// 00 00, or refused (a reply the program does not expect) while `refuse`
// counts down. Other payloads go on to the answers installed before (the
// gateway's own un-commissioning of SimSurvey::answerUncommissioning).
// The record is shared with the network's handler: read and change it only
// inside SimDongle::withNetwork.
struct SimUncAllRecord {
  QList<QList<int>> requests;
  int refuse = 0;
};

std::shared_ptr<SimUncAllRecord> answerUncommissionAll(SimNetwork& network);

}  // namespace sim
