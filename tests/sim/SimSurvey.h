#pragma once
#include <QByteArray>
#include <QList>
#include <memory>

namespace sim {

class SimDongle;
class SimNetwork;

// The link survey of the simulated dongle. install() teaches a dongle
// "SURVEY" with its eleven fields: "[OK]" (or the scripted error), then
// "[START SENSING]" and the scripted survey lines at their pace, over and
// over until the wake-up "." ends the survey. Starts can be scripted silent
// (the marker, then nothing), so the dialog's restarts can be followed.
// The model is shared with the dongle's handlers and may change while the
// dongle runs.
class SimSurvey {
 public:
  struct Script {
    QList<QByteArray> lines{line(66, 66, 3, 3)};
    int intervalMs = 10;   // real milliseconds between lines
    bool repeat = true;    // the lines over and over, else once
    int silentStarts = 0;  // the first starts send only the marker
    bool silent = false;   // every start sends only the marker
    QByteArray error;      // not empty: "[ERROR <error>]" and no survey
  };

  SimSurvey();
  void setScript(const Script& script);
  int starts() const;  // "SURVEY" commands answered "[OK]"
  void install(SimDongle& dongle) const;

  // A survey line: "0B", five unused bytes, the counts byte (H in bits 5-4,
  // L in bits 1-0), level A, level B and two unused bytes; `short0A` gives
  // the 20-character "0A" form.
  static QByteArray line(int levelA, int levelB, int countH, int countL, bool short0A = false);

  // Teaches the network's gateway the two requests that un-commission it:
  // the leave request (payload gw 00 0A 01 ...) and the reset (gw 00 11),
  // after whose reply it listens on channel 0 with the default sync word.
  // With `refuseReset` the reset gets a reply the program does not expect.
  static void answerUncommissioning(SimNetwork& network, bool refuseReset = false);

 private:
  struct State;
  std::shared_ptr<State> m_state;
};

}  // namespace sim
