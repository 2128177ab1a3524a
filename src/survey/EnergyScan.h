#pragma once
#include <QByteArray>
#include <QString>

#include <array>
#include <functional>

// The RF energy scan of one location: channel by channel the dongle reports
// the level it hears ("RSSI = 0xHH" lines after "ENERGY-SCAN cc"), and each
// channel is classified from the strongest level (the lowest raw value) heard
// during its dwell time. This is the measurement without a window: the dialog
// runs the dongle queue, feeds the captured lines and timer ticks in, and
// acts on what a tick tells it.

constexpr int kScanChannels = 18;
constexpr int kScanWindowSize = 64;
constexpr int kScanCaptureTickMs = 100;   // the capture timer, program time
constexpr int kScanSilenceLimitMs = 5000; // a longer silence restarts the channel
constexpr int kScanMaxRetries = 5;        // restarts in a row before giving up
// A location of this name measures nothing: every captured line yields a
// simulated sample, and the dwell time is a fifth.
constexpr char kScanTestLocation[] = "***test";

// What the scan knows of one channel.
struct EnergyScanChannel {
  int lowest = -1;   // lowest raw sample so far (the strongest level); -1 not scanned
  double sum = -1;   // sum of the samples; -1 none yet
  int count = 0;     // samples in the sum
  int cls = -1;      // 1 POOR, 2 MARGINAL, 3 GOOD once the dwell is over; -1 none
  int bandLow = 200;
  int bandHigh = -1;  // -1 none yet
  std::array<int, kScanWindowSize> window{};  // last samples, oldest first; [0] -1 = empty

  EnergyScanChannel() { clearWindow(); }
  void clearWindow();
  bool windowEmpty() const { return window[0] == -1; }
  bool hasSamples() const { return bandHigh != -1; }
  bool hasAverage() const { return sum != -1 && count != 0; }
  int average() const;  // truncated; -1 without samples
};

// "ENERGY-SCAN " and the channel as two upper-case hexadecimal digits.
QByteArray EnergyScanCommand(int channel);
// A captured line as a level sample: the trimmed line must be 11 characters
// holding "RSSI = 0x"; its 10th and 11th characters are read as hexadecimal
// (the leading hex digits count), and the value is held to the RSSI scale.
bool ParseEnergyScanLine(const QByteArray& line, int* value);
// The class of a channel by its lowest level and the POOR and MARGINAL thresholds.
int ClassifyEnergyScan(int lowest, int poorThreshold, int marginalThreshold);
// The quality byte handed back for a channel (class x 64 + average / 4; 63
// for no average; the value alone without a class).
int EnergyScanQuality(const EnergyScanChannel& channel);

class EnergyScanRun {
 public:
  // What one capture tick asks of the dialog.
  enum class Tick {
    Waiting,      // no sample (or only lines that are none)
    Sampled,      // samples taken; the channel goes on
    ChannelDone,  // the dwell is over and the channel classified: switch
    Retry,        // silent for too long: start the channel again
    TimedOut,     // silent after the last allowed restart: stop the scan
  };
  using LineSource = std::function<bool(QByteArray* line)>;

  EnergyScanRun() { reset(); }
  // Every channel back to "not scanned"; the retries to 0.
  void reset();

  static int firstEnabled(const bool enabled[kScanChannels]);
  // The next enabled channel above `after`; -1 when none.
  static int nextEnabled(int after, const bool enabled[kScanChannels]);

  // A (re)start of channel c is about to be sent: its drawn window restarts,
  // its statistics stay.
  void selectChannel(int c);
  // The dongle accepted the start: the channel's seconds and the silence count restart.
  void channelStarted();
  // One second of the seconds timer.
  void addSecond();

  // One capture tick: counts the silence, then takes lines from `take` until
  // the channel is done. `dwellSeconds` is the dwell per channel; in test
  // mode every line is a simulated sample and the dwell is a fifth.
  Tick captureTick(const LineSource& take, int dwellSeconds, bool testMode, int poorThreshold,
                   int marginalThreshold);
  void addSample(int value);
  // A simulated sample of channel c from a random number 0..19.
  static int simulatedSample(int channel, int random);

  int current() const { return m_current; }
  int silentTicks() const { return m_silentTicks; }
  int retries() const { return m_retries; }
  const EnergyScanChannel& channel(int c) const { return m_channels.at(c); }
  // True when a channel has a class, a level and samples (OK accepts then).
  bool hasClassifiedChannel() const;
  void result(int rssi[kScanChannels], int quality[kScanChannels]) const;

 private:
  std::array<EnergyScanChannel, kScanChannels> m_channels;
  int m_current = 0;
  int m_seconds = 0;
  int m_silentTicks = 0;
  int m_retries = 0;
};

// The dwell time typed in the dialog: a whole number of seconds above 0.
bool ParseDwellSeconds(const QString& text, int* seconds);
