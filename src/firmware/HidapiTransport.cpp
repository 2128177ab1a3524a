// The loader device over USB HID through hidapi (its hidraw flavour: the
// kernel's hidraw nodes, which the udev rule opens to the user).
#include <hidapi.h>
#include <unistd.h>

#include <QStringList>
#include <algorithm>
#include <cerrno>

#include "firmware/BslProtocol.h"
#include "firmware/BslTransport.h"

namespace {

// Room for a report longer than the loader's, so that one is seen as such.
constexpr int kReadBufferBytes = 2 * Bsl::kReportBytes;

class HidapiTransport : public BslTransport {
 public:
  ~HidapiTransport() override { close(); }

  bool start() override { return hid_init() == 0; }

  OpenResult open(quint16 vendor, quint16 product, int index, QString* where) override {
    close();
    QStringList paths;
    hid_device_info* devices = hid_enumerate(vendor, product);
    for (const hid_device_info* info = devices; info; info = info->next) {
      // The enumeration filters already; a device is opened only by its own identifiers.
      if (info->vendor_id != vendor || info->product_id != product || !info->path) continue;
      const QString path = QString::fromLocal8Bit(info->path);
      if (!paths.contains(path)) paths.append(path);
    }
    hid_free_enumeration(devices);
    std::sort(paths.begin(), paths.end());
    if (index < 0 || index >= paths.size()) return OpenResult::NotFound;
    const QByteArray path = paths.at(index).toLocal8Bit();
    if (where) *where = paths.at(index);
    if (::access(path.constData(), R_OK | W_OK) != 0 && (errno == EACCES || errno == EPERM))
      return OpenResult::NoAccess;
    errno = 0;
    m_device = hid_open_path(path.constData());
    if (m_device) return OpenResult::Opened;
    return errno == EACCES || errno == EPERM ? OpenResult::NoAccess : OpenResult::Failed;
  }

  void close() override {
    if (m_device) hid_close(m_device);
    m_device = nullptr;
  }

  bool isOpen() const override { return m_device != nullptr; }

  bool write(const QByteArray& report) override {
    if (!m_device) return false;
    // The first byte is the report number, as hid_write expects it.
    const int written = hid_write(m_device, reinterpret_cast<const unsigned char*>(report.constData()),
                                  size_t(report.size()));
    return written == report.size();
  }

  ReadResult read(QByteArray* report, int timeoutMs) override {
    if (!m_device) return ReadResult::Failed;
    unsigned char buffer[kReadBufferBytes];
    const int n = hid_read_timeout(m_device, buffer, sizeof buffer, timeoutMs);
    if (n < 0) return ReadResult::Failed;
    if (n == 0) return ReadResult::TimedOut;
    *report = QByteArray(reinterpret_cast<const char*>(buffer), n);
    return ReadResult::Report;
  }

 private:
  hid_device* m_device = nullptr;
};

}  // namespace

std::unique_ptr<BslTransport> CreateHidapiTransport() {
  return std::make_unique<HidapiTransport>();
}
