#include "sim/SimDongle.h"
#include "sim/SimLoader.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "app/AppGlobals.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"

namespace sim {

namespace {

// A key without terminator (a menu digit without the at-sign) counts as
// complete when nothing follows within this time. Nothing else ends a line
// but its CR or at-sign: a pause between the bytes of a line (the program
// writes them one by one, and a loaded machine may stop it between two)
// never cuts it.
constexpr qint64 kBareKeyIdleMs = 30;
// Bytes written to the program that it has neither read nor has waiting
// after this real time were dropped with its port, not on their way.
constexpr qint64 kLostAfterRealMs = 200;
constexpr char kXon = 0x11;
constexpr char kXoff = 0x13;
constexpr char kEsc = 0x1B;

qint64 realMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The dongle's time: program time under the test clock, else real time.
qint64 nowMs() { return Clock::testClock() ? Clock::nowMs() : realMs(); }

bool menuKey(const QByteArray& partial) {
  return partial.size() == 1 && partial.at(0) >= '0' && partial.at(0) <= '9';
}

}  // namespace

SimDongle::SimDongle() {
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (master < 0) return;
  char name[128] = {};
  if (grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name) != 0) {
    ::close(master);
    return;
  }
  m_slavePath = QString::fromLocal8Bit(name);
  m_slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (m_slave >= 0) {
    termios line{};
    tcgetattr(m_slave, &line);
    cfmakeraw(&line);
    tcsetattr(m_slave, TCSANOW, &line);
  }
  m_master = master;
  m_traffic0 = C_ComPort::TrafficOf(m_slavePath);
  if (pipe2(m_wake, O_NONBLOCK | O_CLOEXEC) != 0) m_wake[0] = m_wake[1] = -1;
  m_thread = std::thread([this] { run(); });
  Clock::addActivity(this);
}

SimDongle::~SimDongle() {
  Clock::removeActivity(this);
  if (const auto chip = loader()) chip->setOnReset(nullptr);
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
  closeMaster();
  for (int fd : m_wake)
    if (fd >= 0) ::close(fd);
}

bool SimDongle::caughtUp(const C_ComPort::Traffic& traffic) const {
  return traffic.written - m_traffic0.written <= m_received;
}

bool SimDongle::busy() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_working || m_closeRequested) return true;
  if (m_master < 0) return false;
  const C_ComPort::Traffic traffic = C_ComPort::TrafficOf(m_slavePath);
  if (!caughtUp(traffic)) return true;
  const qint64 now = nowMs();
  if (!m_blocked && !m_output.empty() && m_output.front().dueMs <= now) return true;
  if (m_stream.running() && m_stream.dueMs() <= now) return true;
  // A lone key whose pause has passed is about to be taken.
  if (m_partialSinceMs >= 0 && now - m_partialSinceMs > kBareKeyIdleMs) return true;
  // Bytes written here that the program has neither read nor waiting in its
  // port are still on their way through the terminal.
  int waiting = 0;
  if (m_slave >= 0 && ioctl(m_slave, FIONREAD, &waiting) != 0) waiting = 0;
  const qint64 onTheirWay = m_sent - (traffic.read - m_traffic0.read) - waiting;
  // Output held back by a full terminal that the program has since emptied
  // goes out at the thread's next round.
  if (m_blocked && onTheirWay <= 0 && waiting == 0 && !m_output.empty() &&
      m_output.front().dueMs <= now)
    return true;
  if (onTheirWay <= 0) return false;
  // ...unless they stay so: the program dropped them with its port. Bytes
  // still moving (sent, read or arriving) are not stalled, however slowly a
  // loaded machine moves them.
  auto* self = const_cast<SimDongle*>(this);
  if (m_stallSent != m_sent || m_stallOnTheirWay != onTheirWay) {
    self->m_stallSent = m_sent;
    self->m_stallOnTheirWay = onTheirWay;
    self->m_stallSinceRealMs = realMs();
    return true;
  }
  if (realMs() - m_stallSinceRealMs < kLostAfterRealMs) return true;
  self->m_traffic0.read += onTheirWay;
  return false;
}

qint64 SimDongle::nextDueMs() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  const qint64 now = nowMs();
  qint64 next = kNever;
  const auto consider = [&](qint64 due) {
    if (due > now) next = qMin(next, due);
  };
  if (!m_output.empty()) consider(m_output.front().dueMs);
  if (m_stream.running()) consider(m_stream.dueMs());
  if (m_partialSinceMs >= 0) consider(m_partialSinceMs + kBareKeyIdleMs + 1);
  return next;
}

void SimDongle::timeMoved() {
  if (m_wake[1] < 0) return;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(m_wake[1], &byte, 1);
}

