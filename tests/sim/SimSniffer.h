#pragma once
#include <QByteArray>
#include <QList>
#include <memory>

namespace sim {

class SimDongle;

// A line as the dongle prints it for every radio frame it hears while it
// senses: a reception head in columns 1-25 ("CRC" in it when the frame failed
// its check, in either letter case), the millisecond counter as 8 upper-case
// hex digits in 26-33, the channel character in 47 ("0".."9", "A".."H"), and
// the frame as hex text from column 54 on.
QByteArray sniffLine(quint32 counter, int channel, const QByteArray& frame, bool crcError = false,
                     bool lowerCaseCrc = false);
// The channel character of channels 0..17.
char sniffChannelChar(int channel);

// What the simulated dongle hears in sensing mode. install() teaches a dongle
// "NET-SENSING cc s1 s2 s3": "[OK]" (or the scripted error), then the marker
// "[START SENSING]" and the start's lines at their pace; after the last line
// it stays silent. The wake-up "." ends the sensing. Each start takes the
// next script of the list; the last one serves every later start.
//
// The lines are the dongle's stream after its "[OK]" (SimStream.h), paced in
// the dongle's time: program time under the test clock, else real time.
class SimSniffer {
 public:
  struct Listening {
    QList<QByteArray> lines;  // printed lines, e.g. sniffLine(...)
    int intervalMs = 2;       // milliseconds between lines
    int silenceMs = 0;        // milliseconds between the marker and the first line
    QByteArray error;         // not empty: "[ERROR <error>]" and no sensing
  };

  SimSniffer();
  ~SimSniffer();
  SimSniffer(const SimSniffer&) = delete;
  SimSniffer& operator=(const SimSniffer&) = delete;

  void setListenings(const QList<Listening>& listenings);
  int starts() const;  // "NET-SENSING" commands received
  void install(SimDongle& dongle);

  // `count` frames on `channel`, counters `step` ms apart from `first`,
  // each a Resp3 from node 1..count with SFCN = its index.
  static QList<QByteArray> frames(int count, int channel, quint32 first = 0x1000,
                                  quint32 step = 25);

 private:
  struct State;
  std::shared_ptr<State> m_state;
};

}  // namespace sim
