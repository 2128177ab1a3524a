/*
 * Turns the lines captured from the dongle into statistics and a class for each channel. For each
 * start the caller uses selectChannel, then channelStarted; from there addSecond counts the dwell
 * and captureTick takes lines, turns them into samples and passes them to addSample. The tick's
 * result tells the caller whether to wait, switch, restart or stop. Lower raw values mean stronger
 * levels throughout, so the minimum decides the class.
 */
#include "survey/EnergyScan.h"

#include <algorithm>

#include "app/MainWindowGlobals.h"
#include "platform/Numbers.h"
#include "survey/SurveyGlobals.h"

namespace {

// Nine characters of tag and two digits, which puts the digits at indexes 9 and 10.
constexpr int kSampleLineLength = 11;
constexpr char kSampleTag[] = "RSSI = 0x";
constexpr int kTestDwellDivisor = 5;
constexpr int kTestRandomSpan = 20;

}  // namespace

void EnergyScanChannel::clearWindow() {
  window.fill(0);
  window[0] = -1;
  window[1] = -1;
}

int EnergyScanChannel::average() const {
  return hasAverage() ? static_cast<int>(sum / count) : -1;
}

QByteArray EnergyScanCommand(int channel) {
  return "ENERGY-SCAN " + QByteArray::number(channel, 16).toUpper().rightJustified(2, '0');
}

bool ParseEnergyScanLine(const QByteArray& line, int* value) {
  const QByteArray text = line.trimmed();
  if (text.size() != kSampleLineLength || !text.contains(kSampleTag)) return false;
  const int high = hexDigit(text.at(9));
  if (high < 0) return false;
  const int low = hexDigit(text.at(10));
  // "4B" gives 4 x 16 + 11 = 75, while "4" followed by a character that is no hex digit gives 4.
  const int v = low < 0 ? high : high * 16 + low;
  *value = qBound(gRssiRangeLow, v, gRssiRangeHigh);
  return true;
}

// The limits are exclusive: with thresholds 100 and 150, a lowest value of 99 is class 1, 100 is
// class 2 and 150 is class 3.
int ClassifyEnergyScan(int lowest, int poorThreshold, int marginalThreshold) {
  if (lowest < poorThreshold) return 1;
  if (lowest < marginalThreshold) return 2;
  return 3;
}

int EnergyScanQuality(const EnergyScanChannel& channel) {
  // A quarter of the average fits below the class: class 2 with average 100 gives 128 + 25 = 153.
  const int value = channel.hasAverage() ? channel.average() / 4 : 63;
  return channel.cls != -1 ? channel.cls * 64 + value : value;
}

void EnergyScanRun::reset() {
  for (EnergyScanChannel& c : m_channels) {
    c = EnergyScanChannel();
    // Starts at the top of the scale so that the first parsed sample replaces it.
    c.bandLow = gRssiRangeHigh;
  }
  m_retries = 0;
}

int EnergyScanRun::firstEnabled(const bool enabled[kScanChannels]) {
  return nextEnabled(-1, enabled);
}

int EnergyScanRun::nextEnabled(int after, const bool enabled[kScanChannels]) {
  for (int c = qMax(0, after + 1); c < kScanChannels; ++c)
    if (enabled[c]) return c;
  return -1;
}

void EnergyScanRun::selectChannel(int c) {
  // Out-of-range numbers are clamped, so test a -1 from nextEnabled beforehand; here it would
  // select channel 0.
  m_current = qBound(0, c, kScanChannels - 1);
  m_channels[m_current].clearWindow();
}

// The retries stay, since clearing them at each restart would keep the limit from being reached.
void EnergyScanRun::channelStarted() {
  m_seconds = 0;
  m_silentTicks = 0;
}

void EnergyScanRun::addSecond() { ++m_seconds; }

EnergyScanRun::Tick EnergyScanRun::captureTick(const LineSource& take, int dwellSeconds,
                                               bool testMode, int poorThreshold,
                                               int marginalThreshold) {
  ++m_silentTicks;
  // At 100 ms a tick, 50 silent ticks are still allowed and the 51st asks for a restart. Five
  // restarts are granted, the sixth request times out. The silence count stays until
  // channelStarted, so further ticks before it count as more restarts.
  if (m_silentTicks * kScanCaptureTickMs > kScanSilenceLimitMs) {
    ++m_retries;
    return m_retries > kScanMaxRetries ? Tick::TimedOut : Tick::Retry;
  }
  const int dwell = testMode ? dwellSeconds / kTestDwellDivisor : dwellSeconds;
  Tick outcome = Tick::Waiting;
  QByteArray line;
  while (take(&line)) {
    int v = 0;
    if (testMode) {
      v = simulatedSample(m_current, gSurveyRandom(kTestRandomSpan));
    } else if (!ParseEnergyScanLine(line, &v)) {
      continue;
    }
    // Only a line that yields a sample ends the silence; other lines leave it running.
    m_silentTicks = 0;
    m_retries = 0;
    addSample(v);
    outcome = Tick::Sampled;
    // Tested only after a sample, so a channel classified here has at least one. Lines not yet
    // taken stay with the source.
    if (m_seconds > dwell) {
      EnergyScanChannel& ch = m_channels[m_current];
      ch.cls = ClassifyEnergyScan(ch.lowest, poorThreshold, marginalThreshold);
      return Tick::ChannelDone;
    }
  }
  return outcome;
}

void EnergyScanRun::addSample(int value) {
  EnergyScanChannel& ch = m_channels[m_current];
  if (ch.windowEmpty()) {
    // The first sample fills the whole window, which also overwrites the -1 that marks it empty;
    // later ones push out the oldest.
    ch.window.fill(value);
  } else {
    std::copy(ch.window.begin() + 1, ch.window.end(), ch.window.begin());
    ch.window[kScanWindowSize - 1] = value;
  }
  if (value <= ch.bandLow) ch.bandLow = value;
  const int high = ch.bandHigh == -1 ? gRssiRangeLow : ch.bandHigh;
  if (value >= high) ch.bandHigh = value;
  ch.lowest = ch.bandLow;
  // The -1 means no sum yet and must not be added in.
  ch.sum = ch.sum == -1 ? value : ch.sum + value;
  ++ch.count;
}

int EnergyScanRun::simulatedSample(int channel, int random) {
  // Channel 0 yields 200 to 219 and channel 17 yields 30 to 49, so a test scan spreads over the
  // scale.
  return qBound(1, random + 200 - 10 * channel, 251);
}

bool EnergyScanRun::hasClassifiedChannel() const {
  for (const EnergyScanChannel& c : m_channels)
    if (c.cls != -1 && c.lowest != -1 && c.sum != -1) return true;
  return false;
}

void EnergyScanRun::result(int rssi[kScanChannels], int quality[kScanChannels]) const {
  for (int c = 0; c < kScanChannels; ++c) {
    rssi[c] = m_channels[c].lowest;
    quality[c] = EnergyScanQuality(m_channels[c]);
  }
}

bool ParseDwellSeconds(const QString& text, int* seconds) {
  int value = 0;
  if (!StrToIntChecked(text.trimmed(), &value) || value <= 0) return false;
  *seconds = value;
  return true;
}