void SimDongle::attachAsCom(int com, const QString& deviceName) const {
  const QString path = gUserDir + QStringLiteral("ports.ini");
  IniFile ini;
  ini.load(path);
  const QString key = QStringLiteral("COM%1").arg(com);
  ini.setValue(QStringLiteral("PORTS"), key, m_slavePath);
  if (!deviceName.isEmpty()) ini.setValue(QStringLiteral("NAMES"), key, deviceName);
  ini.save(path);
}

void SimDongle::setPrefix(const QByteArray& prefix) { locked(m_prefix, prefix); }

void SimDongle::setPrefixMode(PrefixMode mode) { locked(m_prefixMode, mode); }

void SimDongle::setParity(bool evenParity) { locked(m_parity, evenParity); }

void SimDongle::setEcho(bool echo) { locked(m_echo, echo); }

void SimDongle::setReplyDelayMs(int ms) { locked(m_delayMs, ms); }

void SimDongle::setSilent(bool silent) { locked(m_silent, silent); }

void SimDongle::setHandler(const QByteArray& word, Handler handler) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_handlers.insert(word, std::move(handler));
}

void SimDongle::scriptReply(const QByteArray& start, const QByteArray& reply, int times) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_scripts.append({start, reply, times});
}

void SimDongle::closeOnCommand(const QByteArray& start) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_closeOn.append(start);
}

void SimDongle::sendRaw(const QByteArray& bytes, bool parity) {
  std::lock_guard<std::mutex> lock(m_mutex);
  queueOutput(bytes, parity && m_parity, 0);
}

void SimDongle::closePort() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_closeRequested = true;
  }
  const qint64 end = realMs() + 2000;
  while (m_master >= 0 && realMs() < end) QThread::msleep(1);
}

QByteArray SimDongle::wireBytes() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_wire;
}

QList<WireLine> SimDongle::lines() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_lines;
}

QList<QByteArray> SimDongle::commandTexts() const {
  QList<QByteArray> texts;
  for (const WireLine& line : lines()) texts.append(line.text);
  return texts;
}

void SimDongle::clearLog() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_wire.clear();
  m_lines.clear();
}

bool SimDongle::waitForCommands(int count, int timeoutMs) const {
  if (Clock::testClock())
    return Clock::waitFor(timeoutMs, [&] { return lines().size() >= count; });
  const qint64 end = nowMs() + timeoutMs;
  while (nowMs() < end) {
    if (lines().size() >= count) return true;
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    QThread::msleep(1);
  }
  return lines().size() >= count;
}

void SimDongle::setLoader(std::shared_ptr<SimLoader> loader) { locked(m_loader, loader); }

std::shared_ptr<SimLoader> SimDongle::loader() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_loader;
}

QByteArray SimDongle::ok(const QByteArray& before) { return before + "[OK]\r\n"; }

QByteArray SimDongle::error(const QByteArray& text) { return "[ERROR " + text + "]\r\n"; }

void SimDongle::run() {
  char buffer[4096];
  while (!m_stop) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (m_closeRequested) {
        closeMaster();
        m_closeRequested = false;
      }
    }
    const int master = m_master;
    if (master < 0) {
      QThread::msleep(2);
      continue;
    }
    pollfd p[2] = {{master, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
    if (poll(p, m_wake[0] >= 0 ? 2 : 1, 2) > 0) {
      if (p[1].revents & POLLIN) {
        char drain[64];
        while (::read(m_wake[0], drain, sizeof drain) > 0) {
        }
      }
      if (p[0].revents & POLLIN) {
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n > 0) {
          std::lock_guard<std::mutex> lock(m_mutex);
          m_received += std::count_if(buffer, buffer + n, [](char c) { return c != kXon && c != kXoff; });
          m_working = true;
        }
        if (n > 0) receive(buffer, n);
      }
    }
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_working = false;
      m_partialSinceMs = menuKey(m_partial) ? m_partialSinceMs : -1;
    }
    if (menuKey(m_partial) && nowMs() - m_partialSinceMs > kBareKeyIdleMs) finishLine(false);
    pumpStream();
    flushOutput();
  }
}

void SimDongle::receive(const char* data, qsizetype n) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_wire.append(data, n);
    m_partialSinceMs = nowMs();
  }
  for (qsizetype i = 0; i < n; ++i) {
    const char c = data[i];
    if (c == kXon || c == kXoff) continue;  // the line's own flow control
    if (m_partial.isEmpty()) {
      if (c == '@') continue;  // the at-sign after a full line
      if (c == '.' || c == kEsc) {
        m_partial.append(c);
        finishLine(false);
        continue;
      }
    } else if (c == '\r' || c == '@') {
      finishLine(c == '\r');
      continue;
    }
    m_partial.append(c);
  }
}

