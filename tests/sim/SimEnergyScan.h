#pragma once
#include <QByteArray>
#include <QList>
#include <memory>

namespace sim {

class SimDongle;

// The radio noise the simulated dongle hears on each of the 18 channels in
// energy-scan mode. install() teaches a dongle "ENERGY-SCAN cc": "[OK]" (or
// the channel's scripted error), then "[START SENSING]" and the channel's
// lines at its pace, over and over until the wake-up "." ends the scan.
// Scripts may change while the dongle runs; the model is shared with the
// dongle's handlers, so it may go before the dongle does.
class SimEnergyScan {
 public:
  struct Channel {
    QList<int> levels{190};     // raw levels sent as "RSSI = 0xHH", in turn
    QList<QByteArray> lines;    // when not empty: these lines instead of the levels
    int intervalMs = 5;         // real milliseconds between lines
    bool silent = false;        // the marker, then nothing
    int silentStarts = 0;       // the first starts of the channel are silent
    QByteArray error;           // not empty: "[ERROR <error>]" and no scan
  };

  SimEnergyScan();
  void setChannel(int channel, const Channel& script);
  Channel channel(int channel) const;
  int starts(int channel) const;  // "ENERGY-SCAN" commands answered "[OK]" for it
  void install(SimDongle& dongle) const;

  // "RSSI = 0x" and the level as two upper-case hex digits.
  static QByteArray sampleLine(int level);

 private:
  struct State;
  std::shared_ptr<State> m_state;
};

}  // namespace sim
