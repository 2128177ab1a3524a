// The loader device through the test seam: a local socket (a Unix socket of
// datagram packets, so that one report stays one packet) on which a simulated
// loader serves the USB loader's reports.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "firmware/BslProtocol.h"
#include "firmware/BslTransport.h"
#include "platform/Clock.h"

namespace {

constexpr int kGreetingTimeoutMs = 1000;
constexpr int kReadBufferBytes = 2 * Bsl::kReportBytes;

class SocketTransport : public BslTransport {
 public:
  explicit SocketTransport(QString path) : m_path(std::move(path)) {}
  ~SocketTransport() override { close(); }

  bool start() override { return true; }

  OpenResult open(quint16 vendor, quint16 product, int index, QString* where) override {
    close();
    if (where) *where = m_path;
    // The seam serves one device.
    if (index != 0) return OpenResult::NotFound;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = m_path.toLocal8Bit();
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path) return OpenResult::Failed;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    m_fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (m_fd < 0) return OpenResult::Failed;
    if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      const int error = errno;
      close();
      if (error == EACCES || error == EPERM) return OpenResult::NoAccess;
      return error == ENOENT || error == ECONNREFUSED ? OpenResult::NotFound : OpenResult::Failed;
    }
    QByteArray greeting;
    if (read(&greeting, kGreetingTimeoutMs) != ReadResult::Report ||
        greeting.size() != kSocketGreetingBytes) {
      close();
      return OpenResult::NotFound;
    }
    const quint16 seenVendor = quint16(quint8(greeting[0]) | quint8(greeting[1]) << 8);
    const quint16 seenProduct = quint16(quint8(greeting[2]) | quint8(greeting[3]) << 8);
    if (seenVendor != vendor || seenProduct != product) {
      close();
      return OpenResult::NotFound;
    }
    return OpenResult::Opened;
  }

  void close() override {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
  }

  bool isOpen() const override { return m_fd >= 0; }

  bool write(const QByteArray& report) override {
    if (m_fd < 0) return false;
    const ssize_t n = ::send(m_fd, report.constData(), size_t(report.size()), MSG_NOSIGNAL);
    return n == report.size();
  }

  ReadResult read(QByteArray* report, int timeoutMs) override {
    if (m_fd < 0) return ReadResult::Failed;
    pollfd p{m_fd, POLLIN, 0};
    int ready = 0;
    Clock::blockOn(timeoutMs, [&](int realMs) {
      ready = ::poll(&p, 1, realMs);
      return ready != 0;
    });
    if (ready < 0) return errno == EINTR ? ReadResult::TimedOut : ReadResult::Failed;
    if (ready == 0) return ReadResult::TimedOut;
    char buffer[kReadBufferBytes];
    const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
    // 0: the other side closed (the device went away).
    if (n <= 0) return ReadResult::Failed;
    *report = QByteArray(buffer, n);
    return ReadResult::Report;
  }

 private:
  QString m_path;
  int m_fd = -1;
};

}  // namespace

BslTransport::~BslTransport() = default;

std::unique_ptr<BslTransport> CreateSocketTransport(const QString& socketPath) {
  return std::make_unique<SocketTransport>(socketPath);
}
