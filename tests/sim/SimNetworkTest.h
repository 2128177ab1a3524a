#pragma once
// SimLinkTest with a hand on the simulated network: tests put devices into
// it, read a device's state back and pick out the commands the dongle got.
#include <QByteArray>
#include <QList>

#include "sim/SimLink.h"
#include "sim/SimNetwork.h"

class SimNetworkTest : public SimLinkTest {
 protected:
  void add(const sim::SimDevice& d) {
    dongle.withNetwork([&](sim::SimNetwork& n) { n.add(d); });
  }
  // A copy of the device at `address` (a default device when there is none).
  sim::SimDevice at(int address) {
    sim::SimDevice copy;
    dongle.withNetwork([&](sim::SimNetwork& n) {
      if (sim::SimDevice* d = n.device(address)) copy = *d;
    });
    return copy;
  }
  // The commands received that start with `word`, in order.
  QList<QByteArray> sent(const char* word) const {
    QList<QByteArray> out;
    for (const QByteArray& t : dongle.commandTexts())
      if (t.startsWith(word)) out << t;
    return out;
  }
};
