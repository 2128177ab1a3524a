#include "sim/SimEnergyScan.h"

#include <mutex>

#include "sim/SimDongle.h"

namespace sim {

namespace {

constexpr int kChannels = 18;

int channelOf(const WireLine& line) {
  const QList<QByteArray> fields = line.text.split(' ');
  if (fields.size() != 2 || fields.at(1).size() != 2) return -1;
  bool ok = false;
  const int channel = fields.at(1).toInt(&ok, 16);
  return ok && channel < kChannels ? channel : -1;
}

}  // namespace

struct SimEnergyScan::State {
  mutable std::mutex mutex;
  Channel channels[kChannels];
  int starts[kChannels] = {};
};

SimEnergyScan::SimEnergyScan() : m_state(std::make_shared<State>()) {}

void SimEnergyScan::setChannel(int channel, const Channel& script) {
  if (channel < 0 || channel >= kChannels) return;
  std::lock_guard<std::mutex> lock(m_state->mutex);
  m_state->channels[channel] = script;
}

SimEnergyScan::Channel SimEnergyScan::channel(int channel) const {
  std::lock_guard<std::mutex> lock(m_state->mutex);
  return m_state->channels[qBound(0, channel, kChannels - 1)];
}

int SimEnergyScan::starts(int channel) const {
  std::lock_guard<std::mutex> lock(m_state->mutex);
  return m_state->starts[qBound(0, channel, kChannels - 1)];
}

QByteArray SimEnergyScan::sampleLine(int level) {
  return "RSSI = 0x" + QByteArray::number(level & 0xFF, 16).toUpper().rightJustified(2, '0');
}

void SimEnergyScan::install(SimDongle& dongle) const {
  const std::shared_ptr<State> state = m_state;
  dongle.setHandler("ENERGY-SCAN", [state](const WireLine& line, SimDongle&) {
    const int c = channelOf(line);
    if (c < 0) return SimDongle::error("SYNTAX");
    std::lock_guard<std::mutex> lock(state->mutex);
    const Channel& script = state->channels[c];
    return script.error.isEmpty() ? SimDongle::ok() : SimDongle::error(script.error);
  });
  dongle.streamAfter("ENERGY-SCAN", [state](const WireLine& line) {
    LineStream stream;
    const int c = channelOf(line);
    if (c < 0) return stream;
    std::lock_guard<std::mutex> lock(state->mutex);
    const Channel& script = state->channels[c];
    const int start = ++state->starts[c];
    QList<QByteArray> texts = script.lines;
    if (texts.isEmpty())
      for (int level : script.levels) texts.append(sampleLine(level));
    if (script.silent || start <= script.silentStarts || texts.isEmpty()) {
      stream.lines.append({"[START SENSING]", 0});
      return stream;
    }
    stream = pacedLines(texts, script.intervalMs, true);
    // The marker once, then the lines for ever.
    stream.lines.prepend({"[START SENSING]", 0});
    stream.repeatFrom = 1;
    return stream;
  });
}

}  // namespace sim
