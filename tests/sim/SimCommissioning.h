#pragma once
#include <QByteArray>
#include <QList>

#include "sim/SimSniffer.h"


namespace sim {

// What the dongle hears while a gateway pre-commissions and then
// commissions its nodes, as the lines it prints in sensing mode: the
// gateway searching a node to configure it, a slot reported configured,
// the first frame of the running network (pre-commissioning done), the
// gateway's slot searches, the nodes' data frames, and the health frame of
// a commissioned mesh.
//
// A frame's byte 1 holds the network state kind (bits 7-4), the phase
// (bits 3-2: 0 and 3 responses, 1 and 2 requests) and the address family
// searched (bit 0: 1 for modules); byte 2 is the receiver, byte 3 the
// sender's slot; byte 0 counts the bytes.
struct SimCommNode {
  int slot = 1;
  int radioAddress = 1;  // the address the gateway searches (R. Indicator + 160)
  bool module = false;   // searched in the non-sensors' address family (modules, R. Indicators)
  int failures = 0;      // searches before the node is configured
  bool neverConfigured = false;
};

QByteArray commFrameLine(int kind, int phase, int rid, int sid, const QList<int>& body,
                         int family = 0, quint32 counter = 0x1000);
QByteArray configuringLine(const SimCommNode& node);
QByteArray slotConfiguredLine(int slot);
QByteArray preCommDoneLine();
QByteArray slotSearchLine(const QList<int>& slots);
// A node's data frame to the gateway with its two parent-link quality bytes.
QByteArray dataLine(int slot, int quality1 = 0xC0 | 20, int quality2 = 0xFF);
QByteArray commDoneLine();

// The two listenings of a pre-commissioning run, for SimSniffer: the
// pre-commissioning (every node searched `failures` times, then reported
// configured, in slot order, then the network's first frame; a node that is
// never configured is searched until the script ends, and no done frame
// follows), and the commissioning (the slot search, each node's data frame,
// the health frame). `intervalMs` paces the lines in the dongle's time (SimSniffer.h).
// A gateway restarted after the pre-commissioning upload keeps the identity
// of un-commissioned devices (channel 0, 11 22 33) until its start request:
// NODE-WCFG-RESTART restarts a device in place (counted in its restarts).
void installPreCommRestart(SimDongle& dongle);

SimSniffer::Listening preCommissioningListening(const QList<SimCommNode>& nodes, int intervalMs,
                                                bool done = true);
SimSniffer::Listening commissioningListening(const QList<SimCommNode>& nodes, int intervalMs,
                                             bool done = true);

}  // namespace sim
