#pragma once
#include <QByteArray>
#include <QList>

#include <functional>

namespace sim {

class SimNetwork;

// What a running network's gateway answers to the diagnostic frames (byte 0
// = 01, byte 8 the kind, byte 9 the gateway's address):
//   1Bh  the network table: a gateway line (its 32 child-link quality bytes,
//        with the event-log summary when register 45h was asked for) and one
//        slot line per answering node;
//   13h  the event log: "PACKET", log lines of up to three records, the end line;
//   11h  a payload frame; the gateway mark's read (gw 00 02 81 00) and its
//        write with read-back (gw 00 03 81 00 v gw 00 02 81 00) of
//        information bank C byte 0 (the gateway's banks[2][0]).
// Every answer starts with "[NETSTAT: xx]" (SimNetwork::netState) unless
// the tag is scripted away or garbled. Attach it to a SimNetwork
// (SimNetwork::diagnostic); other frames keep their usual answers.
class SimDiagnostic {
 public:
  // One node's answer: its slot and its registers as it reports them.
  struct Slot {
    int slot = 1;
    int registers1to19[19] = {};
    int registers30to35[6] = {};
    int register36[4] = {};
    int register64[17] = {};
    int gateway = -1;  // the loop address its line names; -1 the real gateway's
  };
  QList<Slot> slots;

  int quality[32] = {};   // the gateway's child-link quality bytes
  int summaryVersion = 4;  // of the event-log summary; -1 = no summary at all
  int counts[9] = {};      // events of kinds 0..3 and 6..10
  int status = 0x40;       // network status of the gateway (summary 3 on)
  int firmware = 33;       // gateway firmware version (summary 3 on)

  // The event log: each record's bytes (length first), three to a line.
  QList<QList<int>> logRecords;
  bool logEndLine = true;

  // The tag: "" = "[NETSTAT: xx]" of the network's state; "-" = no tag;
  // anything else is printed as the tag's two characters.
  QByteArray tag;

  // A test's script from one table request to the next (the continuous
  // diagnostic asks again and again): called at every table request before
  // it is answered, under the dongle's lock, with the request's frame; it
  // may change the answer, and false leaves the request without an end
  // (the dongle's time-out).
  std::function<bool(SimDiagnostic& gateway, SimNetwork& network, const QList<int>& frame)>
      onTableRequest;

  // What the gateway saw.
  int tableRequests = 0;
  QList<int> tableChannels;  // byte 1 (the channel) of every table request
  int logRequests = 0;
  int markReads = 0;
  int markWrites = 0;
  QList<int> cycles;  // byte 6 of every table and log request

  // The answer to a diagnostic frame; "" when the frame is none of them.
  QByteArray answer(SimNetwork& network, const QList<int>& frame);
  // The 14-byte event record of a kind on a day (no data).
  static QList<int> logRecord(int kind, int day = 15, const QList<int>& data = {});

 private:
  QByteArray tagLine(const SimNetwork& network) const;
  QByteArray tableAnswer(int gateway, bool withSummary);
  QByteArray logAnswer(int gateway);
  QByteArray markAnswer(SimNetwork& network, int gateway, const QList<int>& payload);
};

}  // namespace sim
