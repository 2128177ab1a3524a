#include "sim/SimSniffer.h"

#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "sim/SimDongle.h"

namespace sim {

namespace {

constexpr int kHeadWidth = 25;
constexpr int kGapWidth = 13;  // columns 34-46
constexpr int kTailWidth = 6;  // columns 48-53
constexpr int kAnswerFirstMs = 10;

QByteArray hex2(int value) { return QByteArray::number(value & 0xFF, 16).toUpper().rightJustified(2, '0'); }

}  // namespace

char sniffChannelChar(int channel) { return "0123456789ABCDEFGH"[qBound(0, channel, 17)]; }

QByteArray sniffLine(quint32 counter, int channel, const QByteArray& frame, bool crcError,
                     bool lowerCaseCrc) {
  QByteArray head = crcError ? QByteArray("RX -071dBm CRC ERROR") : QByteArray("RX -071dBm LQI 045");
  if (lowerCaseCrc) head = head.toLower();
  return head.leftJustified(kHeadWidth, ' ', true) +
         QByteArray::number(counter, 16).toUpper().rightJustified(8, '0') +
         QByteArray(" len/chan:").leftJustified(kGapWidth, ' ') + sniffChannelChar(channel) +
         QByteArray(" data:").leftJustified(kTailWidth, ' ') + frame;
}

QList<QByteArray> SimSniffer::frames(int count, int channel, quint32 first, quint32 step) {
  QList<QByteArray> lines;
  for (int i = 0; i < count; ++i) {
    // ML 6, NetStat 5 Resp3, to the gateway from node i % 239 + 1, SFCN i.
    const QByteArray frame = "065C00" + hex2(i % 239 + 1) + hex2(i) + hex2(i >> 8);
    lines << sniffLine(first + quint32(i) * step, channel, frame);
  }
  return lines;
}

struct SimSniffer::State {
  mutable std::mutex mutex;
  std::condition_variable wake;
  QList<Listening> listenings{Listening{}};
  int starts = 0;
  // The start being played: its lines, and how many wire lines the dongle
  // had received when it began (a "." after them ends it).
  std::atomic<bool> pending{false};
  Listening current;
  int startIndex = 0;
  SimDongle* dongle = nullptr;
  std::atomic<bool> stop{false};
};

SimSniffer::SimSniffer() : m_state(std::make_shared<State>()) {}

SimSniffer::~SimSniffer() {
  {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->stop = true;
  }
  m_state->wake.notify_all();
  if (m_player.joinable()) m_player.join();
}

void SimSniffer::setListenings(const QList<Listening>& listenings) {
  std::lock_guard<std::mutex> lock(m_state->mutex);
  m_state->listenings = listenings.isEmpty() ? QList<Listening>{Listening{}} : listenings;
}

int SimSniffer::starts() const {
  std::lock_guard<std::mutex> lock(m_state->mutex);
  return m_state->starts;
}

namespace {

// True once the dongle received a wake-up "." after wire line `from`.
bool woken(const SimDongle& dongle, int from) {
  const QList<QByteArray> texts = dongle.commandTexts();
  for (int i = from; i < texts.size(); ++i)
    if (texts.at(i) == ".") return true;
  return false;
}

}  // namespace

void SimSniffer::install(SimDongle& dongle) {
  const std::shared_ptr<State> state = m_state;
  state->dongle = &dongle;
  dongle.setHandler("NET-SENSING", [state](const WireLine& line, SimDongle& d) {
    if (line.text.split(' ').size() != 5) return SimDongle::error("SYNTAX");
    const int received = int(d.lines().size());
    std::lock_guard<std::mutex> lock(state->mutex);
    const Listening script = state->listenings.at(qMin(state->starts, int(state->listenings.size()) - 1));
    ++state->starts;
    if (!script.error.isEmpty()) return SimDongle::error(script.error);
    state->current = script;
    state->startIndex = received;
    state->pending = true;
    state->wake.notify_all();
    return SimDongle::ok();
  });
  // The player: one start at a time, until the wake-up "." or a new start.
  if (m_player.joinable()) return;
  m_player = std::thread([state] {
    std::unique_lock<std::mutex> lock(state->mutex);
    while (!state->stop) {
      state->wake.wait(lock, [&] { return state->stop || state->pending; });
      if (state->stop) break;
      const Listening script = state->current;
      const int from = state->startIndex;
      SimDongle* d = state->dongle;
      state->pending = false;
      lock.unlock();
      // After the command's "[OK]", which the dongle queues once the
      // handler has returned.
      QThread::msleep(kAnswerFirstMs);
      d->sendRaw("[START SENSING]\r\n");
      int waitMs = script.silenceMs;
      for (const QByteArray& text : script.lines) {
        for (int ms = 0; ms < waitMs && !woken(*d, from) && !state->pending && !state->stop; ++ms)
          QThread::msleep(1);
        if (woken(*d, from) || state->pending || state->stop) break;
        d->sendRaw(text + "\r\n");
        waitMs = script.intervalMs;
      }
      lock.lock();
    }
  });
}

}  // namespace sim
