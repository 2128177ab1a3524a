/*
 * Drives a serial port through POSIX calls on a non-blocking descriptor. After Open,
 * ReadLineSettings must fill the saved settings before WriteLineSettings or WriteTimeouts change
 * them and hand them to the terminal. Input passes through a private buffer that PeekBytes refills
 * and TakeBytes consumes, with ReadByte doing both for one byte. Failures go through fail, which
 * keeps the error number, and byte counts are kept per device path, shared by all port objects.
 */
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <QHash>
#include <algorithm>
#include <cerrno>
#include <mutex>

#include "dongle/Comname.h"

namespace {

// How long a byte may wait for room in the port's output before the write
// fails (the dongle's write time-out).
constexpr int kWriteTimeoutMs = 50;

// termios takes speed constants, not plain numbers. A rate outside the table gives false and
// leaves the output alone, which WriteLineSettings reports as EINVAL.
bool baudConstant(int baud, speed_t* out) {
  struct Rate {
    int baud;
    speed_t constant;
  };
  static constexpr Rate kRates[] = {
      {50, B50},       {75, B75},         {110, B110},       {134, B134},       {150, B150},
      {200, B200},     {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
      {2400, B2400},   {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
      {57600, B57600}, {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600}};
  for (const Rate& rate : kRates) {
    if (rate.baud == baud) {
      *out = rate.constant;
      return true;
    }
  }
  return false;
}

std::mutex gTrafficMutex;
// Callers must hold gTrafficMutex while they use the returned table.
QHash<QString, C_ComPort::Traffic>& traffic() {
  static QHash<QString, C_ComPort::Traffic> byPath;
  return byPath;
}

void countTraffic(const QString& path, qint64 written, qint64 read) {
  const std::lock_guard<std::mutex> lock(gTrafficMutex);
  C_ComPort::Traffic& t = traffic()[path];
  t.written += written;
  t.read += read;
}

}  // namespace

C_ComPort::Traffic C_ComPort::TrafficOf(const QString& path) {
  const std::lock_guard<std::mutex> lock(gTrafficMutex);
  // value() gives zero counts for an unknown path without adding an entry.
  return traffic().value(path);
}

// The settings last read or successfully applied; each change starts from this copy, so settings
// it does not touch survive.
struct C_ComPort::Saved {
  termios line{};
};

C_ComPort::C_ComPort() : m_saved(std::make_unique<Saved>()) {}

C_ComPort::~C_ComPort() { Close(); }

bool C_ComPort::fail(int error) {
  m_lastError = error;
  return false;
}

// m_fd is set only after every check has passed, so a failed call leaves the port closed.
bool C_ComPort::Open(int com, bool exclusive) {
  Close();
  m_path = DevicePath(com);
  if (m_path.isEmpty()) return fail(ENOENT);
  // Never create a node, never become the controlling terminal, never block.
  const int fd = ::open(m_path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return fail(errno);
  if (!isatty(fd)) {
    ::close(fd);
    return fail(ENOTTY);
  }
  if (exclusive) {
    // Another program that honours the lock (or a second Quorvel) keeps it.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      // Saved first because the close below may overwrite errno.
      const int error = errno == EWOULDBLOCK ? EBUSY : errno;
      ::close(fd);
      return fail(error);
    }
    // flock binds only programs that ask for the lock; TIOCEXCL makes the system itself refuse
    // further opens by ordinary processes.
    ioctl(fd, TIOCEXCL);
  }
  m_fd = fd;
  m_lastError = 0;
  return true;
}

void C_ComPort::Close() {
  // Drops unread bytes so that they cannot appear as input from the next port opened.
  m_rxFirst = m_rxEnd = 0;
  if (m_fd < 0) return;
  // The exclusive mark belongs to the terminal rather than to this descriptor, so it is taken off
  // before closing.
  ioctl(m_fd, TIOCNXCL);
  flock(m_fd, LOCK_UN);
  ::close(m_fd);
  m_fd = -1;
}

bool C_ComPort::ReadLineSettings() {
  if (m_fd < 0) return fail(EBADF);
  if (tcgetattr(m_fd, &m_saved->line) != 0) return fail(errno);
  return true;
}

bool C_ComPort::WriteLineSettings(int baud) {
  if (m_fd < 0) return fail(EBADF);
  speed_t speed = B300;
  if (!baudConstant(baud, &speed)) return fail(EINVAL);
  termios line = m_saved->line;
  // Raw 8-bit bytes: no echo, no line editing, no character translation.
  line.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | INPCK | IXANY);
  line.c_oflag &= ~OPOST;
  line.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  line.c_cflag &= ~(CSIZE | PARENB | CSTOPB);
  line.c_cflag |= CS8 | CREAD | CLOCAL;
  // Software flow control in both directions, as the dongle expects.
  line.c_iflag |= IXON | IXOFF;
  if (cfsetispeed(&line, speed) != 0 || cfsetospeed(&line, speed) != 0) return fail(errno);
  if (tcsetattr(m_fd, TCSANOW, &line) != 0) return fail(errno);
  // Updated only after the terminal accepted the settings; a failed call keeps the former copy.
  m_saved->line = line;
  return true;
}

// The time-outs are part of the same termios structure, so reading the line settings covers them.
bool C_ComPort::ReadTimeouts() { return ReadLineSettings(); }

bool C_ComPort::WriteTimeouts() {
  if (m_fd < 0) return fail(EBADF);
  termios line = m_saved->line;
  // With both at 0 a read returns at once, giving 0 bytes when nothing waits; PeekBytes therefore
  // has to poll to recognise a lost device.
  line.c_cc[VMIN] = 0;
  line.c_cc[VTIME] = 0;
  if (tcsetattr(m_fd, TCSANOW, &line) != 0) return fail(errno);
  m_saved->line = line;
  return true;
}

// True with *got false means that nothing has arrived yet; false means a real error.
bool C_ComPort::ReadByte(unsigned char* byte, bool* got) {
  *got = false;
  const unsigned char* bytes = nullptr;
  int count = 0;
  if (!PeekBytes(&bytes, &count, 1)) return false;
  if (count == 0) return true;
  *byte = bytes[0];
  *got = true;
  TakeBytes(1);
  return true;
}

// Reads from the device only when the buffer is used up. With 10 bytes buffered and 3 taken, a max
// of 20 yields the remaining 7. The pointer holds until the next refill or Close.
bool C_ComPort::PeekBytes(const unsigned char** bytes, int* count, int max) {
  *count = 0;
  if (m_fd < 0) return fail(EBADF);
  if (m_rxFirst == m_rxEnd) {
    if (!m_rx) m_rx = std::make_unique<unsigned char[]>(kReceiveBufferSize);
    m_rxFirst = m_rxEnd = 0;
    const ssize_t n = ::read(m_fd, m_rx.get(), kReceiveBufferSize);
    if (n < 0) {
      if (errno == EAGAIN || errno == EINTR) return true;
      return fail(errno);
    }
    if (n == 0) {
      // Nothing read: either nothing has arrived, or the other end is gone.
      pollfd p{m_fd, POLLIN, 0};
      if (poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) return fail(EIO);
      return true;
    }
    m_rxEnd = static_cast<int>(n);
    countTraffic(m_path, 0, n);
  }
  *bytes = m_rx.get() + m_rxFirst;
  *count = std::clamp(max, 0, m_rxEnd - m_rxFirst);
  return true;
}

bool C_ComPort::HasInput() const {
  // Buffered bytes have already left the system's queue, so FIONREAD would not count them.
  if (m_rxFirst < m_rxEnd) return true;
  int waiting = 0;
  return m_fd >= 0 && ioctl(m_fd, FIONREAD, &waiting) == 0 && waiting > 0;
}

void C_ComPort::TakeBytes(int count) {
  // Clamped so that the read position cannot pass the end of the buffered bytes.
  m_rxFirst += std::clamp(count, 0, m_rxEnd - m_rxFirst);
}

bool C_ComPort::WriteByte(unsigned char byte) {
  if (m_fd < 0) return fail(EBADF);
  // The first try may find the output full; it then waits up to kWriteTimeoutMs for room and tries
  // once more before giving up with ETIMEDOUT.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const ssize_t n = ::write(m_fd, &byte, 1);
    if (n == 1) {
      countTraffic(m_path, 1, 0);
      return true;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) return fail(errno);
    if (attempt == 0) {
      pollfd p{m_fd, POLLOUT, 0};
      if (poll(&p, 1, kWriteTimeoutMs) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)))
        return fail(EIO);
    }
  }
  return fail(ETIMEDOUT);
}
