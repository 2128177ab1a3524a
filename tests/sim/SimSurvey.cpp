/*
 * Simulates the dongle's link survey and the gateway's side of un-commissioning. The SURVEY
 * handler checks the command and answers it, then the stream callback counts the start and builds
 * the lines from the script. Both read the script under the mutex at the time they run, so a
 * changed script takes effect at the next start.
 */
#include "sim/SimSurvey.h"

#include <mutex>

#include "sim/SimDongle.h"
#include "sim/SimNetwork.h"

namespace sim {

namespace {

constexpr int kSurveyFields = 11;

QByteArray hex(int value) {
  return QByteArray::number(value & 0xFF, 16).toUpper().rightJustified(2, '0');
}

// Splitting is at each single space, so a doubled space gives an empty field and fails the check.
bool wellFormed(const WireLine& line) {
  const QList<QByteArray> fields = line.text.split(' ');
  if (fields.size() != kSurveyFields + 1) return false;
  for (int i = 1; i < fields.size(); ++i) {
    bool ok = false;
    fields.at(i).toInt(&ok, 16);
    if (!ok || fields.at(i).size() != 2) return false;
  }
  return true;
}

}  // namespace

struct SimSurvey::State {
  mutable std::mutex mutex;
  Script script;
  int starts = 0;
};

SimSurvey::SimSurvey() : m_state(std::make_shared<State>()) {}

void SimSurvey::setScript(const Script& script) {
  std::lock_guard<std::mutex> lock(m_state->mutex);
  m_state->script = script;
}

int SimSurvey::starts() const {
  std::lock_guard<std::mutex> lock(m_state->mutex);
  return m_state->starts;
}

QByteArray SimSurvey::line(int levelA, int levelB, int countH, int countL, bool short0A) {
  // Counts 3 and 3 give 33h and a level of 66 gives 42h, so the default line reads
  // 0B10020200003342420300. Its first byte equals its length in bytes: 11, or 10 in the short
  // form.
  const int counts = ((countH & 3) << 4) | (countL & 3);
  QByteArray text = short0A ? "0A" : "0B";
  text += "1002020000" + hex(counts) + hex(levelA) + hex(levelB);
  if (!short0A) text += "0300";
  else text += "03";
  return text;
}

void SimSurvey::install(SimDongle& dongle) const {
  const std::shared_ptr<State> state = m_state;
  dongle.setHandler("SURVEY", [state](const WireLine& line, SimDongle&) {
    if (!wellFormed(line)) return SimDongle::error("SYNTAX");
    std::lock_guard<std::mutex> lock(state->mutex);
    return state->script.error.isEmpty() ? SimDongle::ok() : SimDongle::error(state->script.error);
  });
  dongle.streamAfter("SURVEY", [state](const WireLine& line) {
    LineStream stream;
    if (!wellFormed(line)) return stream;
    std::lock_guard<std::mutex> lock(state->mutex);
    const Script& script = state->script;
    const int start = ++state->starts;
    // With silentStarts at 2, starts 1 and 2 send only the marker and start 3 plays the lines.
    if (script.silent || start <= script.silentStarts || script.lines.isEmpty()) {
      stream.lines.append({"[START SENSING]", 0});
      return stream;
    }
    stream = pacedLines(script.lines, script.intervalMs, script.repeat);
    stream.lines.prepend({"[START SENSING]", 0});
    // Index 0 is now the marker, so a repeating script turns back to index 1, its first scripted
    // line.
    stream.repeatFrom = 1;
    return stream;
  });
}

void SimSurvey::answerUncommissioning(SimNetwork& network, bool refuseReset) {
  // This replaces a callback set earlier; payloads it does not know return false and leave the
  // default reply.
  network.netRequest = [refuseReset](SimDevice& gateway, const QList<int>& payload, int&,
                                     QList<int>& reply) {
    const int gw = gateway.radioAddress();
    if (payload.size() == 13 && payload.at(0) == gw && payload.at(2) == 0x0A) {
      reply = {0x0A, 0x15, gw, gw, 0x00, 0x07, gw, 0x00, 0x01, 0x80};
      return true;
    }
    if (payload == QList<int>{gw, 0x00, 0x11}) {
      reply = {0x06, 0x15, gw, gw, 0x00, refuseReset ? 0x90 : 0x91};
      // route() compares these fields, so after the reset the gateway is found by the default sync
      // word. A refused reset leaves its identity as it was.
      if (!refuseReset) {
        gateway.channel = 0;
        gateway.sync[0] = 0x11;
        gateway.sync[1] = 0x22;
        gateway.sync[2] = 0x33;
      }
      return true;
    }
    return false;
  };
}

}  // namespace sim
