#pragma once
#include <QByteArray>
#include <QString>
#include <memory>

// How the loader backend reaches the loader device: one whole report at a time
// each way. The program's transports are the USB device through hidapi
// (HidapiTransport.cpp) and, for tests, a local socket on which a simulated
// loader serves the same reports (SocketTransport.cpp).
class BslTransport {
 public:
  enum class OpenResult {
    Opened,
    NotFound,  // no device with the identifiers (or not that many)
    NoAccess,  // there is one, but the user may not open it
    Failed,    // there is one, and opening it failed otherwise
  };
  enum class ReadResult { Report, TimedOut, Failed };

  virtual ~BslTransport();

  // Brings up the transport's own layer; false when it cannot.
  virtual bool start() = 0;
  // Opens the index-th device (from 0) with the vendor and product
  // identifiers; *where names it (a device path) for messages.
  virtual OpenResult open(quint16 vendor, quint16 product, int index, QString* where) = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;
  // Sends one report; false when it did not go out whole (the device is gone).
  virtual bool write(const QByteArray& report) = 0;
  // Waits up to timeoutMs real milliseconds for one report. A report longer
  // than a loader report comes back whole (longer), so that it is refused.
  virtual ReadResult read(QByteArray* report, int timeoutMs) = 0;
};

std::unique_ptr<BslTransport> CreateHidapiTransport();
std::unique_ptr<BslTransport> CreateSocketTransport(const QString& socketPath);

// The local socket seam's greeting: on connecting, a simulated loader that is
// present sends one datagram of four bytes, its vendor and product
// identifiers, low byte first (as a USB device's descriptor names them); one
// that is absent closes the connection instead.
constexpr int kSocketGreetingBytes = 4;