void SimDongle::finishLine(bool cr) {
  const QByteArray raw = m_partial;
  m_partial.clear();
  QByteArray prefix;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    prefix = m_prefix;
  }
  answer(parseWireLine(raw, cr, prefix));
}

void SimDongle::answer(const WireLine& line) {
  Handler handler;
  QByteArray echo;
  int delayMs = 0;
  bool parity = true;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.append(line);
    if (line.text == ".") m_stream.stop();
    for (const QByteArray& start : m_closeOn) {
      if (line.text.startsWith(start)) {
        m_closeRequested = true;
        return;
      }
    }
    if (m_silent) return;
    delayMs = m_delayMs;
    if (m_echo) echo = line.raw + "\r\n";
    for (int i = 0; i < m_scripts.size(); ++i) {
      Script& script = m_scripts[i];
      if (!line.text.startsWith(script.start)) continue;
      const QByteArray reply = script.reply;
      if (--script.times <= 0) m_scripts.removeAt(i);
      queueOutput(echo + reply, m_parity, delayMs);
      startStream(line, reply);
      return;
    }
    if (m_upgradeMode) return;  // the dongle has left its port
    if (m_identity.menuFirmware && m_loader && line.text == "5") {
      queueOutput(echo + enterUpgradeMode("Entering PROGRAMMING mode...\r\n"), m_parity, delayMs);
      return;
    }
    if (m_identity.menuFirmware) {
      queueOutput(echo + "MAIN MENU\r\n1) Upgrade\r\n2) Test\r\n", m_parity, delayMs);
      return;
    }
    const bool key = line.text == "." || line.text == QByteArray(1, kEsc);
    if (!key) {
      // The dongle takes its upgrade word only without the command prefix.
      const bool upgrade = line.text == "UPGRADE";
      const bool badPrefix = upgrade ? line.prefixed
                                     : (m_prefixMode == PrefixMode::Required && !line.prefixed) ||
                                           (m_prefixMode == PrefixMode::Refused && line.prefixed);
      if (badPrefix || !line.checksumOk) {
        queueOutput(echo + error(badPrefix ? "SYNTAX" : "CHECKSUM"), m_parity, delayMs);
        return;
      }
    }
    handler = m_handlers.value(commandWord(line.text));
  }
  const QByteArray reply = handler ? handler(line, *this) : defaultAnswer(line);
  std::lock_guard<std::mutex> lock(m_mutex);
  parity = m_parity;
  queueOutput(echo + reply, parity, delayMs);
  startStream(line, reply);
}

void SimDongle::queueOutput(const QByteArray& bytes, bool parity, int delayMs) {
  if (bytes.isEmpty()) return;
  qint64 due = nowMs() + delayMs;
  if (!m_output.empty()) due = qMax(due, m_output.back().dueMs);
  m_output.push_back({due, parity ? withEvenParity(bytes) : bytes});
}

void SimDongle::flushOutput() {
  std::lock_guard<std::mutex> lock(m_mutex);
  const qint64 now = nowMs();
  while (!m_output.empty() && m_master >= 0 && m_output.front().dueMs <= now) {
    Pending& front = m_output.front();
    const ssize_t n = ::write(m_master, front.bytes.constData(), front.bytes.size());
    m_blocked = n < 0;
    if (n < 0) return;  // the program is not reading: try again later
    m_sent += n;
    front.bytes.remove(0, n);
    if (!front.bytes.isEmpty()) return;
    m_output.pop_front();
  }
}

void SimDongle::streamAfter(const QByteArray& start, StreamScript script) {
  std::lock_guard<std::mutex> lock(m_mutex);
  for (auto& entry : m_streamScripts) {
    if (entry.first == start) {
      entry.second = std::move(script);
      return;
    }
  }
  m_streamScripts.append({start, std::move(script)});
}

bool SimDongle::streaming() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_stream.running();
}

void SimDongle::startStream(const WireLine& line, const QByteArray& reply) {
  if (!reply.contains("[OK]")) return;
  for (const auto& entry : m_streamScripts) {
    if (!line.text.startsWith(entry.first) || !entry.second) continue;
    const LineStream stream = entry.second(line);
    if (stream.lines.isEmpty()) return;
    // The stream follows the answer on the wire.
    const qint64 after = m_output.empty() ? nowMs() : m_output.back().dueMs;
    m_stream.start(stream, after);
    return;
  }
}

void SimDongle::pumpStream() {
  std::lock_guard<std::mutex> lock(m_mutex);
  const QByteArray due = m_stream.take(nowMs());
  if (!due.isEmpty()) queueOutput(due, m_parity, 0);
}

void SimDongle::closeMaster() {
  if (m_master >= 0) ::close(m_master);
  if (m_slave >= 0) ::close(m_slave);
  m_master = -1;
  m_slave = -1;
}

}  // namespace sim
