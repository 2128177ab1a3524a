/*
 * Adds the answer to one more gateway request on top of the network's existing callback, and
 * shares a record of those requests with the caller.
 */
#include "sim/SimUncAll.h"

#include "sim/SimNetwork.h"

namespace sim {

std::shared_ptr<SimUncAllRecord> answerUncommissionAll(SimNetwork& network) {
  auto record = std::make_shared<SimUncAllRecord>();
  // The earlier callback still gets the other payloads, so install it before this one.
  auto before = network.netRequest;
  network.netRequest = [record, before](SimDevice& gateway, const QList<int>& payload, int& state,
                                        QList<int>& reply) {
    if (payload.size() >= 3 && payload.at(1) == 0x00 && payload.at(2) == 0x44) {
      record->requests.append(payload);
      const int gw = payload.at(0);
      // With refuse at 2, two requests get 01 in reply byte 4 and the third gets 00.
      const bool refused = record->refuse > 0;
      if (refused) --record->refuse;
      reply = {0x06, 0x15, gw, gw, refused ? 0x01 : 0x00, 0x00};
      return true;
    }
    return before ? before(gateway, payload, state, reply) : false;
  };
  return record;
}

}  // namespace sim
