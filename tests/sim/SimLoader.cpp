#include "sim/SimLoader.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>


#include "app/AppGlobals.h"
#include "firmware/BslDevice.h"
#include "firmware/BslProtocol.h"
#include "platform/IniFile.h"

namespace sim {

namespace {

constexpr int kPollMs = 2;
constexpr int kReceiveBufferBytes = 256;

}  // namespace

SimLoader::SimLoader() {
  if (!m_dir.isValid()) return;
  m_socketPath = m_dir.filePath(QStringLiteral("loader.sock"));
  const QByteArray path = m_socketPath.toLocal8Bit();
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (size_t(path.size()) >= sizeof address.sun_path) return;
  std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
  const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return;
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, 4) != 0) {
    ::close(fd);
    return;
  }
  m_listen = fd;
  m_thread = std::thread([this] { run(); });
  Clock::addActivity(this);
}

SimLoader::~SimLoader() {
  Clock::removeActivity(this);
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
  closeClient();
  if (m_listen >= 0) ::close(m_listen);
}

void SimLoader::attachAsBsl() const {
  const QString path = gUserDir + QStringLiteral("ports.ini");
  IniFile ini;
  ini.load(path);
  ini.setValue(QStringLiteral("BSL"), QStringLiteral("SOCKET"), m_socketPath);
  ini.save(path);
}

void SimLoader::setPresent(bool present) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_present = present;
  if (!present) closeClient();
}

bool SimLoader::present() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_present;
}

QByteArray SimLoader::memory(quint32 address, int size) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_chip.memory(address, size);
}

void SimLoader::preload(quint32 address, const QByteArray& bytes) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_chip.preload(address, bytes);
}

void SimLoader::setPassword(const QByteArray& password) {
  preload(SimLoaderChip::kPasswordAddress, password.left(Bsl::kPasswordBytes));
}

void SimLoader::setRamLoaderVersion(const QByteArray& fourBytes) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_chip.ramLoaderVersion = fourBytes;
}

bool SimLoader::ramLoaderRunning() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_chip.ramLoaderRunning();
}

bool SimLoader::unlocked() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_chip.unlocked();
}

SimLoader::Stats SimLoader::stats() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  Stats stats = m_stats;
  stats.massErases = m_chip.massErases;
  stats.resets = m_chip.resets;
  stats.ramLoaderStarts = m_chip.ramLoaderStarts;
  return stats;
}

bool SimLoader::waitForResets(int count, int timeoutMs) const {
  return Clock::waitFor(timeoutMs, [&] { return stats().resets >= count; });
}

void SimLoader::setOnReset(std::function<void()> onReset) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_onReset = std::move(onReset);
}

void SimLoader::refuseConnections(int count) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_refuse = count;
}

void SimLoader::goneAfterRamLoaderStart(bool gone) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_goneAfterRamLoader = gone;
}

void SimLoader::corruptByte(quint32 address) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_chip.corruptAddresses.insert(address);
}

void SimLoader::refuseWrites(int count, quint8 message) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_chip.refusedWrites = count;
  m_chip.refusedWriteMessage = message;
}

void SimLoader::scriptAnswers(const QList<QByteArray>& answers) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_scripted = answers;
}

void SimLoader::unplugOnCommand(quint8 command) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_unplugOn = command;
}

QList<QByteArray> SimLoader::reports() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_reports;
}

void SimLoader::clearReports() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_reports.clear();
}

bool SimLoader::busy() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_working) return true;
  // A connection to accept, a report to serve or a hang-up to see: each is
  // taken out of its socket and dealt with under the lock, so once none
  // waits the answer (if any) is with the program.
  pollfd p[2] = {{m_listen, POLLIN, 0}, {m_client, POLLIN, 0}};
  return ::poll(p, m_client >= 0 ? 2 : 1, 0) > 0;
}

void SimLoader::run() {
  while (!m_stop) {
    int client = -1;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      client = m_client;
    }
    pollfd p[2] = {{m_listen, POLLIN, 0}, {client, POLLIN, 0}};
    if (::poll(p, client >= 0 ? 2 : 1, kPollMs) <= 0) continue;
    if (client >= 0 && (p[1].revents & (POLLIN | POLLHUP | POLLERR))) receive();
    if (p[0].revents & POLLIN) accept();
  }
}

void SimLoader::accept() {
  // What the connection being replaced sent comes first.
  receive();
  std::lock_guard<std::mutex> lock(m_mutex);
  const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return;
  if (!m_present || m_refuse > 0) {
    // No device: the connection ends without a greeting.
    if (m_refuse > 0) --m_refuse;
    ++m_stats.refused;
    ::close(fd);
    return;
  }
  closeClient();
  m_client = fd;
  ++m_stats.connections;
  m_chip.connected();
  QByteArray greeting;
  for (const quint16 id : {kBslVendorId, kBslProductId}) {
    greeting += char(id & 0xFF);
    greeting += char(id >> 8);
  }
  sendDatagram(greeting);
}

void SimLoader::receive() {
  // Every report already sent is served before anything else happens.
  for (;;) {
    std::function<void()> onReset;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (m_client < 0) return;
      char buffer[kReceiveBufferBytes];
      const ssize_t n = ::recv(m_client, buffer, sizeof buffer, MSG_DONTWAIT);
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
      if (n <= 0) {
        closeClient();
        return;
      }
      serve(QByteArray(buffer, n));
      if (m_resetPending) {
        m_resetPending = false;
        onReset = m_onReset;
        m_working = bool(onReset);
      }
    }
    if (onReset) {
      onReset();
      std::lock_guard<std::mutex> lock(m_mutex);
      m_working = false;
    }
  }
}

void SimLoader::serve(const QByteArray& report) {
  m_reports.append(report);
  // A report that is not a loader report is dropped, as the device would.
  const int length = report.size() >= 2 ? quint8(report[1]) : 0;
  if (report.size() != Bsl::kReportBytes || quint8(report[0]) != Bsl::kReportId || length < 1 ||
      length > Bsl::kMaxCoreBytes)
    return;
  if (m_unplugOn != 0 && quint8(report[2]) == m_unplugOn) {
    m_unplugOn = 0;
    closeClient();
    return;
  }
  const SimLoaderChip::Outcome outcome = m_chip.handle(report.mid(2, length));
  QByteArray answer = outcome.answer.isEmpty() ? QByteArray() : Bsl::Report(outcome.answer);
  if (!m_scripted.isEmpty()) answer = m_scripted.takeFirst();
  if (!answer.isEmpty()) sendDatagram(answer);
  if (outcome.effect == SimLoaderChip::Effect::None) return;
  // The device re-enumerates: this connection ends.
  closeClient();
  if (outcome.effect == SimLoaderChip::Effect::RamLoaderStarted) {
    if (m_goneAfterRamLoader) m_present = false;
    return;
  }
  m_present = m_chip.resetVectorBlank();
  m_resetPending = true;
}

void SimLoader::closeClient() {
  if (m_client >= 0) ::close(m_client);
  m_client = -1;
}

void SimLoader::sendDatagram(const QByteArray& bytes) {
  if (m_client >= 0) ::send(m_client, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
}

}  // namespace sim
